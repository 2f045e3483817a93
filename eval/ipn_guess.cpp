/*
 * Turns a measured winding resistance and turns ratio into a likely rated primary current, using
 * plain functions that keep no state. The assumed secondary current returned with the guess must
 * be passed on with it, since both the shown text and the rescaling depend on that pair.
 */
#include "eval/ipn_guess.h"

#include "eval/single.h"
#include "vb/vb.h"

namespace eval {

IpnGuess guess_rated_primary(double rct_measured, float turns_ratio,
                             std::span<const double> std_primary_currents) {
    IpnGuess g;
    g.isn_guess = rct_measured >= 1.0 ? 1.0F : 5.0F;
    g.ipn_estimate = to_single(static_cast<double>(g.isn_guess) * turns_ratio);
    const double estimate = g.ipn_estimate;
    for (double m : {1.0, 10.0, 100.0, 1000.0, 10000.0}) {
        for (std::size_t i = 0; i < std_primary_currents.size(); ++i) {
            const double value = m * std_primary_currents[i];
            // The negated comparison makes a NaN estimate skip every entry and reach the fallback.
            if (!(estimate <= value)) continue;
            if (i == 0) {
                g.ipn_chosen = to_single(value);
                return g;
            }
            const double below = m * std_primary_currents[i - 1];
            // With neighbours 300 and 400 the midpoint is 350, so 349 gives 300 and 351 gives 400.
            const float midpoint = to_single((below + value) / 2);
            g.ipn_chosen = to_single(g.ipn_estimate > midpoint ? value : below);
            return g;
        }
    }
    // Beyond the largest standard value (also an estimate that is not a number).
    if (!std_primary_currents.empty()) {
        g.ipn_chosen = to_single(10000.0 * std_primary_currents.back());
    }
    return g;
}

std::string guessed_ratio_text(float ipn_chosen, float isn_guess) {
    return vb::single_to_text(ipn_chosen) + ":" + vb::single_to_text(isn_guess);
}

float rated_primary_for_shown_isn(float ipn_chosen, float isn_guess, std::string_view isn_shown) {
    // The shown text must match exactly; 300 A guessed at 5 A becomes 60 A when "1" is shown.
    if (isn_shown == "5" && isn_guess == 1.0F) return to_single(ipn_chosen * 5.0);
    if (isn_shown == "1" && isn_guess == 5.0F) return to_single(ipn_chosen / 5.0);
    return 0;
}

}  // namespace eval
