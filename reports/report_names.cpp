/*
 * Builds the folder and file names of reports and reads stored counters back as numbers. The four
 * name builders pass the name through file_name_part but insert the counter text unchanged, so
 * callers must supply a counter that is fit for a file name. Both counter readers share
 * whole_number and differ in their upper limit and result type.
 */
#include "reports/report_names.h"

#include <cstdio>

#include "platform/trim.h"

namespace reports {
namespace {

// A text of blanks alone counts 0, like an empty one. Signs and inner blanks are refused, so "-1"
// and "1 2" give nullopt.
std::optional<std::int64_t> whole_number(std::string_view text, std::int64_t max) {
    text = platform::trim(text, " ");
    if (text.empty()) return 0;
    // Nine digits cannot overflow the 64-bit sum. Leading zeros count towards the length, so
    // "0000000012" is refused.
    if (text.size() > 9) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > max) return std::nullopt;
    return value;
}

}  // namespace

std::string day_text(const platform::LocalDateTime& when) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", when.year, when.month, when.day);
    return text;
}

std::string day_folder(std::string_view root, std::string_view level, std::string_view day) {
    std::string folder(root);
    folder += '\\';
    folder += level;
    folder += '\\';
    folder += day;
    return folder;
}

std::string file_name_part(std::string_view name) {
    std::string part;
    for (const char c : name) {
        // Without the unsigned cast, bytes from 0x80 up could compare as negative where char is
        // signed and be dropped as control characters, losing the Chinese letters of a name.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) continue;
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) continue;
        part.push_back(c);
    }
    return part;
}

std::string ct_report_file_name(std::string_view name, std::string_view counter) {
    return "CT_" + file_name_part(name) + "_" + std::string(counter) + ".zem";
}

std::string ct_workbook_file_name(std::string_view name, std::string_view counter) {
    return "CT_" + file_name_part(name) + "_" + std::string(counter) + ".xlsx";
}

std::string pt_workbook_file_name(std::string_view name, std::string_view counter) {
    return "PT__" + file_name_part(name) + "_" + std::string(counter) + ".xlsx";
}

std::string pt_report_file_name(std::string_view name, std::string_view counter) {
    return "PT__" + file_name_part(name) + "_" + std::string(counter) + ".zem";
}

std::optional<std::int64_t> ct_counter_number(std::string_view text) {
    return whole_number(text, kCtCounterMax);
}

std::optional<std::int16_t> pt_counter_number(std::string_view text) {
    const auto value = whole_number(text, kPtCounterMax);
    if (!value) return std::nullopt;
    // The narrowing loses nothing, because whole_number has already refused values above 32767.
    return static_cast<std::int16_t>(*value);
}

}  // namespace reports
