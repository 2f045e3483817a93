#pragma once
// The results of the last CT ratio evaluation, kept until the next one overwrites them (rows a
// mode does not compute keep their earlier values).

#include <array>
#include <cstdint>

namespace eval {

struct RatioResults {
    double rct_75 = 0;      // winding resistance referred to 75 degC [ohm]
    float turns_ratio = 0;  // secondary EMF over primary voltage of the first sample
    float rated_ratio = 0;  // rated primary over rated secondary current
    // Index 0 the extended rating, 1 100 %, 2 20 %, 3 5 %, 4 1 % at the rated burden; 5 to 9
    // the same points at the lower-limit burden. Percent and minutes (never negative).
    std::array<float, 10> ratio_errors{};
    std::array<float, 10> phase_errors{};
    // Step EMF [V] and exciting current [A] tables, origin first, then the steps by rising
    // current: rated burden (jcbb...) and lower-limit burden (jcbbxx...).
    std::int16_t emf_table_count = 0;
    std::array<float, 7> jcbbdy{};
    std::array<float, 7> jcbbisndl{};
    std::array<float, 7> jcbbxxdy{};
    std::array<float, 7> jcbbxxisndl{};
    // The rated primary-current guess: done once per test (ipn_found), its secondary current,
    // estimate and chosen standard value.
    std::int16_t ipn_found = 0;
    float isn_guess = 0;
    float ipn_estimate = 0;
    float ipn_chosen = 0;
    // 1 when the arrays hold the results of the last ratio test (the rounding option rebuilds
    // the grids only then).
    std::int16_t ratio_results_ready = 0;
};

}  // namespace eval
