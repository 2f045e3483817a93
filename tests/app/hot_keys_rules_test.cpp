// The hot keys' rules: page order, what counts as a running test, the idle F3 toggle and the
// command each key calls on each page.

#include <gtest/gtest.h>

#include <vector>

#include "app/hot_keys.h"

namespace app_test {
namespace {

using namespace app::hot_keys;

std::vector<int> pages_from_0(std::int16_t model) {
    std::vector<int> order = {0};
    do {
        order.push_back(next_page(order.back(), model));
    } while (order.back() != 0 && order.size() < 20);
    return order;
}

TEST(HotKeyRules, PagesTurnInOrderAndModel6PassesOverTheExcitationAndPtPages) {
    EXPECT_EQ(pages_from_0(0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(pages_from_0(3), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(pages_from_0(5), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(pages_from_0(6), (std::vector<int>{0, 2, 3, 4, 6, 7, 0}));
}

TEST(HotKeyRules, EveryRunningTestAndPendingStartButPolarityMakesTheKeysBusy) {
    EXPECT_TRUE(no_test_runs({}));
    struct Case {
        const char* name;
        std::int16_t KeyFlags::*flag;
        std::int16_t value;
        bool idle;
    };
    const Case cases[] = {
        {"fast ratio phase 1", &KeyFlags::fast_ratio_phase, 1, false},
        {"fast ratio phase 2", &KeyFlags::fast_ratio_phase, 2, false},
        {"automatic", &KeyFlags::auto_running, 1, false},
        {"ratio", &KeyFlags::ratio_running, 1, false},
        {"winding resistance", &KeyFlags::rct_running, 1, false},
        {"demagnetisation", &KeyFlags::demag_running, 1, false},
        {"PT polarity", &KeyFlags::pt_polarity_running, 1, false},
        {"PT ratio", &KeyFlags::pt_ratio_running, 1, false},
        {"PT excitation", &KeyFlags::pt_excitation_running, 1, false},
        {"excitation", &KeyFlags::excitation_running, 1, false},
        {"burden", &KeyFlags::burden_running, 1, false},
        {"polarity", &KeyFlags::polarity_running, 1, true},
        {"started excitation", &KeyFlags::excitation_started, 1, true},
        {"pending burden start", &KeyFlags::burden_start_pending, 1, false},
        {"pending excitation start", &KeyFlags::excitation_start_pending, 1, false},
        {"pending automatic start", &KeyFlags::auto_start_pending, 1, false},
        {"pending PT start", &KeyFlags::pt_start_pending, 1, false},
        {"a running flag of 2 is not 1", &KeyFlags::ratio_running, 2, true},
    };
    for (const Case& c : cases) {
        KeyFlags f;
        f.*c.flag = c.value;
        EXPECT_EQ(no_test_runs(f), c.idle) << c.name;
    }
}

TEST(HotKeyRules, F3ReleasesOnlyAPolarityTestOfItsOwnAndStopsTheTestThatRunsAPulse) {
    struct Case {
        const char* name;
        std::int16_t KeyFlags::*also;  // besides polarity_running
        int key;
        bool releases;
    };
    const Case cases[] = {
        {"the manual polarity test", nullptr, kKeyF3, true},
        {"F2", nullptr, kKeyF2, false},
        {"the automatic sequence's polarity", &KeyFlags::auto_running, kKeyF3, false},
        {"the PT polarity pulse", &KeyFlags::pt_polarity_running, kKeyF3, false},
        {"the PT ratio stage after its pulse", &KeyFlags::pt_ratio_running, kKeyF3, false},
    };
    for (const Case& c : cases) {
        KeyFlags f;
        f.polarity_running = 1;
        if (c.also != nullptr) f.*c.also = 1;
        EXPECT_EQ(f3_releases_polarity(c.key, f), c.releases) << c.name;
    }
}

TEST(HotKeyRules, OnlyEverySecondIdleF3ActsAndAnActingOneFirstClearsAStopByF3) {
    bool toggle = false;
    std::int16_t stopped = 0;
    std::vector<bool> turns;
    for (int i = 0; i < 4; ++i) turns.push_back(idle_f3_turns_page(toggle, stopped));
    EXPECT_EQ(turns, (std::vector<bool>{false, true, false, true}));

    stopped = 1;
    turns.clear();
    for (int i = 0; i < 4; ++i) turns.push_back(idle_f3_turns_page(toggle, stopped));
    EXPECT_EQ(turns, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(stopped, 0);
}

TEST(HotKeyRules, EachPageCallsItsStartOnF2AndItsStopOnF3) {
    using enum KeyCommand;
    struct Case {
        const char* name;
        int page;
        int block;
        int key;
        KeyFlags flags;
        KeyCommand command;
        bool stop;
    };
    const auto with = [](std::int16_t KeyFlags::*a, std::int16_t KeyFlags::*b = nullptr,
                         std::int16_t KeyFlags::*c = nullptr) {
        KeyFlags f;
        for (auto flag : {a, b, c}) {
            if (flag != nullptr) f.*flag = 1;
        }
        return f;
    };
    using F = KeyFlags;
    const Case cases[] = {
        {"excitation start", 1, 0, kKeyF2, {}, Command4, false},
        {"excitation already started", 1, 0, kKeyF2, with(&F::excitation_started), None, false},
        {"excitation stop", 1, 0, kKeyF3, with(&F::excitation_started), Command5, true},
        {"excitation stop needs a start", 1, 0, kKeyF3, {}, None, false},
        {"ratio start", 2, 0, kKeyF2, {}, Command12, false},
        {"ratio stop", 2, 0, kKeyF3, with(&F::ratio_running), Command13, true},
        {"ratio runs: no second start", 2, 0, kKeyF2, with(&F::ratio_running), None, false},
        {"no panel selected", 3, 0, kKeyF2, {}, None, false},
        {"polarity start", 3, 0, kKeyF2, with(&F::panel_polarity), Command9, false},
        {"polarity runs", 3, 0, kKeyF2, with(&F::panel_polarity, &F::polarity_running), None,
         false},
        {"polarity has no stop key", 3, 0, kKeyF3, with(&F::panel_polarity, &F::polarity_running),
         None, false},
        {"polarity block ignores the others", 3, 0, kKeyF2, with(&F::panel_rct), None, false},
        {"winding resistance start", 3, 1, kKeyF2, with(&F::panel_rct), Command10, false},
        {"winding resistance stop", 3, 1, kKeyF3, with(&F::panel_rct, &F::rct_running), Command14,
         true},
        {"winding resistance stop needs its panel", 3, 1, kKeyF3, with(&F::rct_running), None,
         false},
        {"demagnetisation start", 3, 2, kKeyF2, with(&F::panel_demag), Command15, false},
        {"demagnetisation stop", 3, 2, kKeyF3, with(&F::panel_demag, &F::demag_running), Command16,
         true},
        {"burden start", 3, 3, kKeyF2, with(&F::panel_burden), Command17, false},
        {"burden start pending", 3, 3, kKeyF2, with(&F::panel_burden, &F::burden_start_pending),
         None, false},
        {"burden stop", 3, 3, kKeyF3, with(&F::panel_burden, &F::burden_running), Command18, true},
        {"automatic start", 4, 0, kKeyF2, {}, Command19, false},
        {"fast ratio runs: no start", 4, 0, kKeyF2, with(&F::fast_ratio_phase), None, false},
        {"automatic stop", 4, 0, kKeyF3, with(&F::auto_running), Command20, true},
        {"automatic start pending: stop", 4, 0, kKeyF3, with(&F::auto_start_pending), Command20,
         true},
        {"automatic start pending: no second start", 4, 0, kKeyF2, with(&F::auto_start_pending),
         None, false},
        {"fast ratio stop", 4, 0, kKeyF3, with(&F::fast_ratio_phase), Command20, true},
        {"PT ratio start", 5, 0, kKeyF2, with(&F::panel_pt_ratio), Command21, false},
        {"PT ratio runs", 5, 0, kKeyF2, with(&F::panel_pt_ratio, &F::pt_ratio_running), None,
         false},
        {"PT polarity runs", 5, 0, kKeyF2, with(&F::panel_pt_ratio, &F::pt_polarity_running), None,
         false},
        {"PT excitation start", 5, 0, kKeyF2, with(&F::panel_pt_excitation), Command23, false},
        {"PT start needs a panel", 5, 0, kKeyF2, {}, None, false},
        {"PT stop of the excitation", 5, 0, kKeyF3, with(&F::pt_excitation_running), Command24,
         true},
        {"PT stop of the polarity", 5, 0, kKeyF3, with(&F::pt_polarity_running), Command24, true},
        {"PT stop of the ratio", 5, 0, kKeyF3, with(&F::pt_ratio_running), Command24, true},
        {"PT start pending: stop", 5, 0, kKeyF3, with(&F::pt_start_pending), Command24, true},
        {"PT start pending: no second start", 5, 0, kKeyF2,
         with(&F::panel_pt_ratio, &F::pt_start_pending), None, false},
        {"settings page", 0, 0, kKeyF2, {}, None, false},
        {"report page", 6, 0, kKeyF2, {}, None, false},
        {"evaluation page", 7, 0, kKeyF3, with(&F::ratio_running), None, false},
        {"another key", 2, 0, kKeyTab, {}, None, false},
        {"F1", 2, 0, 112, with(&F::ratio_running), None, false},
    };
    for (const Case& c : cases) {
        const KeyAction action = key_action(c.page, c.block, c.key, c.flags);
        EXPECT_EQ(action.command, c.command) << c.name;
        EXPECT_EQ(action.stop, c.stop) << c.name;
    }
    EXPECT_EQ(key_blocks(3), 4);
    for (int page : {0, 1, 2, 4, 5, 6, 7}) EXPECT_EQ(key_blocks(page), 1) << page;
}

}  // namespace
}  // namespace app_test
