#include "sim/ec/sim_config.h"

#include <charconv>
#include <vector>

namespace sim::ec {

namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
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

template <class T>
std::optional<T> number(std::string_view text, int base, T limit) {
    if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc{} || end != text.data() + text.size() || value > limit) {
        return std::nullopt;
    }
    return static_cast<T>(value);
}

std::optional<std::uint8_t> hex_byte(std::string_view text) {
    return number<std::uint8_t>(text, 16, 0xFF);
}

std::optional<std::uint8_t> kind_of(std::string_view text) {
    if (text == "index") return 0x16;
    if (text == "mailbox") return 0x18;
    if (text == "command") return 0x28;
    return hex_byte(text);
}

bool set_firmware(SimConfig& config, std::string_view text) {
    const auto parts = split(text, '.');
    if (parts.empty() || parts.size() > 4) return false;
    std::array<std::uint8_t, 4> bytes{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto byte = hex_byte(parts[i]);
        if (!byte) return false;
        bytes[i] = *byte;
    }
    config.firmware = bytes;
    return true;
}

bool set_fault(SimConfig& config, std::string_view text) {
    if (text == "none") {
        config.fault = Fault::None;
    } else if (text == "no_answer") {
        config.fault = Fault::NoAnswer;
    } else if (text == "busy") {
        config.fault = Fault::Busy;
    } else if (text == "refuse_commit") {
        config.refuse_commit = true;
    } else {
        return false;
    }
    return true;
}

// The settings that are a decimal count up to a limit.
struct CountKey {
    std::string_view key;
    unsigned limit;
    unsigned SimConfig::*field;
};

constexpr CountKey kCountKeys[] = {
    {"gpio", 8, &SimConfig::gpio_pins},
    {"items", 32, &SimConfig::items},
    {"latency", 10000, &SimConfig::latency_ms},
    {"writeback", 1000, &SimConfig::writeback_polls},
};

bool apply(SimConfig& config, std::string_view key, std::string_view value) {
    for (const CountKey& count_key : kCountKeys) {
        if (key != count_key.key) continue;
        const auto count = number<unsigned>(value, 10, count_key.limit);
        if (!count) return false;
        config.*count_key.field = *count;
        return true;
    }
    if (key == "kind") {
        const auto kind = kind_of(value);
        if (!kind) return false;
        config.kind = *kind;
        return true;
    }
    if (key == "fw") return set_firmware(config, value);
    if (key == "handshake") {
        const auto byte = hex_byte(value);
        if (!byte) return false;
        config.handshake = *byte;
        return true;
    }
    if (key == "fault") return set_fault(config, value);
    if (key == "trace") {
        if (value.empty()) return false;
        config.trace_path = std::string(value);
        return true;
    }
    return false;
}

}  // namespace

std::uint32_t SimConfig::firmware_version() const {
    return std::uint32_t{firmware[0]} << 24 | std::uint32_t{firmware[1]} << 16 |
           std::uint32_t{firmware[2]} << 8 | firmware[3];
}

bool SimConfig::dynamic_tables() const {
    return kind == 0x28 || firmware[0] > 0x11 || (firmware[0] == 0x11 && firmware[1] >= 0x06);
}

std::optional<SimConfig> parse_config(std::string_view text) {
    SimConfig config;
    text = trim(text);
    if (text.empty()) return config;
    for (const auto part : split(text, ',')) {
        const auto entry = trim(part);
        if (entry.empty()) continue;
        const auto equals = entry.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        if (!apply(config, trim(entry.substr(0, equals)), trim(entry.substr(equals + 1)))) {
            return std::nullopt;
        }
    }
    return config;
}

}  // namespace sim::ec
