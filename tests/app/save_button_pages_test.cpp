// The save button of a CT test's page is out of reach while that test runs: its dialog would
// cover the stop and save a report of a test that has not ended. The page of each button is
// read from where the layout puts it, not from its number.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "curves/quick_add_controls.h"
#include "tests/link/board_words_fixture.h"

namespace app_test {
namespace {

struct CtTest {
    const char* name;
    forms::CommandButton app::Form1::*start_button;  // on the test's own page
    std::function<void(app::Form1&)> start;
    std::int16_t app::Form1::*running;
};

void PrintTo(const CtTest& test, std::ostream* out) {
    *out << test.name;
}

const CtTest kCtTests[] = {
    {"excitation", &app::Form1::Command4, [](app::Form1& f) { f.Command4_Click(); },
     &app::Form1::excitation_running},
    {"ratio", &app::Form1::Command12, [](app::Form1& f) { f.Command12_Click(); },
     &app::Form1::ratio_running},
    {"winding resistance", &app::Form1::Command10, [](app::Form1& f) { f.Command10_Click(); },
     &app::Form1::rct_running},
    {"demagnetisation", &app::Form1::Command15, [](app::Form1& f) { f.Command15_Click(); },
     &app::Form1::demag_running},
    {"burden", &app::Form1::Command17, [](app::Form1& f) { f.Command17_Click(); },
     &app::Form1::burden_running},
    {"automatic", &app::Form1::Command19,
     [](app::Form1& f) {
         f.fast_ratio_pending = 0;
         f.fast_polarity = 0;
         f.Check2.set_Value(1);
         f.Check3.set_Value(1);
         f.Check1.set_Value(1);
         f.Command19_Click();
     },
     &app::Form1::auto_running},
};

// The page of SSTab1 a control sits on, through the frames that hold it; -1 when on none.
int page_of(const app::Form1& f, const forms::Control& control) {
    for (const forms::Control* c = &control; c != nullptr; c = c->Container()) {
        if (c->Container() == &f.SSTab1) return c->ContainerPage();
    }
    return -1;
}

// The CT save buttons the layout puts on `page`.
std::vector<const forms::CommandButton*> save_buttons_on(const app::Form1& f, int page) {
    std::vector<const forms::CommandButton*> found;
    for (int i = 0; i < 4; ++i) {
        if (page_of(f, f.Command29[i]) == page) found.push_back(&f.Command29[i]);
    }
    return found;
}

class SaveButtonWhileRunning : public link_test::BoardWordsTest,
                               public ::testing::WithParamInterface<CtTest> {};

TEST_P(SaveButtonWhileRunning, TheSaveButtonOfTheTestsOwnPageIsDisabled) {
    const CtTest& test = GetParam();
    app::Form1& f = start_on();
    const int page = page_of(f, f.*test.start_button);
    ASSERT_GT(page, 0);
    const std::vector<const forms::CommandButton*> own = save_buttons_on(f, page);
    ASSERT_EQ(own.size(), 1u) << "one save button on page " << page;
    f.SSTab1.set_Tab(page);
    EXPECT_TRUE(own[0]->Enabled());

    test.start(f);
    bool seen_running = false;
    for (int step = 0; step < 600 && !seen_running; ++step) {
        rt.advance(50);
        seen_running = f.*test.running != 0;
    }
    ASSERT_TRUE(seen_running);
    // Checked while the test runs, at several moments of its run.
    for (int step = 0; step < 20 && f.*test.running != 0; ++step) {
        EXPECT_FALSE(own[0]->Enabled()) << "at " << rt.now_ms();
        rt.advance(250);
    }
}

INSTANTIATE_TEST_SUITE_P(CtTests, SaveButtonWhileRunning, ::testing::ValuesIn(kCtTests),
                         [](const ::testing::TestParamInfo<CtTest>& test_info) {
                             std::string name = test_info.param.name;
                             for (char& c : name) {
                                 if (c == ' ') c = '_';
                             }
                             return name;
                         });

using SaveButtonPages = link_test::BoardWordsTest;

TEST_F(SaveButtonPages, EachCtPageHasItsOwnAndTheQuickAddWindowLocksTheExcitationPagesOne) {
    app::Form1& f = start_on();
    std::vector<int> pages;
    for (int i = 0; i < 4; ++i) pages.push_back(page_of(f, f.Command29[i]));
    // Numbered from the automatic page down to the excitation page.
    EXPECT_EQ(pages, (std::vector<int>{4, 3, 2, 1}));

    // The quick-add window belongs to the excitation curve (its button is on that page): while
    // it is open the save button there is out of reach.
    const int excitation_page = page_of(f, f.Command4);
    curves::disable_quick_add_controls(f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.Command29[i].Enabled(), page_of(f, f.Command29[i]) != excitation_page) << i;
    }
}

}  // namespace
}  // namespace app_test
