// Time of the curve evaluation that follows every CT excitation run: the knee point and both
// error curves of a full 35-point curve.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "eval/error_curve.h"
#include "eval/knee_point.h"

namespace {

constexpr int kPoints = 35;

// A CT with a magnetising current proportional to the voltage below its knee near 300 V and a
// steep rise above it, measured from 600 V down to 5 V, highest point first.
struct Curve {
    std::array<float, kPoints> ipeak{};
    std::array<float, kPoints> irms{};
    std::array<float, kPoints> urms{};

    Curve() {
        for (int i = 0; i < kPoints; ++i) {
            const double u = 600.0 * std::pow(5.0 / 600.0, i / (kPoints - 1.0));
            const double irms_a = 1e-4 * u + 0.01 * std::pow(u / 300.0, 12);
            urms[i] = static_cast<float>(u);
            irms[i] = static_cast<float>(irms_a);
            ipeak[i] = static_cast<float>(irms_a * 1.9);
        }
    }

    eval::ExcitationCurve view() const { return {ipeak, irms, urms, kPoints - 1}; }

    eval::ErrorCurveInput error_input() const {
        eval::ErrorCurveInput in;
        in.current = irms;
        in.urms = urms;
        in.uin = kPoints - 1;
        in.rct_measured = 2.5;
        in.temperature = 20.0;
        in.rated_secondary = 1.0;
        return in;
    }
};

const Curve& curve() {
    static const Curve c;
    return c;
}

void knee(const char* standard) {
    benchmark::DoNotOptimize(eval::uig(curve().view(), standard));
}

void both_error_curves() {
    benchmark::DoNotOptimize(
        eval::error_curve(eval::ErrorLimit::ten_percent, curve().error_input()));
    benchmark::DoNotOptimize(
        eval::error_curve(eval::ErrorLimit::five_percent, curve().error_input()));
}

void BM_KneePointIec(benchmark::State& state) {
    for (auto _ : state) knee("GB20840.2");
}
BENCHMARK(BM_KneePointIec)->Unit(benchmark::kMicrosecond);

void BM_KneePointAnsi(benchmark::State& state) {
    for (auto _ : state) knee("ANSI30");
}
BENCHMARK(BM_KneePointAnsi)->Unit(benchmark::kMicrosecond);

void BM_ErrorCurves(benchmark::State& state) {
    for (auto _ : state) both_error_curves();
}
BENCHMARK(BM_ErrorCurves)->Unit(benchmark::kMicrosecond);

// One curve evaluated: its knee point and both error curves.
void BM_KneeAndErrorCurves(benchmark::State& state) {
    for (auto _ : state) {
        knee("GB20840.2");
        both_error_curves();
    }
}
BENCHMARK(BM_KneeAndErrorCurves)->Unit(benchmark::kMicrosecond);

// What one evaluation run computes from the curve: the knee of the operator's standard, the
// knees forced to "ANSI30" and "60044-6", and the two error curves.
void BM_CurveEvaluation(benchmark::State& state) {
    for (auto _ : state) {
        knee("GB20840.2");
        knee("ANSI30");
        knee("60044-6");
        both_error_curves();
    }
}
BENCHMARK(BM_CurveEvaluation)->Unit(benchmark::kMicrosecond);

}  // namespace
