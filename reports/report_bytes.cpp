/*
 * Turns INI text into the bytes a report file stores: stored_report_bytes puts its prefix before
 * whatever rewrite_lines returns, so an empty text gives the prefix alone.
 */
#include "reports/report_bytes.h"

namespace reports {

std::string rewrite_lines(std::string_view ini_text, LineShift shift) {
    if (ini_text.empty()) return {};
    const std::size_t length = ini_text.size();
    std::string out(length + 1, '\0');
    unsigned line = 1;
    for (std::size_t i = 0; i + 1 < length; ++i) {
        if (ini_text[i] == '\r' && ini_text[i + 1] == '\n') {
            ++line;
            out[i] = '\r';
            out[i + 1] = '\n';
            ++i;
            continue;
        }
        const unsigned raise = shift == LineShift::ByLine ? line % 9 : 0;
        out[i] = static_cast<char>((static_cast<unsigned char>(ini_text[i]) + raise) & 0xFFu);
    }
    return out;
}

std::string stored_report_bytes(std::string_view ini_text, LineShift shift) {
    return std::string("\xFF\xFE", 2) + rewrite_lines(ini_text, shift);
}

}  // namespace reports
