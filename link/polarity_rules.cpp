/*
 * Recognises a polarity result word, decides which running test owns it and what the automatic
 * sequence does next, and picks the PT ratio frequency. Each answer depends on the arguments
 * alone, and no state is kept between calls.
 */
#include "link/polarity_rules.h"

#include "link/link_codes.h"

namespace zlink {

std::optional<PolarityResult> polarity_result(float word) {
    if (word == CUR_POLARITY_SUBTRACTIVE) return PolarityResult::Subtractive;
    if (word == CUR_POLARITY_ADDITIVE) return PolarityResult::Additive;
    if (word == CUR_POLARITY_NONE) return PolarityResult::None;
    return std::nullopt;
}

std::string_view polarity_text(PolarityResult result) {
    switch (result) {
        case PolarityResult::Subtractive:
            return "减极性";
        case PolarityResult::Additive:
            return "加极性";
        case PolarityResult::None:
            break;
    }
    return {};
}

PolarityOwner polarity_owner(std::int16_t pt_polarity_running, std::int16_t auto_running) {
    if (pt_polarity_running == 1) return PolarityOwner::PtPolarityRatio;
    if (auto_running == 1) return PolarityOwner::AutomaticSequence;
    return PolarityOwner::CtPolarityAlone;
}

AfterFastPolarity after_fast_polarity(const AutomaticItems& items) {
    // An auto_polarity of 1 also ends here: that polarity is measured after the ratio stage, so it
    // must not start the ratio again.
    if (items.auto_running != 1 || items.auto_polarity != 2) return AfterFastPolarity::Nothing;
    if (items.auto_ratio == 1) return AfterFastPolarity::RatioTest;
    // One selected item is enough, since the same run covers all three.
    if (items.auto_rct == 1 || items.auto_demag == 1 || items.auto_excitation == 1) {
        return AfterFastPolarity::ExcitationRun;
    }
    return AfterFastPolarity::EndOfSequence;
}

float pt_ratio_frequency(double rated_hz, float current) {
    if (rated_hz == 50) return TEST_FREQUENCY_50;
    if (rated_hz == 60) return TEST_FREQUENCY_60;
    return current;
}

}  // namespace zlink
