#pragma once
// Pieces of the KELVRA_EC_SIM text: lists, numbers, byte strings and escaped texts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/ec/sim_config.h"

namespace sim::ec::text {

std::vector<std::string_view> split(std::string_view text, char separator);
std::string_view trim(std::string_view text);

// A number in the base given, at most `limit`; hex may start with 0x.
std::optional<unsigned long> number(std::string_view text, int base, unsigned long limit);
std::optional<std::uint8_t> hex_byte(std::string_view text);

// An even number of hex digits, one byte per pair ("0001FF").
std::optional<std::vector<std::uint8_t>> hex_bytes(std::string_view text);

// "address:bytes" with both in hex.
std::optional<ByteRun> byte_run(std::string_view text);

// A list whose entries are separated by '/'; false when any entry is refused.
template <class Entry>
bool each_entry(std::string_view list, Entry&& entry) {
    if (list.empty()) return false;
    for (const auto part : split(list, '/')) {
        if (!entry(trim(part))) return false;
    }
    return true;
}

// A text with %XX escapes (hex), so that it can hold spaces at its ends, commas and zero bytes.
std::optional<std::string> unescape(std::string_view text);

}  // namespace sim::ec::text
