/*
 * Cleans a value while it is still UTF-8 and converts section, key and value to GBK only when
 * handing them to the document.
 */
#include "reports/report_ini.h"

#include <algorithm>

#include "platform/text_encoding.h"
#include "reports/ini_value.h"

namespace reports {

void ReportIni::write(std::string_view section, std::string_view key, std::string_view value) {
    // Without a NUL, find returns npos, which min turns into the full length.
    std::string line_value =
        capped_ini_value(value.substr(0, std::min(value.find('\0'), value.size())));
    std::replace(line_value.begin(), line_value.end(), '\r', ' ');
    std::replace(line_value.begin(), line_value.end(), '\n', ' ');
    document_.set(platform::utf8_to_gbk(section), platform::utf8_to_gbk(key),
                  platform::utf8_to_gbk(line_value));
}

}  // namespace reports
