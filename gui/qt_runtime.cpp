#include "gui/qt_runtime.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "gui/boxes_at_the_end.h"
#include "gui/file_dialogs.h"
#include "gui/held_input.h"
#include "gui/message_box.h"
#include "gui/qt_serial_port.h"
#include "gui/qt_text.h"
#include "gui/serial_reader.h"
#include "platform/diagnostics.h"
#include "platform/event_boundary.h"
#include "platform/paths.h"

namespace gui {

// One running timer. The tick waits in the gate at most once: a timeout while a tick is still
// waiting is dropped, as a window timer's messages are merged.
class TimerSlot {
  public:
    QTimer* timer = nullptr;
    std::function<void()> tick;
    bool waiting = false;
    bool stopped = false;
};

namespace {
// How often a delivery is retried while a handler or a modal box holds the gate.
constexpr int kDeliveryRetryMs = 10;
// Once the program is to end: how long a box opened then stays before it is closed.
constexpr int kLastBoxLookMs = 200;
// How often a watching pause looks at what came: a stop is seen within this time.
constexpr platform::Millis kPauseSliceMs = 5;
// How long one delivery of the gate may run before the Qt loop has its turn: lines that flood
// the program (a queue that filled while a box was open) never keep a click waiting longer.
constexpr platform::Millis kDeliverySliceMs = 50;
}  // namespace

QtRuntime::QtRuntime(std::map<int, std::string> com_devices)
    : context_(std::make_unique<QObject>()),
      com_devices_(std::move(com_devices)),
      alive_(std::make_shared<bool>(true)),
      held_input_(std::make_unique<HeldInput>(gate())) {
    clock_.start();
    gate().set_input_collector([this] { collect_input(); });
    gate().set_redelivery([this] { schedule_delivery(); });
    gate().set_time_slice(kDeliverySliceMs, [this] { return now_ms(); });
}

QtRuntime::~QtRuntime() {
    *alive_ = false;
    gate().set_input_collector(nullptr);
    gate().set_redelivery(nullptr);
    gate().set_time_slice(0, nullptr);
    stop_all_timers();
    detach_ports();
    reader_.reset();  // joins the reader's thread: nothing is queued for the context after it
    // Children (processes, notifiers) go with the context.
}

void QtRuntime::detach_ports() {
    for (auto& weak : ports_) {
        if (auto port = weak.lock()) port->detach();
    }
}

void QtRuntime::take_serial_input() {
    if (!reader_) return;
    const auto port_of = [this](int line) -> std::shared_ptr<QtSerialPort> {
        for (auto& weak : ports_) {
            auto port = weak.lock();
            if (port && port->reader_line() == line) return port;
        }
        return nullptr;
    };
    bool any = false;
    // The reader's moments on the runtime's clock: both are monotonic, only their origins
    // differ.
    const SerialReader::Clock::time_point now = SerialReader::Clock::now();
    const platform::Millis now_ms_here = now_ms();
    for (SerialReader::Piece& piece : reader_->take()) {
        if (auto port = port_of(piece.line)) {
            const auto age =
                std::chrono::duration_cast<std::chrono::milliseconds>(now - piece.read_at);
            port->hand_over(piece.bytes, now_ms_here - age.count());
            any = true;
        }
    }
    // What came before a hang-up was handed over above; then the line is closed.
    for (int line : reader_->take_gone()) {
        if (auto port = port_of(line)) port->line_gone();
    }
    if (any) schedule_delivery();
}

platform::Millis QtRuntime::now_ms() const {
    return clock_.elapsed();
}

platform::LocalDateTime QtRuntime::local_now() const {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

void QtRuntime::sleep(platform::Millis ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    // What came on the lines meanwhile goes into the serial controls now (their events wait in
    // the gate), in the order it came and before any timer tick the loop brings afterwards.
    take_serial_input();
}

bool QtRuntime::sleep_unless(platform::Millis ms, const std::function<bool()>& cut) {
    // The deadline on a monotonic clock in nanoseconds: one of whole milliseconds, read again
    // after each slice, would end a pause up to a millisecond before its time.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(std::max<platform::Millis>(ms, 0));
    collect_input();
    if (cut()) return true;
    constexpr Clock::duration kSlice = std::chrono::milliseconds(kPauseSliceMs);
    for (Clock::duration left = deadline - Clock::now(); left > Clock::duration::zero();
         left = deadline - Clock::now()) {
        std::this_thread::sleep_for(std::min(left, kSlice));
        collect_input();
        if (cut()) return true;
    }
    return false;
}

void QtRuntime::collect_input() {
    if (exit_requested_) return;
    take_serial_input();
    if (QCoreApplication::instance() != nullptr) {
        NestedLoop loop(*this, LoopKind::Pump);
        held_input_->collect();
    }
    take_serial_input();
}

platform::TimerId QtRuntime::start_timer(platform::Millis interval, std::function<void()> tick) {
    const platform::TimerId id = next_timer_id_++;
    auto slot = std::make_shared<TimerSlot>();
    slot->tick = std::move(tick);
    timers_[id] = slot;
    // An interval of 0 or less never ticks (a busy timer would starve the loop).
    if (interval <= 0 || exit_requested_) return id;

    slot->timer = new QTimer(context_.get());
    slot->timer->setTimerType(Qt::PreciseTimer);
    slot->timer->setInterval(static_cast<int>(std::min<platform::Millis>(interval, INT32_MAX)));
    std::weak_ptr<TimerSlot> weak = slot;
    QObject::connect(slot->timer, &QTimer::timeout, context_.get(), [this, weak] {
        auto s = weak.lock();
        if (!s || s->stopped || s->waiting || exit_requested_) return;
        s->waiting = true;
        post([this, weak] {
            auto live = weak.lock();
            if (!live) return;
            live->waiting = false;
            if (live->stopped || exit_requested_) return;
            std::function<void()> current_tick = live->tick;  // the tick may stop its own timer
            current_tick();
        });
        schedule_delivery();
    });
    slot->timer->start();
    return id;
}

void QtRuntime::stop_timer(platform::TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    auto slot = it->second;
    timers_.erase(it);
    slot->stopped = true;  // a tick already waiting in the gate is dropped
    if (slot->timer != nullptr) {
        slot->timer->stop();
        slot->timer->deleteLater();
        slot->timer = nullptr;
    }
}

platform::BesideTaskId QtRuntime::start_beside(platform::Millis interval,
                                               std::function<bool()> task) {
    return beside_.start(std::chrono::milliseconds(interval), std::move(task));
}

void QtRuntime::stop_beside(platform::BesideTaskId id) {
    beside_.stop(id);
}

void QtRuntime::stop_all_timers() {
    while (!timers_.empty()) stop_timer(timers_.begin()->first);
}

std::unique_ptr<platform::SerialDevice> QtRuntime::open_serial(
    int com_port, const platform::SerialSettings& settings) {
    if (exit_requested_) return nullptr;
    const std::string port_name = "COM" + std::to_string(com_port);
    auto it = com_devices_.find(com_port);
    if (it == com_devices_.end() || it->second.empty()) {
        platform::tell_maintainer(port_name + " has no device in zemtest.conf");
        return nullptr;
    }
    if (!reader_) {
        std::weak_ptr<bool> alive = alive_;
        QObject* context = context_.get();
        // Called on the reader's thread: only a queued call crosses over.
        reader_ = std::make_unique<SerialReader>([this, alive, context] {
            QMetaObject::invokeMethod(
                context,
                [this, alive] {
                    if (alive.expired() || !*alive.lock()) return;
                    take_serial_input();
                },
                Qt::QueuedConnection);
        });
    }
    std::string why;
    std::shared_ptr<QtSerialPort> port = QtSerialPort::open(
        it->second, settings, context_.get(), *reader_, [this] { take_serial_input(); }, &why);
    if (!port) {
        platform::tell_maintainer(port_name + " cannot be opened: " + why);
        return nullptr;
    }
    ports_.push_back(port);
    std::erase_if(ports_, [](const std::weak_ptr<QtSerialPort>& w) { return w.expired(); });
    return std::make_unique<QtSerialHandle>(port);
}

platform::MsgAnswer QtRuntime::message_box(const std::string& text, platform::MsgButtons buttons,
                                           platform::MsgIcon icon, const std::string& title) {
    platform::MsgAnswer answer;
    {
        platform::EventGate::Scope modal(gate());
        NestedLoop loop(*this, LoopKind::ModalBox);
        const QString shown_title = title.empty() ? default_title_ : from_utf8(title);
        answer = run_message_box(dialog_parent(), from_utf8(text), buttons, icon, shown_title);
    }
    schedule_delivery();
    return answer;
}

std::optional<std::string> QtRuntime::open_file_dialog(const platform::FileDialogRequest& request) {
    std::optional<std::string> chosen;
    {
        platform::EventGate::Scope modal(gate());
        NestedLoop loop(*this, LoopKind::ModalBox);
        QStringList filters;
        for (const auto& [name, patterns] : request.filters) {
            // "*.a;*.b" as the logic writes patterns, space-separated as Qt reads them.
            QString qt_patterns = from_utf8(patterns);
            qt_patterns.replace(';', ' ');
            filters << QStringLiteral("%1 (%2)").arg(from_utf8(name), qt_patterns);
        }
        const QString file =
            ask_open_file(dialog_parent(), from_utf8(request.title),
                          request.initial_dir.empty()
                              ? QString()
                              : from_utf8(platform::host_path(request.initial_dir).string()),
                          filters.join(QStringLiteral(";;")));
        if (!file.isEmpty()) chosen = to_utf8(file);
    }
    schedule_delivery();
    return chosen;
}

std::optional<std::string> QtRuntime::browse_folder(const std::string& title) {
    return browse_folder_at(title, {});
}

std::optional<std::string> QtRuntime::browse_folder_at(const std::string& title,
                                                       const std::string& start_folder) {
    std::optional<std::string> chosen;
    {
        platform::EventGate::Scope modal(gate());
        NestedLoop loop(*this, LoopKind::ModalBox);
        const QString start = start_folder.empty()
                                  ? QString()
                                  : from_utf8(platform::host_path(start_folder).string());
        const QString folder = ask_folder(dialog_parent(), from_utf8(title), start);
        if (!folder.isEmpty()) chosen = to_utf8(folder);
    }
    schedule_delivery();
    return chosen;
}

platform::ProcessId QtRuntime::start_process(const std::string& command) {
    QStringList parts = QProcess::splitCommand(from_utf8(command));
    if (parts.isEmpty() || exit_requested_) return 0;
    auto* process = new QProcess(context_.get());
    const QString program = parts.takeFirst();
    process->start(program, parts);
    if (!process->waitForStarted(5000)) {
        delete process;
        return 0;
    }
    const auto pid = static_cast<platform::ProcessId>(process->processId());
    processes_[pid] = process;
    std::weak_ptr<bool> alive = alive_;
    QObject::connect(process, &QProcess::finished, context_.get(), [this, alive, pid, process] {
        if (alive.expired() || !*alive.lock()) return;
        auto it = processes_.find(pid);
        if (it != processes_.end() && it->second == process) processes_.erase(it);
        process->deleteLater();
    });
    return pid;
}

void QtRuntime::end_process(platform::ProcessId id) {
    // Only a process this program started is ended; any other id is ignored.
    auto it = processes_.find(id);
    if (it == processes_.end()) return;
    it->second->kill();
}

void QtRuntime::open_document(const std::string& windows_path) {
    // The logic names its own files by drive letter ("D:\CT报告\..."); a file the operator
    // chose in a file dialog comes as the host path the dialog gave.
    const bool drive_letter = windows_path.size() >= 2 && windows_path[1] == ':';
    const std::string host =
        drive_letter ? platform::host_path(windows_path).string() : windows_path;
    QDesktopServices::openUrl(QUrl::fromLocalFile(from_utf8(host)));
}

void QtRuntime::exit_program(int code) {
    if (!exit_requested_) exit_code_ = code;
    exit_requested_ = true;
    gate().drop_all();
    stop_all_timers();
    detach_ports();
    // Ends the running loops (nested ones too). Before the main loop runs (the program ends
    // during start-up) there is nothing to end, and Qt would keep the request and make every
    // later loop return at once; the caller sees exit_requested() instead.
    if (QCoreApplication::instance() != nullptr && QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(exit_code_);
    }
}

void QtRuntime::request_end() {
    if (end_requested_) return;
    end_requested_ = true;
    close_open_boxes();
    auto* closer = new QTimer(context_.get());
    closer->setInterval(kLastBoxLookMs);
    QObject::connect(closer, &QTimer::timeout, context_.get(), [] { close_open_boxes(); });
    closer->start();
}

void QtRuntime::beep() {
    QApplication::beep();
}

void QtRuntime::power_off() {
    if (qEnvironmentVariable("ZEMTEST_ALLOW_POWEROFF") != QStringLiteral("1")) return;
    QProcess::startDetached(QStringLiteral("systemctl"), {QStringLiteral("poweroff")});
}

void QtRuntime::set_dialog_parent(QWidget* parent) {
    dialog_parent_ = parent;
}

QWidget* QtRuntime::dialog_parent() const {
    if (dialog_owner_) {
        if (QWidget* owner = dialog_owner_()) return owner;
    }
    return dialog_parent_.data();
}

void QtRuntime::schedule_delivery() {
    if (delivery_queued_ || exit_requested_) return;
    delivery_queued_ = true;
    std::weak_ptr<bool> alive = alive_;
    QMetaObject::invokeMethod(
        context_.get(),
        [this, alive] {
            if (alive.expired() || !*alive.lock()) return;
            delivery_queued_ = false;
            deliver();
        },
        Qt::QueuedConnection);
}

QtRuntime::NestedLoop::NestedLoop(QtRuntime& runtime, LoopKind kind) : runtime_(runtime) {
    runtime_.loops_.push_back(kind);
}

QtRuntime::NestedLoop::~NestedLoop() {
    runtime_.loops_.pop_back();
    runtime_.schedule_delivery();
}

void QtRuntime::deliver() {
    if (exit_requested_) return;
    if (gate().idle()) {
        gate().deliver_if_idle();
        return;
    }
    // A queued call runs only from a Qt loop, so the program code on the stack now is exactly
    // what waits for the innermost nested loop. A modal form's caller is suspended there: the
    // form's events go on.
    if (!loops_.empty() && loops_.back() == LoopKind::ModalForm) {
        gate().deliver_now();
        return;
    }
    // A handler or a modal box holds the gate: try again shortly. Whoever holds it delivers on
    // its own as well; this retry only makes sure nothing is left waiting.
    if (gate().pending() == 0 || delivery_queued_) return;
    delivery_queued_ = true;
    std::weak_ptr<bool> alive = alive_;
    QTimer::singleShot(kDeliveryRetryMs, context_.get(), [this, alive] {
        if (alive.expired() || !*alive.lock()) return;
        delivery_queued_ = false;
        deliver();
    });
}

void QtRuntime::pump() {
    // Collects timer ticks and serial bytes that are due; see the header for why this runs no
    // program code out of turn.
    if (end_requested_) throw platform::ProgramEnding{};
    take_serial_input();
    if (QCoreApplication::instance() != nullptr) {
        NestedLoop loop(*this, LoopKind::Pump);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    take_serial_input();
    if (end_requested_) throw platform::ProgramEnding{};
}

}  // namespace gui
