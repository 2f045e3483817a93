#include "platform/power_off.h"

#include "platform/config.h"
#include "platform/runtime.h"

namespace platform {

PowerOffResult power_off_computer() {
    const Config config = program_config();
    if (config.poweroff.empty()) return PowerOffResult::NoCommand;
    return runtime().start_process(config.poweroff) != 0 ? PowerOffResult::Started
                                                         : PowerOffResult::CommandFailed;
}

std::string power_off_message(PowerOffResult result) {
    switch (result) {
        case PowerOffResult::Started:
            return "";
        case PowerOffResult::NoCommand:
            return "未设置关机命令（zemtest.conf 中的 poweroff），计算机未关闭。";
        case PowerOffResult::CommandFailed:
            return "关机命令无法执行，计算机未关闭。";
    }
    return "";
}

}  // namespace platform
