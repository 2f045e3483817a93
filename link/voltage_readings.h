#pragma once
// What the voltage board's readings turn into: the fast ratio's display, the first output
// level of the ratio-error stage, the PT ratio and its error, and the burden results.

#include <optional>
#include <string>

namespace zlink {

// The fast ratio (secondary / primary voltage) as the operator reads it, by the rated values:
// "12.345 : 1" while the rated secondary current is "?", "500.000 : 5" when the ratio is shown
// as Ipn/Isn, else "500 : 5.0000". A rated primary current that is not a number falls back to
// the first form.
struct CoarseRatioRatings {
    std::string secondary_box;  // the rated secondary current as its box shows it
    bool as_ipn_isn = false;    // "ratio shown as Ipn/Isn" ticked
    std::string rated_isn;      // settings record: rated secondary current
    std::string rated_ipn;      // settings record: rated primary current
};
std::string coarse_ratio_text(float ratio, const CoarseRatioRatings& ratings);

// Above this ratio of secondary to primary voltage the wiring is taken to be wrong.
inline constexpr float kCoarseRatioMax = 50000.0f;

// The first output level of the ratio-error stage from the knee point (volts, amps): a share
// of the knee voltage by the knee current, at most 120; a level of exactly 0 takes `fallback`.
float first_regulation_level(double knee_volts, double knee_amps, float fallback);

// PT ratio test: "10.000kV : 100V" from K = primary / secondary voltage and the rated secondary
// voltage, and the ratio error in percent against the rated primary voltage (kV).
std::string pt_ratio_text(float k, double rated_secondary_volts);
std::string pt_ratio_error_text(float k, double rated_secondary_volts, double rated_primary_kv);
// Both texts from the two voltages, or none when K or its error is no finite number (a missing
// primary voltage gives K = 0 and an infinite error): a failed reading, not a result.
struct PtRatioTexts {
    std::string ratio;
    std::string error;
};
std::optional<PtRatioTexts> pt_ratio_result(float primary_volts, float secondary_volts,
                                            double rated_secondary_volts, double rated_primary_kv);

// Burden test: the impedance (ohm, "#0.0000") and the power at rated secondary current (VA,
// "#0.000", computed from the impedance text as shown).
struct BurdenTexts {
    std::string impedance;
    std::string power;
};
BurdenTexts burden_texts(float volts, float amps, double rated_secondary_amps);

}  // namespace zlink
