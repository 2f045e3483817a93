#pragma once
// The main window on the Qt runtime over three real serial lines (pseudo-terminals whose far
// ends the test plays as the boards), with termination signals and the main window's close
// routed as the program routes them (gui/program.cpp): for the suites that end or stop a test
// through the front end. Every wait spins the Qt loop against a deadline.

#include <QObject>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/app_shell.h"
#include "gui/close_on_signal.h"
#include "gui/qt_runtime.h"
#include "link/link_codes.h"
#include "platform/termination_signals.h"
#include "tests/support/program/program_harness.h"
#include "tests/support/pty_master.h"

namespace gui_test {

class SetUpMessageWatch;

class ProgramOnLines : public test_support::ProgramHarness {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The window loaded with only what a test's stop and the shutdown use (entry lists, status
    // bar, the three lines), its load handler empty, shown.
    void load_for_the_end();
    // The program's whole start-up on the lines; the current board answers the identity query
    // with the full model.
    void start_up();

    // What came from the program on a board's line so far (whole words, in order).
    const std::vector<float>& heard(zlink::Board of);
    // Every message box is answered with its first button from now on; their texts and titles.
    struct Box {
        std::string text;
        std::string title;
        bool critical;
    };
    void answer_every_box();
    std::vector<Box> boxes;

    // The output word levels written so far.
    std::vector<std::uint32_t> levels() const { return output_levels(); }

    test_support::PtyMaster wave, volt, cur;
    std::unique_ptr<gui::QtRuntime> runtime;
    std::unique_ptr<platform::TerminationSignals> termination;
    std::unique_ptr<gui::AppShell> shell;
    std::unique_ptr<gui::CloseOnSignal> close_on_signal;

  private:
    friend class SetUpMessageWatch;  // plays the boards' answers as the program's words come
    test_support::PtyMaster& line(zlink::Board of);
    std::vector<std::uint8_t> pending_[3];
    std::vector<float> heard_[3];
    std::unique_ptr<QObject> box_answerer_;
};

}  // namespace gui_test
