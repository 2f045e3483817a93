#pragma once
// What the program's logic asks of its platform: clock, blocking sleep, timers, gated event
// delivery, serial ports, modal boxes and dialogs, processes and program end.
// QtRuntime (gui/) is the real one; TestRuntime (tests/support) runs on a virtual clock.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/event_gate.h"
#include "platform/millis.h"
#include "platform/serial_device.h"

namespace platform {

using TimerId = int;
using ProcessId = int;
using BesideTaskId = int;

// Values as the message-box function of the original platform numbers them.
enum class MsgButtons {
    OK = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5
};
enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class MsgAnswer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct LocalDateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

struct FileDialogRequest {
    std::string title;
    std::string initial_dir;                                   // Windows-style path
    std::vector<std::pair<std::string, std::string>> filters;  // {"报告文件", "*.zem"}
};

class Runtime {
  public:
    virtual ~Runtime() = default;

    // --- clock ---
    virtual Millis now_ms() const = 0;            // monotonic, since the runtime started
    virtual LocalDateTime local_now() const = 0;  // wall clock, local time
    virtual void sleep(Millis ms) = 0;            // blocks the one thread; dispatches nothing
    // A sleep that ends early once `cut` holds: it dispatches nothing either, but takes in what
    // arrives meanwhile (serial bytes into the controls, the operator's input into the gate)
    // and asks `cut` before it begins and each time something came. True when it ended early.
    virtual bool sleep_unless(Millis ms, const std::function<bool()>& cut) {
        if (cut()) return true;
        sleep(ms);
        return cut();
    }
    void do_events() {
        gate_.deliver_now();
        pump();
        gate_.deliver_now();
    }

    // --- timers: ticks are posted to the gate; a timer has at most one tick pending ---
    virtual TimerId start_timer(Millis interval, std::function<void()> tick) = 0;
    virtual void stop_timer(TimerId id) = 0;

    // --- work beside the window ---
    // `task` runs every `interval` (counted from the end of its last run) on a thread of the
    // runtime's own, beside the window's thread: whatever the window does meanwhile (a handler
    // that runs or sleeps, a box open), and never through the gate. It may touch only what it
    // shares safely with the window's thread. It runs until it returns true or is stopped.
    virtual BesideTaskId start_beside(Millis interval, std::function<bool()> task) = 0;
    // The task runs no more once this returns (a run under way ends first). Never from the task.
    virtual void stop_beside(BesideTaskId id) = 0;

    // --- serial: COMn as the logic names it; nullptr when the port cannot be opened ---
    virtual std::unique_ptr<SerialDevice> open_serial(int com_port,
                                                      const SerialSettings& settings) = 0;

    // --- modal boxes and dialogs (the gate is closed while they are open) ---
    virtual MsgAnswer message_box(const std::string& text, MsgButtons buttons, MsgIcon icon,
                                  const std::string& title) = 0;
    virtual std::optional<std::string> open_file_dialog(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> browse_folder(const std::string& title) = 0;
    // The folder chooser opened at `start_folder` (Windows-style; a folder that does not exist
    // opens it without a selection). Runtimes without a start folder ask browse_folder.
    virtual std::optional<std::string> browse_folder_at(const std::string& title,
                                                        const std::string& start_folder) {
        (void)start_folder;
        return browse_folder(title);
    }

    // --- processes and the end of the program ---
    virtual ProcessId start_process(const std::string& command) = 0;  // 0 when it cannot start
    virtual void end_process(ProcessId id) = 0;
    virtual void open_document(const std::string& windows_path) = 0;
    virtual void exit_program(int code) = 0;
    virtual void power_off() = 0;
    // True once the program is asked to end from outside (a termination signal, the main
    // window's close): that is a stop of whatever test runs. A running test's pause is cut at
    // once, and the shutdown that follows runs the test's stop.
    virtual bool end_requested() const { return false; }

    // --- sound ---
    // The system's short warning sound.
    virtual void beep() {}

    // --- gated delivery ---
    EventGate& gate() { return gate_; }
    void post(EventGate::Event event) { gate_.post(std::move(event)); }

  protected:
    // Lets the platform collect what arrived (serial bytes, due timers) without waiting.
    virtual void pump() {}

  private:
    EventGate gate_;
};

// The program has one runtime; start-up (or a test fixture) installs it.
Runtime& runtime();
void set_runtime(Runtime* runtime);
bool has_runtime();

}  // namespace platform
