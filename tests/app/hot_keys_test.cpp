// The hot keys on the main window: idle F3 and Tab turn the pages (every second F3 release,
// model 6 passing over two pages), F3 stops the test of the page and keeps that page for the
// next acting idle F3, and nothing happens where no row of the page applies.

#include "app/hot_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/program/program_harness.h"

namespace app_test {
namespace {

using app::hot_keys::kKeyF2;
using app::hot_keys::kKeyF3;
using app::hot_keys::kKeyTab;

class HotKeysTest : public test_support::ProgramHarness {
  protected:
    app::Form1& started(std::int16_t model) {
        app::Form1& f = start();
        f.yjbm = model;
        return f;
    }
    // The operator releases a key with the focus wherever it is.
    void release(int key) { ASSERT_TRUE(form->user_key_up(key)); }
    // The operator releases Tab on the tab strip.
    void tab_on_strip() {
        form->SSTab1.SetFocus();
        ASSERT_TRUE(form->user_key_up(kKeyTab));
    }
    std::vector<std::string> box_texts() const {
        std::vector<std::string> texts;
        for (const auto& box : rt.message_boxes()) texts.push_back(box.text);
        return texts;
    }
};

TEST_F(HotKeysTest, IdleF3TurnsThePageOnEverySecondRelease) {
    app::Form1& f = started(3);
    ASSERT_EQ(f.SSTab1.Tab(), 0);
    std::vector<int> pages;
    for (int i = 0; i < 4; ++i) {
        release(kKeyF3);
        pages.push_back(f.SSTab1.Tab());
    }
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 1, 2}));
    // Other keys do not count.
    release(112);
    release(kKeyF3);
    EXPECT_EQ(f.SSTab1.Tab(), 2);
    release(kKeyF3);
    EXPECT_EQ(f.SSTab1.Tab(), 3);
}

TEST_F(HotKeysTest, Model6PassesOverTheExcitationAndPtPagesWithF3AndWithTab) {
    app::Form1& f = started(6);
    std::vector<int> by_f3 = {f.SSTab1.Tab()};
    for (int i = 0; i < 6; ++i) {
        release(kKeyF3);
        release(kKeyF3);
        by_f3.push_back(f.SSTab1.Tab());
    }
    EXPECT_EQ(by_f3, (std::vector<int>{0, 2, 3, 4, 6, 7, 0}));

    std::vector<int> by_tab = {f.SSTab1.Tab()};
    for (int i = 0; i < 6; ++i) {
        tab_on_strip();
        by_tab.push_back(f.SSTab1.Tab());
    }
    EXPECT_EQ(by_tab, (std::vector<int>{0, 2, 3, 4, 6, 7, 0}));
}

TEST_F(HotKeysTest, TabOnTheStripTurnsEveryReleaseButNotWhileATestRunsNorElsewhere) {
    app::Form1& f = started(3);
    tab_on_strip();
    tab_on_strip();
    EXPECT_EQ(f.SSTab1.Tab(), 2);
    f.ratio_running = 1;
    tab_on_strip();
    EXPECT_EQ(f.SSTab1.Tab(), 2);
    f.ratio_running = 0;
    // Tab released in an entry box is no page key; nor is any other key on the strip.
    f.SSTab1.set_Tab(0);
    f.Text12.SetFocus();
    release(kKeyTab);
    EXPECT_EQ(f.SSTab1.Tab(), 0);
    f.SSTab1.SetFocus();
    release(kKeyF2);
    EXPECT_EQ(f.SSTab1.Tab(), 0);
    // Tab leaves the F3 toggle alone: the next F3 is still the first.
    release(kKeyF3);
    EXPECT_EQ(f.SSTab1.Tab(), 0);
}

TEST_F(HotKeysTest, ARatioTestStoppedByF3KeepsItsPageForTheNextTwoIdleReleases) {
    app::Form1& f = page(2);
    f.yjbm = 3;
    f.ratio_running = 1;
    release(kKeyF3);
    EXPECT_EQ(f.ratio_running, 0);
    EXPECT_EQ(f.f3_stopped, 1);
    EXPECT_EQ(box_texts(), (std::vector<std::string>{"变比测试结束！"}));
    std::vector<int> pages;
    for (int i = 0; i < 4; ++i) {
        release(kKeyF3);
        pages.push_back(f.SSTab1.Tab());
    }
    EXPECT_EQ(pages, (std::vector<int>{2, 2, 2, 3}));
    EXPECT_EQ(f.f3_stopped, 0);
}

TEST_F(HotKeysTest, AnActingIdleF3IsDispatchedOnTheNewPage) {
    app::Form1& f = started(3);
    f.excitation_started = 1;  // nothing runs yet: the start waits for the boards
    release(kKeyF3);
    EXPECT_EQ(f.SSTab1.Tab(), 0);
    release(kKeyF3);
    EXPECT_EQ(f.SSTab1.Tab(), 1);
    EXPECT_EQ(f.excitation_started, 0);  // stopped there by the excitation stop
    EXPECT_EQ(f.f3_stopped, 1);
}

TEST_F(HotKeysTest, F3StopsTheRunningTestOfEachPage) {
    struct Case {
        const char* name;
        int page;
        std::int16_t app::Form1::*running;
        std::int16_t value;
        std::int16_t app::Form1::*panel;
        const char* message;
    };
    const Case cases[] = {
        {"winding resistance", 3, &app::Form1::rct_running, 1, &app::Form1::panel_rct,
         "直阻测试结束！"},
        {"demagnetisation", 3, &app::Form1::demag_running, 1, &app::Form1::panel_demag,
         "退磁测试结束！"},
        {"burden", 3, &app::Form1::burden_running, 1, &app::Form1::panel_burden,
         "负载阻抗测试结束！"},
        {"fast ratio", 4, &app::Form1::fast_ratio_phase, 2, nullptr, "快速变比测试结束！"},
        {"PT excitation", 5, &app::Form1::pt_excitation_running, 1, nullptr, "励磁测试结束！"},
        {"PT ratio", 5, &app::Form1::pt_ratio_running, 1, nullptr, "PT变比极性测试结束！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::Form1& f = page(c.page);
        f.*c.running = c.value;
        if (c.panel != nullptr) f.*c.panel = 1;
        if (c.running == &app::Form1::fast_ratio_phase) f.fast_ratio_pending = 1;
        const std::size_t boxes = rt.message_boxes().size();
        release(kKeyF3);
        EXPECT_EQ(f.*c.running, 0);
        EXPECT_EQ(f.f3_stopped, 1);
        const std::vector<std::string> texts = box_texts();
        EXPECT_NE(
            std::find(texts.begin() + static_cast<std::ptrdiff_t>(boxes), texts.end(), c.message),
            texts.end());
        form.reset();
    }
}

TEST_F(HotKeysTest, AStopKeyWithoutItsPanelOrOnAPageWithoutKeysDoesNothing) {
    struct Case {
        const char* name;
        int page;
        std::int16_t app::Form1::*running;
    };
    const Case cases[] = {
        {"winding resistance, no panel selected", 3, &app::Form1::rct_running},
        {"ratio on the settings page", 0, &app::Form1::ratio_running},
        {"ratio on the report page", 6, &app::Form1::ratio_running},
        {"ratio on the evaluation page", 7, &app::Form1::ratio_running},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::Form1& f = page(c.page);
        f.yjbm = 3;
        f.panel_polarity = 1;
        f.*c.running = 1;
        const std::size_t boxes = rt.message_boxes().size();
        release(kKeyF3);
        release(kKeyF2);
        EXPECT_EQ(f.*c.running, 1);
        EXPECT_EQ(f.f3_stopped, 0);
        EXPECT_EQ(rt.message_boxes().size(), boxes);
        form.reset();
    }
}

TEST_F(HotKeysTest, F2StartsTheRatioTestOnItsPageOnceAndF3StopsIt) {
    app::Form1& f = page(2);
    f.yjbm = 3;
    release(kKeyF2);
    ASSERT_EQ(f.ratio_running, 1);
    const std::size_t words = words_sent(3).size();
    release(kKeyF2);  // running: no second start
    EXPECT_EQ(words_sent(3).size(), words);
    release(kKeyF3);
    EXPECT_EQ(f.ratio_running, 0);
    EXPECT_EQ(f.f3_stopped, 1);
    EXPECT_EQ(f.SSTab1.Tab(), 2);
}

TEST_F(HotKeysTest, F2StartsTheExcitationFamilyFromItsPageAndPanels) {
    {
        SCOPED_TRACE("excitation page");
        app::Form1& f = page(1);
        f.yjbm = 3;
        release(kKeyF2);
        EXPECT_EQ(f.excitation_started, 1);
        form.reset();
    }
    struct Case {
        const char* name;
        forms::Frame app::Form1::*panel;
        std::int16_t app::Form1::*running;
    };
    const Case cases[] = {
        {"winding resistance", &app::Form1::Frame16, &app::Form1::rct_running},
        {"demagnetisation", &app::Form1::Frame17, &app::Form1::demag_running},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::Form1& f = page(3);
        f.yjbm = 3;
        ASSERT_TRUE((f.*c.panel).user_mouse_move(0, 0, 100, 100));
        release(kKeyF2);
        EXPECT_EQ(f.*c.running, 1);
        EXPECT_EQ(f.excitation_started, 1);
        form.reset();
    }
}

TEST_F(HotKeysTest, F2OnThePanelPageStartsTheSelectedPanelsTestOnly) {
    app::Form1& f = page(3);
    f.yjbm = 3;
    const std::size_t before = words_sent(4).size();
    release(kKeyF2);  // no panel selected yet
    EXPECT_EQ(f.polarity_running + f.burden_start_pending, 0);
    EXPECT_EQ(words_sent(4).size(), before);

    ASSERT_TRUE(f.Frame18.user_mouse_move(0, 0, 100, 100));
    release(kKeyF2);
    EXPECT_EQ(f.burden_start_pending, 1);
    EXPECT_EQ(f.polarity_running, 0);
    const std::size_t words = words_sent(4).size();
    release(kKeyF2);  // the start is pending: no second one
    EXPECT_EQ(words_sent(4).size(), words);
}

TEST_F(HotKeysTest, DuringAManualPolarityTestF3StopsItAndKeepsItsPageAsEveryF3Stop) {
    app::Form1& f = page(3);
    f.yjbm = 3;
    f.polarity_running = 1;
    f.panel_polarity = 1;
    f.Command9.set_Enabled(false);
    // The board never answered: F3 ends the test, on the page it was started from, with its
    // end message as every stop has; F3 is no idle release then.
    const std::size_t boxes = rt.message_boxes().size();
    release(kKeyF3);
    EXPECT_EQ(f.polarity_running, 0);
    EXPECT_TRUE(f.Command9.Enabled());
    ASSERT_EQ(rt.message_boxes().size(), boxes + 1);
    EXPECT_EQ(rt.message_boxes().back().text, "极性测试结束！");
    ASSERT_FALSE(output_levels().empty());
    EXPECT_EQ(output_levels().back(), 0xFFu);
    EXPECT_EQ(f.SSTab1.Tab(), 3);
    EXPECT_EQ(f.f3_stopped, 1);
    // As after every stop by F3, the next two idle releases leave the page shown.
    std::vector<int> pages;
    for (int i = 0; i < 4; ++i) {
        release(kKeyF3);
        pages.push_back(f.SSTab1.Tab());
    }
    EXPECT_EQ(pages, (std::vector<int>{3, 3, 3, 4}));
    EXPECT_EQ(f.f3_stopped, 0);
}

TEST_F(HotKeysTest, F3CancelsAStartThatWaitsForItsAcknowledgement) {
    // The board has not acknowledged the start request yet: the first F3 stops it, on the
    // page it was started from, and the excitation page's stop button works too.
    struct Case {
        const char* name;
        int page;
        void (*start)(app::Form1&);
        std::int16_t app::Form1::*pending;
        const char* end_message;
    };
    const Case cases[] = {
        {"excitation", 1, [](app::Form1& f) { f.Command4_Click(); },
         &app::Form1::excitation_start_pending, "励磁测试结束！"},
        {"burden", 3,
         [](app::Form1& f) {
             ASSERT_TRUE(f.Frame18.user_mouse_move(0, 0, 100, 100));
             f.Command17_Click();
         },
         &app::Form1::burden_start_pending, "负载阻抗测试结束！"},
    };
    for (const bool by_key : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (by_key ? ", F3" : ", stop button"));
            app::Form1& f = page(c.page);
            f.yjbm = 3;
            c.start(f);
            ASSERT_EQ(f.*c.pending, 1);
            const std::size_t boxes = rt.message_boxes().size();
            if (by_key) {
                release(kKeyF3);
            } else {
                forms::CommandButton& stop = c.page == 1 ? f.Command5 : f.Command18;
                ASSERT_TRUE(stop.Enabled());
                ASSERT_TRUE(stop.user_click());
            }
            EXPECT_EQ(f.*c.pending, 0);
            EXPECT_EQ(f.SSTab1.Tab(), c.page);
            EXPECT_FALSE(f.Timer3.Enabled());
            EXPECT_EQ(output_levels().back(), 0xFFu);
            EXPECT_EQ(f.StatusBar1.Panels(2).Text(), "");
            ASSERT_EQ(rt.message_boxes().size(), boxes + 1);
            EXPECT_EQ(rt.message_boxes().back().text, c.end_message);
            form.reset();
        }
    }
}

TEST_F(HotKeysTest, F3LeavesThePolarityStepOfTheAutomaticAndPtTestsToTheirStops) {
    for (const bool automatic : {true, false}) {
        app::Form1& f = page(3);
        f.polarity_running = 1;
        (automatic ? f.auto_running : f.pt_polarity_running) = 1;
        EXPECT_FALSE(app::hot_keys::f3_releases_polarity(kKeyF3, f.key_flags())) << automatic;
        f.polarity_running = 0;
        f.auto_running = f.pt_polarity_running = 0;
    }
}

}  // namespace
}  // namespace app_test
