#include "gui/program.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QScreen>
#include <QStyleFactory>
#include <cstdint>
#include <memory>

#include "app/form1.h"
#include "app/modules.h"
#include "gui/app_shell.h"
#include "gui/banded_style.h"
#include "gui/close_on_signal.h"
#include "gui/key_state_tracker.h"
#include "gui/qt_runtime.h"
#include "gui/qt_style.h"
#include "gui/qt_translations.h"
#include "gui/window_manager_close.h"
#include "platform/config.h"
#include "platform/diagnostics.h"
#include "platform/paths.h"
#include "platform/screen.h"
#include "platform/termination_signals.h"
#include "sync/cursor_position.h"
#include "testctl/output_word.h"

namespace gui {

void set_up_look() {
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(new BandedStyle(fusion));
    }
    set_ui_font_family(preferred_ui_font_family());
    QFont font(ui_font_family());
    font.setPixelSize(12);
    QApplication::setFont(font);
    load_qt_translations();
}

int run_program() {
    set_up_look();
    // The model ends the program (the main window's unload); closing windows alone does not.
    QApplication::setQuitOnLastWindowClosed(false);

    const platform::Config config =
        platform::load_config(platform::program_folder() / platform::kConfigFileName);
    if (!config.problem.empty()) platform::tell_maintainer(config.problem);
    QtRuntime runtime(config.com_devices);
    platform::set_runtime(&runtime);
    const KeyStateTracker key_states;  // the key-state queries read the real keyboard

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        platform::screen().width = px_to_twips(screen->size().width());
        platform::screen().height = px_to_twips(screen->size().height());
    }

    zsync::set_cursor_reader([]() -> std::optional<zsync::ScreenPoint> {
        const QPoint where = QCursor::pos();
        return zsync::ScreenPoint{where.x(), where.y()};
    });

    int code = 0;
    {
        AppShell shell(runtime);
        app::Form1 main_window;
        // From here on a termination signal closes the main window (a running test stops),
        // whatever box, dialog or sync is open; one that comes during start-up is carried out
        // once start-up has returned. Should the orderly end not complete, the forced end sets
        // the output idle first, from the watchdog's thread: only the output path's own write.
        platform::TerminationSignals termination([&main_window] {
            (void)testctl::write_output_word(main_window.io_mode, main_window.output_providers,
                                             testctl::OUTPUT_WORD_IDLE);
        });
        CloseOnSignal close_on_signal(termination, [&] { shell.end_from_outside(main_window); });
        shell.start(main_window);
        std::unique_ptr<WindowManagerClose> close_by_window_manager;
        if (FormView* view = shell.view(main_window)) {
            close_by_window_manager =
                WindowManagerClose::on_x11(static_cast<std::uint32_t>(view->window()->winId()),
                                           [&] { shell.end_from_outside(main_window); });
        }
        code = shell.run();
        // The orderly end has completed: the output is idle and released.
        termination.disarm();
        shell.close_all();
    }
    zsync::set_cursor_reader({});
    platform::set_runtime(nullptr);
    return code;
}

}  // namespace gui
