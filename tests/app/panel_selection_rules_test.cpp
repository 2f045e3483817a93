// The test-panel selection's rules: what a hover over each CT panel does while each test runs,
// and which PT panel a model offers.

#include <gtest/gtest.h>

#include <vector>

#include "app/panel_selection.h"

namespace app_test {
namespace {

using namespace app::panels;
using enum CtButton;

// Each CT panel is hovered with default flags, so no test counts as running. The hover must select
// the panel and return seven button settings, led by the panel's own start button.
TEST(PanelSelectionRules, AHoverWithNothingRunningSelectsThePanelAndItsStartButtonAlone) {
    struct Case {
        CtPanel panel;
        CtButton start;
    };
    for (const Case& c : {Case{CtPanel::Polarity, Command9}, Case{CtPanel::Rct, Command10},
                          Case{CtPanel::Demag, Command15}, Case{CtPanel::Burden, Command17}}) {
        const CtHover hover = hover_ct_panel(c.panel, {});
        EXPECT_TRUE(hover.selects);
        // This has to be an ASSERT: it ends the test on a wrong count, so front() below is never
        // called on an empty list.
        ASSERT_EQ(hover.buttons.size(), 7u);
        EXPECT_EQ(hover.buttons.front(), (ButtonSetting{c.start, true}));
        int enabled = 0;
        for (const ButtonSetting& s : hover.buttons) enabled += s.enabled ? 1 : 0;
        // Together with the check on the front entry, a count of 1 means the other six settings
        // all disable their buttons.
        EXPECT_EQ(enabled, 1);
    }
}

TEST(PanelSelectionRules, ARunningTestOnlyBringsBackItsStopButton) {
    using B = std::vector<ButtonSetting>;
    struct Case {
        const char* name;
        CtPanel panel;
        zlink::RunningFlags flags;
        B buttons;
        bool selects;
    };
    // Designated initializers set one flag each; the flags left out keep their defaults, so each
    // constant stands for a single running or pending test.
    const zlink::RunningFlags rct{.rct_running = 1};
    const zlink::RunningFlags demag{.demag_running = 1};
    const zlink::RunningFlags burden{.burden_running = 1};
    const zlink::RunningFlags burden_pending{.burden_start_pending = 1};
    const zlink::RunningFlags polarity{.polarity_running = 1};
    // Over a foreign panel only the running test's stop button comes back; over its own panel the
    // start button is disabled as well. With the rct and demag flags both set, Command14 alone is
    // expected, so rct takes precedence.
    const Case cases[] = {
        {"rct over polarity", CtPanel::Polarity, rct, B{{Command14, true}}, false},
        {"rct over its own panel", CtPanel::Rct, rct, B{{Command10, false}, {Command14, true}},
         false},
        {"rct before demagnetisation",
         CtPanel::Demag,
         {.rct_running = 1, .demag_running = 1},
         B{{Command14, true}},
         false},
        {"demagnetisation over burden", CtPanel::Burden, demag, B{{Command16, true}}, false},
        {"burden over rct", CtPanel::Rct, burden, B{{Command18, true}}, false},
        {"pending burden over its own panel", CtPanel::Burden, burden_pending,
         B{{Command18, true}, {Command17, false}}, false},
        {"polarity over its own panel", CtPanel::Polarity, polarity, B{}, false},
    };
    for (const Case& c : cases) {
        const CtHover hover = hover_ct_panel(c.panel, c.flags);
        // Vector equality also compares length and order: the pending burden case must list
        // Command18 before Command17, while rct over its own panel lists the start button first.
        EXPECT_EQ(hover.buttons, c.buttons) << c.name;
        EXPECT_EQ(hover.selects, c.selects) << c.name;
    }
    // A polarity test keeps only its own panel: the others select as if nothing ran.
    for (CtPanel other : {CtPanel::Rct, CtPanel::Demag, CtPanel::Burden}) {
        EXPECT_TRUE(hover_ct_panel(other, polarity).selects);
    }
}

TEST(PanelSelectionRules, PtPanelsByModelAndNeverWhileAPtTestRuns) {
    struct Case {
        std::int16_t model;
        bool ratio;
        bool excitation;
    };
    const Case cases[] = {{0, false, false}, {3, true, true}, {5, true, false},
                          {6, false, false}, {7, true, true}, {4, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(pt_panel_selects(PtPanel::Ratio, {}, c.model), c.ratio) << c.model;
        EXPECT_EQ(pt_panel_selects(PtPanel::Excitation, {}, c.model), c.excitation) << c.model;
    }
    // Model 3 offers both panels when idle, as the table above shows, so a refusal here can come
    // only from the running flag.
    for (const zlink::RunningFlags& running :
         {zlink::RunningFlags{.pt_polarity_running = 1}, zlink::RunningFlags{.pt_ratio_running = 1},
          zlink::RunningFlags{.pt_excitation_running = 1}}) {
        EXPECT_FALSE(pt_panel_selects(PtPanel::Ratio, running, 3));
        EXPECT_FALSE(pt_panel_selects(PtPanel::Excitation, running, 3));
    }
}

}  // namespace
}  // namespace app_test
