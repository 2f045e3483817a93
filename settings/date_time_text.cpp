#include "settings/date_time_text.h"

#include <cstdio>

namespace settings {

std::string short_date_text(const platform::LocalDateTime& when) {
    char text[40];
    std::snprintf(text, sizeof text, "%d/%d/%d", when.year, when.month, when.day);
    return text;
}

std::string long_time_text(const platform::LocalDateTime& when) {
    char text[40];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", when.hour, when.minute, when.second);
    return text;
}

}  // namespace settings
