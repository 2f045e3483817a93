#include "eval/ct_verdict.h"

namespace eval {

ItemState item_state(const ItemRecord& record) {
    if (!record.judged_by_class) return ItemState::NotAsked;
    if (record.awaited) return ItemState::NoVerdict;
    if (record.verdict == 2) return ItemState::Failed;
    if (record.verdict == 1) return ItemState::Passed;
    if (record.verdict != 0) return ItemState::NoVerdict;
    return record.measured ? ItemState::NotJudgeable : ItemState::NotAsked;
}

Overall overall_verdict(std::span<const ItemState> items) {
    bool asked = false;
    bool unjudged = false;
    for (const ItemState item : items) {
        if (item == ItemState::Failed) return Overall::Failed;
        if (item == ItemState::NotAsked) continue;
        asked = true;
        if (item != ItemState::Passed) unjudged = true;
    }
    if (!asked) return Overall::Nothing;
    return unjudged ? Overall::NoVerdict : Overall::Passed;
}

std::string_view overall_text(Overall overall) {
    switch (overall) {
        case Overall::Passed:
            return "通过";
        case Overall::Failed:
            return "失败";
        case Overall::Nothing:
        case Overall::NoVerdict:
            return "";
    }
    return "";
}

std::string end_message_text(std::string_view stem, Overall told) {
    std::string text(stem);
    if (told == Overall::Passed) text += " 评估通过。";
    if (told == Overall::Failed) text += " 评估失败。";
    return text;
}

}  // namespace eval
