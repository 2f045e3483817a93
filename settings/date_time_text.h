#pragma once
// The current date and time as the entry boxes show them: the system's short date
// ("2024/5/6") and long time ("9:03:07").

#include <string>

#include "platform/runtime.h"

namespace settings {

std::string short_date_text(const platform::LocalDateTime& when);
std::string long_time_text(const platform::LocalDateTime& when);

}  // namespace settings
