#include "tests/support/test_runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "tests/support/wall_clock.h"

namespace test_support {

using platform::Millis;
using platform::MsgAnswer;
using platform::MsgButtons;

MsgAnswer first_button(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::AbortRetryIgnore:
            return MsgAnswer::Abort;
        case MsgButtons::YesNoCancel:
        case MsgButtons::YesNo:
            return MsgAnswer::Yes;
        case MsgButtons::RetryCancel:
            return MsgAnswer::Retry;
        case MsgButtons::OK:
        case MsgButtons::OKCancel:
            break;
    }
    return MsgAnswer::OK;
}

bool button_offered(MsgButtons buttons, MsgAnswer answer) {
    switch (buttons) {
        case MsgButtons::OK:
            return answer == MsgAnswer::OK;
        case MsgButtons::OKCancel:
            return answer == MsgAnswer::OK || answer == MsgAnswer::Cancel;
        case MsgButtons::AbortRetryIgnore:
            return answer == MsgAnswer::Abort || answer == MsgAnswer::Retry ||
                   answer == MsgAnswer::Ignore;
        case MsgButtons::YesNoCancel:
            return answer == MsgAnswer::Yes || answer == MsgAnswer::No ||
                   answer == MsgAnswer::Cancel;
        case MsgButtons::YesNo:
            return answer == MsgAnswer::Yes || answer == MsgAnswer::No;
        case MsgButtons::RetryCancel:
            return answer == MsgAnswer::Retry || answer == MsgAnswer::Cancel;
    }
    return false;
}

TestRuntime::TestRuntime() = default;

TestRuntime::~TestRuntime() {
    for (auto& [com, port] : ports_) port->detach_runtime();
}

// ---------------------------------------------------------------- clock

platform::LocalDateTime TestRuntime::local_now() const {
    const Millis elapsed = now_ - wall_base_ms_;  // never negative: the clock only moves on
    return add_seconds(wall_base_, elapsed / 1000);
}

void TestRuntime::set_local_now(const platform::LocalDateTime& when) {
    wall_base_ = when;
    wall_base_ms_ = now_;
}

void TestRuntime::sleep(Millis ms) {
    const Millis length = std::max<Millis>(ms, 0);
    sleeps_.push_back({now_, length});
    run_until(now_ + length, false);
}

bool TestRuntime::sleep_unless(Millis ms, const std::function<bool()>& cut) {
    const Millis begin = now_;
    const Millis end = now_ + std::max<Millis>(ms, 0);
    bool cut_short = cut();
    while (!cut_short && step(end, false)) cut_short = cut();
    if (!cut_short) now_ = std::max(now_, end);
    sleeps_.push_back({begin, now_ - begin});
    return cut_short;
}

Millis TestRuntime::total_sleep() const {
    Millis total = 0;
    for (const SleepRecord& s : sleeps_) total += s.ms;
    return total;
}

void TestRuntime::advance(Millis ms) {
    run_until(now_ + std::max<Millis>(ms, 0), true);
}

void TestRuntime::advance_to(Millis time) {
    run_until(std::max(time, now_), true);
}

void TestRuntime::run_until(Millis until, bool deliver) {
    // An ended program handles no further event.
    // A delivery is a bounded batch; what came meanwhile is delivered right after it, as the
    // front end's loop delivers again.
    const auto deliver_pending = [&] {
        while (deliver && !exit_code_ && gate().pending() > 0 && gate().deliver_if_idle() > 0) {
        }
    };
    while (step(until, deliver)) deliver_pending();
    // A handler may have slept past `until`; the clock never goes back.
    now_ = std::max(now_, until);
    deliver_pending();
}

bool TestRuntime::step(Millis until, bool beside) {
    using Key = std::pair<Millis, std::uint64_t>;
    std::optional<Key> best;
    platform::TimerId best_timer = 0;
    for (const auto& [id, timer] : timers_) {
        const Key key{timer.due, timer.order};
        if (timer.beside && !beside) continue;
        if (timer.due <= until && (!best || key < *best)) {
            best = key;
            best_timer = id;
        }
    }
    enum class Source { DueTimer, DueArrival, DueInput, DueEnd } source = Source::DueTimer;
    const auto earlier = [&](const Key& key) {
        return key.first <= until && (!best || key < *best);
    };
    if (!arrivals_.empty() && earlier(arrivals_.begin()->first)) {
        best = arrivals_.begin()->first;
        source = Source::DueArrival;
    }
    if (!inputs_.empty() && earlier(inputs_.begin()->first)) {
        best = inputs_.begin()->first;
        source = Source::DueInput;
    }
    if (!end_requests_.empty() && earlier(end_requests_.begin()->first)) {
        best = end_requests_.begin()->first;
        source = Source::DueEnd;
    }
    if (!best) return false;
    now_ = std::max(now_, best->first);
    switch (source) {
        case Source::DueArrival: {
            auto node = arrivals_.extract(arrivals_.begin());
            VirtualSerialPort& line = port(node.mapped().com);
            if (node.mapped().held) {
                line.hold(std::move(node.mapped().bytes));
            } else {
                line.arrive(std::move(node.mapped().bytes));
            }
            break;
        }
        case Source::DueInput: {
            auto node = inputs_.extract(inputs_.begin());
            if (!exit_code_) {
                gate().post_operator(std::move(node.mapped().input),
                                     std::move(node.mapped().action));
            }
            break;
        }
        case Source::DueEnd: {
            auto node = end_requests_.extract(end_requests_.begin());
            end_requested_ = true;
            if (!exit_code_) post(std::move(node.mapped()));
            break;
        }
        case Source::DueTimer:
            fire(best_timer);
            break;
    }
    return true;
}

// ---------------------------------------------------------------- the operator

void TestRuntime::operator_input_at(Millis time, platform::OperatorInput input, Action action) {
    inputs_.emplace(std::make_pair(std::max(time, now_), next_order_++),
                    Input{std::move(input), std::move(action)});
}

void TestRuntime::request_end_at(Millis time, Action close) {
    end_requests_.emplace(std::make_pair(std::max(time, now_), next_order_++), std::move(close));
}

void TestRuntime::run_again() {
    exit_code_.reset();
    end_requested_ = false;
    end_requests_.clear();
}

// ---------------------------------------------------------------- timers

platform::TimerId TestRuntime::start_timer(Millis interval, std::function<void()> tick) {
    const platform::TimerId id = next_timer_++;
    // As on the Qt loop: a timer without a positive interval is registered and never ticks
    // (ticking every step would starve the clock).
    const Millis period = std::max<Millis>(interval, 1);
    const Millis due = interval > 0 ? now_ + period : std::numeric_limits<Millis>::max();
    timers_[id] = Timer{period, std::move(tick), {}, due, next_order_++};
    return id;
}

void TestRuntime::stop_timer(platform::TimerId id) {
    timers_.erase(id);
}

platform::BesideTaskId TestRuntime::start_beside(Millis interval, std::function<bool()> task) {
    const platform::BesideTaskId id = next_timer_++;
    const Millis period = std::max<Millis>(interval, 1);
    timers_[id] = Timer{period, {}, std::move(task), now_ + period, next_order_++};
    return id;
}

void TestRuntime::stop_beside(platform::BesideTaskId id) {
    timers_.erase(id);
}

void TestRuntime::fire(platform::TimerId id) {
    Timer& timer = timers_.at(id);
    timer.due += timer.interval;
    timer.order = next_order_++;
    if (timer.beside) {
        // Counted from the end of the run, also for a run that fell due while a handler slept.
        timer.due = std::max(timer.due, now_ + timer.interval);
        const std::function<bool()> task = timer.beside;  // it may stop itself
        if (task()) timers_.erase(id);
        return;
    }
    if (timer.pending || exit_code_) return;  // one tick waits already: ticks do not pile up
    timer.pending = true;
    post([this, id] {
        auto it = timers_.find(id);
        if (it == timers_.end()) return;  // stopped meanwhile: its tick is withdrawn
        it->second.pending = false;
        std::function<void()> tick = it->second.tick;  // the tick may stop its own timer
        if (tick) tick();
    });
}

// ---------------------------------------------------------------- serial

VirtualSerialPort& TestRuntime::port(int com) {
    auto it = ports_.find(com);
    if (it == ports_.end())
        it = ports_.emplace(com, std::make_unique<VirtualSerialPort>(*this, com)).first;
    return *it->second;
}

void TestRuntime::fail_open(int com, bool fail) {
    failing_ports_[com] = fail;
}

std::unique_ptr<platform::SerialDevice> TestRuntime::open_serial(
    int com_port, const platform::SerialSettings& settings) {
    auto failing = failing_ports_.find(com_port);
    if (failing != failing_ports_.end() && failing->second) return nullptr;
    return port(com_port).open(settings);
}

void TestRuntime::schedule_arrival(Millis time, int com, std::vector<std::uint8_t> bytes,
                                   bool held) {
    arrivals_.emplace(std::make_pair(std::max(time, now_), next_order_++),
                      Arrival{com, std::move(bytes), held});
}

// ---------------------------------------------------------------- boxes and dialogs

void TestRuntime::answer_next(MsgAnswer answer, Action meanwhile) {
    box_script_.push_back({answer, std::move(meanwhile)});
}

MsgAnswer TestRuntime::message_box(const std::string& text, MsgButtons buttons,
                                   platform::MsgIcon icon, const std::string& title) {
    MsgAnswer answer = first_button(buttons);
    Action meanwhile;
    if (!box_script_.empty()) {
        answer = box_script_.front().answer;
        meanwhile = std::move(box_script_.front().meanwhile);
        box_script_.pop_front();
    }
    if (!button_offered(buttons, answer)) {
        ADD_FAILURE() << "scripted answer " << static_cast<int>(answer)
                      << " is not a button of the box \"" << text << "\"";
    }
    boxes_.push_back({text, buttons, icon, title, now_, answer});
    platform::EventGate::Scope open(gate());
    if (meanwhile) meanwhile();
    return answer;
}

void TestRuntime::answer_next_file(std::optional<std::string> path, Action meanwhile) {
    file_script_.push_back({std::move(path), std::move(meanwhile)});
}

void TestRuntime::answer_next_folder(std::optional<std::string> path, Action meanwhile) {
    folder_script_.push_back({std::move(path), std::move(meanwhile)});
}

std::optional<std::string> TestRuntime::open_file_dialog(
    const platform::FileDialogRequest& request) {
    Scripted<std::optional<std::string>> next;
    if (!file_script_.empty()) {
        next = std::move(file_script_.front());
        file_script_.pop_front();
    }
    file_dialogs_.push_back({request, now_, next.answer});
    platform::EventGate::Scope open(gate());
    if (next.meanwhile) next.meanwhile();
    return next.answer;
}

std::optional<std::string> TestRuntime::browse_folder(const std::string& title) {
    Scripted<std::optional<std::string>> next;
    if (!folder_script_.empty()) {
        next = std::move(folder_script_.front());
        folder_script_.pop_front();
    }
    folder_dialogs_.push_back({title, now_, next.answer});
    platform::EventGate::Scope open(gate());
    if (next.meanwhile) next.meanwhile();
    return next.answer;
}

// ---------------------------------------------------------------- processes and program end

platform::ProcessId TestRuntime::start_process(const std::string& command) {
    if (process_start_fails_) {
        started_.push_back({0, command, now_});
        return 0;
    }
    const platform::ProcessId id = next_process_++;
    started_.push_back({id, command, now_});
    return id;
}

void TestRuntime::end_process(platform::ProcessId id) {
    ended_.push_back(id);
}

void TestRuntime::open_document(const std::string& windows_path) {
    documents_.push_back(windows_path);
}

void TestRuntime::exit_program(int code) {
    if (!exit_code_) exit_code_ = code;
    gate().drop_all();
}

void TestRuntime::power_off() {
    ++power_offs_;
}

// ---------------------------------------------------------------- installing

ScopedRuntime::ScopedRuntime()
    : owned_(std::make_unique<TestRuntime>()),
      runtime_(owned_.get()),
      previous_(platform::has_runtime() ? &platform::runtime() : nullptr) {
    platform::set_runtime(runtime_);
}

ScopedRuntime::ScopedRuntime(TestRuntime& runtime)
    : runtime_(&runtime), previous_(platform::has_runtime() ? &platform::runtime() : nullptr) {
    platform::set_runtime(runtime_);
}

ScopedRuntime::~ScopedRuntime() {
    platform::set_runtime(previous_);
}

}  // namespace test_support
