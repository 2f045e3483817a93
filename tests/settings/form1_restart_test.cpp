// What the operator enters comes back at the next start of the program.

#include "tests/support/program/program_harness.h"

namespace settings_test {

using SettingsFormTest = test_support::ProgramHarness;
namespace {

// Two runs of the program follow each other: the first enters values through the user_ calls and
// shuts down, the second enters nothing and is only read. Entries such as 1250 and 60Hz differ
// from the 300 and 50Hz of a start without settings, so a default cannot pass for a restored
// value.
TEST_F(SettingsFormTest, EnteredValuesComeBackAfterARestart) {
    {
        app::Form1& f = start();
        f.SSTab1.set_Tab(0);
        ASSERT_TRUE(f.Text10.user_set_text("二号试验"));
        ASSERT_TRUE(f.Text12.user_set_text("LMZ-0.66"));
        ASSERT_TRUE(f.Text13.user_set_text("0042"));
        ASSERT_TRUE(f.Combo6.user_set_text("1250"));
        ASSERT_TRUE(f.Combo7.user_select(1));
        ASSERT_TRUE(f.Combo8.user_select(1));
        ASSERT_TRUE(f.Text30.user_set_text("18.5"));
        ASSERT_TRUE(f.Combo20[0].user_focus());
        ASSERT_TRUE(f.Combo20[0].user_set_text("3"));
        // Moving the focus on makes the user leave Combo20[0]. A winding text is stored only when
        // its box is left, not while it is typed.
        ASSERT_TRUE(f.Text10.user_focus());
        f.SSTab1.set_Tab(5);
        ASSERT_TRUE(f.Text39.user_set_text("PT二号"));
        ASSERT_TRUE(f.Text25.user_set_text("110"));
        ASSERT_TRUE(f.Combo16.user_select(5));
        ASSERT_TRUE(f.Combo19.user_select(1));
        shut_down();
    }

    app::Form1& again = start();

    EXPECT_EQ(again.Text10.Text(), "二号试验");
    EXPECT_EQ(again.Text12.Text(), "LMZ-0.66");
    EXPECT_EQ(again.Text13.Text(), "0042");
    EXPECT_EQ(again.Combo6.Text(), "1250");
    EXPECT_EQ(again.Combo7.Text(), "1");
    EXPECT_EQ(again.Combo8.Text(), "60Hz");
    EXPECT_EQ(again.Text30.Text(), "18.5");
    EXPECT_EQ(again.Combo20[0].Text(), "3");
    EXPECT_EQ(again.Text39.Text(), "PT二号");
    EXPECT_EQ(again.Text25.Text(), "110");
    EXPECT_EQ(again.Combo16.Text(), "110V");
    EXPECT_EQ(again.Combo19.Text(), "60Hz");
    // The number and the record entries below are filled by the boxes' handling, so they show that
    // the restore did more than put text on the screen.
    EXPECT_EQ(again.pt_freq, 60.0f);
    EXPECT_EQ(again.ct_params[app::ct::rated_ipn], "1250");
    EXPECT_EQ(again.ct_params[app::ct::rated_isn], "1");
    EXPECT_EQ(again.ct_params[app::ct::report_name], "二号试验");
    EXPECT_EQ(again.ct_params[app::ct::ct_temperature], "18.5");
}

}  // namespace
}  // namespace settings_test
