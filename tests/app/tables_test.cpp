// The constant tables and the window's grids and status bar after start-up.

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "app/constant_tables.h"
#include "tests/support/program/program_harness.h"

namespace app_test {

using StartupTest = test_support::ProgramHarness;
namespace {

TEST(ConstantTables, HoldTheirValuesInOrder) {
    namespace t = app::tables;
    struct Table {
        const char* name;
        std::span<const double> values;
        std::vector<double> expected;
    };
    const Table tables[] = {
        {"std_primary_currents", t::std_primary_currents, {1,  5,  10, 12, 12.5, 15, 16, 18,
                                                           20, 24, 25, 30, 32,   35, 36, 40,
                                                           48, 50, 60, 72, 75,   80, 100}},
        {"va_candidates_long",
         t::va_candidates_long,
         {1, 2, 2.5, 5, 7.5, 10, 12.5, 15, 17.5, 20, 22.5, 30, 45, 50, 60}},
        {"va_candidates_short",
         t::va_candidates_short,
         {1, 2, 2.5, 5, 7.5, 10, 12.5, 15, 17.5, 20, 22.5, 30}},
        {"ansi_relay_va", t::ansi_relay_va, {25, 50, 100, 200}},
        {"ansi_meter_va", t::ansi_meter_va, {2.5, 5, 12.5, 22.5}},
        {"alf_candidates", t::alf_candidates, {5, 10, 15, 20, 30}},
        {"fs_candidates", t::fs_candidates, {1, 1.5, 2, 5, 10, 15, 20, 30}},
        {"limit_ratio_01", t::limit_ratio_01, {0.1, 0.1, 0.2, 0.4}},
        {"limit_ratio_02", t::limit_ratio_02, {0.2, 0.2, 0.35, 0.75}},
        {"limit_ratio_02s", t::limit_ratio_02s, {0.2, 0.2, 0.2, 0.35, 0.75}},
        {"limit_ratio_05", t::limit_ratio_05, {0.5, 0.5, 0.75, 1.5}},
        {"limit_ratio_05s", t::limit_ratio_05s, {0.5, 0.5, 0.5, 0.75, 1.5}},
        {"limit_ratio_1", t::limit_ratio_1, {1, 1, 1.5, 3}},
        {"limit_phase_01", t::limit_phase_01, {5, 5, 8, 15}},
        {"limit_phase_02", t::limit_phase_02, {10, 10, 15, 30}},
        {"limit_phase_02s", t::limit_phase_02s, {10, 10, 10, 15, 30}},
        {"limit_phase_05", t::limit_phase_05, {30, 30, 45, 90}},
        {"limit_phase_05s", t::limit_phase_05s, {30, 30, 30, 45, 90}},
        {"limit_phase_1", t::limit_phase_1, {60, 60, 90, 180}},
    };
    for (const Table& table : tables) {
        EXPECT_EQ(std::vector<double>(table.values.begin(), table.values.end()), table.expected)
            << table.name;
    }
}

TEST_F(StartupTest, ResultGridHeaders) {
    app::Form1& f = start();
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
    EXPECT_EQ(f.MSFlexGrid2.Container(), &f.Frame13);
    EXPECT_EQ(f.MSFlexGrid1.Container(), &f.Frame12);
}

TEST_F(StartupTest, StatusBarInItsIdleLook) {
    app::Form1& f = start();
    forms::StatusBar& bar = f.StatusBar1;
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
    EXPECT_EQ(f.Picture_s1.Left(), bar.Panels(3).Left() + 50);
    EXPECT_EQ(f.Picture_s1.Top(), 60);
    EXPECT_EQ(f.Picture_s1.Width(), bar.Panels(3).Width() - 80);
    EXPECT_EQ(f.Picture_s1.Height(), bar.Height() - 70);
    EXPECT_EQ(f.Label48[2].Left(), (bar.Panels(3).Width() - f.Label48[2].Width() - 100) / 2);
    EXPECT_EQ(f.Label48[2].Top(), (bar.Height() - f.Label48[2].Height() - 100) / 2);
}

TEST_F(StartupTest, WiringLabelShowsItsLayoutCaptionUntilStartUpSetsTheIdleText) {
    auto f = make_form();
    EXPECT_EQ(f->Label48[2].Caption(), "接线图");
    EXPECT_EQ(f->Label48[2].Container(), &f->Picture_s1);
    EXPECT_EQ(start().Label48[2].Caption(), "查看接线图");
}

TEST_F(StartupTest, SetStatusbarIgnoresThePanelNumber) {
    app::Form1& f = start();
    for (int p_count : {1, 3, 5}) {
        f.set_statusbar(vb::RGB(255, 0, 0), vb::RGB(0, 0, 0), p_count, "");
        EXPECT_EQ(f.Picture_s1.BackColor(), vb::RGB(255, 0, 0));
        EXPECT_EQ(f.Label48[2].ForeColor(), vb::RGB(0, 0, 0));
        EXPECT_EQ(f.Label48[2].Caption(), "");
        f.set_statusbar(vb::RGB(0, 125, 141), vb::RGB(255, 255, 255), p_count, "查看接线图");
        EXPECT_EQ(f.Label48[2].Caption(), "查看接线图");
    }
}

}  // namespace
}  // namespace app_test
