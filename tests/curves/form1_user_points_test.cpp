// The operator's own points: added from the readout, and from the quick-add window.

#include <gtest/gtest.h>

#include "curve_view_fixture.h"
#include "curves/quick_add_window.h"
#include "curves/va_userdata.h"

namespace {

class UserPoints : public curves_test::CurveViewTest {
  protected:
    void excitation_plot() {
        inject({0.01, 0.02, 0.05, 0.1, 0.2}, {2, 4, 8, 11, 12.5}, 0.5);
        show_excitation_plot();
    }
    std::string key(int n) { return stored("VA_userdata", "user_" + std::to_string(n)); }
    // A readout written by the program (not converted).
    void readout(const std::string& y, const std::string& x) {
        form->curve_view.cursor_busy = 1;
        form->Text8.set_Text(y);
        form->Text9.set_Text(x);
        form->curve_view.cursor_busy = 0;
    }
    curves::VA_userdata& open_window() {
        form->Command31_Click();
        curves::VA_userdata* w = curves::quick_add_window();
        EXPECT_NE(w, nullptr);
        return *w;
    }
};

// Ten adds fill the excitation list; the tenth beeps and disables; user_1 ... user_10 hold
// the currents as Text9 showed them.
TEST_F(UserPoints, TenAddsOnTheExcitationCurve) {
    excitation_plot();
    app::Form1& f = *form;
    ASSERT_EQ(f.curve_view.add_to_excitation, 1);
    for (int k = 1; k <= 10; ++k) {
        const std::string amps = "0." + std::to_string(10 + k) + "000";
        readout("10.00000", amps);
        f.Command28_Click();
        EXPECT_EQ(f.curve_view.user_count, k);
        EXPECT_EQ(f.Command28.Caption(), "添加( " + std::to_string(k) + ")");
        EXPECT_EQ(rt.beeps().size(), k == 10 ? 1U : 0U) << k;
        EXPECT_EQ(f.Command28.Enabled(), k < 10) << k;
    }
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(key(k), "0." + std::to_string(10 + k) + "000");
    EXPECT_EQ(f.curve_view.user_amps[9], 0.2);
    EXPECT_EQ(f.curve_view.user_volts[0], 10);
    // A click on the full list (enabled again by the window's OK) adds nothing, beeps again.
    f.Command28.set_Enabled(true);
    f.Command28_Click();
    EXPECT_EQ(f.curve_view.user_count, 10);
    EXPECT_EQ(rt.beeps().size(), 2U);
    EXPECT_FALSE(f.Command28.Enabled());
}

// Only a readout of two numbers inside the curve's range is added: after "abc", an emptied
// current or a value beyond the curve nothing is stored, in the list or the settings file.
TEST_F(UserPoints, ReadoutOutsideTheCurveAddsNothing) {
    excitation_plot();
    app::Form1& f = *form;
    f.Text8.set_Text("abc");  // empties both boxes
    f.Command28_Click();
    f.Text8.set_Text("1");  // below the lowest voltage: the current is emptied
    f.Command28_Click();
    readout("10.00000", "0.30000");  // beyond the highest current
    f.Command28_Click();
    readout("13.00000", "0.15000");  // beyond the highest voltage
    f.Command28_Click();
    EXPECT_EQ(f.curve_view.user_count, 0);
    EXPECT_EQ(f.Command28.Caption(), "添加( 0)");
    EXPECT_EQ(key(1), "");
    EXPECT_FALSE(ini_exists() && !stored("VA_userdata", "user_1").empty());
    // The cursor's own readout is added.
    f.Text9.set_Text("0.1");
    f.Command28_Click();
    EXPECT_EQ(f.curve_view.user_count, 1);
    EXPECT_EQ(key(1), "0.1");
}

// On an error curve the eighth add enters the list and disables the button; error-curve
// points never go to the settings file.
TEST_F(UserPoints, EighthAddOnAnErrorCurve) {
    inject_hand_curve();
    app::Form1& f = window();
    f.curve_view.user10_count = 7;
    show_error_curve(true, true);
    ASSERT_TRUE(f.Command28.Enabled());
    const std::string m = f.Text8.Text();
    f.Command28_Click();
    EXPECT_EQ(f.curve_view.user10_count, 8);
    EXPECT_EQ(f.curve_view.user10_zl[7], 2.5);
    EXPECT_EQ(f.curve_view.user10_m[7], vb::Val(m));
    EXPECT_FALSE(f.Command28.Enabled());
    EXPECT_EQ(f.Command28.Caption(), "添加( 8)");
    EXPECT_TRUE(rt.beeps().empty());
    EXPECT_EQ(key(8), "");
    EXPECT_EQ(key(1), "");
    // Beyond the largest ZL (the cursor at the right end) nothing is added.
    f.curve_view.user5_count = 0;
    show_error_curve(false, true);
    readout(f.Text8.Text(), "99.000");
    f.Command28_Click();
    EXPECT_EQ(f.curve_view.user5_count, 0);
}

TEST_F(UserPoints, QuickAddWindowChecksAndHandsBack) {
    excitation_plot();
    store("VA_userdata", "user_1", "0.05");
    store("VA_userdata", "user_3", "0.1");
    app::Form1& f = *form;
    curves::VA_userdata& w = open_window();
    EXPECT_TRUE(w.layout_problems.empty());
    EXPECT_FALSE(f.SSTab1.Enabled());
    EXPECT_FALSE(f.Command28.Enabled());
    EXPECT_FALSE(f.Text8.Enabled());
    EXPECT_FALSE(f.Command29[3].Enabled());  // the excitation page's report save
    // The stored currents fill rows 1 and 2, each converted and ticked.
    EXPECT_EQ(w.Text1.Text(), "0.05");
    EXPECT_EQ(w.Text2.Text(), "8.00000");
    EXPECT_EQ(w.CheckBox1.Value(), 1);
    EXPECT_EQ(w.Text3.Text(), "0.1");
    EXPECT_EQ(w.Text4.Text(), "11.00000");
    EXPECT_EQ(w.Text5.Text(), "");
    // Format and range.
    w.Text5.set_Text("1.2.3");
    EXPECT_EQ(w.Text5.Text(), "");
    EXPECT_EQ(w.Text6.Text(), "格式不对");
    w.Text7.set_Text("5");
    EXPECT_EQ(w.Text8.Text(), "超出范围");
    EXPECT_EQ(w.CheckBox4.Value(), 0);
    w.CheckBox4.set_Value(1);  // cannot be ticked
    EXPECT_EQ(w.CheckBox4.Value(), 0);
    w.Text9.set_Text("0.02a");  // the letter goes, the number is converted
    EXPECT_EQ(w.Text9.Text(), "0.02");
    EXPECT_EQ(w.Text10.Text(), "4.00000");
    // OK with rows 2 and 5 ticked.
    w.CheckBox1.set_Value(0);
    w.Command1.set_Value(true);
    EXPECT_EQ(curves::quick_add_window(), nullptr);
    EXPECT_EQ(key(1), "0.1");
    EXPECT_EQ(key(2), "0.02");
    for (int k = 3; k <= 10; ++k) EXPECT_EQ(key(k), "") << k;
    EXPECT_EQ(f.curve_view.user_count, 2);
    EXPECT_EQ(f.curve_view.user_amps[0], 0.1);
    EXPECT_EQ(f.curve_view.user_volts[0], 11);
    EXPECT_EQ(f.curve_view.user_volts[1], 4);
    EXPECT_EQ(f.Command28.Caption(), "添加( 2)");
    EXPECT_TRUE(f.Command28.Enabled());
    EXPECT_TRUE(f.SSTab1.Enabled());
    EXPECT_TRUE(f.Text8.Enabled());
    EXPECT_TRUE(f.Command29[3].Enabled());
}

TEST_F(UserPoints, CancelChangesNothing) {
    excitation_plot();
    store("VA_userdata", "user_1", "0.05");
    app::Form1& f = *form;
    f.curve_view.user_count = 1;
    f.curve_view.user_amps[0] = 0.05;
    curves::VA_userdata& w = open_window();
    w.Text3.set_Text("0.1");
    w.Command2.set_Value(true);
    EXPECT_EQ(curves::quick_add_window(), nullptr);
    EXPECT_EQ(key(1), "0.05");
    EXPECT_EQ(key(2), "");
    EXPECT_EQ(f.curve_view.user_count, 1);
    EXPECT_TRUE(f.SSTab1.Enabled());
    // Closing by the frame does the same.
    curves::VA_userdata& again = open_window();
    again.user_close();
    EXPECT_EQ(f.curve_view.user_count, 1);
    EXPECT_TRUE(f.Command31.Enabled());
}

}  // namespace
