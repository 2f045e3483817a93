// A board's alarm has come on its line when the operator's start click runs, but the program
// has not taken it in yet (the serial reader's thread has read it; nothing has handed it over):
// through the real window on the Qt runtime, the start's switch-on takes in the lines first and
// is refused. No output word but the idle one, the alarm's message, the window idle again; and
// the next start runs.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/form1.h"
#include "link/link_codes.h"
#include "testctl/output_word.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/program_on_lines.h"
#include "tests/support/program/set_tests.h"
#include "tests/support/virtual_serial_port.h"

namespace {

using zlink::Board;

constexpr int kWaitMs = 5000;

struct Case {
    const char* test;  // as set_tests() names it
    Board board;
    float alarm;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.test;
}

const Case kCases[] = {
    {"ct_ratio", Board::Wave, zlink::WAVE_ALARM_OVERLOAD},
    {"ct_excitation", Board::Cur, zlink::CUR_ALARM_LOW_INDUCTANCE},
    {"ct_automatic", Board::Wave, zlink::WAVE_ALARM_OVERHEAT},
    {"pt_polarity_ratio", Board::Cur, zlink::CUR_ALARM_CURRENT_ZERO},
};

class StartBehindAlarmOnLines : public gui_test::ProgramOnLines,
                                public ::testing::WithParamInterface<Case> {
  protected:
    test_support::PtyMaster& line_of(Board of) {
        return of == Board::Wave ? wave : of == Board::Volt ? volt : cur;
    }
    bool switched_on_since(std::size_t from) const {
        const std::vector<std::uint32_t> now = levels();
        for (std::size_t k = from; k < now.size(); ++k) {
            if (now[k] != testctl::OUTPUT_WORD_IDLE) return true;
        }
        return false;
    }
};

TEST_P(StartBehindAlarmOnLines, SwitchesNothingOnAndTheAlarmEndsIt) {
    const Case& c = GetParam();
    const test_support::SetTest& test = test_support::set_test(c.test);
    start_up();
    answer_every_box();
    test_support::select(*form, test);
    const std::size_t levels_before = levels().size();
    const std::size_t boxes_before = boxes.size();

    // The alarm comes while the loop is not run: it waits with the reader, not handed over.
    ASSERT_TRUE(line_of(c.board).write(test_support::words_to_bytes({c.alarm})));
    ASSERT_TRUE(line_of(c.board).wait_until_taken());
    test_support::control(*form, test.start).user_click();

    const auto alarm_told = [&] {
        for (std::size_t i = boxes_before; i < boxes.size(); ++i) {
            if (boxes[i].critical) return true;
        }
        return false;
    };
    EXPECT_TRUE(gui_test::wait_until(
        [&] { return alarm_told() && test_support::differences_from_idle(*form, test).empty(); },
        kWaitMs))
        << "no alarm message, or the window is not idle";
    EXPECT_FALSE(switched_on_since(levels_before)) << "the output went on behind the alarm";
    int critical = 0;
    for (std::size_t i = boxes_before; i < boxes.size(); ++i) critical += boxes[i].critical;
    EXPECT_EQ(critical, 1);

    // The next start runs: the output goes on, and the test stops at the operator's word.
    const std::size_t next_from = levels().size();
    test_support::control(*form, test.start).user_click();
    ASSERT_TRUE(gui_test::wait_until([&] { return switched_on_since(next_from); }, kWaitMs))
        << "the next start did not switch the output on";
    test_support::stop_by_operator(*form, test, false);
    EXPECT_TRUE(gui_test::wait_until(
        [&] { return test_support::differences_from_idle(*form, test).empty(); }, kWaitMs))
        << "not idle after the next run's stop";
}

INSTANTIATE_TEST_SUITE_P(ClickStarts, StartBehindAlarmOnLines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.test);
                         });

}  // namespace
