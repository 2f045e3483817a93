// A serial word that arrives over a real tty while a handler's message box is open waits in
// the gate and is handled once the handler has returned.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/serial_control.h"
#include "gui/qt_runtime.h"
#include "gui_test_support.h"
#include "tests/support/pty_master.h"

namespace {

class BoardForm : public forms::Form {
  public:
    BoardForm() : Form("BoardForm") {
        Command1.Click = [this] {
            platform::runtime().message_box("变比测试结束！", platform::MsgButtons::OK,
                                            platform::MsgIcon::Information, "停止输出");
            box_closed = true;
        };
        MSComm4.OnComm = [this] {
            handled_after_box.push_back(box_closed);
            const std::vector<std::uint8_t> word = MSComm4.Input();
            words.push_back(word);
        };
    }
    forms::CommandButton Command1{*this, "Command1"};
    forms::SerialControl MSComm4{*this, "MSComm4"};
    bool box_closed = false;
    std::vector<bool> handled_after_box;
    std::vector<std::vector<std::uint8_t>> words;
};

TEST(SerialGateTest, WordArrivingDuringAMessageBoxIsHandledAfterTheHandler) {
    gui_test::ensure_application();
    test_support::PtyMaster pty;  // the test plays the board on the master side
    ASSERT_TRUE(pty.ok());
    gui::QtRuntime runtime({{4, pty.slave_path()}});
    platform::set_runtime(&runtime);
    {
        BoardForm form;
        form.Show();
        form.MSComm4.set_CommPort(4);
        form.MSComm4.set_Settings("19200,n,8,1");
        form.MSComm4.set_InputMode(1);
        form.MSComm4.set_RThreshold(4);
        form.MSComm4.set_InputLen(4);
        form.MSComm4.set_PortOpen(true);
        ASSERT_TRUE(form.MSComm4.PortOpen());

        const std::vector<std::uint8_t> word = {0x80, 0xA2, 0x96, 0x49};  // 1234000.0
        int buffered_while_open = 0;
        QTimer watch;  // runs in the box's own loop, as the line's notifier does
        gui_test::when_modal_opens([&](QWidget* modal) {
            EXPECT_TRUE(pty.write(word));
            QElapsedTimer clock;
            clock.start();
            QObject::connect(&watch, &QTimer::timeout, modal, [&, modal, clock] {
                buffered_while_open = form.MSComm4.InBufferCount();
                if (buffered_while_open < 4 && clock.elapsed() < 2000) return;
                watch.stop();
                qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
            });
            watch.start(5);
        });
        form.Command1.user_click();

        EXPECT_EQ(buffered_while_open, 4);
        ASSERT_TRUE(gui_test::wait_until([&] { return !form.words.empty(); }));
        EXPECT_EQ(form.handled_after_box, std::vector<bool>{true});
        EXPECT_EQ(form.words.front(), word);

        // And the other way: what the program sends reaches the line.
        form.MSComm4.Output(word);
        std::vector<std::uint8_t> sent;
        gui_test::wait_until([&] {
            const std::vector<std::uint8_t> more = pty.read_available();
            sent.insert(sent.end(), more.begin(), more.end());
            return sent.size() >= word.size();
        });
        EXPECT_EQ(sent, word);
        form.MSComm4.set_PortOpen(false);
    }
    platform::set_runtime(nullptr);
}

}  // namespace
