// The number rules of the burden, lower-limit burden and temperature entries.

#include "settings/burden_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(BurdenRules, WholeNumberNeverRaises) {
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {{"5", 5.0}, {" 7.5 ", 7.5}, {"12.", 12.0}, {"-5", -5.0}, {"", {}},     {"?", {}},
                 {"5?", {}}, {"-", {}},      {"1.2.3", {}}, {"40ms", {}}, {"1e999", {}}};
    for (const auto& c : cases) EXPECT_EQ(settings::whole_number(c.text), c.number) << c.text;
}

TEST(BurdenRules, PowerFactorFollowsTheBurdenOrStaysForATextThatIsNoNumber) {
    const struct {
        const char* burden;
        std::optional<std::string> pf;
    } cases[] = {{"7.5", "0.8"}, {"5", "0.8"}, {"4.99", "1.0"}, {"2.5", "1.0"}, {"0", "1.0"},
                 {"123", "0.8"}, {"5?", {}},   {"?", {}},       {"", {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(settings::power_factor_for_burden(c.burden), c.pf) << c.burden;
    }
}

TEST(BurdenRules, LowerLimitComesDownOnlyToANumericBurdenBelowIt) {
    const struct {
        const char* burden;
        float lower;
        bool clamp;
    } cases[] = {{"5", 10.0f, true},  {"5", 5.0f, false}, {"10", 3.75f, false},
                 {"?", 10.0f, false}, {"", 10.0f, false}, {"5?", 10.0f, false},
                 {"2.5", 3.75f, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(settings::lower_limit_above_burden(c.burden, c.lower), c.clamp)
            << c.burden << " " << c.lower;
    }
}

TEST(BurdenRules, LowerLimitPairsBySecondaryCurrent) {
    EXPECT_EQ(settings::lower_burden_pairs("5")->va.value_section, "CTxxfh5A");
    EXPECT_EQ(settings::lower_burden_pairs("5")->pf.key, "xxfhcos5A");
    EXPECT_EQ(settings::lower_burden_pairs("1")->va.flag_section, "CTxxfh1Aflag");
    EXPECT_EQ(settings::lower_burden_pairs("1")->pf.value_section, "CTxxfhcos1A");
    for (const char* other : {"?", "", "5.0"}) {
        EXPECT_FALSE(settings::lower_burden_pairs(other).has_value()) << other;
    }
}

TEST(BurdenRules, ResistanceConvertedToAnotherTemperature) {
    const struct {
        double rct;
        bool shown;
        const char* test_temperature;
        const char* target;
        std::optional<std::string> text;
    } cases[] = {
        {0.2, true, "25", "75", "0.2385"},
        {0.2, true, "25", "25", "0.2000"},
        {0.2, true, "25", "-5", "0.1769"},
        {12.5, true, "20.5", "0", "11.4951"},
        // No measurement: nothing measured yet, or the results cleared.
        {0.1, false, "25", "75", {}},
        {0.0, true, "25", "75", {}},
        // Test temperatures that are no number, an empty target, or temperatures at or below
        // the point where copper's resistance vanishes.
        {0.2, true, "", "75", {}},
        {0.2, true, "-", "75", {}},
        // The target's leading number: a lone "-" (a negative temperature being typed) is 0.
        {0.2, true, "25", "-", "0.1807"},
        {0.2, true, "25", "-5.", "0.1769"},
        {0.2, true, "25", "", {}},
        {0.2, true, "-234.5", "75", {}},
        {0.2, true, "25", "-234.5", {}},
        {0.2, true, "25", "-300", {}},
        {0.2, true, "-234.4", "75", "619.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.test_temperature) + " -> " + c.target);
        EXPECT_EQ(settings::converted_resistance({c.rct, c.shown, c.test_temperature, c.target}),
                  c.text);
    }
}

}  // namespace
