#include "platform/date_text.h"

#include <cstdio>

namespace platform {

std::string short_date_text(const LocalDateTime& when) {
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d/%d", when.year, when.month, when.day);
    return text;
}

std::string long_time_text(const LocalDateTime& when) {
    char text[48];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", when.hour, when.minute, when.second);
    return text;
}

std::string short_time_text(const LocalDateTime& when) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", when.hour, when.minute);
    return text;
}

std::string general_date_text(const LocalDateTime& when) {
    if (when.hour == 0 && when.minute == 0 && when.second == 0) return short_date_text(when);
    return short_date_text(when) + " " + long_time_text(when);
}

}  // namespace platform
