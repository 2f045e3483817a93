#pragma once
// Date and time as text in the system's regional forms, as the original platform writes them
// when a date or time is turned into text without a format:
//   short date    "2024/5/6"
//   long time     "9:03:07"
//   short time    "9:03"
//   general date  short date, one blank, long time; the time left out when it is exactly
//                 midnight ("2024/5/6 9:03:07", "2024/5/7")

#include <string>

#include "platform/runtime.h"

namespace platform {

std::string short_date_text(const LocalDateTime& when);
std::string long_time_text(const LocalDateTime& when);
std::string short_time_text(const LocalDateTime& when);
std::string general_date_text(const LocalDateTime& when);

}  // namespace platform
