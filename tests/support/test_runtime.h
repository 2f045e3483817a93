#pragma once
// The runtime of the tests: a virtual clock that moves only when the test says so. advance()
// fires timers and brings serial bytes in time order and delivers the events after each step;
// sleep() moves the clock without delivering anything; boxes and dialogs are recorded and
// answered from a script.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "tests/support/virtual_serial_port.h"

namespace test_support {

struct MessageBoxRecord {
    std::string text;
    platform::MsgButtons buttons;
    platform::MsgIcon icon;
    std::string title;
    platform::Millis time;
    platform::MsgAnswer answer;
};

struct FileDialogRecord {
    platform::FileDialogRequest request;
    platform::Millis time;
    std::optional<std::string> answer;
};

struct FolderDialogRecord {
    std::string title;
    platform::Millis time;
    std::optional<std::string> answer;
};

struct SleepRecord {
    platform::Millis time;  // when the sleep began
    platform::Millis ms;
};

struct ProcessRecord {
    platform::ProcessId id;
    std::string command;
    platform::Millis time;
};

// The answer a box with these buttons gives when nothing is scripted: its first button.
platform::MsgAnswer first_button(platform::MsgButtons buttons);
bool button_offered(platform::MsgButtons buttons, platform::MsgAnswer answer);

class TestRuntime : public platform::Runtime {
  public:
    using Action = std::function<void()>;

    TestRuntime();
    ~TestRuntime() override;
    TestRuntime(const TestRuntime&) = delete;
    TestRuntime& operator=(const TestRuntime&) = delete;

    // --- clock ---
    platform::Millis now_ms() const override { return now_; }
    platform::LocalDateTime local_now() const override;
    void set_local_now(const platform::LocalDateTime& when);
    void sleep(platform::Millis ms) override;
    // Moves the clock step by step as sleep() does and asks `cut` after each step; a sleep cut
    // short is recorded with the time it lasted.
    bool sleep_unless(platform::Millis ms, const std::function<bool()>& cut) override;
    const std::vector<SleepRecord>& sleeps() const { return sleeps_; }
    platform::Millis total_sleep() const;

    // Moves the clock forward step by step in the order things fall due; after each step the
    // pending events are delivered if no handler runs and no box is open.
    void advance(platform::Millis ms);
    // Advances to an absolute virtual time (nothing when it is already past).
    void advance_to(platform::Millis time);

    // --- the operator ---
    // The operator's action at virtual time `time`: it is then waiting in the gate, ahead of the
    // board words queued there, and runs as its own event when the gate is next open (a handler
    // in a pause sees it waiting). `action` is what the operator does (a click, a key).
    void operator_input_at(platform::Millis time, platform::OperatorInput input, Action action);

    // --- the program's end, asked from outside ---
    // At virtual time `time` the program is asked to end, as a termination signal or the main
    // window's close asks it on the front end: end_requested() holds from then on (a pause in
    // progress sees it), and `close` (the front end's close of the main window) waits in the gate
    // behind what is queued there.
    void request_end_at(platform::Millis time, Action close);
    bool end_requested() const override { return end_requested_; }
    // The program starts again on this runtime once it has ended: its end is forgotten.
    void run_again();

    // --- timers ---
    platform::TimerId start_timer(platform::Millis interval, std::function<void()> tick) override;
    void stop_timer(platform::TimerId id) override;
    bool timer_running(platform::TimerId id) const { return timers_.count(id) != 0; }
    std::size_t running_timers() const { return timers_.size(); }

    // --- work beside the window: on the virtual clock, run on the test's thread at its due time
    // as advance() moves the clock, whether or not a handler runs or a box is open, never
    // through the gate. Not inside a handler's sleep, where the program runs it on another
    // thread meanwhile: there a test could not tell its calls from the handler's own; one that
    // fell due meanwhile runs at the next advance ---
    platform::BesideTaskId start_beside(platform::Millis interval,
                                        std::function<bool()> task) override;
    void stop_beside(platform::BesideTaskId id) override;
    bool beside_running(platform::BesideTaskId id) const { return timers_.count(id) != 0; }

    // --- serial ---
    std::unique_ptr<platform::SerialDevice> open_serial(
        int com_port, const platform::SerialSettings& settings) override;
    VirtualSerialPort& port(int com);
    // The COM numbers of the lines the program closed, in the order it closed them.
    const std::vector<int>& closed_ports() const { return closed_ports_; }
    void note_port_closed(int com) { closed_ports_.push_back(com); }
    void fail_open(int com, bool fail = true);
    // Called by ports: hands the bytes over at that time (or, `held`, leaves them with the
    // device until the program collects the line's input).
    void schedule_arrival(platform::Millis time, int com, std::vector<std::uint8_t> bytes,
                          bool held = false);

    // --- message boxes ---
    platform::MsgAnswer message_box(const std::string& text, platform::MsgButtons buttons,
                                    platform::MsgIcon icon, const std::string& title) override;
    // The next box is answered so; `meanwhile` runs while it is open (the gate is closed then).
    void answer_next(platform::MsgAnswer answer, Action meanwhile = {});
    const std::vector<MessageBoxRecord>& message_boxes() const { return boxes_; }
    std::size_t unused_answers() const { return box_script_.size(); }

    // --- dialogs (nothing scripted = cancelled) ---
    std::optional<std::string> open_file_dialog(
        const platform::FileDialogRequest& request) override;
    std::optional<std::string> browse_folder(const std::string& title) override;
    void answer_next_file(std::optional<std::string> path, Action meanwhile = {});
    void answer_next_folder(std::optional<std::string> path, Action meanwhile = {});
    const std::vector<FileDialogRecord>& file_dialogs() const { return file_dialogs_; }
    const std::vector<FolderDialogRecord>& folder_dialogs() const { return folder_dialogs_; }

    // --- processes and program end ---
    platform::ProcessId start_process(const std::string& command) override;
    void end_process(platform::ProcessId id) override;
    void open_document(const std::string& windows_path) override;
    // Records the end (the first code counts); from then on the clock delivers no more events.
    void exit_program(int code) override;
    void power_off() override;
    void fail_process_start(bool fail = true) { process_start_fails_ = fail; }
    const std::vector<ProcessRecord>& started_processes() const { return started_; }
    const std::vector<platform::ProcessId>& ended_processes() const { return ended_; }
    const std::vector<std::string>& opened_documents() const { return documents_; }
    bool exited() const { return exit_code_.has_value(); }
    std::optional<int> exit_code() const { return exit_code_; }
    int power_off_count() const { return power_offs_; }
    // --- sound ---
    void beep() override { beeps_.push_back(now_ms()); }
    const std::vector<platform::Millis>& beeps() const { return beeps_; }  // their times

  private:
    struct Timer {
        platform::Millis interval;
        std::function<void()> tick;
        std::function<bool()> beside;  // a task beside the window instead of a tick
        platform::Millis due;
        std::uint64_t order;  // ties at one due time go in the order they were scheduled
        bool pending = false;
    };
    struct Arrival {
        int com;
        std::vector<std::uint8_t> bytes;
        bool held;
    };
    struct Input {
        platform::OperatorInput input;
        Action action;
    };
    template <class Answer>
    struct Scripted {
        Answer answer;
        Action meanwhile;
    };

    // Runs everything due up to `until` (inclusive); delivers after each step when asked.
    void run_until(platform::Millis until, bool deliver);
    // The earliest item due at or before `until`: returns false when there is none. Work beside
    // the window only when `beside`.
    bool step(platform::Millis until, bool beside);
    void fire(platform::TimerId id);

    platform::Millis now_ = 0;
    std::uint64_t next_order_ = 0;
    platform::LocalDateTime wall_base_{};
    platform::Millis wall_base_ms_ = 0;
    std::vector<SleepRecord> sleeps_;

    platform::TimerId next_timer_ = 1;
    std::map<platform::TimerId, Timer> timers_;
    std::multimap<std::pair<platform::Millis, std::uint64_t>, Arrival> arrivals_;
    std::multimap<std::pair<platform::Millis, std::uint64_t>, Input> inputs_;
    std::multimap<std::pair<platform::Millis, std::uint64_t>, Action> end_requests_;
    bool end_requested_ = false;

    std::map<int, std::unique_ptr<VirtualSerialPort>> ports_;
    std::vector<int> closed_ports_;
    std::map<int, bool> failing_ports_;

    std::deque<Scripted<platform::MsgAnswer>> box_script_;
    std::vector<MessageBoxRecord> boxes_;
    std::deque<Scripted<std::optional<std::string>>> file_script_;
    std::deque<Scripted<std::optional<std::string>>> folder_script_;
    std::vector<FileDialogRecord> file_dialogs_;
    std::vector<FolderDialogRecord> folder_dialogs_;

    platform::ProcessId next_process_ = 1001;
    bool process_start_fails_ = false;
    std::vector<ProcessRecord> started_;
    std::vector<platform::ProcessId> ended_;
    std::vector<std::string> documents_;
    std::optional<int> exit_code_;
    int power_offs_ = 0;
    std::vector<platform::Millis> beeps_;
};

// Installs a runtime for the lifetime of a test and puts back what was there before.
class ScopedRuntime {
  public:
    ScopedRuntime();                               // with a runtime of its own
    explicit ScopedRuntime(TestRuntime& runtime);  // with the test's runtime
    ~ScopedRuntime();
    ScopedRuntime(const ScopedRuntime&) = delete;
    ScopedRuntime& operator=(const ScopedRuntime&) = delete;

    TestRuntime& rt() { return *runtime_; }
    TestRuntime* operator->() { return runtime_; }
    TestRuntime& operator*() { return *runtime_; }

  private:
    std::unique_ptr<TestRuntime> owned_;
    TestRuntime* runtime_;
    platform::Runtime* previous_;
};

}  // namespace test_support
