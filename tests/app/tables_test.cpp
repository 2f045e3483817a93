// The constant tables and the window's grids and status bar after start-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/constant_tables.h"
#include "eval/class_limits.h"
#include "eval/nameplate_candidates.h"
#include "eval/ratio_marks.h"
#include "settings/entry_lists.h"
#include "tests/support/program/program_harness.h"
#include "vb/vb.h"

namespace app_test {

using StartupTest = test_support::ProgramHarness;
namespace {

namespace t = app::tables;
namespace candidates = eval::candidates;

// Every value of every table, as the standards give them: a typo that keeps a list's order and
// length passes the other checks, not this one.
TEST(ConstantTables, WorkedValues) {
    namespace limits = eval::class_limits;
    const struct {
        const char* name;
        std::span<const double> values;
        std::vector<double> expected;
    } tables[] = {
        {"std_primary_currents", t::std_primary_currents, {1,  5,  10, 12, 12.5, 15, 16, 18,
                                                           20, 24, 25, 30, 32,   35, 36, 40,
                                                           48, 50, 60, 72, 75,   80, 100}},
        {"va_candidates_long",
         candidates::va_long,
         {1, 2, 2.5, 5, 7.5, 10, 12.5, 15, 17.5, 20, 22.5, 30, 45, 50, 60}},
        {"va_candidates_short",
         candidates::va_short,
         {1, 2, 2.5, 5, 7.5, 10, 12.5, 15, 17.5, 20, 22.5, 30}},
        {"ansi_relay_va", candidates::ansi_relay_va, {25, 50, 100, 200}},
        {"ansi_meter_va", candidates::ansi_meter_va, {2.5, 5, 12.5, 22.5}},
        {"alf_candidates", candidates::alf, {5, 10, 15, 20, 30}},
        {"fs_candidates", candidates::fs, {1, 1.5, 2, 5, 10, 15, 20, 30}},
        // Class limits from 120 % of rated current down to 5 % (1 % for the S classes).
        {"ratio 0.1", limits::ratio_01, {0.1, 0.1, 0.2, 0.4}},
        {"ratio 0.2", limits::ratio_02, {0.2, 0.2, 0.35, 0.75}},
        {"ratio 0.2S", limits::ratio_02s, {0.2, 0.2, 0.2, 0.35, 0.75}},
        {"ratio 0.5", limits::ratio_05, {0.5, 0.5, 0.75, 1.5}},
        {"ratio 0.5S", limits::ratio_05s, {0.5, 0.5, 0.5, 0.75, 1.5}},
        {"ratio 1", limits::ratio_1, {1, 1, 1.5, 3}},
        {"phase 0.1", limits::phase_01, {5, 5, 8, 15}},
        {"phase 0.2", limits::phase_02, {10, 10, 15, 30}},
        {"phase 0.2S", limits::phase_02s, {10, 10, 10, 15, 30}},
        {"phase 0.5", limits::phase_05, {30, 30, 45, 90}},
        {"phase 0.5S", limits::phase_05s, {30, 30, 30, 45, 90}},
        {"phase 1", limits::phase_1, {60, 60, 90, 180}},
    };
    for (const auto& table : tables) {
        // The comparison is exact, without a tolerance, so a table value has to be the very double
        // that the literal here gives. Copying into a vector lets lists of different lengths
        // compare as unequal and print in full.
        EXPECT_EQ(std::vector<double>(table.values.begin(), table.values.end()), table.expected)
            << table.name;
    }
    // Each class's index is its place in the class box's list of a metering CT.
    const auto& box = settings::lists::metering_accuracy;
    // Gives the zero-based position in the class box. A class that the box lacks yields the list's
    // length, which is no valid position, so a misspelt accuracy shows up as a mismatch.
    const auto place = [&box](std::string_view accuracy) {
        return static_cast<int>(std::ranges::find(box, accuracy) - box.begin());
    };
    for (const eval::ClassLimits& c : eval::kMeteringClasses) {
        EXPECT_EQ(c.list_index, place(c.accuracy)) << c.accuracy;
    }
    // These classes carry a single ratio limit that equals the number in their name, so the name
    // itself serves as the expected value.
    for (const eval::RatioOnlyClass& c : eval::kRatioOnlyClasses) {
        EXPECT_EQ(c.list_index, place(c.accuracy)) << c.accuracy;
        EXPECT_EQ(c.ratio, vb::Val(c.accuracy)) << c.accuracy;  // class 3: 3 %
    }
}

// Each list as its description gives it: its length; candidates and currents rising; the
// short burden list the long one's beginning; a class's limits from 120 % of rated current
// down, one limit for 120 % and 100 %, and the S classes' 20 % limit that of 100 % too.
TEST(ConstantTables, EachListHasItsLengthAndOrder) {
    const struct {
        const char* name;
        std::span<const double> values;
        std::size_t size;
    } rising[] = {
        {"std_primary_currents", t::std_primary_currents, 23},
        {"va_candidates_long", candidates::va_long, 15},
        {"va_candidates_short", candidates::va_short, 12},
        {"ansi_relay_va", candidates::ansi_relay_va, 4},
        {"ansi_meter_va", candidates::ansi_meter_va, 4},
        {"alf_candidates", candidates::alf, 5},
        {"fs_candidates", candidates::fs, 8},
    };
    for (const auto& list : rising) {
        EXPECT_EQ(list.values.size(), list.size) << list.name;
        // Looks for the first neighbour that is not smaller than its successor; reaching the end
        // means strictly rising. A doubled entry such as 12.5, 12.5 is therefore caught as well as
        // a swapped pair.
        EXPECT_EQ(std::ranges::adjacent_find(list.values, std::greater_equal<>{}),
                  list.values.end())
            << list.name;
    }
    // The long list goes on with 45, 50 and 60 after the shared twelve values, so a value inserted
    // among the first twelve has to go into both lists and this count has to change with them.
    EXPECT_TRUE(std::ranges::equal(candidates::va_short, std::span(candidates::va_long).first(12)));

    for (const eval::ClassLimits& limits : eval::kMeteringClasses) {
        for (const std::span<const double> list : {limits.ratio, limits.phase}) {
            // Five limits mark an S class, since it has one more measuring point, at 1 %. For 0.2S
            // the list is 0.2, 0.2, 0.2, 0.35, 0.75, and the first three are the limits at 120,
            // 100 and 20 %.
            const bool s_class = list.size() == 5;
            EXPECT_TRUE(list.size() == 4 || s_class) << list.size();
            // Equal neighbours are allowed here, unlike in the rising lists above, because a class
            // repeats its limit at the upper currents.
            EXPECT_TRUE(std::ranges::is_sorted(list)) << list[0];
            EXPECT_EQ(list[0], list[1]) << list[0];
            if (s_class) {
                EXPECT_EQ(list[2], list[1]) << list[0];
            }
        }
        // Both lists must cover the same currents, as position i stands for the same grid column
        // in each.
        EXPECT_EQ(limits.ratio.size(), limits.phase.size());
    }
}

// The metering marks read the class limits at the grid's columns: result grids exactly at a
// class's limits pass, and a step beyond any one of them fails.
TEST(ConstantTables, ClassLimitsAreThoseOfTheMeteringMarks) {
    const auto& classes = eval::kMeteringClasses;
    // Rows 1 and 2 of a grid; column 6 is 120 % of rated current, column 2 is 1 %.
    const auto grid_at = [](std::span<const double> limits) {
        std::map<int, std::string> cells;
        for (std::size_t i = 0; i < limits.size(); ++i) {
            std::ostringstream text;
            text << limits[i];
            for (int row : {1, 2}) cells[row * 7 + 6 - static_cast<int>(i)] = text.str();
        }
        return cells;
    };
    // Wraps a map as the cell lookup that the marks call. It holds the map by reference, so the
    // map must outlive the reader. Cells that were not filled read as empty text, among them the 1
    // % column of a class with four limits.
    const auto reader = [](const std::map<int, std::string>& cells) {
        return [&cells](int cell) {
            const auto it = cells.find(cell);
            return it == cells.end() ? std::string() : it->second;
        };
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(c.accuracy);
        const auto ratio = grid_at(c.ratio);
        const auto phase = grid_at(c.phase);
        // Every filled cell sits exactly on its limit, so a pass here shows that the limit itself
        // still counts as within the class.
        const eval::RatioMarks at_limits =
            eval::metering_marks(c.accuracy, reader(ratio), reader(phase));
        EXPECT_EQ(at_limits.ratio_error, true);
        EXPECT_EQ(at_limits.phase, true);
        for (const auto& [cell, text] : ratio) {
            // A fresh copy is taken for each cell, so exactly one value is out of limits and the
            // failure can only come from that cell. Both rows are walked, which shows that the
            // second burden row counts too.
            auto beyond = ratio;
            // Appending works on the text: 0.35 becomes 0.351, while a whole number such as 1
            // becomes 11, which is also beyond its limit.
            beyond[cell] = text + "1";  // the next digit: just above the limit
            EXPECT_EQ(eval::metering_marks(c.accuracy, reader(beyond), reader(phase)).ratio_error,
                      false)
                << "ratio cell " << cell;
        }
        for (const auto& [cell, text] : phase) {
            auto beyond = phase;
            // The phase limits are whole minutes, so ".5" gives the next half minute, 15 becoming
            // 15.5. A limit with a decimal point would need another step, since "7.5.5" is no
            // number.
            beyond[cell] = text + ".5";
            EXPECT_EQ(eval::metering_marks(c.accuracy, reader(ratio), reader(beyond)).phase, false)
                << "phase cell " << cell;
        }
    }
}

TEST_F(StartupTest, ResultGridHeaders) {
    app::Form1& f = start();
    // The padding is part of the compared text. The two header rows differ only in the 1 % column,
    // where the phase grid has one more leading space.
    const char* phase[] = {"         VA", "      COSΦ",  "         1% ", "         5%",
                           "        20%", "       100%", "       120%"};
    const char* ratio[] = {"         VA", "      COSΦ",  "        1% ", "         5%",
                           "        20%", "       100%", "       120%"};
    for (forms::Grid* grid : {&f.MSFlexGrid1, &f.MSFlexGrid2}) {
        EXPECT_EQ(grid->Rows(), 5);
        EXPECT_EQ(grid->Cols(), 7);
        EXPECT_EQ(grid->FixedRows(), 1);
        EXPECT_EQ(grid->FixedCols(), 0);
        EXPECT_TRUE(grid->Enabled());
        for (int c = 0; c < 7; ++c) {
            EXPECT_EQ(grid->ColWidth(c), 1472);
            // MSFlexGrid1 holds the phase errors and MSFlexGrid2 the ratio errors, so the grid's
            // address picks the header list.
            EXPECT_EQ(grid->TextMatrix(0, c), (grid == &f.MSFlexGrid1 ? phase : ratio)[c])
                << grid->Name() << " column " << c;
            for (int r = 1; r < 5; ++r) EXPECT_EQ(grid->TextMatrix(r, c), "");
        }
        for (int r = 0; r < 5; ++r) EXPECT_EQ(grid->RowHeight(r), 390);
    }
    EXPECT_TRUE(f.Frame12.Enabled());
    EXPECT_TRUE(f.Frame13.Enabled());
    EXPECT_EQ(f.Frame13.Caption(), "比差(%)(在额定电流%下)");
    EXPECT_EQ(f.Frame12.Caption(), "角差(分)(在额定电流%下)");
    // The numbers run crosswise: grid 2 lies in Frame13 with the ratio caption, grid 1 in Frame12
    // with the phase caption.
    EXPECT_EQ(f.MSFlexGrid2.Container(), &f.Frame13);
    EXPECT_EQ(f.MSFlexGrid1.Container(), &f.Frame12);
}

TEST_F(StartupTest, StatusBarInItsIdleLook) {
    app::Form1& f = start();
    forms::StatusBar& bar = f.StatusBar1;
    // Asserted rather than expected, because the lines below reach for panels 1 to 5. Panels count
    // from 1, and the keys do not follow the position: panel 3 has the key "Panel1".
    ASSERT_EQ(bar.PanelCount(), 5);
    EXPECT_EQ(bar.Panels(1).Text(), "就绪");
    EXPECT_EQ(bar.Panels(1).ToolTipText(), "当前测试项");
    EXPECT_EQ(bar.Panels(2).Key(), "Panel0");
    EXPECT_EQ(bar.Panels(2).Text(), "");
    EXPECT_EQ(bar.Panels(3).Key(), "Panel1");
    EXPECT_EQ(bar.Panels(4).Key(), "Panel5");
    EXPECT_EQ(bar.Panels(4).Style(), forms::Panel::kTime);
    EXPECT_EQ(bar.Panels(5).Key(), "Panel6");
    EXPECT_EQ(bar.Panels(5).Style(), forms::Panel::kDate);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(bar.Panels(i).Bevel(), forms::Panel::kRaised);
        // The first three panels share the spare width and the time and date panels fit their
        // contents, so the left edge and width of panel 3 depend on the bar. That is why the box's
        // place is checked against the panel further down.
        EXPECT_EQ(bar.Panels(i).AutoSize(),
                  i <= 3 ? forms::Panel::kSpring : forms::Panel::kContents);
    }
    const vb::Color teal = vb::RGB(0, 125, 141);
    EXPECT_EQ(bar.BackColor(), teal);
    EXPECT_EQ(f.Picture_s1.BackColor(), teal);
    EXPECT_EQ(f.Label48[2].Caption(), "查看接线图");
    EXPECT_EQ(f.Label48[2].ForeColor(), vb::RGB(255, 255, 255));

    // The box lies over panel 3 inside the bar, the label inside the box.
    EXPECT_EQ(f.Picture_s1.Container(), &bar);
    EXPECT_EQ(f.Label48[2].Container(), &f.Picture_s1);
    // An offset of 50 with a width 80 less than the panel's leaves 30 free at the right edge. In
    // height, 60 above and 70 less leave 10 at the bottom.
    EXPECT_EQ(f.Picture_s1.Left(), bar.Panels(3).Left() + 50);
    EXPECT_EQ(f.Picture_s1.Top(), 60);
    EXPECT_EQ(f.Picture_s1.Width(), bar.Panels(3).Width() - 80);
    EXPECT_EQ(f.Picture_s1.Height(), bar.Height() - 70);
    // The label is centred in a space 100 narrower than the panel, while the box is only 80
    // narrower, so it sits 10 left of the box's middle. By the same sum it sits 15 above the
    // middle in height.
    EXPECT_EQ(f.Label48[2].Left(), (bar.Panels(3).Width() - f.Label48[2].Width() - 100) / 2);
    EXPECT_EQ(f.Label48[2].Top(), (bar.Height() - f.Label48[2].Height() - 100) / 2);
}

TEST_F(StartupTest, WiringLabelShowsItsLayoutCaptionUntilStartUpSetsTheIdleText) {
    // Builds the window without running start-up, so the caption is still the one from the layout,
    // though the label already lies in its box. The last check starts the program and sees the
    // longer idle text.
    auto f = make_form();
    EXPECT_EQ(f->Label48[2].Caption(), "接线图");
    EXPECT_EQ(f->Label48[2].Container(), &f->Picture_s1);
    EXPECT_EQ(start().Label48[2].Caption(), "查看接线图");
}

TEST_F(StartupTest, SetStatusbarIgnoresThePanelNumber) {
    app::Form1& f = start();
    // The same box and label have to change whichever number is passed, 3 being the panel under
    // the box and 1 and 5 others.
    for (int p_count : {1, 3, 5}) {
        f.set_statusbar(vb::RGB(255, 0, 0), vb::RGB(0, 0, 0), p_count, "");
        EXPECT_EQ(f.Picture_s1.BackColor(), vb::RGB(255, 0, 0));
        EXPECT_EQ(f.Label48[2].ForeColor(), vb::RGB(0, 0, 0));
        EXPECT_EQ(f.Label48[2].Caption(), "");
        // Goes back to the idle colours and text, so the next number starts from a different look.
        // Without this, a call that did nothing for that number would still find the red box left
        // by the previous round.
        f.set_statusbar(vb::RGB(0, 125, 141), vb::RGB(255, 255, 255), p_count, "查看接线图");
        EXPECT_EQ(f.Label48[2].Caption(), "查看接线图");
    }
}

}  // namespace
}  // namespace app_test
