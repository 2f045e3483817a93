#pragma once
// The tests of the set as the operator runs them, for the suites that cut them short (a stop,
// an alarm, a board's stray word) or flood them with hostile traffic: the page, the panel the
// mouse selects a test by, the items ticked first, its start and stop buttons.

#include <string>
#include <string_view>
#include <vector>

#include "app/form1.h"
#include "sim/boards/device_under_test.h"

namespace test_support {

struct SetTest {
    const char* name;  // as a test name: letters, digits and underscores
    sim::DeviceUnderTest::Type dut;
    int page;
    const char* panel;  // nullptr: the page has one test
    const char* start;
    const char* stop;                     // nullptr: the test has no stop button; F3 stops it
    void (*choose_items)(app::Form1& f);  // ticks the automatic page's items; may be nullptr
};

// Every CT and PT test, the automatic sequence with each kind of polarity among them.
const std::vector<SetTest>& set_tests();
// The one of them named `name` (a test's fault when there is none).
const SetTest& set_test(std::string_view name);

// The window shows the test's page and has it selected, its items ticked.
void select(app::Form1& f, const SetTest& test);
forms::Control& control(app::Form1& f, const char* name);
// The operator presses and releases F3.
void press_f3(app::Form1& f);
// The operator stops the test: its stop button, or F3 when it has none (or `by_key`).
void stop_by_operator(app::Form1& f, const SetTest& test, bool by_key);

// A test runs or waits for its start to be acknowledged.
bool runs_a_test(const app::Form1& f);
// The window's idle look, as a list of what differs from it (empty: idle).
std::vector<std::string> differences_from_idle(app::Form1& f, const SetTest& test);

}  // namespace test_support
