// Form1: a start's entry in the usage log, with its counter and its run tag.

#include "app/form1.h"
#include "app/modules.h"
#include "platform/runtime.h"
#include "testctl/usage_log.h"

namespace app {

void Form1::log_test_start(std::string_view section, std::string_view key,
                           std::string_view tag) const {
    testctl::UsageLog(app_path).log_start(section, key, tag, platform::runtime().local_now());
}

}  // namespace app
