#pragma once
// Date and time as text in the system's general form: short date, one blank, long time, the
// time left out when it is exactly midnight ("2024/5/6 14:03:07", "2024/5/7").

#include <string>

#include "platform/runtime.h"

namespace testctl {

std::string general_date_text(const platform::LocalDateTime& when);

}  // namespace testctl
