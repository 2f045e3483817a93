#pragma once
// What a polarity result from the current board leads to: which test it belongs to, and in
// the automatic sequence with fast polarity, what comes next. Pure rules over the flags; the
// receive handler acts on them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace zlink {

enum class PolarityResult { Subtractive, Additive, None };

// The result a current-board word reports, if it is one of the three polarity codes.
std::optional<PolarityResult> polarity_result(float word);

// "减极性" or "加极性"; empty for no polarity.
std::string_view polarity_text(PolarityResult result);

// Whose result it is, tested in this order: the PT polarity-ratio test in its polarity part,
// the automatic CT sequence, else the CT polarity test on its own.
enum class PolarityOwner { PtPolarityRatio, AutomaticSequence, CtPolarityAlone };

PolarityOwner polarity_owner(std::int16_t pt_polarity_running, std::int16_t auto_running);

// After a fast polarity (measured first) the sequence goes on with the next item; nothing
// follows when the polarity is not a fast polarity of a running sequence.
enum class AfterFastPolarity {
    Nothing,        // not the automatic sequence with fast polarity
    RatioTest,      // the ratio item is selected
    ExcitationRun,  // winding resistance (with demagnetisation and excitation) is selected
    EndOfSequence,  // no item is left
};

struct AutomaticItems {
    std::int16_t auto_running = 0;
    std::int16_t auto_polarity = 0;  // 1 after the ratio stage, 2 fast polarity first
    std::int16_t auto_ratio = 0;
    std::int16_t auto_rct = 0;
    std::int16_t auto_demag = 0;
    std::int16_t auto_excitation = 0;
};

AfterFastPolarity after_fast_polarity(const AutomaticItems& items);

// How a polarity result ends the automatic sequence.
enum class AutomaticEnd {
    PolarityLast,      // normal polarity, measured after the ratio stage, has its result
    NoPolarity,        // no polarity found: the sequence is stopped
    FastPolarityLast,  // fast polarity with no item left after it
};

// The PT ratio step's frequency word from the leading number of the PT rated-frequency text:
// 50 and 60 give the test frequencies of the ratio measurement; anything else keeps `current`.
float pt_ratio_frequency(double rated_hz, float current);

}  // namespace zlink
