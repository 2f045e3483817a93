#include "boardlib/driver/interrupt_listing.h"

#include <fstream>
#include <sstream>

namespace boardlib::driver {

namespace {

// "  9:" -> 9; nullopt for lines of named interrupts ("NMI:") and the header line.
std::optional<std::uint32_t> leading_number(std::string_view line, std::size_t& after_colon) {
    std::size_t i = line.find_first_not_of(' ');
    if (i == std::string_view::npos) return std::nullopt;
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i, ++digits) {
        value = value * 10 + static_cast<unsigned>(line[i] - '0');
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    if (digits == 0 || i >= line.size() || line[i] != ':') return std::nullopt;
    after_colon = i + 1;
    return static_cast<std::uint32_t>(value);
}

bool names_the_controller(std::string_view rest) {
    std::size_t i = 0;
    while (i < rest.size()) {
        const std::size_t start = rest.find_first_not_of(" \t,", i);
        if (start == std::string_view::npos) return false;
        const std::size_t end = rest.find_first_of(" \t,", start);
        const std::string_view token = rest.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (token.substr(0, CONTROLLER_HARDWARE_ID.size()) == CONTROLLER_HARDWARE_ID) return true;
        if (end == std::string_view::npos) return false;
        i = end;
    }
    return false;
}

}  // namespace

std::optional<std::uint32_t> controller_interrupt_in(std::string_view listing) {
    while (!listing.empty()) {
        const std::size_t end = listing.find('\n');
        const std::string_view line = listing.substr(0, end);
        listing = end == std::string_view::npos ? std::string_view{} : listing.substr(end + 1);
        std::size_t after_colon = 0;
        const auto number = leading_number(line, after_colon);
        if (number && names_the_controller(line.substr(after_colon))) return number;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> controller_interrupt_from_file(const std::string& path) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return controller_interrupt_in(text.str());
}

}  // namespace boardlib::driver
