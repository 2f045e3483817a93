/*
 * Turns pieces of configuration text into values, refusing malformed input with nullopt instead of
 * a partial result. The byte parsers all end in number, which checks digits and range; byte_run
 * splits first and then parses both halves. Results of split and trim are views, so the text
 * passed in has to outlive them.
 */
#include "sim/ec/config_text.h"

#include <charconv>

namespace sim::ec::text {

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The test is <= so that a separator at the end still yields a last empty part: "a/" gives "a"
    // and "", and an empty text gives one empty part.
    while (start <= text.size()) {
        const auto end = text.find(separator, start);
        const auto stop = end == std::string_view::npos ? text.size() : end;
        parts.push_back(text.substr(start, stop - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<unsigned long> number(std::string_view text, int base, unsigned long limit) {
    // A bare "0x" keeps its prefix and is refused below, because parsing stops at the x.
    if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The end check refuses trailing characters, such as "12z" in base 10.
    if (error != std::errc{} || end != text.data() + text.size() || value > limit) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint8_t> hex_byte(std::string_view text) {
    const auto value = number(text, 16, 0xFF);
    if (!value) return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

std::optional<std::vector<std::uint8_t>> hex_bytes(std::string_view text) {
    // 512 digits make 256 bytes, a full address space.
    if (text.empty() || text.size() % 2 != 0 || text.size() > 512) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto byte = hex_byte(text.substr(i, 2));
        if (!byte) return std::nullopt;
        bytes.push_back(*byte);
    }
    return bytes;
}

std::optional<ByteRun> byte_run(std::string_view text) {
    const auto parts = split(text, ':');
    if (parts.size() != 2) return std::nullopt;
    const auto address = hex_byte(parts[0]);
    auto bytes = hex_bytes(parts[1]);
    if (!address || !bytes) return std::nullopt;
    return ByteRun{*address, std::move(*bytes)};
}

std::optional<std::string> unescape(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        // Both digits must be there: "%2C" becomes a comma, while "%2" is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const auto byte = hex_byte(text.substr(i + 1, 2));
        if (!byte) return std::nullopt;
        result += static_cast<char>(*byte);
        i += 2;
    }
    return result;
}

}  // namespace sim::ec::text
