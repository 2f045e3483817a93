#pragma once
// The CT's overall verdict, one rule for the result box, the end messages, the report file and
// the workbook: "通过" only when every item the operator asked for (in the run, or kept from an
// earlier one) was measured to its verdict and passes under the nameplate in force. An item
// asked for and not judged (a run cut before its verdict, a measurement the nameplate in force
// cannot judge) makes the CT failed when another item failed, and otherwise leaves it without a
// verdict: never passed.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace eval {

// Where one judged item of the CT (the excitation side, the ratio) stands.
enum class ItemState {
    NotAsked,      // not asked for since the results were cleared, and nothing of it kept
    Passed,        // measured, and within its limits under the nameplate in force
    Failed,        // measured, and outside them
    NoVerdict,     // asked for and not measured to its verdict: it runs, or it was cut
    NotJudgeable,  // measured and kept, but the nameplate in force gives it no verdict
};

// What the record of an item holds.
struct ItemRecord {
    // Asked for by a run whose measurement of it has not been judged yet: that run forgot what
    // an earlier one measured, or will.
    bool awaited = false;
    // A measurement of it is kept and was judged (under the nameplate in force).
    bool measured = false;
    std::int16_t verdict = 0;  // 0 none, 1 pass, 2 fail
    // The class in force judges the item at all (a class with no rule for the excitation
    // curve asks nothing of it).
    bool judged_by_class = true;
};

ItemState item_state(const ItemRecord& record);

enum class Overall {
    Nothing,    // no item asked for
    Passed,     // every item asked for passed
    Failed,     // an item failed
    NoVerdict,  // none failed, but an item asked for has no verdict
};

Overall overall_verdict(std::span<const ItemState> items);

// The result box's text: "通过", "失败", or "" (nothing asked for, or no verdict).
std::string_view overall_text(Overall overall);

// An end message: the stem, and the verdict when it is one ("评估通过。", "评估失败。").
std::string end_message_text(std::string_view stem, Overall told);

}  // namespace eval
