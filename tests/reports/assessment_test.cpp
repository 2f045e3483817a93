/*
 * Checks the Chinese and English assessment texts built from an overall result and ten marks.
 */
#include "reports/assessment.h"

#include <gtest/gtest.h>

namespace {

// Ten marks, all "√" except those given by index.
std::array<std::string, 10> marks(std::initializer_list<std::pair<int, const char*>> set) {
    std::array<std::string, 10> m;
    m.fill("√");
    for (const auto& [index, text] : set) m[static_cast<std::size_t>(index)] = text;
    return m;
}

// A failure lists the names of all marks other than "√" in index order, so "n/a" counts like "×".
// Any mark is ignored on a pass, and an empty result gives empty texts.
TEST(Assessment, TextsByOverallResultAndMarks) {
    const struct {
        const char* overall;
        std::array<std::string, 10> marks;
        const char* text;
        const char* text_en;
    } cases[] = {
        {"失败", marks({{1, "×"}, {3, "×"}, {7, "n/a"}}), "失败  (ALF  Ts  N)",
         "Failed  (ALF  Ts  N)"},
        {"失败", marks({}), "失败  ()", "Failed  ()"},
        {"失败", marks({{0, "×"}, {8, "n/a"}, {9, "×"}}), "失败  (εc  ε^  Ktd*Kssc)",
         "Failed  ($c  $^  Ktd*Kssc)"},
        {"通过", marks({{1, "×"}}), "通过", "OK"},
        {"", marks({}), "", ""},
    };
    for (const auto& c : cases) {
        const auto texts = reports::build_assessment(c.overall, c.marks);
        EXPECT_EQ(texts.text, c.text);
        EXPECT_EQ(texts.text_en, c.text_en);
    }
}

}  // namespace
