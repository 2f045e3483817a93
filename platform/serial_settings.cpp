#include <cctype>
#include <sstream>

#include "platform/serial_device.h"

namespace platform {

bool SerialSettings::parse(const std::string& text, SerialSettings& out) {
    std::stringstream in(text);
    std::string baud, parity, data, stop;
    if (!std::getline(in, baud, ',') || !std::getline(in, parity, ',') ||
        !std::getline(in, data, ',') || !std::getline(in, stop)) {
        return false;
    }
    SerialSettings s;
    try {
        std::size_t used = 0;
        s.baud = std::stoi(baud, &used);
        if (used != baud.size() || s.baud <= 0) return false;
        s.data_bits = std::stoi(data, &used);
        if (used != data.size() || s.data_bits < 5 || s.data_bits > 8) return false;
        s.stop_bits = std::stoi(stop, &used);
        if (used != stop.size() || (s.stop_bits != 1 && s.stop_bits != 2)) return false;
    } catch (const std::exception&) {
        return false;
    }
    if (parity.size() != 1) return false;
    s.parity = static_cast<char>(std::tolower(static_cast<unsigned char>(parity[0])));
    if (s.parity != 'n' && s.parity != 'e' && s.parity != 'o') return false;
    out = s;
    return true;
}

}  // namespace platform
