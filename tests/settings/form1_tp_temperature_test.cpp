// Tp, Kssc and the temperature the measured winding resistance is converted to.

#include <string>

#include "tests/support/program/program_harness.h"

namespace settings_test {

namespace {

using TransientEntryTest = test_support::ProgramHarness;

TEST_F(TransientEntryTest, FirstStartGivesTpAndKsscTheirBoxesTexts) {
    app::Form1& f = start();
    EXPECT_EQ(f.ct_params[app::ct::tp_ms], "20");
    EXPECT_EQ(f.ct_params[app::ct::rated_kssc], "3");
    EXPECT_EQ(f.Combo13.Text(), "0");
    EXPECT_EQ(f.Text70.Text(), "");
}

TEST_F(TransientEntryTest, TpAndKsscTypedAreFiltered) {
    app::Form1& f = page(0);
    ASSERT_TRUE(f.Combo9.user_select(1));  // "60044-6": Tp and Kssc apply
    // A second decimal point empties the whole entry instead of cutting it there; a trailing unit
    // is dropped, and the length stops at seven characters, so "12345678" loses its 8.
    const struct {
        const char* typed;
        const char* left;
    } cases[] = {{"1.2.5", ""}, {"12345678", "1234567"}, {".5", ".5"}, {"40ms", "40"},
                 {"x", ""},     {"7.5", "7.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(f.Combo11.user_set_text(c.typed));
        EXPECT_EQ(f.Combo11.Text(), c.left);
        EXPECT_EQ(f.ct_params[app::ct::tp_ms], c.left);
        ASSERT_TRUE(f.Combo12.user_set_text(c.typed));
        EXPECT_EQ(f.Combo12.Text(), c.left);
        EXPECT_EQ(f.ct_params[app::ct::rated_kssc], c.left);
    }
    // Picked items go in as they are; neither is stored.
    ASSERT_TRUE(f.Combo12.user_select(2));
    EXPECT_EQ(f.ct_params[app::ct::rated_kssc], "7.5");
    ASSERT_TRUE(f.Combo11.user_select(5));
    EXPECT_EQ(f.ct_params[app::ct::tp_ms], "120");
    const std::string bytes = folder.read_file("Autoflag.ini");
    // The search covers the whole file, so a value stored under any section would show. The last
    // loop case typed 7.5 into both boxes, so typing is covered as well as picking.
    EXPECT_EQ(bytes.find("7.5"), std::string::npos);
    EXPECT_EQ(bytes.find("120"), std::string::npos);
}

// The winding-resistance page after a measurement of `rct` ohm at `temperature` degC.
class ConversionTest : public TransientEntryTest {
  protected:
    // The checks use EXPECT because the ASSERT macros need a function that returns void.
    app::Form1& measured(double rct, const char* temperature) {
        app::Form1& f = page(0);
        EXPECT_TRUE(f.Text30.user_set_text(temperature));
        f.SSTab1.set_Tab(3);
        // The page change gives an emptied temperature its default again; the empty box of
        // the cases below comes back after it.
        f.Text30.set_Text(temperature);
        // The number alone is not enough: with a blank resistance box no conversion takes place.
        f.ct_results.rct_measured = rct;
        f.Text28.set_Text("0.2000");
        return f;
    }
};

TEST_F(ConversionTest, TemperatureTypedIsFilteredConvertedAndStored) {
    app::Form1& f = measured(0.2, "25");
    // The expected results follow rct x (234.5 + target) / (234.5 + test temperature): for 75 that
    // is 0.2 x 309.5 / 259.5 = 0.2385. A lone minus counts as 0 and gives 0.2 x 234.5 / 259.5 =
    // 0.1807, while -234.5 brings the result to zero and leaves the box empty. A misplaced minus
    // or a second point empties the entry, and the length stops at six characters.
    const struct {
        const char* typed;
        const char* left;
        const char* converted;
    } cases[] = {
        {"75", "75", "0.2385"}, {"25", "25", "0.2000"},   {"-5", "-5", "0.1769"},
        {"5-", "", ""},         {"--", "", ""},           {"12.5.1", "", ""},
        {"-", "-", "0.1807"},   {"-234.5", "-234.5", ""}, {"1234567", "123456", "95.3299"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(f.Combo13.user_set_text(c.typed));
        EXPECT_EQ(f.Combo13.Text(), c.left);
        EXPECT_EQ(f.Text70.Text(), c.converted);
        // An entry the filter empties is stored too, with its flag still at 1.
        EXPECT_EQ(stored("CTRctTmpflag", "flag"), "1");
        EXPECT_EQ(stored("CTRctTmp", "RctTmp"), c.left);
    }
    ASSERT_TRUE(f.Combo13.user_select(12));  // "70"
    EXPECT_EQ(f.Text70.Text(), "0.2347");
    EXPECT_EQ(stored("CTRctTmp", "RctTmp"), "70");
}

TEST_F(ConversionTest, NoConversionWithoutAMeasurementOrAUsableTestTemperature) {
    // The first two cases have a resistance value but a blank box. A lone minus, taken as 0 when
    // it is the target, is unusable as the test temperature.
    const struct {
        const char* what;
        const char* resistance_box;
        double rct;
        const char* test_temperature;
    } cases[] = {
        {"nothing measured yet", "", 0.1, "25"},
        {"results cleared", " ", 0.1, "25"},
        {"test temperature a lone minus", "0.2000", 0.2, "-"},
        {"test temperature empty", "0.2000", 0.2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::Form1& f = measured(c.rct, c.test_temperature);
        f.Text28.set_Text(c.resistance_box);
        f.Text70.set_Text("0.9999");  // whatever an earlier conversion left
        ASSERT_TRUE(f.Combo13.user_set_text("75"));
        EXPECT_EQ(f.Text70.Text(), "");
        f.Text70.set_Text(" ");  // a cleared box keeps its blank
        ASSERT_TRUE(f.Combo13.user_set_text("70"));
        EXPECT_EQ(f.Text70.Text(), " ");
        // The target temperature is stored even when nothing can be converted.
        EXPECT_EQ(stored("CTRctTmp", "RctTmp"), "70");
        shut_down();
    }
}

TEST_F(ConversionTest, EmptiedTemperatureEmptiesTheConversionAndIsStoredEmpty) {
    app::Form1& f = measured(0.2, "25");
    // Converting and storing 75 first means the empty texts below can only come from emptying the
    // box.
    ASSERT_TRUE(f.Combo13.user_set_text("75"));
    ASSERT_TRUE(f.Combo13.user_set_text(""));
    EXPECT_EQ(f.Text70.Text(), "");
    EXPECT_EQ(stored("CTRctTmpflag", "flag"), "1");
    EXPECT_EQ(stored("CTRctTmp", "RctTmp"), "");
}

}  // namespace
}  // namespace settings_test
