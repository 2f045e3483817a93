// The evaluation click of eval_bench as the operator meets it: the main window shown on an X
// server (an Xvfb of the bench's own; see bench/x_server.h) with the Qt runtime, and the
// evaluation button clicked through the server's test extension (bench/fake_pointer.h): the
// button pressed, its pressed look painted, then released, the handler run and what it changed
// repainted, every event read by Qt's X reader as the mouse's are. The evaluation button shows
// the data table and the plot in turn, and the clicks follow it so: nothing is set between
// them. Beside them, the anchor: a bare Qt push button of the same size in a window of its
// own, clicked the same way. The two take turns in blocks, each block's first click (the
// pointer brought over, the window taking the focus from the other) left out of the figures.
// The figure is the process's processor time over all its threads (Qt's X reader and its
// raster engine's workers too) from the press to the end of the repaint.

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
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

// Blocks of clicks on each button in turn; per block, one click to settle the switch and
// kClicksPerBlock counted (even: as many tables as plots).
constexpr int kBlocks = 6;
constexpr int kClicksPerBlock = 6;

void BM_EvaluationClicksThroughX(benchmark::State& state) {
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
    QPushButton bare(evaluation->text());
    bare.resize(evaluation->size());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint at = evaluation->mapToGlobal(QPoint(0, 0));
    bare.move(at.x() < screen.width() / 2 ? screen.right() - bare.width() - 20 : 20,
              at.y() < screen.height() / 2 ? screen.bottom() - bare.height() - 20 : 20);
    bare.show();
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
    std::vector<double> table, plot, anchor;
    const char* lost = nullptr;
    const auto bare_block = [&] {
        bring_pointer_over(pointer, bare);
        if (click_through_x(pointer, bare) < 0) lost = "bare button";
        for (int i = 0; i < kClicksPerBlock && lost == nullptr; ++i) {
            const double cpu = click_through_x(pointer, bare);
            if (cpu < 0) lost = "bare button";
            anchor.push_back(cpu);
        }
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
    const double click_ms = median(clicks) / 1e3;
    const double bare_ms = median(anchor) / 1e3;
    state.counters["click_ms"] = click_ms;
    state.counters["table_ms"] = median(table) / 1e3;
    state.counters["plot_ms"] = median(plot) / 1e3;
    state.counters["bare_button_ms"] = bare_ms;
    state.counters["click_over_bare"] = click_ms / bare_ms;
    state.counters["idle_ms"] = median(idle) / 1e3;
}
// Time and CPU: the mean of the counted evaluation clicks' processor time (the process's);
// the counters: medians of the evaluation clicks, of those that showed the table and the plot,
// and of the bare button's clicks, the ratio of the medians, and the median cost of a click's
// waits without a click (idle_ms, inside every click's figure).
BENCHMARK(BM_EvaluationClicksThroughX)
    ->Iterations(kBlocks* kClicksPerBlock)
    ->UseManualTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
