#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/serial_control.h"
#include "tests/support/test_runtime.h"

namespace {

using platform::Millis;
using test_support::ScopedRuntime;
using test_support::words_to_bytes;

// Two boards' ports on one window, each handler taking one link word per receive event.
class LinkForm : public forms::Form {
  public:
    LinkForm() : Form("LinkForm") {
        MSComm2.OnComm = [this] { on_comm(MSComm2, "volt"); };
        MSComm4.OnComm = [this] { on_comm(MSComm4, "cur"); };
        open(MSComm2, 2);
        open(MSComm4, 4);
    }

    forms::SerialControl MSComm2{*this, "MSComm2"};
    forms::SerialControl MSComm4{*this, "MSComm4"};
    std::vector<std::string> log;
    std::function<void(const std::string&, float)> on_word;

  private:
    static void open(forms::SerialControl& port, int com) {
        port.set_InputMode(1);
        port.set_RThreshold(4);
        port.set_InputLen(4);
        port.set_CommPort(com);
        port.set_Settings("19200,n,8,1");
        port.set_PortOpen(true);
    }

    void on_comm(forms::SerialControl& port, const std::string& board) {
        if (port.CommEvent() != forms::SerialControl::kEventReceive) return;
        const std::vector<std::uint8_t> bytes = port.Input();
        float value = 0;
        if (bytes.size() == 4) std::memcpy(&value, bytes.data(), 4);
        log.push_back(board + " " + std::to_string(static_cast<int>(value)) + " @" +
                      std::to_string(platform::runtime().now_ms()));
        if (on_word) on_word(board, value);
    }
};

TEST(SerialControlTiming, WordsArrivingDuringAPauseAreHandledAfterTheHandlerOnePerEvent) {
    ScopedRuntime rt;
    LinkForm form;
    form.on_word = [&](const std::string& board, float value) {
        if (board == "cur" && value == 1) {
            rt->sleep(100);  // the pause before the next link word
            form.log.push_back("pause over @" + std::to_string(rt->now_ms()));
        }
    };
    rt->port(4).arrive_words_after(10, {1});
    rt->port(2).arrive_words_after(40, {2, 3});  // two words in one piece: two events
    const auto four = words_to_bytes({4});
    rt->port(4).arrive_at(60, {four[0]});
    rt->port(4).arrive_at(70, {four[1], four[2], four[3]});
    rt->port(2).arrive_words_after(200, {5});
    rt->advance(300);
    EXPECT_EQ(form.log, (std::vector<std::string>{"cur 1 @10", "pause over @110", "volt 2 @110",
                                                  "volt 3 @110", "cur 4 @110", "volt 5 @200"}));
}

TEST(SerialControlTiming, AWordArrivingWhileABoxIsOpenIsHandledAfterTheBoxAndItsHandler) {
    ScopedRuntime rt;
    LinkForm form;
    form.on_word = [&](const std::string& board, float value) {
        if (board != "cur" || value != 1) return;
        platform::runtime().message_box("请检查接线!", platform::MsgButtons::OK,
                                        platform::MsgIcon::Critical, "Abnormal tips");
        form.log.push_back("box closed @" + std::to_string(rt->now_ms()));
    };
    rt->answer_next(platform::MsgAnswer::OK, [&] {
        rt->port(2).arrive_words({7});
        rt->advance(500);  // the operator reads the message
    });
    rt->port(4).arrive_words({1});
    rt->advance(0);
    EXPECT_EQ(form.log, (std::vector<std::string>{"cur 1 @0", "box closed @500", "volt 7 @500"}));
}

}  // namespace
