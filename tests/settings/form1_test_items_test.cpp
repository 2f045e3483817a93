// The test items of the automatic CT test as the operator ticks them.

#include <string>
#include <vector>

#include "tests/support/program/program_harness.h"

namespace settings_test {

namespace {

// The item boxes in one order: Check1 (winding resistance), Check2 (polarity), Check3 (ratio),
// Check4 (demagnetisation), Check5 (excitation), Check13 (fast ratio), Check11 (select all).
class TestItemsTest : public test_support::ProgramHarness {
  protected:
    // The automatic-test page with fast polarity on (`fast`) or off.
    app::Form1& items_page(bool fast) {
        app::Form1& f = page(3);
        if (!fast) {
            EXPECT_TRUE(f.CheckBox1.user_click());
        }
        f.SSTab1.set_Tab(4);
        return f;
    }

    static std::string ticks(app::Form1& f) {
        std::string out;
        for (forms::CheckBox* box :
             {&f.Check1, &f.Check2, &f.Check3, &f.Check4, &f.Check5, &f.Check13, &f.Check11}) {
            out += box->Value() == 1 ? '1' : '0';
        }
        return out;
    }

    // The stored item flags in the same order (without select all), "-" when absent.
    std::string flags() const {
        std::string out;
        for (const char* section : {"Rctflag", "Polarityflag", "Ratioflag", "Demagnetizationflag",
                                    "Excitationflag", "ksbbflag"}) {
            const std::string v = stored(section, "flag");
            out += v.empty() ? "-" : v;
        }
        return out;
    }

    static std::string pending(app::Form1& f) {
        std::string out;
        for (std::int16_t v : {f.auto_rct, f.auto_polarity, f.auto_ratio, f.auto_demag,
                               f.auto_excitation, f.fast_ratio_pending}) {
            out += std::to_string(v);
        }
        return out;
    }

    static void set_pending(app::Form1& f) {
        f.auto_rct = f.auto_polarity = f.auto_ratio = f.auto_demag = f.auto_excitation = 1;
        f.fast_ratio_pending = 1;
    }
};

TEST_F(TestItemsTest, FastPolarityBoxSetsTheModeAndThePolarityCaption) {
    app::Form1& f = start();
    // Start-up ticked it.
    EXPECT_EQ(f.CheckBox1.Value(), 1);
    EXPECT_EQ(f.fast_polarity, 1);
    EXPECT_EQ(f.Check2.Caption(), "快速极性");
    f.SSTab1.set_Tab(3);
    ASSERT_TRUE(f.CheckBox1.user_click());
    EXPECT_EQ(f.fast_polarity, 0);
    EXPECT_EQ(f.Check2.Caption(), "极性");
    EXPECT_EQ(ticks(f), "0000000");  // polarity was not ticked: nothing else happens
}

TEST_F(TestItemsTest, PolarityWithFastPolarityOffPullsInFourItems) {
    for (const std::int16_t model : {3, 6}) {
        SCOPED_TRACE(model);
        app::Form1& f = items_page(false);
        f.yjbm = model;
        ASSERT_TRUE(f.Check2.user_click());
        // With model 6 the fast ratio is no item: the five make a full selection.
        EXPECT_EQ(ticks(f), model == 6 ? "1111101" : "1111100");
        EXPECT_EQ(f.Check11.Caption(), model == 6 ? "全清" : "全选");
        EXPECT_EQ(flags(), "11111-");
        EXPECT_EQ(stored("Autoflag", "flag"), "1");
        shut_down();
        std::filesystem::remove(ini_path());
    }
}

TEST_F(TestItemsTest, PolarityWithFastPolarityOnStandsAlone) {
    app::Form1& f = items_page(true);
    ASSERT_TRUE(f.Check2.user_click());
    EXPECT_EQ(ticks(f), "0100000");
    ASSERT_TRUE(f.Check1.user_click());
    EXPECT_EQ(ticks(f), "1101100");
    ASSERT_TRUE(f.Check1.user_click());  // dropping the excitation run keeps polarity
    EXPECT_EQ(ticks(f), "0100000");
    EXPECT_EQ(flags(), "01-00-");
}

TEST_F(TestItemsTest, UntickingDemagnetisationUnticksTheFiveItems) {
    app::Form1& f = items_page(false);
    ASSERT_TRUE(f.Check2.user_click());
    set_pending(f);
    ASSERT_TRUE(f.Check4.user_click());
    EXPECT_EQ(ticks(f), "0000000");
    EXPECT_EQ(flags(), "00000-");
    EXPECT_EQ(pending(f), "000000");
    EXPECT_EQ(f.Check11.Caption(), "全选");
}

TEST_F(TestItemsTest, EachExcitationRunItemTicksAndDropsTheOtherTwo) {
    store("Ratioflag", "flag", "0");
    app::Form1& f = items_page(true);
    for (forms::CheckBox* box : {&f.Check1, &f.Check4, &f.Check5}) {
        SCOPED_TRACE(box->Name());
        ASSERT_TRUE(box->user_click());
        EXPECT_EQ(ticks(f), "1001100");
        EXPECT_EQ(flags(), "1-011-");
        ASSERT_TRUE(f.Check3.user_click());  // ratio joins
        EXPECT_EQ(ticks(f), "1011100");
        set_pending(f);
        ASSERT_TRUE(box->user_click());  // the run goes, and the ratio with it
        EXPECT_EQ(ticks(f), "0000000");
        EXPECT_EQ(flags(), "0-000-");
        EXPECT_EQ(pending(f), "000000");
    }
}

TEST_F(TestItemsTest, DroppingOneItemAfterSelectAllKeepsClearAll) {
    app::Form1& f = items_page(true);
    ASSERT_TRUE(f.Check11.user_click());
    EXPECT_EQ(ticks(f), "1111111");
    EXPECT_EQ(flags(), "111111");
    EXPECT_EQ(f.Check11.Caption(), "全清");
    EXPECT_EQ(f.fast_ratio_pending, 1);

    ASSERT_TRUE(f.Check13.user_click());
    EXPECT_EQ(ticks(f), "1111101");
    EXPECT_EQ(f.Check11.Caption(), "全清");
    EXPECT_EQ(f.fast_ratio_pending, 0);

    set_pending(f);
    ASSERT_TRUE(f.Check11.user_click());  // its next click clears everything
    EXPECT_EQ(ticks(f), "0000000");
    EXPECT_EQ(flags(), "000000");
    EXPECT_EQ(pending(f), "000000");
    EXPECT_EQ(f.Check11.Caption(), "全选");
}

TEST_F(TestItemsTest, SelectAllWithModelSixLeavesFastRatioAlone) {
    app::Form1& f = items_page(true);
    f.yjbm = 6;
    ASSERT_TRUE(f.Check11.user_click());
    EXPECT_EQ(ticks(f), "1111101");
    EXPECT_EQ(flags(), "11111-");
    ASSERT_TRUE(f.Check11.user_click());
    EXPECT_EQ(ticks(f), "0000000");
    EXPECT_EQ(flags(), "00000-");
}

TEST_F(TestItemsTest, FastRatioAloneAndUntickedFreesTheOtherBoxes) {
    app::Form1& f = items_page(true);
    ASSERT_TRUE(f.Check13.user_click());
    EXPECT_EQ(ticks(f), "0000010");
    EXPECT_EQ(flags(), "-----1");
    EXPECT_EQ(f.fast_ratio_pending, 1);
    // The automatic start locks the boxes while it runs; unticking the fast ratio frees them.
    for (forms::CheckBox* box :
         {&f.Check1, &f.Check2, &f.CheckBox1, &f.Check3, &f.Check4, &f.Check5, &f.Check11}) {
        box->set_Enabled(false);
    }
    ASSERT_TRUE(f.Check13.user_click());
    EXPECT_EQ(flags(), "-----0");
    EXPECT_EQ(f.fast_ratio_pending, 0);
    for (forms::CheckBox* box :
         {&f.Check1, &f.Check2, &f.CheckBox1, &f.Check3, &f.Check4, &f.Check5, &f.Check11}) {
        EXPECT_TRUE(box->Enabled()) << box->Name();
    }
}

TEST_F(TestItemsTest, UntickingFastPolarityReticksTheItemsPolarityNeeds) {
    app::Form1& f = items_page(true);
    ASSERT_TRUE(f.Check2.user_click());
    EXPECT_EQ(ticks(f), "0100000");
    f.SSTab1.set_Tab(3);
    ASSERT_TRUE(f.CheckBox1.user_click());
    EXPECT_EQ(f.fast_polarity, 0);
    EXPECT_EQ(ticks(f), "1111100");
    EXPECT_EQ(flags(), "11111-");
    // Dropped again by the operator, they come back at the next change of the mode.
    ASSERT_TRUE(f.CheckBox1.user_click());
    f.SSTab1.set_Tab(4);
    ASSERT_TRUE(f.Check3.user_click());
    EXPECT_EQ(ticks(f), "0100000");
    f.SSTab1.set_Tab(3);
    ASSERT_TRUE(f.CheckBox1.user_click());
    EXPECT_EQ(ticks(f), "1111100");
}

}  // namespace
}  // namespace settings_test
