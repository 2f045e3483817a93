// A held cursor button on the 10 % error curve, on the Qt front end with real timers and the
// picture painted as the operator sees it: the steps taken in each 3-s hold, first to tenth
// (the holds go right and left in turn, so that the line crosses the plot again and again),
// with the CPU time per step, each beside a bare Qt timer with the same stages held as long
// right after it (the anchor: what the event loop and the timer give without any work).
// The timers' stages allow about 440 steps in 3 s; a step that costs more than 5 ms of work
// takes fewer. Prints one line per hold, how many holds came within 5 % of the bare timer's, and
// the medians.
// Usage: cursor_hold_bench   (QT_QPA_PLATFORM chooses the screen; offscreen when unset)

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "app/form1.h"
#include "gui/app_shell.h"
#include "gui/program.h"
#include "gui/qt_runtime.h"
#include "platform/runtime.h"
#include "tests/support/program/sample_curve.h"

namespace {

constexpr int kHolds = 10;
constexpr int kHoldMs = 3000;

// A precise timer ends the loop: a coarse one may end a 3-s hold up to 5 % (150 ms, about 30
// steps) late, as much as the difference the holds are compared to.
void run_loop_for(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Hold {
    int steps = 0;
    double cpu_ms = 0;
    double cpu_per_step() const { return steps > 0 ? cpu_ms / steps : 0; }
};

// Runs the loop for the 3 s of a hold that begins now.
void hold_for_3_s() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kHoldMs) run_loop_for(static_cast<int>(kHoldMs - clock.elapsed()));
}

// Holds the button for 3 s; the timer ticks (steps) it took.
Hold hold(app::Form1& f, forms::CommandButton& button) {
    const double cpu_before = cpu_ms();
    button.MouseDown(1, 0, 0, 0);
    hold_for_3_s();
    Hold h;
    h.steps = f.curve_view.cursor_ticks;  // read before the release resets it
    button.MouseUp(1, 0, 0, 0);
    h.cpu_ms = cpu_ms() - cpu_before;
    return h;
}

// A bare Qt timer with the cursor timers' stages (100 ms, then 50, 25 and 5 ms after 5, 10 and
// 15 ticks), doing nothing but count, held for 3 s. It is a precise timer, as the program's
// timers are (gui/qt_runtime.cpp): a coarse one may fire up to 5 % of its interval late, and
// its stages would allow fewer ticks than the program's.
Hold bare_hold() {
    const double cpu_before = cpu_ms();
    Hold h;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++h.steps;
        if (h.steps == 5) timer.setInterval(50);
        if (h.steps == 10) timer.setInterval(25);
        if (h.steps == 15) timer.setInterval(5);
    });
    timer.start();
    hold_for_3_s();
    timer.stop();
    h.cpu_ms = cpu_ms() - cpu_before;
    return h;
}

template <class T, class F>
double median(const std::vector<T>& v, F of) {
    std::vector<double> x;
    for (const T& e : v) x.push_back(of(e));
    std::sort(x.begin(), x.end());
    return x.empty() ? 0 : (x[(x.size() - 1) / 2] + x[x.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    gui::set_up_look();
    gui::QtRuntime runtime;
    platform::set_runtime(&runtime);
    int result = 0;
    {
        gui::AppShell shell(runtime);
        auto form = std::make_unique<app::Form1>();
        form->Load = [] {};
        form->fill_entry_lists();
        form->place_window();
        test_support::put_curve(*form, test_support::kSampleAmps, test_support::kSampleVolts, 0.2);
        form->SSTab1.set_Tab(1);
        form->curve_view.table_view = 0;
        form->Command3_Click();
        form->Show();
        run_loop_for(200);  // shown and painted once
        if (form->curve_view.plot_type != 2) {
            std::fprintf(stderr, "the 10 %% error curve is not on the picture\n");
            result = 1;
        } else {
            std::printf(
                "steps in a 3-s hold (the timers allow about 440), CPU per step;\n"
                "the bare timer with the same stages held right after it:\n");
            std::vector<Hold> program, bare;
            for (int h = 1; h <= kHolds; ++h) {
                forms::CommandButton& button = h % 2 == 1 ? form->Command8 : form->Command7;
                program.push_back(hold(*form, button));
                run_loop_for(100);
                bare.push_back(bare_hold());
                run_loop_for(100);
                const Hold& p = program.back();
                const Hold& b = bare.back();
                std::printf(
                    "hold %2d (%-5s): %3d steps, %.3f ms CPU/step | bare timer: %3d ticks, "
                    "%.3f ms CPU/tick | %.1f %% of the bare | %zu primitives\n",
                    h, h % 2 == 1 ? "right" : "left", p.steps, p.cpu_per_step(), b.steps,
                    b.cpu_per_step(), b.steps > 0 ? 100.0 * p.steps / b.steps : 0.0,
                    form->Picture1.display_list().size());
            }
            int within = 0;
            double lowest = 1e9;
            for (std::size_t i = 0; i < program.size(); ++i) {
                const double share =
                    bare[i].steps > 0 ? 100.0 * program[i].steps / bare[i].steps : 0.0;
                if (std::abs(share - 100.0) <= 5.0) ++within;
                lowest = std::min(lowest, share);
            }
            std::printf("holds within 5 %% of the bare timer: %d of %d (lowest %.1f %%)\n", within,
                        kHolds, lowest);
            const auto steps = [](const Hold& h) { return static_cast<double>(h.steps); };
            const auto per_step = [](const Hold& h) { return h.cpu_per_step(); };
            std::printf(
                "median: %.0f steps, %.3f ms CPU/step | bare timer: %.0f ticks, %.3f ms "
                "CPU/tick\n",
                median(program, steps), median(program, per_step), median(bare, steps),
                median(bare, per_step));
        }
        shell.close_all();
    }
    platform::set_runtime(nullptr);
    return result;
}
