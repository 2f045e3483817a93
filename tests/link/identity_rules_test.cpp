// The model word and what each model offers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/identity.h"
#include "link/link_codes.h"
#include "vb/vb.h"

namespace {

// Ties go to the even neighbour: 4.5 gives 4 but 5.5 gives 6, and -2.5 gives -2. The last two
// cases are the edges of the 16-bit range, where 32767.4 still rounds down to 32767.
TEST(ModelWord, RoundsToNearestWithHalvesToEven) {
    const std::pair<float, int> cases[] = {
        {3.0f, 3},  {5.4f, 5},  {5.5f, 6},   {6.5f, 6},         {4.5f, 4},
        {-0.5f, 0}, {7.49f, 7}, {-2.5f, -2}, {32767.4f, 32767}, {-32768.0f, -32768}};
    for (const auto& [word, code] : cases) {
        EXPECT_EQ(zlink::model_code_from_word(word), code) << word;
    }
}

TEST(ModelWord, BeyondSixteenBitsIsTheOverflowError) {
    for (float word : {40000.0f, 32767.5f, -32768.6f, 1.0e30f}) {
        try {
            (void)zlink::model_code_from_word(word);
            // Reached only when the conversion returns instead of throwing.
            ADD_FAILURE() << word << " converted";
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.number(), vb::kOverflow) << word;
        }
    }
}

TEST(ModelClasses, FullPOnlyAndMOnlyListsOthersNone) {
    struct Case {
        std::int16_t model;
        std::vector<std::string> entries;
        // Index into entries, so 1 in the full list means "P", not "?". It is compared only when
        // there are entries.
        int selected;
    };
    const Case cases[] = {
        {zlink::MODEL_FULL, {"?", "P", "M", "PR", "PX"}, 1},
        {zlink::MODEL_P_ONLY, {"P"}, 0},
        {zlink::MODEL_M_ONLY, {"M"}, 0},
        {zlink::MODEL_UNSUPPORTED, {}, 0},
        {4, {}, 0},
        {0, {}, 0},
    };
    for (const Case& c : cases) {
        const zlink::ClassList list = zlink::class_list_for(c.model);
        const std::vector<std::string> entries(list.entries.begin(), list.entries.end());
        EXPECT_EQ(entries, c.entries) << c.model;
        if (!c.entries.empty()) {
            EXPECT_EQ(list.selected, c.selected) << c.model;
        }
    }
}

TEST(ModelSwitchOff, OnlyModelsFiveAndSixSwitchControlsOff) {
    for (std::int16_t model : {0, 3, 4, 7}) EXPECT_TRUE(zlink::switch_off_steps(model).empty());
    // Model 5 keeps the 100 % header of both grids; model 6 hides the PT and excitation pages.
    bool p_only_clears_100 = false;
    // All steps are searched, so the check does not depend on where such a step would stand.
    for (const auto& step : zlink::switch_off_steps(zlink::MODEL_P_ONLY)) {
        if (step.action == zlink::SwitchOff::HeaderEmpty && step.index == 5)
            p_only_clears_100 = true;
    }
    EXPECT_FALSE(p_only_clears_100);
    const auto m_only = zlink::switch_off_steps(zlink::MODEL_M_ONLY);
    // Guards the indexing below. The order counts as well: index 5 comes first, then index 1.
    ASSERT_GE(m_only.size(), 2u);
    EXPECT_EQ(m_only[0].control, "SSTab1");
    EXPECT_EQ(m_only[0].index, 5);
    EXPECT_EQ(m_only[1].index, 1);
}

}  // namespace
