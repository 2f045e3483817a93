// The page change on the main window: the page's own work (date and time on the settings page,
// the evaluation page's settings box and items), and on every change the CT summary, the
// defaults of empty entry boxes, the report name, the ratio test's plan and the burden rows.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/program/program_harness.h"

namespace app_test {
namespace {

class TabChangeTest : public test_support::ProgramHarness {
  protected:
    // Picks `text` in a list box as the operator would (its Click handler runs).
    static void pick(forms::ComboBox& box, const std::string& text) {
        for (int i = 0; i < box.ListCount(); ++i) {
            if (box.List(i) == text) {
                box.set_ListIndex(i);
                return;
            }
        }
        box.AddItem(text);
        box.set_ListIndex(box.ListCount() - 1);
    }
    // Turns to `tab` from another page, so that the page change runs.
    void turn_to(int tab) {
        form->SSTab1.set_Tab(tab == 6 ? 7 : 6);
        form->SSTab1.set_Tab(tab);
    }
};

TEST_F(TabChangeTest, AMeteringCtWithALowerLimitBurdenIsMeasuredAtItAsWell) {
    app::Form1& f = start();
    pick(f.Combo10, "M");
    pick(f.Combo7, "5");
    f.Combo1.set_Text("5");
    f.Combo4.set_Text("0.8");
    f.Combo14[0].set_Text("1.25");
    f.Combo14[1].set_Text("1.0");
    ASSERT_EQ(f.ct_params[app::ct::rated_va], "5");
    ASSERT_EQ(f.ct_params[app::ct::rated_pf], "0.8");
    ASSERT_EQ(f.lower_burden_va, 1.25f);
    ASSERT_EQ(f.lower_burden_pf, 1.0f);
    f.ratio_two_point = 1;

    turn_to(2);
    EXPECT_EQ(f.lower_burden_mode, 1);
    EXPECT_EQ(f.ratio_two_point, 0);
    for (forms::Grid* grid : {&f.MSFlexGrid1, &f.MSFlexGrid2}) {
        EXPECT_EQ(grid->TextMatrix(1, 0), "5.00") << grid->Name();
        EXPECT_EQ(grid->TextMatrix(1, 1), "0.8") << grid->Name();
        EXPECT_EQ(grid->TextMatrix(2, 0), "1.25") << grid->Name();
        EXPECT_EQ(grid->TextMatrix(2, 1), "1.0") << grid->Name();
    }

    // A protective CT: two points, the lower-limit row blanked.
    pick(f.Combo10, "P");
    turn_to(3);
    EXPECT_EQ(f.ratio_two_point, 1);
    EXPECT_EQ(f.lower_burden_mode, 0);
    for (int col = 0; col < 7; ++col) EXPECT_EQ(f.MSFlexGrid2.TextMatrix(2, col), "    ");
}

TEST_F(TabChangeTest, TheLowerLimitBurdenComesBackFromTheSettingsFileOnlyWhenFlagged) {
    app::Form1& f = start();
    pick(f.Combo10, "M");
    pick(f.Combo7, "5");
    f.Combo14[0].set_Text("2.5");
    store("CTxxfh5Aflag", "flag", "0");
    store("CTxxfh5A", "xxfh5A", "3.75");
    turn_to(1);
    EXPECT_EQ(f.Combo14[0].Text(), "2.5");

    store("CTxxfh5Aflag", "flag", "1");
    turn_to(2);
    EXPECT_EQ(f.Combo14[0].Text(), "3.75");
    EXPECT_EQ(f.lower_burden_va, 3.75f);  // its change handler took it over
}

TEST_F(TabChangeTest, EveryPageChangeFillsEmptyEntriesThroughTheirChangeHandlers) {
    app::Form1& f = start();
    f.Combo6.set_Text("");
    f.Text30.set_Text("");
    ASSERT_EQ(f.ct_params[app::ct::rated_ipn], "");
    turn_to(1);  // no curve: nothing of the page's own, the rest as on every change
    EXPECT_EQ(f.Combo6.Text(), "600");
    EXPECT_EQ(f.ct_params[app::ct::rated_ipn], "600");
    EXPECT_EQ(f.Text30.Text(), "25");
    EXPECT_EQ(f.ct_params[app::ct::ct_temperature], "25");
    // A box that holds something keeps it.
    f.Combo6.set_Text("1500");
    turn_to(2);
    EXPECT_EQ(f.Combo6.Text(), "1500");
}

TEST_F(TabChangeTest, TheSummaryAndTheReportNameFollowTheSettings) {
    app::Form1& f = start();
    f.Text13.set_Text("SN-42");
    f.Text10.set_Text("Bay7");
    f.Combo6.set_Text("1200");
    turn_to(6);
    EXPECT_EQ(f.Text46.Text(), "SN-42");
    EXPECT_EQ(f.Text45[0].Text(), "1200");
    EXPECT_EQ(f.Text45[1].Text(), f.ct_params[app::ct::rated_va]);
    EXPECT_EQ(f.Text42.Text(), f.ct_params[app::ct::ct_class]);
    EXPECT_EQ(f.Text44.Text(), f.ct_params[app::ct::rated_isn]);
    EXPECT_EQ(f.Text43.Text(), f.Combo8.Text());
    EXPECT_EQ(f.Text47.Text(), f.Combo20[0].Text());
    EXPECT_EQ(f.Text49.Text(), f.Combo20[2].Text());
    EXPECT_EQ(f.Text55.Text(), "Bay7");
}

TEST_F(TabChangeTest, TheSettingsPageShowsTodaysDateAndTheTimeNow) {
    app::Form1& f = start();
    rt.advance(61'000);
    turn_to(0);
    EXPECT_EQ(f.Text11.Text(), "2024/5/6");
    EXPECT_EQ(f.Text29.Text(), "9:04:08");
    EXPECT_EQ(f.ct_params[app::ct::test_time], "9:04:08");
}

TEST_F(TabChangeTest, TheEvaluationPageShowsTheSettingsAndTheItemsOfTheType) {
    app::Form1& f = start();
    pick(f.Combo10, "P");
    pick(f.Combo3, "5P");
    f.Combo5.set_Text("10");
    turn_to(7);
    EXPECT_EQ(f.Text21[0].Text(), "5P10");
    EXPECT_EQ(f.Text21[1].Text(), "IEC_" + f.Combo9.Text());
    EXPECT_EQ(f.Text21[2].Text(), f.Combo6.Text());
    EXPECT_EQ(f.Text21[3].Text(), f.Combo7.Text());
    EXPECT_EQ(f.Text21[4].Text(), f.Combo1.Text());
    EXPECT_EQ(f.Text21[5].Text(), f.Combo4.Text());
    for (int item : {0, 1, 5, 6}) EXPECT_TRUE(f.Label9[item].Enabled()) << item;
    for (int item : {2, 3, 4, 7, 8, 9}) EXPECT_FALSE(f.Label9[item].Enabled()) << item;
}

TEST_F(TabChangeTest, TpzUnderTheStandardForOrdinaryCtsGreysTsEvenWithTsEntered) {
    app::Form1& f = start();
    pick(f.Combo9, "60044-6");
    pick(f.Combo10, "TPZ");
    f.Text69.set_Text("0.3");
    // The standard's own handler would offer another class list: only its text changes here.
    const auto standard_click = f.Combo9.Click;
    f.Combo9.Click = nullptr;
    pick(f.Combo9, "60044-1");
    f.Combo9.Click = standard_click;
    ASSERT_EQ(f.Combo10.Text(), "TPZ");
    turn_to(7);
    EXPECT_EQ(f.Text21[0].Text(), "TPZ");
    EXPECT_FALSE(f.Label9[3].Enabled());
    EXPECT_TRUE(f.Label9[5].Enabled());

    f.Combo9.Click = nullptr;
    pick(f.Combo9, "60044-6");
    f.Combo9.Click = standard_click;
    turn_to(7);
    EXPECT_TRUE(f.Label9[3].Enabled());
}

}  // namespace
}  // namespace app_test
