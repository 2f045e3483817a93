#include "eval/class_rounding.h"

#include <cmath>

#include "vb/vb.h"

namespace eval {

namespace {

// Beyond this magnitude no step means anything; such values (and non-numbers) pass unchanged.
constexpr float kLargestRounded = 1e30F;

enum class Rule { one_unit, half_unit, two_units, five_units_of_ten };

struct Step {
    Rule rule;
    float scale;    // multiplies the cut magnitude into units of the decision
    float divisor;  // turns the chosen count back into the magnitude
};

double decimal(float scaled) {
    return vb::single_round_trip(scaled);
}

bool is_odd(double whole) {
    return std::fmod(whole, 2.0) != 0.0;
}

// Nearest whole number of units, an exact half going to the even one.
double nearest_unit(double x) {
    const double i = std::trunc(x);
    const double f = x - i;
    if (f > 0.5) return i + 1;
    if (f < 0.5) return i;
    return is_odd(i) ? i + 1 : i;
}

// Nearest multiple of a half unit, counted in half units; a quarter goes down, three quarters up.
double nearest_half_unit(double x) {
    const double i = std::trunc(x);
    const double f = x - i;
    if (f <= 0.25) return 2 * i;
    if (f < 0.75) return 2 * i + 1;
    return 2 * i + 2;
}

// Nearest even number of units; a whole odd count is decided on the halved magnitude.
double nearest_two_units(float a, float scale) {
    const double x = decimal(a * scale);
    const double i = std::trunc(x);
    if (x - i > 0) return is_odd(i) ? i + 1 : i;
    return 2 * nearest_unit(decimal(a / 2 * scale));
}

// Nearest multiple of five units.
double nearest_five_units(float a) {
    const double y = decimal(a / 10);
    const double g = y - std::trunc(y);
    const double base = 10 * std::trunc(std::trunc(decimal(a)) / 10);
    if (g <= 0.25) return base;
    if (g < 0.75) return base + 5;
    return base + 10;
}

float round_to_step(float cut, const Step& step) {
    double count = 0;
    switch (step.rule) {
        case Rule::one_unit:
            count = nearest_unit(decimal(cut * step.scale));
            break;
        case Rule::half_unit:
            count = nearest_half_unit(decimal(cut * step.scale));
            break;
        case Rule::two_units:
            count = nearest_two_units(cut, step.scale);
            break;
        case Rule::five_units_of_ten:
            count = nearest_five_units(cut);
            break;
    }
    // The single nearest to the chosen decimal multiple.
    return static_cast<float>(count) / step.divisor;
}

float with_sign(float magnitude, bool negative) {
    if (magnitude == 0) return 0.0F;
    return negative ? -magnitude : magnitude;
}

// The steps of each accuracy class: ratio error and phase displacement.
struct ClassSteps {
    float accuracy_class;
    Step ratio;
    Step phase;
};

constexpr ClassSteps kClassSteps[] = {
    {0.1F, {Rule::one_unit, 100, 100}, {Rule::half_unit, 1, 2}},
    {0.2F, {Rule::two_units, 100, 100}, {Rule::one_unit, 1, 1}},
    {0.5F, {Rule::half_unit, 10, 20}, {Rule::two_units, 1, 1}},
    {1.0F, {Rule::one_unit, 10, 10}, {Rule::five_units_of_ten, 1, 1}},
};

// nullptr for a class that has no steps.
const ClassSteps* steps_of(float accuracy_class) {
    for (const ClassSteps& steps : kClassSteps) {
        if (steps.accuracy_class == accuracy_class) return &steps;
    }
    return nullptr;
}

}  // namespace

float round_ratio_error(float accuracy_class, float value) {
    const ClassSteps* steps = steps_of(accuracy_class);
    if (steps == nullptr) return 0.0F;
    if (!(std::fabs(value) <= kLargestRounded)) return value;
    const bool negative = !(value > 0);
    const auto cut = static_cast<float>(vb::truncate_thousandths(std::fabs(value)));
    return with_sign(round_to_step(cut, steps->ratio), negative);
}

float round_phase_error(float accuracy_class, float value) {
    const ClassSteps* steps = steps_of(accuracy_class);
    if (steps == nullptr) return 0.0F;
    if (!(std::fabs(value) <= kLargestRounded)) return value;
    const bool negative = !(value > 0);
    const auto cut = static_cast<float>(std::trunc(decimal(std::fabs(value) * 100.0F)) / 100.0);
    return with_sign(round_to_step(cut, steps->phase), negative);
}

}  // namespace eval
