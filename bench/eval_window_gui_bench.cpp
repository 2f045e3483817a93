// The evaluation click of eval_bench on the Qt front end: the main window shown on an X server
// as the operator's is (an Xvfb of the bench's own, unless QT_QPA_PLATFORM names another
// screen; see bench/x_server.h) with the Qt runtime, each click
// followed by the repaint of what it changed: the plot drawn again over itself, and the table
// and the plot in turn. The CPU time is the process's (benchmark's "CPU" column and the
// counters): Qt's raster engine paints large areas on worker threads too.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <array>
#include <ctime>
#include <memory>

#include "bench/evaluation_click.h"
#include "bench/x_server.h"
#include "gui/app_shell.h"
#include "gui/program.h"
#include "gui/qt_runtime.h"
#include "tests/support/program/program_harness.h"

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "eval_bench";
    static char* argv[] = {name, nullptr};
    // Kept to the process's end, as the application is: the X server ends with the process.
    static auto* screen = new bench::BenchScreen("eval_bench");
    (void)screen;
    static auto* app = [] {
        auto* a = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        gui::set_up_look();
        return a;
    }();
    return *app;
}

// What a click left to the screen: the queued updates and the paints they ask for.
void repaint_what_changed() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The main window on the Qt runtime, laid out as start-up leaves it and shown.
class WindowOnScreen : public test_support::ProgramHarness {
  public:
    void TestBody() override {}
    app::Form1& show() {
        application();
        platform::set_runtime(&runtime_);
        shell_ = std::make_unique<gui::AppShell>(runtime_);
        form = make_form();
        form->Load = [] {};
        form->fill_entry_lists();
        form->place_window();
        form->SSTab1.set_Tab(1);
        form->Show();
        repaint_what_changed();
        return *form;
    }
    ~WindowOnScreen() override {
        if (shell_) shell_->close_all();
        form.reset();
        shell_.reset();
        platform::set_runtime(&rt);
    }

  private:
    gui::QtRuntime runtime_;
    std::unique_ptr<gui::AppShell> shell_;
};

void BM_EvaluationClickOnWindow(benchmark::State& state) {
    WindowOnScreen harness;
    app::Form1& f = harness.show();
    bench::prepare_evaluation(f);
    for (auto _ : state) {
        bench::click_evaluation(f);
        repaint_what_changed();
    }
}
BENCHMARK(BM_EvaluationClickOnWindow)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The process's processor time, in microseconds: Qt's raster engine hands parts of large
// paints to worker threads, whose time is the click's as much as the main thread's.
double process_cpu_us() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The clicks as the operator meets them: the evaluation button switches between the data
// table and the plot, so each click shows the other one. One iteration is two clicks: the
// table, then the plot shown again where the table was. The counters split the pair's
// processor time into each click's handler and the repaint that follows it (microseconds).
void BM_EvaluationClicksOnWindowTableThenPlot(benchmark::State& state) {
    WindowOnScreen harness;
    app::Form1& f = harness.show();
    bench::prepare_evaluation(f);
    std::array<double, 4> spent{};
    for (auto _ : state) {
        std::array<double, 5> at{};
        at[0] = process_cpu_us();
        bench::click_evaluation(f, true);
        at[1] = process_cpu_us();
        repaint_what_changed();
        at[2] = process_cpu_us();
        bench::click_evaluation(f);
        at[3] = process_cpu_us();
        repaint_what_changed();
        at[4] = process_cpu_us();
        for (std::size_t i = 0; i < spent.size(); ++i) spent[i] += at[i + 1] - at[i];
    }
    const char* names[] = {"table_click", "table_repaint", "plot_click", "plot_repaint"};
    for (std::size_t i = 0; i < spent.size(); ++i) {
        state.counters[names[i]] = benchmark::Counter(spent[i], benchmark::Counter::kAvgIterations);
    }
}
BENCHMARK(BM_EvaluationClicksOnWindowTableThenPlot)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
