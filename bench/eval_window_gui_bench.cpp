// The evaluation click of eval_bench as the operator meets it: the main window shown on an X
// server (an Xvfb of the bench's own; see bench/x_server.h) with the Qt runtime, and the
// evaluation button clicked through the server's test extension (bench/fake_pointer.h): the
// button pressed, its pressed look painted, then released, the handler run and what it changed
// repainted, every event read by Qt's X reader as the mouse's are. The evaluation button shows
// the data table and the plot in turn, and the clicks follow it so: nothing is set between
// them. Beside them, the anchor: a bare Qt push button of the same size in a window of its own
// and a process of its own (bare_button_bench, beside this bench), clicked the same way, whose
// figure so carries nothing of the main window (its timers, its repaints). The two take turns
// in blocks, each block's first click (the pointer brought over, the window taking the focus
// from the other) left out of the figures. The figure is a process's processor time over all
// its threads (Qt's X reader and its raster engine's workers too) from the press to the end of
// the repaint: the bench's own for the evaluation click, the anchor's for its click. After the
// library's table the bench prints the figures over its runs (min, median, max) and the goal
// beside the ratio.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/form1.h"
#include "bench/after_run.h"
#include "bench/anchor_process.h"
#include "bench/evaluation_click.h"
#include "bench/fake_pointer.h"
#include "bench/x_server.h"
#include "gui/app_shell.h"
#include "gui/form_view.h"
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

void run_loop_for(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the loop until `button` emits `signal`, 5 s at most; whether it did. The loop waits
// without spending the processor.
template <typename Signal>
bool run_loop_until(QAbstractButton& button, Signal signal) {
    bool came = false;
    QEventLoop loop;
    const QMetaObject::Connection connection = QObject::connect(&button, signal, &loop, [&] {
        came = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return came;
}

double process_cpu_us() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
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
        return *form;
    }
    QWidget* widget(const forms::Control& control) {
        gui::FormView* view = shell_->view(*form);
        return view != nullptr ? view->widget(control) : nullptr;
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

// What settles a click: the pressed look painted before the release, the handler and the
// repaint after it. The loop waits for their events without spending the processor; what the
// window's own timers and the X reader spend meanwhile is in every click's figure, and given
// apart (idle_ms).
constexpr int kPressedLookMs = 30;
constexpr int kRepaintMs = 150;

// One click of `button` through X, the pointer already over it; the process's processor time
// it cost (microseconds), or a negative value when the press or the click did not come.
double click_through_x(bench::FakePointer& pointer, QAbstractButton& button) {
    const double start = process_cpu_us();
    pointer.press();
    if (!run_loop_until(button, &QAbstractButton::pressed)) return -1;
    run_loop_for(kPressedLookMs);
    pointer.release();
    if (!run_loop_until(button, &QAbstractButton::clicked)) return -1;
    run_loop_for(kRepaintMs);
    return process_cpu_us() - start;
}

void bring_pointer_over(bench::FakePointer& pointer, const QWidget& button) {
    const QPoint centre = button.mapToGlobal(button.rect().center());
    pointer.move_to(centre.x(), centre.y());
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The anchor's program, beside this bench's.
std::string anchor_program() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "bare_button_bench").string();
}

// One click of the anchor through X, the pointer already over it: the anchor's processor time
// it cost (microseconds), or a negative value when it did not come. The waits are those of
// click_through_x, here while the anchor's own loop runs.
double click_anchor_through_x(bench::FakePointer& pointer, bench::AnchorProcess& anchor) {
    constexpr int kSaysWithinMs = 5000;
    const auto said = [&](const char* word) {
        const std::optional<std::string> line = anchor.next_line(kSaysWithinMs);
        return line && *line == word;
    };
    if (!anchor.send("start") || !said("started")) return -1;
    pointer.press();
    if (!said("pressed")) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPressedLookMs));
    pointer.release();
    if (!said("clicked")) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(kRepaintMs));
    if (!anchor.send("stop")) return -1;
    const std::optional<std::string> cpu = anchor.next_line(kSaysWithinMs);
    if (!cpu || cpu->rfind("cpu ", 0) != 0) return -1;
    return std::atof(cpu->c_str() + 4);
}

// Blocks of clicks on each button in turn; per block, one click to settle the switch and
// kClicksPerBlock counted (even: as many tables as plots).
constexpr int kBlocks = 6;
constexpr int kClicksPerBlock = 6;
constexpr int kRuns = 5;
// What the evaluation click should cost at most, over the bare button's.
constexpr double kGoalOverBare = 1.1;

// The figures of one run (milliseconds, and the ratio of the medians).
struct RunFigures {
    double click_ms, table_ms, plot_ms, bare_button_ms, click_over_bare, idle_ms;
};
std::vector<RunFigures>& runs() {
    static std::vector<RunFigures> all;
    return all;
}

void print_over_runs() {
    const std::vector<RunFigures>& all = runs();
    if (all.empty()) return;
    std::printf(
        "\nBM_EvaluationClicksThroughX over its %zu runs (%d evaluation clicks and as many of the "
        "bare button, in a process of its own, per run):\n",
        all.size(), kBlocks * kClicksPerBlock);
    std::printf("  %-16s %9s %9s %9s\n", "", "min", "median", "max");
    const auto row = [&](const char* name, double RunFigures::*field, const char* unit,
                         const char* beside) {
        std::vector<double> values;
        for (const RunFigures& r : all) values.push_back(r.*field);
        std::sort(values.begin(), values.end());
        std::printf("  %-16s %9.3f %9.3f %9.3f %s%s\n", name, values.front(),
                    values[values.size() / 2], values.back(), unit, beside);
    };
    row("click_ms", &RunFigures::click_ms, "ms", "");
    row("table_ms", &RunFigures::table_ms, "ms", "");
    row("plot_ms", &RunFigures::plot_ms, "ms", "");
    row("bare_button_ms", &RunFigures::bare_button_ms, "ms", "");
    row("idle_ms", &RunFigures::idle_ms, "ms", " (in every evaluation click's figure)");
    char goal[64];
    std::snprintf(goal, sizeof goal, " (goal: at most %.2f x)", kGoalOverBare);
    row("click_over_bare", &RunFigures::click_over_bare, "x", goal);
}

void BM_EvaluationClicksThroughX(benchmark::State& state) {
    static const bool summary_added = [] {
        bench::after_run().push_back(print_over_runs);
        return true;
    }();
    (void)summary_added;
    WindowOnScreen harness;
    app::Form1& f = harness.show();
    const char* display = std::getenv("DISPLAY");
    if (QGuiApplication::platformName() != "xcb" || display == nullptr) {
        state.SkipWithError("the clicks go through an X server: QT_QPA_PLATFORM names another");
        return;
    }
    bench::FakePointer pointer(display);
    if (!pointer.problem().empty()) {
        state.SkipWithError(pointer.problem().c_str());
        return;
    }
    bench::prepare_evaluation(f);
    bench::ready_for_evaluation(f);
    auto* evaluation = qobject_cast<QAbstractButton*>(harness.widget(f.Command1));
    if (evaluation == nullptr) {
        state.SkipWithError("the main window shows no evaluation button");
        return;
    }
    // The anchor, away from the evaluation button: in the screen's other half.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint at = evaluation->mapToGlobal(QPoint(0, 0));
    const int width = evaluation->width();
    const int height = evaluation->height();
    const int x = at.x() < screen.width() / 2 ? screen.right() - width - 20 : 20;
    const int y = at.y() < screen.height() / 2 ? screen.bottom() - height - 20 : 20;
    bench::AnchorProcess anchor(
        anchor_program(),
        {std::to_string(width), std::to_string(height), std::to_string(x), std::to_string(y),
         evaluation->text().toStdString(), QApplication::font().family().toStdString()});
    if (!anchor.problem().empty()) {
        state.SkipWithError(anchor.problem().c_str());
        return;
    }
    int anchor_x = 0, anchor_y = 0;
    {
        // The loop runs meanwhile, so that the main window is painted too.
        std::optional<std::string> shown;
        for (int i = 0; i < 100 && !shown; ++i) {
            run_loop_for(50);
            shown = anchor.next_line(0);
        }
        if (!shown || std::sscanf(shown->c_str(), "shown %d %d", &anchor_x, &anchor_y) != 2) {
            state.SkipWithError("the bare button's program did not show its button");
            return;
        }
    }
    run_loop_for(500);

    // What the waits of a click cost without one: the window's own timers and the X reader.
    std::vector<double> idle;
    for (int i = 0; i < kClicksPerBlock; ++i) {
        const double start = process_cpu_us();
        run_loop_for(kPressedLookMs);
        run_loop_for(kRepaintMs);
        idle.push_back(process_cpu_us() - start);
    }
    // The anchor's block: the pointer brought over it, a click to settle, then the counted.
    std::vector<double> table, plot, bare;
    const char* lost = nullptr;
    const auto bare_block = [&] {
        pointer.move_to(anchor_x, anchor_y);
        if (click_anchor_through_x(pointer, anchor) < 0) lost = "bare button";
        for (int i = 0; i < kClicksPerBlock && lost == nullptr; ++i) {
            const double cpu = click_anchor_through_x(pointer, anchor);
            if (cpu < 0) lost = "bare button";
            bare.push_back(cpu);
        }
        // What the main window's program was sent meanwhile (the pointer leaving it, and its
        // focus) is taken in before its next click, outside that click's figure.
        run_loop_for(50);
    };
    // One iteration is one counted evaluation click; the library's timing runs only then.
    int counted = 0;
    for (auto _ : state) {
        if (counted % kClicksPerBlock == 0) {
            state.PauseTiming();
            if (counted > 0) bare_block();
            bring_pointer_over(pointer, *evaluation);
            if (lost == nullptr && click_through_x(pointer, *evaluation) < 0) {
                lost = "evaluation button";
            }
            state.ResumeTiming();
        }
        if (lost != nullptr) break;
        const bool shows_table = f.curve_view.table_view == 1;
        const double cpu = click_through_x(pointer, *evaluation);
        if (cpu < 0 || (f.curve_view.table_view == 1) == shows_table) {
            lost = "evaluation button";
            break;
        }
        state.SetIterationTime(cpu / 1e6);
        (shows_table ? table : plot).push_back(cpu);
        ++counted;
    }
    if (lost == nullptr) bare_block();
    if (lost != nullptr) {
        state.SkipWithError((std::string("a click through X did not reach the ") + lost +
                             " (or the evaluation did not switch the view)")
                                .c_str());
        return;
    }
    std::vector<double> clicks = table;
    clicks.insert(clicks.end(), plot.begin(), plot.end());
    const RunFigures figures{
        median(clicks) / 1e3, median(table) / 1e3,           median(plot) / 1e3,
        median(bare) / 1e3,   median(clicks) / median(bare), median(idle) / 1e3};
    runs().push_back(figures);
    state.counters["click_ms"] = figures.click_ms;
    state.counters["table_ms"] = figures.table_ms;
    state.counters["plot_ms"] = figures.plot_ms;
    state.counters["bare_button_ms"] = figures.bare_button_ms;
    state.counters["click_over_bare"] = figures.click_over_bare;
    state.counters["idle_ms"] = figures.idle_ms;
}
// Time and CPU: the mean of the counted evaluation clicks' processor time (the process's);
// the counters: medians of the evaluation clicks, of those that showed the table and the plot,
// and of the bare button's clicks (its own process's time), the ratio of the medians, and the
// median cost of a click's waits without a click (idle_ms, inside every evaluation click's
// figure). kRuns runs, each with its row; their spread follows the library's table.
BENCHMARK(BM_EvaluationClicksThroughX)
    ->Iterations(kBlocks* kClicksPerBlock)
    ->Repetitions(kRuns)
    ->UseManualTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
