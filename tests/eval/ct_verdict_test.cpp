// The CT's overall verdict: one rule over the items asked for, for the result box, the end
// messages and the reports.

#include "eval/ct_verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eval::ItemRecord;
using eval::ItemState;
using eval::Overall;

TEST(CtVerdict, AnItemRecordGivesItsState) {
    const struct {
        const char* what;
        ItemRecord record;
        ItemState state;
    } cases[] = {
        {"never asked", {}, ItemState::NotAsked},
        {"asked, running or cut", {.awaited = true}, ItemState::NoVerdict},
        {"asked again after a pass, not judged yet",
         {.awaited = true, .measured = true, .verdict = 1},
         ItemState::NoVerdict},
        {"asked again after a failure, not judged yet",
         {.awaited = true, .measured = true, .verdict = 2},
         ItemState::NoVerdict},
        {"measured, passed", {.measured = true, .verdict = 1}, ItemState::Passed},
        {"measured, failed", {.measured = true, .verdict = 2}, ItemState::Failed},
        {"kept, nameplate in force judges it not", {.measured = true}, ItemState::NotJudgeable},
        {"a verdict of no known kind", {.measured = true, .verdict = 3}, ItemState::NoVerdict},
        {"a class without a rule for it",
         {.measured = true, .verdict = 2, .judged_by_class = false},
         ItemState::NotAsked},
        {"a class without a rule, cut",
         {.awaited = true, .judged_by_class = false},
         ItemState::NotAsked},
    };
    for (const auto& c : cases) EXPECT_EQ(eval::item_state(c.record), c.state) << c.what;
}

TEST(CtVerdict, PassedOnlyWhenEveryItemAskedForPassed) {
    constexpr ItemState N = ItemState::NotAsked, P = ItemState::Passed, F = ItemState::Failed,
                        V = ItemState::NoVerdict, J = ItemState::NotJudgeable;
    const struct {
        std::vector<ItemState> items;
        Overall overall;
        const char* box;
    } cases[] = {
        {{}, Overall::Nothing, ""},
        {{N, N}, Overall::Nothing, ""},
        {{P, N}, Overall::Passed, "通过"},
        {{N, P}, Overall::Passed, "通过"},
        {{P, P}, Overall::Passed, "通过"},
        {{F, N}, Overall::Failed, "失败"},
        {{P, F}, Overall::Failed, "失败"},
        {{F, F}, Overall::Failed, "失败"},
        // Asked for and without a verdict: the CT failed when another item did, else no verdict.
        {{P, V}, Overall::NoVerdict, ""},
        {{V, P}, Overall::NoVerdict, ""},
        {{N, V}, Overall::NoVerdict, ""},
        {{V, V}, Overall::NoVerdict, ""},
        {{F, V}, Overall::Failed, "失败"},
        {{V, F}, Overall::Failed, "失败"},
        {{P, J}, Overall::NoVerdict, ""},
        {{J, N}, Overall::NoVerdict, ""},
        {{F, J}, Overall::Failed, "失败"},
        {{J, V}, Overall::NoVerdict, ""},
    };
    for (const auto& c : cases) {
        std::string row;
        for (const ItemState s : c.items) row += std::to_string(static_cast<int>(s)) + " ";
        EXPECT_EQ(eval::overall_verdict(c.items), c.overall) << row;
        EXPECT_EQ(eval::overall_text(eval::overall_verdict(c.items)), c.box) << row;
    }
}

TEST(CtVerdict, TheEndMessageTellsAPassOrAFailureAndNothingElse) {
    EXPECT_EQ(eval::end_message_text("变比测试结束！", Overall::Passed),
              "变比测试结束！ 评估通过。");
    EXPECT_EQ(eval::end_message_text("变比测试结束！", Overall::Failed),
              "变比测试结束！ 评估失败。");
    EXPECT_EQ(eval::end_message_text("变比测试结束！", Overall::NoVerdict), "变比测试结束！");
    EXPECT_EQ(eval::end_message_text("励磁测试结束！", Overall::Nothing), "励磁测试结束！");
}

}  // namespace
