#include "eval/ct_circuit.h"

#include <cmath>

#include "eval/single.h"
#include "vb/vb.h"

namespace eval {

namespace {

constexpr int kInvalidArgument = 5;  // root of a negative number
constexpr double kSourceResistance = 11.0;
constexpr float kResistiveBelowVa = 5.0F;

const double kPi = 4 * std::atan(1.0);

double degrees(double radians) {
    return radians * 180 / kPi;
}
double radians(double degrees) {
    return kPi * degrees / 180;
}

double root(double radicand) {
    if (radicand < 0) vb::raise(kInvalidArgument);
    return std::sqrt(radicand);
}

// Series loop of winding resistance and burden.
struct Loop {
    float r;
    float x;
};

Loop series_loop(float rct, float va, float in, float pf) {
    const float sin_phi = to_single(root(1 - static_cast<double>(pf) * pf));
    const double burden = vb::checked_div(va, static_cast<double>(in) * in);
    return Loop{to_single(burden * pf + rct), to_single(burden * sin_phi)};
}

float resistive_below_5va(float va, float pf) {
    return va >= kResistiveBelowVa ? pf : 1.0F;
}

double period(float f) {
    return vb::checked_div(1.0, f);
}

// Phase time t1 corrected by half the shortfall of t2 against half a period.
double corrected_t1(float t1, float t2, double period) {
    return t1 + (period / 2 - t2) / 2;
}

// Angle between the exciting current and the secondary current: the EMF angle behind the fixed
// source resistance less the loop angle.
float exciting_angle(float rct, float va, float in, float pf, float ie, float u, float t1, float t2,
                     float f) {
    const Loop loop = series_loop(rct, va, in, resistive_below_5va(va, pf));
    const float alpha = to_single(degrees(std::atan(vb::checked_div(loop.x, loop.r))));
    const double t = period(f);
    const float t1c = to_single(corrected_t1(t1, t2, t));
    const float theta = to_single(t1c / t * 360);
    const double th = radians(theta);
    const float beta = to_single(std::fabs(degrees(std::atan(vb::checked_div(
        u * std::sin(th), u * std::cos(th) - kSourceResistance * static_cast<double>(ie))))));
    return to_single(static_cast<double>(beta) - alpha);
}

}  // namespace

float ct_ratio_error(float rct, float va, float in, float is, float pf, float ie, float u, float t1,
                     float a, float b, float t2, float f) {
    const double delta = radians(exciting_angle(rct, va, in, pf, ie, u, t1, t2, f));
    const double in_phase = ie * std::cos(delta) + is;
    const double quadrature = ie * std::sin(delta);
    const float e = to_single(std::sqrt(in_phase * in_phase + quadrature * quadrature));
    const float p = to_single(a * e);
    const double primary = vb::checked_div(p, b);
    return to_single(vb::checked_div(is - primary, primary) * 100);
}

float ct_phase_error(float rct, float va, float in, float is, float pf, float ie, float u, float t1,
                     float t2, float f) {
    const double delta = radians(exciting_angle(rct, va, in, pf, ie, u, t1, t2, f));
    const double angle =
        std::atan(vb::checked_div(ie * std::sin(delta), is + ie * std::cos(delta)));
    return to_single(std::fabs(degrees(angle)) * 60);
}

float loop_emf(float rct, float va, float in, float k, float pf) {
    const Loop loop = series_loop(rct, va, in, resistive_below_5va(va, pf));
    const double r = loop.r;
    const double x = loop.x;
    return to_single(k * std::sqrt(r * r + x * x));
}

float loop_impedance(float rct, float va, float in, float pf) {
    const Loop loop = series_loop(rct, va, in, pf);
    const double r = loop.r;
    const double x = loop.x;
    return to_single(std::sqrt(r * r + x * x));
}

float emf_after_drop(float r, float i, float u, float t1, float t2, float f) {
    const double t = period(f);
    const double t1c_wide = corrected_t1(t1, t2, t);
    double theta = 0;
    if (!std::isnan(t1c_wide)) {
        theta = to_single(t1c_wide) / t * 360;
        if (theta > 90) theta = 90;
        if (!(theta >= 0)) theta = 0;
    }
    const float th = to_single(theta);
    const double uu = u;
    const float v = to_single(uu * std::sin(radians(th)));
    const float w =
        to_single(root(uu * uu - static_cast<double>(v) * v) - static_cast<double>(r) * i);
    return to_single(std::sqrt(static_cast<double>(v) * v + static_cast<double>(w) * w));
}

}  // namespace eval
