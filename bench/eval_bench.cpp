// Time of the evaluation that follows every CT excitation run, of a full 35-point curve: as the
// operator's click runs it (BM_EvaluationClicksThroughX in eval_window_gui_bench.cpp: the
// evaluation button on the Qt front end clicked through the X server, table and plot in turn,
// beside a bare Qt button clicked the same way), its handler alone (BM_EvaluationHandler: run
// from inside the process on a started main window, the excitation plot drawn every time,
// without Qt), and its numeric part alone (the knee point, the error curves, the parameters
// and the marks, without the window).

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <functional>

#include "bench/after_run.h"
#include "bench/evaluation_click.h"
#include "eval/accuracy_limit.h"
#include "eval/ascending_curve.h"
#include "eval/ct_circuit.h"
#include "eval/ct_parameters.h"
#include "eval/error_curve.h"
#include "eval/knee_point.h"
#include "eval/kssc.h"
#include "eval/marks.h"
#include "eval/nameplate_completion.h"
#include "eval/transient_factor.h"
#include "tests/support/program/list_choice.h"
#include "tests/support/program/program_harness.h"
#include "vb/vb.h"

namespace {

constexpr int kPoints = 35;

// A CT with a magnetising current proportional to the voltage below its knee near 300 V and a
// steep rise above it, measured from 600 V down to 5 V, highest point first.
struct Curve {
    std::array<float, kPoints> ipeak{};
    std::array<float, kPoints> irms{};
    std::array<float, kPoints> urms{};
    std::array<float, kPoints> remanence{};
    std::array<float, kPoints> inductance{};

    Curve() {
        for (int i = 0; i < kPoints; ++i) {
            const double u = 600.0 * std::pow(5.0 / 600.0, i / (kPoints - 1.0));
            const double irms_a = 1e-4 * u + 0.01 * std::pow(u / 300.0, 12);
            urms[i] = static_cast<float>(u);
            irms[i] = static_cast<float>(irms_a);
            ipeak[i] = static_cast<float>(irms_a * 1.9);
            remanence[i] = static_cast<float>(0.05 * 1.4142 * u / 314.159);
            inductance[i] = static_cast<float>(1.4142 * u / (ipeak[i] * 314.159));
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

// The numeric part of the evaluation of a run on a TPY CT whose nameplate left the class, the
// secondary current and the burden open, without the window (no result boxes, no plot): knee,
// completion of the "?" values (with the knee by the slope rule), parameters, accuracy limit with
// composite error, Ktd with Eal and peak error, Kssc, both error curves and the marks.
void BM_EvaluationNumericPart(benchmark::State& state) {
    const Curve& c = curve();
    const float last = static_cast<float>(kPoints - 1);
    for (auto _ : state) {
        const eval::KneePoint k = eval::uig(c.view(), "61869-2");
        const std::string_view cls = eval::guessed_class(k.ug, 2.5, c.urms[0]);
        const int isn = eval::guessed_isn(2.5);
        const double ansi_knee = eval::uig(c.view(), "ANSI30").ug;
        const auto burden =
            eval::estimated_burden({cls, "61869-2", "?", "?", ansi_knee, double(isn)});
        benchmark::DoNotOptimize(
            eval::power_factor_for_estimate(cls, "61869-2", burden.value_or(5)));
        const auto rct75 = eval::rct_at_75(2.5, "20");
        eval::CtParameterInput in;
        in.curve = c.view();
        in.exc_remanence = c.remanence;
        in.uin_single = last;
        in.rct75 = rct75;
        in.rated_va = "10";
        in.rated_isn = "1";
        in.rated_pf = "0.8";
        const eval::CtParameters p = eval::ct_parameters(in);
        const float z = eval::loop_impedance(static_cast<float>(*rct75), 10, 1, 0.8F);
        const auto emf = eval::alfujs2(z, c.urms, c.irms, last, 5);
        const auto alf = eval::limit_factor(*emf, z, 1);
        benchmark::DoNotOptimize(eval::completed_alf(alf.value_or(0)));
        benchmark::DoNotOptimize(eval::composite_error(
            {c.urms, c.irms, kPoints - 1, last, *rct75, "10", "1", "0.8", "1", "20"}));
        eval::TransientInput t;
        t.ct_class = "TPY";
        t.standard = "60044-6";
        t.duty_cycle = "C-O-C-O";
        t.tp = "60";
        t.t_al1 = "40";
        t.t1 = "100";
        t.t_al2 = "40";
        t.tfr = "300";
        t.ts = p.ts.value_or(0);
        t.frequency = 50;
        const eval::TransientFactor ktd = eval::transient_factor(t);
        const auto table = eval::ascending_curve(c.ipeak, c.urms, kPoints - 1);
        const auto peak =
            eval::peak_error({ktd.ktd.value_or(0), *rct75, 1, 10, 10, table->x, table->y});
        const auto kssc = eval::ksscjs({c.ipeak, c.inductance, last, 1, float(*rct75), 10, 0.8F, 50,
                                        float(ktd.ktd.value_or(0))});
        both_error_curves();
        const std::string kssc_text = vb::Format(kssc ? kssc->value : 0.0F, "#0.000");
        const std::string ts_text = vb::Format(p.ts.value_or(0), "#####0.0000");
        const std::string kr_text = vb::Format(100 * p.kr.value_or(0), "#####0.00");
        benchmark::DoNotOptimize(
            eval::excitation_marks({.ct_class = "TPY",
                                    .standard = "60044-6",
                                    .kr = kr_text,
                                    .ts = ts_text,
                                    .peak_error = peak && peak->peak_text ? *peak->peak_text : "",
                                    .ktd = vb::Format(ktd.ktd.value_or(0), "#####0.000"),
                                    .kssc = kssc_text,
                                    .rated_ts = "2000",
                                    .rated_ktd = "10",
                                    .rated_kssc = "10"}));
    }
}
BENCHMARK(BM_EvaluationNumericPart)->Unit(benchmark::kMicrosecond);

// The main window started as the tests start it: virtual-clock runtime, temporary program
// folder, no display; message boxes take their default answer.
class StartedWindow : public test_support::ProgramHarness {
  public:
    void TestBody() override {}
    app::Form1& window() {
        if (!form) start();
        return *form;
    }
};

// The evaluation button's handler after an excitation run on a TPY CT of 60044-6, called from
// inside the process: everything it does, the result boxes written and the excitation plot
// drawn into the picture box every time (most of the time goes to the drawing), without Qt. The
// operator's click, with the window system and the repaint, is BM_EvaluationClicksThroughX.
void BM_EvaluationHandler(benchmark::State& state) {
    StartedWindow harness;
    app::Form1& f = harness.window();
    bench::prepare_evaluation(f);
    for (auto _ : state) bench::click_evaluation(f);
}
BENCHMARK(BM_EvaluationHandler)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace

namespace bench {

void prepare_evaluation(app::Form1& f) {
    test_support::choose_in_list(f.Combo10, "TPY");
    f.ct_params[app::ct::ct_class] = "TPY";
    test_support::choose_in_list(f.Combo9, "60044-6");
    f.ct_params[app::ct::standard] = "60044-6";
    const Curve& c = curve();
    f.exc_urms = c.urms;
    f.exc_irms = c.irms;
    f.exc_ipeak = c.ipeak;
    f.exc_remanence = c.remanence;
    f.exc_l = c.inductance;
    f.uin = static_cast<std::int16_t>(kPoints - 1);
    f.uin_single = static_cast<float>(kPoints - 1);
    f.ct_results.rct_measured = 2.5;
}

void ready_for_evaluation(app::Form1& f) {
    f.Command1.set_Enabled(true);
    f.ct_curve_ready = 1;
    f.curve_view.table_view = 0;
}

void click_evaluation(app::Form1& f) {
    ready_for_evaluation(f);
    f.Command1_Click();
}

}  // namespace bench

// The library's own main, and then what the benchmarks that keep figures over their runs print
// of them (bench/after_run.h).
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    for (const std::function<void()>& print : bench::after_run()) print();
    benchmark::Shutdown();
    return 0;
}
