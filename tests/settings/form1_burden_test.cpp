// The rated burden with its power factor, and the metering CT's lower-limit burden.

#include <string>

#include "tests/support/program/program_harness.h"

namespace settings_test {

namespace {

using BurdenTest = test_support::ProgramHarness;

TEST_F(BurdenTest, TypedBurdenIsFilteredAndSetsThePowerFactor) {
    app::Form1& f = page(0);
    const struct {
        const char* typed;
        const char* left;
        const char* pf;  // Combo4 afterwards
    } cases[] = {
        {"7.5", "7.5", "0.8"},
        {"2.5", "2.5", "1.0"},
        {"4.99", "4.99", "1.0"},
        {"123.4", "123", "0.8"},
        {".5", "", "0.8"},
        // The cut before the late "." runs the handler on "1.2" first, which sets the power
        // factor; the second "." then empties the box.
        {"1.2.3", "", "1.0"},
        {"12a", "12", "0.8"},
        {"123456", "12345", "0.8"},
        {"a", "", "0.8"},
        // "?" anywhere but alone is no number: the power factor stays as it is.
        {"2?", "2?", "0.8"},
        {"?", "?", "0.8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(f.Combo1.user_set_text("10"));  // power factor "0.8"
        ASSERT_TRUE(f.Combo1.user_set_text(c.typed));
        EXPECT_EQ(f.Combo1.Text(), c.left);
        EXPECT_EQ(f.ct_params[app::ct::rated_va], c.left);
        EXPECT_EQ(f.Combo4.Text(), c.pf);
        EXPECT_EQ(f.ct_params[app::ct::rated_pf], c.pf);
    }
    // Left empty, the burden becomes 5 VA.
    ASSERT_TRUE(f.Combo1.user_focus());
    ASSERT_TRUE(f.Combo1.user_set_text("x"));
    ASSERT_TRUE(f.Combo4.user_focus());
    EXPECT_EQ(f.Combo1.Text(), "5");
    EXPECT_EQ(f.ct_params[app::ct::rated_va], "5");
}

TEST_F(BurdenTest, PickedBurdenSetsThePowerFactor) {
    app::Form1& f = page(0);
    ASSERT_TRUE(f.Combo1.user_select(1));  // "2.5"
    EXPECT_EQ(f.Combo4.Text(), "1.0");
    ASSERT_TRUE(f.Combo1.user_select(3));  // "10"
    EXPECT_EQ(f.Combo4.Text(), "0.8");
    EXPECT_EQ(f.ct_params[app::ct::rated_va], "10");
}

// A metering CT on 5 A, so that the lower limit is entered and stored.
class LowerBurdenTest : public BurdenTest {
  protected:
    app::Form1& metering() {
        app::Form1& f = page(0);
        EXPECT_TRUE(f.Combo10.user_select(2));  // "M"
        EXPECT_EQ(f.Combo7.Text(), "5");
        return f;
    }
};

TEST_F(LowerBurdenTest, LowerLimitNeverAboveANumericBurden) {
    app::Form1& f = metering();
    const struct {
        const char* burden;
        const char* typed;
        const char* left;
    } cases[] = {{"5", "10", "5"},      {"5", "2.5", "2.5"},      {"?", "10", "10"},
                 {"5?", "10", "10"},    {"10", "3.755", "3.755"}, {"10", "12a", "10"},
                 {"10", "1234.5", "10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.burden) + " " + c.typed);
        ASSERT_TRUE(f.Combo1.user_set_text(c.burden));
        f.Combo14[0].set_Enabled(true);  // a "?" burden locks it
        ASSERT_TRUE(f.Combo14[0].user_set_text(c.typed));
        EXPECT_EQ(f.Combo14[0].Text(), c.left);
        EXPECT_EQ(f.lower_burden_va, std::stof(c.left));
        EXPECT_EQ(stored("CTxxfh5Aflag", "flag"), "1");
        EXPECT_EQ(stored("CTxxfh5A", "xxfh5A"), c.left);
    }
    // Lowering the burden pulls the lower limit down with it; raising it leaves it.
    ASSERT_TRUE(f.Combo14[0].user_set_text("3.75"));
    ASSERT_TRUE(f.Combo1.user_set_text("2.5"));
    EXPECT_EQ(f.Combo14[0].Text(), "2.5");
    ASSERT_TRUE(f.Combo1.user_set_text("30"));
    EXPECT_EQ(f.Combo14[0].Text(), "2.5");
    EXPECT_EQ(f.lower_burden_va, 2.5f);
}

TEST_F(LowerBurdenTest, LowerLimitPowerFactor) {
    app::Form1& f = metering();
    const struct {
        const char* typed;
        const char* left;
        bool leave;  // the operator leaves the box afterwards
    } cases[] = {{"1.5", "1", false}, {".", "0.", false},      {"", "0.8", true},
                 {"0.0", "0", true},  {"0.85", "0.85", false}, {"12345", "1", false},
                 {"?", "0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(f.Combo14[1].user_focus());
        ASSERT_TRUE(f.Combo14[1].user_set_text(c.typed));
        if (c.leave) {
            ASSERT_TRUE(f.Combo1.user_focus());
        }
        EXPECT_EQ(f.Combo14[1].Text(), c.left);
        EXPECT_EQ(f.lower_burden_pf, static_cast<float>(std::stod("0" + std::string(c.left))));
        EXPECT_EQ(stored("CTxxfhcos5A", "xxfhcos5A"), c.left);
    }
    // Left empty, the lower-limit VA becomes 1.
    ASSERT_TRUE(f.Combo14[0].user_focus());
    ASSERT_TRUE(f.Combo14[0].user_set_text(""));
    ASSERT_TRUE(f.Combo1.user_focus());
    EXPECT_EQ(f.Combo14[0].Text(), "1");
    EXPECT_EQ(stored("CTxxfh5A", "xxfh5A"), "1");
}

TEST_F(LowerBurdenTest, StoredForTheSecondaryCurrentShownOnly) {
    app::Form1& f = metering();
    ASSERT_TRUE(f.Combo14[0].user_set_text("2.5"));
    EXPECT_EQ(stored("CTxxfh5A", "xxfh5A"), "2.5");
    ASSERT_TRUE(f.Combo7.user_select(1));  // 1 A: nothing stored for it yet, the boxes stay
    ASSERT_TRUE(f.Combo14[0].user_set_text("1"));
    EXPECT_EQ(stored("CTxxfh1A", "xxfh1A"), "1");
    EXPECT_EQ(stored("CTxxfh5A", "xxfh5A"), "2.5");
    ASSERT_TRUE(f.Combo7.user_select(2));  // back to 5 A: its stored value comes back
    EXPECT_EQ(f.Combo14[0].Text(), "2.5");
    ASSERT_TRUE(f.Combo7.user_select(0));  // "?": nothing is written
    const std::string before = folder.read_file("Autoflag.ini");
    ASSERT_TRUE(f.Combo14[0].user_set_text("3.75"));
    ASSERT_TRUE(f.Combo14[1].user_set_text("0.8"));
    EXPECT_EQ(folder.read_file("Autoflag.ini"), before);
    EXPECT_EQ(f.lower_burden_va, 3.75f);
}

TEST_F(BurdenTest, OpenBurdenLocksTheLowerLimitANumberFreesItForAMeteringCtOnly) {
    app::Form1& f = page(0);
    for (const char* ct_class : {"P", "M"}) {
        SCOPED_TRACE(ct_class);
        f.Combo10.set_ListIndex(ct_class == std::string("M") ? 2 : 1);
        ASSERT_TRUE(f.Combo1.user_select(0));  // "?"
        EXPECT_FALSE(f.Combo14[0].Enabled());
        EXPECT_FALSE(f.Combo14[1].Enabled());
        ASSERT_TRUE(f.Combo1.user_select(3));  // "10"
        EXPECT_EQ(f.Combo14[0].Enabled(), ct_class == std::string("M"));
        EXPECT_EQ(f.Combo14[1].Enabled(), ct_class == std::string("M"));
        ASSERT_TRUE(f.Combo1.user_set_text("?"));
        EXPECT_FALSE(f.Combo14[0].Enabled());
        ASSERT_TRUE(f.Combo1.user_set_text("15"));
        EXPECT_EQ(f.Combo14[0].Enabled(), ct_class == std::string("M"));
    }
}

TEST_F(LowerBurdenTest, PickedLowerLimitIsClampedAndStoredWithoutFilter) {
    app::Form1& f = metering();
    ASSERT_TRUE(f.Combo1.user_set_text("2"));
    ASSERT_TRUE(f.Combo14[0].user_select(2));  // "3.75" above the burden
    EXPECT_EQ(f.Combo14[0].Text(), "2");
    EXPECT_EQ(f.lower_burden_va, 2.0f);
    EXPECT_EQ(stored("CTxxfh5A", "xxfh5A"), "2");
    ASSERT_TRUE(f.Combo14[1].user_select(0));  // "0.8"
    EXPECT_EQ(f.lower_burden_pf, 0.8f);
    EXPECT_EQ(stored("CTxxfhcos5A", "xxfhcos5A"), "0.8");
}

}  // namespace
}  // namespace settings_test
