// A held cursor button on the 10 % error curve, on the Qt front end with real timers and the
// picture painted as the operator sees it: the steps taken in each 3-s hold, first to tenth
// (the holds go right and left in turn, so that the line crosses the plot again and again).
// The timers' stages allow about 440 steps in 3 s; a step that costs more than 5 ms of work
// takes fewer. Prints one line per hold.
// Usage: cursor_hold_bench   (QT_QPA_PLATFORM chooses the screen; offscreen when unset)

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/form1.h"
#include "gui/app_shell.h"
#include "gui/program.h"
#include "gui/qt_runtime.h"
#include "platform/runtime.h"

namespace {

constexpr int kHolds = 10;
constexpr int kHoldMs = 3000;

// The curve of the cursor tests: error curves of eight to forty points.
void inject_curve(app::Form1& f) {
    const std::vector<double> amps{0.25, 0.5, 1, 2, 4, 8, 16};
    const std::vector<double> volts{20, 30, 40, 50, 60, 70, 80};
    const std::size_t n = amps.size();
    for (std::size_t i = 0; i < n; ++i) {
        f.exc_irms[n - 1 - i] = static_cast<float>(amps[i]);
        f.exc_ipeak[n - 1 - i] = static_cast<float>(amps[i] * 1.4142);
        f.exc_urms[n - 1 - i] = static_cast<float>(volts[i]);
    }
    f.uin = static_cast<std::int16_t>(n - 1);
    f.uin_single = static_cast<float>(n - 1);
    f.ct_params[app::ct::ct_temperature] = "75";
    f.ct_params[app::ct::standard] = "60044-1";
    f.ct_results.rct_measured = 0.2;
    f.Combo7.set_ListIndex(2);  // 5 A
}

void run_loop_for(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Holds the button for 3 s; the timer ticks (steps) it took.
int hold(app::Form1& f, forms::CommandButton& button) {
    button.MouseDown(1, 0, 0, 0);
    int steps = 0;
    QElapsedTimer clock;
    clock.start();
    // The tick count is reset by the release: read it just before.
    while (clock.elapsed() < kHoldMs) {
        run_loop_for(static_cast<int>(kHoldMs - clock.elapsed()));
    }
    steps = f.curve_view.cursor_ticks;
    button.MouseUp(1, 0, 0, 0);
    return steps;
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
        inject_curve(*form);
        form->SSTab1.set_Tab(1);
        form->curve_view.table_view = 0;
        form->Command3_Click();
        form->Show();
        run_loop_for(200);  // shown and painted once
        if (form->curve_view.plot_type != 2) {
            std::fprintf(stderr, "the 10 %% error curve is not on the picture\n");
            result = 1;
        } else {
            std::printf("steps in a 3-s hold (the timers allow about 440):\n");
            for (int h = 1; h <= kHolds; ++h) {
                forms::CommandButton& button = h % 2 == 1 ? form->Command8 : form->Command7;
                const int steps = hold(*form, button);
                std::printf("hold %2d (%s): %d steps, %zu primitives on the picture\n", h,
                            h % 2 == 1 ? "right" : "left", steps,
                            form->Picture1.display_list().size());
                run_loop_for(100);
            }
        }
        shell.close_all();
    }
    platform::set_runtime(nullptr);
    return result;
}
