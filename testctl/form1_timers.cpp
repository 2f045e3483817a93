// Form1: the identity time-out and the usage-minute timer.

#include "app/form1.h"
#include "app/modules.h"
#include "link/link_codes.h"
#include "platform/runtime.h"
#include "testctl/output_word.h"
#include "testctl/usage_log.h"

namespace app {

void Form1::Timer6_Timer() {
    Timer6.set_Enabled(false);
    write_output_word(testctl::OUTPUT_WORD_IDLE);
    yjbm = zlink::MODEL_UNSUPPORTED;
}

void Form1::Timer7_Timer() {
    testctl::UsageLog(app_path).count_minute(platform::runtime().local_now());
}

}  // namespace app
