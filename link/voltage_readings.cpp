/*
 * Turns measured voltages and currents into display texts and into a starting output level. The
 * functions keep no state and depend only on their arguments. Where a rated value is unusable or a
 * quotient is no reading, the result falls back to a simpler text or to none.
 */
#include "link/voltage_readings.h"

#include "eval/number_text.h"
#include "link/reading.h"
#include "vb/vb.h"

namespace zlink {

// With a ratio of 100, a rated Isn of 5 gives "500.000 : 5"; without the Isn form, a rated Ipn of
// 500 gives 500 / 100, shown as "500 : 5.0000".
std::string coarse_ratio_text(float ratio, const CoarseRatioRatings& ratings) {
    const std::string plain = vb::Format(ratio, "#0.000") + " : " + vb::Format(1, "#0");
    if (ratings.secondary_box == "?") return plain;
    if (ratings.as_ipn_isn) {
        const std::optional<double> isn = eval::whole_number(ratings.rated_isn);
        if (!isn) return plain;
        return vb::Format(*isn * ratio, "#0.000") + " : " + vb::Format(ratings.rated_isn, "#0");
    }
    const std::optional<double> ipn = eval::whole_number(ratings.rated_ipn);
    if (!ipn) return plain;
    return vb::Format(ratings.rated_ipn, "#0") + " : " + vb::Format(*ipn / ratio, "#0.0000");
}

float first_regulation_level(double knee_volts, double knee_amps, float fallback) {
    // The limits are exclusive: exactly 1 A still takes 0.3 and exactly 0.5 A takes 0.6. A knee of
    // 300 V at 0.8 A gives 90; 500 V at 0.2 A gives 300, cut to 120.
    double share = 0.6;
    if (knee_amps > 1) {
        share = 0.2;
    } else if (knee_amps > 0.5) {
        share = 0.3;
    }
    float level = static_cast<float>(share * knee_volts);
    if (level > 120.0f) level = 120.0f;
    if (level == 0.0f) level = fallback;
    return level;
}

std::string pt_ratio_text(float k, double rated_secondary_volts) {
    return vb::Format(k * rated_secondary_volts / 1000, "#0.000") + "kV" + " : " +
           vb::single_to_text(static_cast<float>(rated_secondary_volts)) + "V";
}

// The error is relative to the measured K, not to the rated ratio: 10 kV to 100 V is rated 100, so
// K = 101 gives -1 / 101 * 100, shown as "-0.990".
std::string pt_ratio_error_text(float k, double rated_secondary_volts, double rated_primary_kv) {
    const double rated_ratio = rated_primary_kv * 1000 / rated_secondary_volts;
    return vb::Format((rated_ratio - k) / k * 100, "#0.000");
}

std::optional<PtRatioTexts> pt_ratio_result(float primary_volts, float secondary_volts,
                                            double rated_secondary_volts, double rated_primary_kv) {
    const float k = primary_volts / secondary_volts;
    const double rated_ratio = rated_primary_kv * 1000 / rated_secondary_volts;
    const double error = (rated_ratio - k) / k * 100;
    if (!is_reading(k) || !is_reading(error)) return std::nullopt;
    return PtRatioTexts{pt_ratio_text(k, rated_secondary_volts),
                        pt_ratio_error_text(k, rated_secondary_volts, rated_primary_kv)};
}

BurdenTexts burden_texts(float volts, float amps, double rated_secondary_amps) {
    BurdenTexts texts;
    texts.impedance = vb::Format(static_cast<float>(volts / amps), "#0.0000");
    // The power comes from the rounded text, so the two shown values agree: 2 V at 9 A shows
    // 0.2222, and at 5 A rated that gives 5.555, not the 5.556 of the unrounded quotient.
    texts.power = vb::Format(rated_secondary_amps * rated_secondary_amps * vb::Val(texts.impedance),
                             "#0.000");
    return texts;
}

}  // namespace zlink
