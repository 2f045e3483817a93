// The test panels on the main window: the operator's mouse moving over a CT panel selects it
// (large green caption, its start button alone enabled, its flag), a running test only brings
// back its stop button, and the PT panels select by model.

#include <gtest/gtest.h>

#include "tests/support/program/program_harness.h"
#include "vb/color.h"

namespace app_test {
namespace {

using PanelSelectionTest = test_support::ProgramHarness;

// The operator moves the mouse over the panel's own surface.
void hover(forms::Frame& panel) {
    ASSERT_TRUE(panel.user_mouse_move(0, 0, 120, 120)) << panel.Name();
}

TEST_F(PanelSelectionTest, HoveringTheDemagnetisationPanelSelectsIt) {
    app::Form1& f = page(3);
    hover(f.Frame17);

    EXPECT_EQ(f.Frame17.Caption(), "CT退磁");
    EXPECT_EQ(f.Frame17.Font().size, 24);
    EXPECT_TRUE(f.Frame17.Font().bold);
    EXPECT_EQ(f.Frame17.ForeColor(), vb::RGB(0, 128, 0));
    EXPECT_EQ(f.Frame17.Font().name, "宋体");
    for (forms::Frame* other : {&f.Frame15, &f.Frame16, &f.Frame18}) {
        EXPECT_EQ(other->Font().size, 14) << other->Name();
        EXPECT_FALSE(other->Font().bold) << other->Name();
        EXPECT_EQ(other->ForeColor(), vb::vbButtonText) << other->Name();
    }
    for (forms::CommandButton* button :
         {&f.Command9, &f.Command10, &f.Command14, &f.Command16, &f.Command17, &f.Command18}) {
        EXPECT_FALSE(button->Enabled()) << button->Name();
    }
    EXPECT_TRUE(f.Command15.Enabled());
    EXPECT_EQ(f.panel_demag, 1);
    EXPECT_EQ(f.panel_polarity + f.panel_rct + f.panel_burden, 0);

    // The next panel takes the selection over; the first one looks unselected again.
    hover(f.Frame18);
    EXPECT_EQ(f.panel_burden, 1);
    EXPECT_EQ(f.panel_demag, 0);
    EXPECT_EQ(f.Frame17.Font().size, 14);
    EXPECT_TRUE(f.Command17.Enabled());
    EXPECT_FALSE(f.Command15.Enabled());
}

TEST_F(PanelSelectionTest, WhileATestRunsAHoverOnlyBringsBackItsStopButton) {
    app::Form1& f = page(3);
    hover(f.Frame16);
    f.rct_running = 1;
    f.Command14.set_Enabled(false);
    f.Command10.set_Enabled(true);

    hover(f.Frame15);
    EXPECT_TRUE(f.Command14.Enabled());
    EXPECT_TRUE(f.Command10.Enabled());  // only its own panel disables the start
    EXPECT_EQ(f.panel_rct, 1);
    EXPECT_EQ(f.panel_polarity, 0);
    EXPECT_EQ(f.Frame16.Font().size, 24);
    EXPECT_EQ(f.Frame15.Font().size, 14);

    hover(f.Frame16);
    EXPECT_FALSE(f.Command10.Enabled());

    // A pending burden start over the burden panel.
    f.rct_running = 0;
    f.burden_start_pending = 1;
    f.Command17.set_Enabled(true);
    hover(f.Frame18);
    EXPECT_TRUE(f.Command18.Enabled());
    EXPECT_FALSE(f.Command17.Enabled());
    EXPECT_EQ(f.panel_burden, 0);
}

TEST_F(PanelSelectionTest, DuringAPolarityTestOnlyThePolarityPanelStaysAsItIs) {
    app::Form1& f = page(3);
    hover(f.Frame16);
    f.polarity_running = 1;
    hover(f.Frame15);
    EXPECT_EQ(f.panel_polarity, 0);
    EXPECT_EQ(f.panel_rct, 1);
    hover(f.Frame17);
    EXPECT_EQ(f.panel_demag, 1);
    EXPECT_EQ(f.panel_rct, 0);
}

TEST_F(PanelSelectionTest, PtPanelsSelectByModel) {
    struct Case {
        std::int16_t model;
        bool ratio;
        bool excitation;
    };
    for (const Case& c : {Case{0, false, false}, Case{3, true, true}, Case{5, true, false},
                          Case{6, false, false}, Case{7, true, true}}) {
        SCOPED_TRACE(c.model);
        app::Form1& f = page(5);
        f.yjbm = c.model;
        // Called as the panels' events are: model 5 hides the excitation panel and model 6
        // disables both, so the rules are looked at on their own here.
        f.Frame7_MouseMove(0, 0, 0, 0);
        EXPECT_EQ(f.panel_pt_ratio, c.ratio ? 1 : 0);
        EXPECT_EQ(f.Command21.Enabled(), c.ratio);
        f.Frame8_MouseMove(0, 0, 0, 0);
        EXPECT_EQ(f.panel_pt_excitation, c.excitation ? 1 : 0);
        EXPECT_EQ(f.Command23.Enabled(), c.excitation);
        if (c.excitation) {
            EXPECT_EQ(f.panel_pt_ratio, 0);
            EXPECT_FALSE(f.Command21.Enabled());
        }
        // The captions never change.
        EXPECT_EQ(f.Frame7.Font().size, 10.5);
        form.reset();
    }
}

TEST_F(PanelSelectionTest, NoPtPanelChangesWhileAPtTestRuns) {
    app::Form1& f = page(5);
    f.yjbm = 3;
    hover(f.Frame7);
    ASSERT_EQ(f.panel_pt_ratio, 1);
    f.pt_excitation_running = 1;
    hover(f.Frame8);
    EXPECT_EQ(f.panel_pt_ratio, 1);
    EXPECT_EQ(f.panel_pt_excitation, 0);
    EXPECT_TRUE(f.Command21.Enabled());
}

}  // namespace
}  // namespace app_test
