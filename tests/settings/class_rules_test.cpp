// What the standard and the class decide, before any control is touched.

#include "settings/class_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using settings::Availability;
using settings::ClassFamily;

TEST(ClassRules, EachStandardOffersItsClassesAndSelectsItsFirstChoice) {
    const struct {
        const char* standard;
        const char* tool_tip;
        std::vector<std::string> classes;
        const char* selected;
    } cases[] = {
        {"61869-2", "GB20840.2", {"?", "P", "M", "PR", "PX", "PXR", "TPY", "TPX", "TPZ"}, "P"},
        {"60044-1", "GB1208", {"?", "P", "M", "PR", "PX"}, "P"},
        {"60044-6", "GB16847", {"TPY", "TPX", "TPZ", "TPS"}, "TPY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standard);
        const auto s = settings::classes_of_standard(c.standard);
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->tool_tip, c.tool_tip);
        EXPECT_EQ(std::vector<std::string>(s->classes.begin(), s->classes.end()), c.classes);
        EXPECT_EQ(s->classes[static_cast<std::size_t>(s->selected)], c.selected);
    }
    for (const char* other : {"", "ANSI30", "60044-1 ", "61869"}) {
        EXPECT_FALSE(settings::classes_of_standard(other).has_value()) << other;
    }
}

TEST(ClassRules, ClassFamilies) {
    const struct {
        const char* ct_class;
        ClassFamily family;
    } cases[] = {{"?", ClassFamily::open},        {"P", ClassFamily::protective},
                 {"PX", ClassFamily::protective}, {"PXR", ClassFamily::protective},
                 {"PR", ClassFamily::pr},         {"M", ClassFamily::metering},
                 {"TPX", ClassFamily::tpx},       {"TPY", ClassFamily::tpy},
                 {"TPZ", ClassFamily::tpz},       {"TPS", ClassFamily::tps},
                 {"", ClassFamily::unknown},      {"p", ClassFamily::unknown}};
    for (const auto& c : cases)
        EXPECT_EQ(settings::class_family(c.ct_class), c.family) << c.ct_class;
}

// One letter per group, in the order of ClassAvailability: + on, - off, = kept.
std::string pattern(const settings::ClassAvailability& a) {
    std::string out;
    for (Availability v :
         {a.lower_burden, a.extension, a.accuracy, a.limit_factor, a.ktd, a.kssc, a.ts, a.tp,
          a.duty_cycle, a.duty_frame, a.first_cycle_labels, a.first_cycle_times,
          a.second_cycle_labels, a.second_cycle_times, a.ratio_grids}) {
        out += v == Availability::on ? '+' : v == Availability::off ? '-' : '=';
    }
    return out;
}

TEST(ClassRules, AvailabilityOfEachClass) {
    // Groups: lower-limit burden, extension, accuracy, ALF/FS, Ktd, Kssc, Ts, Tp, duty cycle,
    // duty frame, first-cycle labels, first-cycle times, second-cycle labels, second-cycle
    // times, ratio grids.
    const struct {
        ClassFamily family;
        const char* duty_cycle;
        const char* expected;
    } cases[] = {
        {ClassFamily::protective, "C-O", "--++----------+"},
        {ClassFamily::open, "C-O", "--------------+"},
        {ClassFamily::pr, "C-O", "--++--+----=-=+"},
        {ClassFamily::metering, "C-O-C-O", "++++----------+"},
        {ClassFamily::tpx, "C-O", "----++-+++++=-+"},
        {ClassFamily::tpx, "C-O-C-O", "----++-++++++++"},
        {ClassFamily::tpy, "C-O", "----++++++++=-+"},
        {ClassFamily::tpy, "C-O-C-O", "----+++++++++++"},
        {ClassFamily::tpz, "C-O-C-O", "----++++-----++"},
        {ClassFamily::tps, "C-O", "-----+-+-----++"},
        {ClassFamily::unknown, "C-O", "==============="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duty_cycle);
        EXPECT_EQ(pattern(settings::class_availability(c.family, c.duty_cycle)), c.expected);
    }
}

TEST(ClassRules, DefaultsSavedCurrentAndTransientMethod) {
    const auto p = settings::class_defaults(ClassFamily::protective);
    EXPECT_EQ((std::vector<int>{p.limit_factor, p.power_factor, p.accuracy, p.burden}),
              (std::vector<int>{3, 1, 1, 2}));
    const auto m = settings::class_defaults(ClassFamily::metering);
    EXPECT_EQ((std::vector<int>{m.limit_factor, m.power_factor, m.accuracy, m.burden}),
              (std::vector<int>{1, 1, 3, 2}));
    const auto t = settings::class_defaults(ClassFamily::tpz);
    EXPECT_EQ((std::vector<int>{t.limit_factor, t.power_factor, t.accuracy, t.burden}),
              (std::vector<int>{1, 1, 1, 2}));

    EXPECT_EQ(settings::saved_secondary_entry("1"), 1);
    EXPECT_EQ(settings::saved_secondary_entry("5"), 2);
    for (const char* other : {"", "?", "5.0", " 5"}) {
        EXPECT_FALSE(settings::saved_secondary_entry(other).has_value()) << other;
    }

    EXPECT_TRUE(settings::transient_method_applies("61869-2", ClassFamily::tpz));
    EXPECT_TRUE(settings::transient_method_applies("61869-2", ClassFamily::tpy));
    EXPECT_FALSE(settings::transient_method_applies("61869-2", ClassFamily::tps));
    EXPECT_FALSE(settings::transient_method_applies("60044-6", ClassFamily::tpz));
    EXPECT_FALSE(settings::transient_method_applies("61869-2", ClassFamily::metering));
}

}  // namespace
