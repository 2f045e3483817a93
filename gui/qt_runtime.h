#pragma once
// The program's runtime on the Qt event loop.
//
// Event discipline (the one-thread model of the program on top of Qt):
// - Timer ticks and serial arrivals never run program code from a Qt callback. A QTimer's
//   timeout posts one tick to the gate (a timer has at most one tick waiting). Serial lines are
//   read on the serial reader's thread as bytes come; the program's thread takes what it read,
//   in the order it came over all lines, and only moves the bytes into the serial controls,
//   which post their own receive events. It does so from a queued call, at the end of every
//   sleep() and in do_events(), so that words that came during a sleep wait in the gate in the
//   order they came and ahead of timer ticks that fell due later. Both then ask for a delivery,
//   which runs as a queued call from the Qt loop and hands the waiting events to the program
//   only when the gate is idle.
// - Operator input reaches the program through the form views, each event inside a gate scope
//   and followed by a delivery.
// - A modal box or dialog closes the gate while it is open. Its nested Qt loop keeps timers and
//   serial lines collecting, but nothing of it is handed to the program until the handler that
//   opened the box has returned.
// - sleep() blocks the thread and runs no Qt event at all.
// - sleep_unless() (the link's pauses while a test runs) sleeps in short slices and after each
//   lets Qt bring in what came, as do_events() does, but holding the operator's input: it goes
//   into the gate as operator events (gui/held_input.h), which the pause can look at. The gate
//   does the same between two events it delivers, so that a click that came while board words
//   waited runs before them.
// - do_events() (the folder sync's yield) delivers what waits, then lets Qt collect new timer
//   ticks and serial bytes with processEvents(ExcludeUserInputEvents), then delivers again.
//   The processEvents call cannot run program code by itself: user input is excluded, the timer
//   and notifier callbacks only post to the gate, and a queued delivery finds the gate closed
//   (the handler that called do_events holds it). A window-close request that arrives there is
//   held by the form view and carried out as a gated event (see FormWindow).

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/beside_thread.h"
#include "platform/runtime.h"

class QObject;
class QProcess;
class QWidget;

namespace gui {

class TimerSlot;
class HeldInput;
class QtSerialPort;
class SerialReader;

class QtRuntime : public platform::Runtime {
  public:
    // com_devices maps a COM number (2, 3, 4 ...) to the host's device path.
    explicit QtRuntime(std::map<int, std::string> com_devices = {});
    ~QtRuntime() override;
    QtRuntime(const QtRuntime&) = delete;
    QtRuntime& operator=(const QtRuntime&) = delete;

    platform::Millis now_ms() const override;
    platform::LocalDateTime local_now() const override;
    void sleep(platform::Millis ms) override;
    bool sleep_unless(platform::Millis ms, const std::function<bool()>& cut) override;

    platform::TimerId start_timer(platform::Millis interval, std::function<void()> tick) override;
    void stop_timer(platform::TimerId id) override;
    // On a thread of the runtime's own (platform/beside_thread.h), never through the Qt loop.
    platform::BesideTaskId start_beside(platform::Millis interval,
                                        std::function<bool()> task) override;
    void stop_beside(platform::BesideTaskId id) override;

    std::unique_ptr<platform::SerialDevice> open_serial(
        int com_port, const platform::SerialSettings& settings) override;

    platform::MsgAnswer message_box(const std::string& text, platform::MsgButtons buttons,
                                    platform::MsgIcon icon, const std::string& title) override;
    std::optional<std::string> open_file_dialog(
        const platform::FileDialogRequest& request) override;
    std::optional<std::string> browse_folder(const std::string& title) override;
    std::optional<std::string> browse_folder_at(const std::string& title,
                                                const std::string& start_folder) override;

    platform::ProcessId start_process(const std::string& command) override;
    void end_process(platform::ProcessId id) override;
    void open_document(const std::string& windows_path) override;
    void exit_program(int code) override;
    // Shuts the computer down with "systemctl poweroff", only when the environment variable
    // ZEMTEST_ALLOW_POWEROFF is "1"; otherwise power_off() does nothing.
    void power_off() override;
    void beep() override;

    // Asks for a delivery of the gate from the Qt loop (coalesced; retried while a handler runs).
    void schedule_delivery();

    // The nested Qt loops the program can be inside of. Deliveries look at the innermost one:
    // inside a modal form's loop the handler that showed the form is suspended and the form's
    // own events (timers, serial lines) go on; inside a message box, a dialog or do_events()
    // they wait.
    enum class LoopKind { ModalForm, ModalBox, Pump };
    class NestedLoop {
      public:
        NestedLoop(QtRuntime& runtime, LoopKind kind);
        ~NestedLoop();
        NestedLoop(const NestedLoop&) = delete;
        NestedLoop& operator=(const NestedLoop&) = delete;

      private:
        QtRuntime& runtime_;
    };

    // The program is asked to end from outside: a termination signal, or the main window's
    // close while a handler waits in a nested loop (a box, a dialog, a modal window, the folder
    // sync's do_events). From now on nothing waits for the operator: open boxes and dialogs
    // are closed with the answer that goes no further (gui/boxes_at_the_end.h), one opened
    // later is closed after a short look, a modal window's loop ends, do_events throws
    // platform::ProgramEnding, and a running test's pause is cut as by its stop
    // (end_requested()). The shutdown then runs as the main window's close.
    void request_end();
    bool end_requested() const override { return end_requested_; }

    // True once the program asked to end; nothing more is handed to it after that.
    bool exit_requested() const { return exit_requested_; }
    int exit_code() const { return exit_code_; }

    // The title a message box gets when the caller gives none.
    void set_default_title(QString title) { default_title_ = std::move(title); }

    // The window that dialogs are modal to (the main window once it exists).
    void set_dialog_parent(QWidget* parent);
    // Where boxes and dialogs open first: the window the operator works in (nullptr: none is
    // shown, the dialog parent then). A box owned by a window opens above it, also above a
    // topmost window while the main window is hidden.
    void set_dialog_owner(std::function<QWidget*()> owner) { dialog_owner_ = std::move(owner); }

  protected:
    void pump() override;

  private:
    QWidget* dialog_parent() const;
    void deliver();
    void stop_all_timers();
    // Hands what the serial reader collected to the ports it came on, in the order it came.
    void take_serial_input();
    // What came meanwhile: serial bytes into their controls, timer ticks and the operator's
    // input (held) into the gate.
    void collect_input();
    void detach_ports();

    QElapsedTimer clock_;
    std::unique_ptr<QObject> context_;  // parent of timers, notifiers, processes; queued calls
    std::map<int, std::string> com_devices_;
    std::map<platform::TimerId, std::shared_ptr<TimerSlot>> timers_;
    platform::TimerId next_timer_id_ = 1;
    std::map<platform::ProcessId, QProcess*> processes_;
    std::shared_ptr<bool> alive_;  // guards queued calls against a runtime already gone
    bool delivery_queued_ = false;
    bool exit_requested_ = false;
    bool end_requested_ = false;
    int exit_code_ = 0;
    QString default_title_ = QStringLiteral("zemtest");
    QPointer<QWidget> dialog_parent_;
    std::function<QWidget*()> dialog_owner_;
    std::vector<LoopKind> loops_;
    std::vector<std::weak_ptr<QtSerialPort>> ports_;
    std::unique_ptr<SerialReader> reader_;  // started with the first serial line
    std::unique_ptr<HeldInput> held_input_;
    platform::BesideThread beside_;  // last: its tasks end before the rest goes
};

}  // namespace gui
