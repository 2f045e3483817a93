// A termination signal closes the main window as the operator's close does: shutdown stops the
// running test first (stop words, the idle output word; no end message holds the program on its
// way out), then the program ends.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <csignal>
#include <string>

#include "app/form1.h"
#include "gui_test_support.h"
#include "tests/gui/program_on_lines.h"

namespace {

using TerminationSignal = gui_test::ProgramOnLines;

TEST_F(TerminationSignal, ASignalDuringATestRunsTheShutdownsStopAndEndsTheProgram) {
    // The three boards' lines (nobody answers on them): the stop words go out on them.
    load_for_the_end();
    form->ratio_running = 1;  // a ratio test runs

    // The ratio stop tells nothing on the way out: a box would only hold the program. Should one
    // open, it is noted and answered.
    std::string stop_message;
    gui_test::when_modal_opens(
        [&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                stop_message = box->text().toStdString();
                box->button(QMessageBox::Ok)->click();
            }
        },
        5000);

    ::raise(SIGTERM);

    ASSERT_TRUE(gui_test::wait_until([&] { return form->program_ended(); }, 5000));
    EXPECT_EQ(stop_message, "");
    EXPECT_EQ(form->ratio_running, 0);
    EXPECT_GE(wave.read_until(4, 500).size(), 4u);  // the stop words reached the boards
    // The last output word is the idle one, written before the output path is released.
    ASSERT_GE(output_log.size(), 2u);
    EXPECT_EQ(output_log.back(), test_support::OutputCall{"uninit"});
    const test_support::OutputCall& last_word = output_log[output_log.size() - 2];
    EXPECT_EQ(last_word.what, "level");
    EXPECT_EQ(last_word.c, 0xFFu);
    EXPECT_TRUE(runtime->exit_requested());
    EXPECT_EQ(runtime->exit_code(), 0);
}

}  // namespace
