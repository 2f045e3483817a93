#include "testctl/date_text.h"

#include <cstdio>

namespace testctl {

std::string general_date_text(const platform::LocalDateTime& when) {
    char buffer[64];
    if (when.hour == 0 && when.minute == 0 && when.second == 0) {
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d", when.year, when.month, when.day);
    } else {
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d:%02d", when.year, when.month,
                      when.day, when.hour, when.minute, when.second);
    }
    return buffer;
}

}  // namespace testctl
