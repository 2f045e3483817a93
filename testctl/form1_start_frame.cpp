// Form1: what the test starts share: the running look of the status strip, the emptied serial
// input before a start sends its own words, and the start's entry in the usage log.

#include "app/form1.h"
#include "app/modules.h"
#include "platform/runtime.h"
#include "testctl/usage_log.h"

namespace app {

namespace {

constexpr vb::Color kRunningRed = vb::RGB(255, 0, 0);
constexpr vb::Color kBlack = vb::RGB(0, 0, 0);

}  // namespace

void Form1::running_look() {
    StatusBar1.set_BackColor(kRunningRed);
    set_statusbar(kRunningRed, kBlack, 3, "");
    StatusBar1.Panels(2).set_Text("正在运行......");
}

void Form1::clear_serial_input() {
    // Words a board sent before this start belong to no test any more.
    MSComm1.set_InBufferCount(0);
    link_state.wave.value = 0;
    MSComm2.set_InBufferCount(0);
    link_state.voltage.value = 0;
    MSComm4.set_InBufferCount(0);
    link_state.current.value = 0;
}

void Form1::log_test_start(std::string_view section, std::string_view key,
                           std::string_view tag) const {
    testctl::UsageLog(app_path).log_start(section, key, tag, platform::runtime().local_now());
}

}  // namespace app
