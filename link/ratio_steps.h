#pragma once
// The ratio stage's plan: how many steps a test has, the level of each step, the amplitude word
// a level is sent as, the regulation's correction of a level and the levels the stage starts
// from. Pure functions over the stage's level table `bbdy` (index 0 the preliminary level, 1 to
// 5 the extended rating, 100 %, 20 %, 5 %, 1 % at the rated burden, 6 to 10 the same at the
// lower-limit burden).

#include <array>
#include <cstdint>
#include <string_view>

namespace zlink {

// What the k-th step-done report (k counted from 1) starts: a step of one of the three plans,
// or the evaluation once the plan's last step is done.
enum class RatioStepMode { TenStep, TwoStep, FiveStep, Evaluate };

// Ten steps with the lower-limit burden win over two steps; five steps need both flags 0.
RatioStepMode ratio_step_mode(int k, std::int16_t lower_burden_mode, std::int16_t two_point);

// The level of step k (1 to 10); the 20 %, 5 % and 1 % levels are derived from the 100 % level
// of their burden and written into bbdy as they are used.
float step_level(std::array<float, 11>& bbdy, int k);

// The amplitude word for a level: at most AMPLITUDE_MAX (the table keeps the larger level).
float amplitude_word(float level);

// The regulated amplitude for a target level when the present output gives the EMF `emf`: the
// target raised by the missing EMF (never lowered, never more than three times the target),
// then held within 0..AMPLITUDE_MAX.
float regulated_amplitude(float target, float emf);

// 1 when the metering CT is also tested at its lower-limit burden: both ratings known, not a
// two-step test, and the lower-limit burden or power factor differs from the rated one.
std::int16_t lower_burden_mode_of(std::string_view rated_va, std::string_view rated_pf,
                                  std::int16_t two_point, float lower_va, float lower_pf);

// The levels the stage starts with: the EMF at rated current and the extended rating's level,
// both lowered together when the curve caps the extended level (a curve whose highest voltage
// is below 150 V: the level of its first point of at most 0.5 A peak, or a fifth of its highest
// voltage when there is none). Returns {bbdy(1), bbdy(2)}.
struct StartLevels {
    float extended;
    float rated;
};
StartLevels ratio_start_levels(float rated_emf, double extension, float highest_urms,
                               float urms_at_half_amp);

// The polarity step's amplitude after the ratio: the preliminary level unless that drives more
// than 4.5 V on the primary side, then held within 12..120.
float polarity_amplitude(float preliminary_level, float turns_ratio);

}  // namespace zlink
