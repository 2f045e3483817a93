#include "tests/support/program/set_tests.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/hot_keys.h"

namespace test_support {

namespace {

constexpr vb::Color kIdleTeal = vb::RGB(0, 125, 141);

forms::CheckBox& check_box(app::Form1& f, const char* name) {
    return dynamic_cast<forms::CheckBox&>(control(f, name));
}

// The automatic page's items, each box set as the operator ticks it (its handler follows):
// the fast ratio alone, or the whole sequence with the polarity measured in it or fast.
void fast_ratio_alone(app::Form1& f) {
    check_box(f, "Check13").set_Value(1);
}
void sequence_with_polarity(app::Form1& f) {
    check_box(f, "Check13").set_Value(0);
    check_box(f, "CheckBox1").set_Value(0);
    check_box(f, "Check2").set_Value(1);  // ticks the ratio and the excitation run with it
}
void sequence_with_fast_polarity(app::Form1& f) {
    check_box(f, "Check13").set_Value(0);
    check_box(f, "CheckBox1").set_Value(1);
    check_box(f, "Check2").set_Value(1);
    check_box(f, "Check3").set_Value(1);
}

// The fast ratio ticked with the sequence's items: its end starts the sequence.
void fast_ratio_then_sequence(app::Form1& f) {
    sequence_with_polarity(f);
    check_box(f, "Check13").set_Value(1);
}

}  // namespace

const std::vector<SetTest>& set_tests() {
    using Type = sim::DeviceUnderTest::Type;
    static const std::vector<SetTest> tests = {
        {"ct_polarity", Type::Ct, 3, "Frame15", "Command9", nullptr, nullptr},
        {"ct_winding_resistance", Type::Ct, 3, "Frame16", "Command10", "Command14", nullptr},
        {"ct_demagnetisation", Type::Ct, 3, "Frame17", "Command15", "Command16", nullptr},
        {"ct_burden", Type::Ct, 3, "Frame18", "Command17", "Command18", nullptr},
        {"ct_excitation", Type::Ct, 1, nullptr, "Command4", "Command5", nullptr},
        {"ct_ratio", Type::Ct, 2, nullptr, "Command12", "Command13", nullptr},
        {"ct_fast_ratio", Type::Ct, 4, nullptr, "Command19", "Command20", fast_ratio_alone},
        {"ct_automatic", Type::Ct, 4, nullptr, "Command19", "Command20", sequence_with_polarity},
        {"pt_polarity_ratio", Type::Pt, 5, "Frame7", "Command21", "Command24", nullptr},
        {"pt_excitation", Type::Pt, 5, "Frame8", "Command23", "Command24", nullptr},
        {"ct_automatic_fast_polarity", Type::Ct, 4, nullptr, "Command19", "Command20",
         sequence_with_fast_polarity},
        {"ct_fast_ratio_then_sequence", Type::Ct, 4, nullptr, "Command19", "Command20",
         fast_ratio_then_sequence},
    };
    return tests;
}

const SetTest& set_test(std::string_view name) {
    for (const SetTest& test : set_tests()) {
        if (name == test.name) return test;
    }
    ADD_FAILURE() << "the set has no test " << name;
    throw std::invalid_argument(std::string(name));
}

forms::Control& control(app::Form1& f, const char* name) {
    forms::Control* c = f.find(name);
    if (c == nullptr) {
        ADD_FAILURE() << "no control " << name;
        throw std::runtime_error(name);
    }
    return *c;
}

void select(app::Form1& f, const SetTest& test) {
    f.SSTab1.set_Tab(test.page);
    if (test.choose_items != nullptr) test.choose_items(f);
    if (test.panel != nullptr) {
        forms::Control& panel = control(f, test.panel);
        panel.user_mouse_move(0, 0, panel.Width() / 2, panel.Height() / 2);
    }
}

void press_f3(app::Form1& f) {
    f.user_key_down(app::hot_keys::kKeyF3);
    f.user_key_up(app::hot_keys::kKeyF3);
}

void stop_by_operator(app::Form1& f, const SetTest& test, bool by_key) {
    if (by_key || test.stop == nullptr) {
        press_f3(f);
    } else {
        control(f, test.stop).user_click();
    }
}

bool runs_a_test(const app::Form1& f) {
    for (std::int16_t flag :
         {f.ratio_running, f.excitation_running, f.rct_running, f.demag_running, f.burden_running,
          f.polarity_running, f.pt_polarity_running, f.pt_ratio_running, f.pt_excitation_running,
          f.auto_running, f.fast_ratio_phase, f.excitation_start_pending, f.ratio_start_pending,
          f.burden_start_pending, f.pt_start_pending, f.auto_start_pending}) {
        if (flag != 0) return true;
    }
    return false;
}

std::vector<std::string> differences_from_idle(app::Form1& f, const SetTest& test) {
    std::vector<std::string> out;
    if (runs_a_test(f)) out.push_back("a test still runs (or waits for its start)");
    if (f.StatusBar1.BackColor() != kIdleTeal) out.push_back("status bar not in its idle colour");
    if (f.StatusBar1.Panels(1).Text() != "就绪") {
        out.push_back("status \"" + f.StatusBar1.Panels(1).Text() + "\"");
    }
    if (!f.StatusBar1.Panels(2).Text().empty()) {
        out.push_back("status \"" + f.StatusBar1.Panels(2).Text() + "\"");
    }
    if (!control(f, test.start).Enabled()) out.push_back(std::string(test.start) + " disabled");
    if (test.stop != nullptr && control(f, test.stop).Enabled()) {
        out.push_back(std::string(test.stop) + " still enabled");
    }
    for (const forms::IntervalTimer* watchdog : {&f.Timer3, &f.Timer4, &f.Timer5}) {
        if (watchdog->Enabled()) out.push_back(watchdog->Name() + " still runs");
    }
    return out;
}

}  // namespace test_support
