// The main window as laid out after start-up, read from the model: the controls that the
// program's handlers and switch-off tables name are on it, every visible control lies inside
// its frame or tab page, no two visible controls of one container cover each other, and every
// result box has its caption beside or above it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/form1.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/tab_strip.h"
#include "link/identity.h"
#include "link/link_codes.h"
#include "tests/gui/layout_checks.h"
#include "tests/support/program/program_harness.h"

namespace {

using gui_test::Area;
using gui_test::area_of;
using gui_test::name_of;

class WindowLayout : public test_support::ProgramHarness {};

TEST_F(WindowLayout, EveryControlThatTheSwitchOffTablesNameIsOnTheWindow) {
    app::Form1& f = start();
    int named = 0;
    for (std::int16_t model : {zlink::MODEL_P_ONLY, zlink::MODEL_M_ONLY}) {
        for (const zlink::SwitchOffStep& step : zlink::switch_off_steps(model)) {
            const bool indexed = step.action != zlink::SwitchOff::HeaderEmpty &&
                                 step.action != zlink::SwitchOff::TabHidden;
            const int index = indexed ? step.index : -1;
            EXPECT_NE(f.find(step.control, index), nullptr)
                << "model " << model << ": " << step.control << "(" << index << ")";
            ++named;
        }
    }
    EXPECT_GT(named, 100);
}

TEST_F(WindowLayout, EveryVisibleControlLiesInsideItsFrameOrTabPage) {
    app::Form1& f = start();
    EXPECT_EQ(gui_test::outside_their_containers(f), std::vector<std::string>{});
    EXPECT_GT(gui_test::placed_controls(f).size(), 200U);
}

// A curve picture and the table that the operator switches to in its place lie one over the
// other by design.
TEST_F(WindowLayout, NoTwoVisibleControlsOfOneFrameOrPageCoverEachOther) {
    app::Form1& f = start();
    EXPECT_EQ(gui_test::covering_each_other(
                  f, {{"Picture1", "MSFlexGrid3"}, {"Picture2", "MSFlexGrid4"}}),
              std::vector<std::string>{});
}

// Each result box and the caption that says what it shows: in the same container, on the same
// row to its left or in the row just above it, visible and not empty.
TEST_F(WindowLayout, EveryResultBoxHasItsCaption) {
    app::Form1& f = start();
    struct Pair {
        forms::Control& box;
        forms::Control& caption;
    };
    const Pair pairs[] = {
        // excitation page
        {f.Text1, f.ResultCaption[0]},
        {f.Text2, f.ResultCaption[1]},
        {f.Text24, f.ResultCaption[2]},
        {f.Text16, f.ResultCaption[3]},
        {f.Text6, f.Label6},
        {f.Text18, f.Label66},
        {f.Text4, f.Label4},
        {f.Text5, f.Label5},
        {f.Text15, f.Label65},
        {f.Text67, f.Label50},
        {f.Text3, f.Label3},
        {f.Text7, f.Label67},
        {f.Text65, f.Label81},
        {f.Text22, f.Label7},
        {f.Text56, f.Label1[2]},
        {f.Text17, f.ResultCaption[10]},
        // ratio page
        {f.Text32, f.ResultCaption[11]},
        {f.Text33, f.ResultCaption[12]},
        {f.Text34, f.ResultCaption[13]},
        {f.Text23, f.Label68},
        {f.Text35, f.Label31},
        {f.Text66, f.Label82},
        // the four CT panels
        {f.Text27, f.ResultCaption[14]},
        {f.Text28, f.ResultCaption[16]},
        {f.Text36, f.ResultCaption[17]},
        {f.Text70, f.ResultCaption[19]},
        {f.Text37, f.ResultCaption[36]},
        {f.Text40, f.ResultCaption[34]},
        {f.Text41, f.ResultCaption[35]},
        // automatic page: results and the CT summary
        {f.Text50, f.ResultCaption[20]},
        {f.Text51, f.ResultCaption[21]},
        {f.Text52, f.ResultCaption[22]},
        {f.Text53, f.ResultCaption[23]},
        {f.Text54, f.ResultCaption[24]},
        {f.Text71, f.Label33},
        {f.Text42, f.ResultCaption[25]},
        {f.Text43, f.ResultCaption[26]},
        {f.Text44, f.ResultCaption[27]},
        {f.Text45[0], f.ResultCaption[28]},
        {f.Text45[1], f.ResultCaption[29]},
        {f.Text46, f.ResultCaption[30]},
        {f.Text47, f.ResultCaption[31]},
        {f.Text48, f.ResultCaption[32]},
        {f.Text49, f.ResultCaption[33]},
        // PT page
        {f.Text38, f.Label71},
        {f.Text72, f.Label35},
        {f.Text31, f.Label72},
        {f.Text26, f.Label76},
        // evaluation page: the settings the evaluation was made for
        {f.Text21[0], f.ResultCaption[37]},
        {f.Text21[1], f.ResultCaption[38]},
        {f.Text21[2], f.ResultCaption[39]},
        {f.Text21[3], f.ResultCaption[40]},
        {f.Text21[4], f.ResultCaption[41]},
        {f.Text21[5], f.ResultCaption[42]},
    };
    for (const Pair& p : pairs) {
        const std::string where = name_of(p.box) + " / " + name_of(p.caption);
        const auto* caption = dynamic_cast<const forms::Label*>(&p.caption);
        ASSERT_NE(caption, nullptr) << where;
        EXPECT_FALSE(caption->Caption().empty()) << where;
        EXPECT_TRUE(p.box.Visible()) << where;
        EXPECT_TRUE(caption->Visible()) << where;
        EXPECT_EQ(p.box.Container(), caption->Container()) << where;
        EXPECT_EQ(p.box.ContainerPage(), caption->ContainerPage()) << where;
        const Area b = area_of(p.box);
        const Area c = area_of(*caption);
        const bool same_row_left = c.right <= b.left && c.top < b.bottom && b.top < c.bottom;
        const bool row_above =
            c.bottom <= b.top && b.top - c.bottom < 200 && c.left < b.right && b.left < c.right;
        EXPECT_TRUE(same_row_left || row_above) << where;
    }
}

}  // namespace
