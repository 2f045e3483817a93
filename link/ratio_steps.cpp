/*
 * Works out the numbers of the ratio stage: the plan step k belongs to, its level, the amplitude
 * to send for it and the levels to start from. What carries over between steps is the caller's
 * level table, whose entries 2 and 7 must be filled before the steps derived from them.
 */
#include "link/ratio_steps.h"

#include "link/link_codes.h"
#include "vb/vb.h"

namespace zlink {

namespace {

float single(double value) {
    return static_cast<float>(value);
}

}  // namespace

RatioStepMode ratio_step_mode(int k, std::int16_t lower_burden_mode, std::int16_t two_point) {
    if (k <= 10 && lower_burden_mode == 1) return RatioStepMode::TenStep;
    if (k <= 2 && two_point == 1) return RatioStepMode::TwoStep;
    // With only two_point set, k = 3 fails this test too and goes to the evaluation.
    if (k <= 5 && lower_burden_mode == 0 && two_point == 0) return RatioStepMode::FiveStep;
    return RatioStepMode::Evaluate;
}

float step_level(std::array<float, 11>& bbdy, int k) {
    constexpr double kFraction[] = {0.2, 0.05, 0.01};
    if (k >= 3 && k <= 5) bbdy[k] = single(kFraction[k - 3] * bbdy[2]);
    if (k >= 8 && k <= 10) bbdy[k] = single(kFraction[k - 8] * bbdy[7]);
    vb::check_index(k, 0, 10);
    return bbdy[static_cast<std::size_t>(k)];
}

float amplitude_word(float level) {
    return level > AMPLITUDE_MAX ? AMPLITUDE_MAX : level;
}

float regulated_amplitude(float target, float emf) {
    float amplitude = single(static_cast<double>(target) + (static_cast<double>(target) - emf));
    const float ratio = single(vb::checked_div(amplitude, target));
    // Target 10 with EMF 8 gives 12 and is kept. Beyond three times the target the result is
    // dropped, not clipped: EMF -15 gives 35, so 10 is used. The negated test also catches a NaN
    // ratio.
    if (ratio > 3 || !(ratio >= 1)) amplitude = target;
    if (amplitude > AMPLITUDE_MAX) return AMPLITUDE_MAX;
    if (amplitude < 0) return 0;
    return amplitude;
}

std::int16_t lower_burden_mode_of(std::string_view rated_va, std::string_view rated_pf,
                                  std::int16_t two_point, float lower_va, float lower_pf) {
    if (rated_va == "?" || rated_pf == "?" || two_point != 0) return 0;
    const bool differs =
        single(vb::Val(rated_va)) != lower_va || single(vb::Val(rated_pf)) != lower_pf;
    return differs ? 1 : 0;
}

StartLevels ratio_start_levels(float rated_emf, double extension, float highest_urms,
                               float urms_at_half_amp) {
    const double scale = extension / 100;
    StartLevels levels{single(rated_emf * scale), rated_emf};
    if (highest_urms < 150) {
        const float cap = urms_at_half_amp != 0 ? urms_at_half_amp : single(0.2 * highest_urms);
        if (levels.extended > cap) {
            levels.extended = cap;
            // Dividing by the scale keeps the two levels in proportion: at extension 120 a cap of
            // 60 gives a rated level of 50.
            levels.rated = single(vb::checked_div(cap, scale));
        }
    }
    return levels;
}

float polarity_amplitude(float preliminary_level, float turns_ratio) {
    const float q = single(vb::checked_div(preliminary_level, turns_ratio));
    float amplitude = q <= 4.5F ? preliminary_level : single(4.5 * turns_ratio);
    // The floor is applied after the 4.5 V limit and wins over it: level 100 at turns ratio 2 is
    // cut to 9, then raised to 12.
    if (amplitude < 12) amplitude = 12.0F;
    if (amplitude > 120) amplitude = 120.0F;
    return amplitude;
}

}  // namespace zlink
