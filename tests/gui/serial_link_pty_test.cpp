// The serial layer end to end: a form's serial control on the Qt runtime, over tty devices, with
// the board simulator (zemsim) or a bare pty pair on the other end of the line. Every wait spins
// the Qt loop against a deadline.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "forms/form.h"
#include "forms/serial_control.h"
#include "gui/qt_runtime.h"
#include "gui_test_support.h"
#include "link/link_codes.h"
#include "link/link_word.h"
#include "tests/support/pty_master.h"
#include "tests/support/read_in_seam.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kWaitMs = 3000;

// A bare line: the program opens the pty's slave as a COM port, the test plays the master.
using BareLine = test_support::PtyMaster;

// The board simulator as its own process; the ptys it prints stand for COM3, COM2 and COM4.
class SimulatorProcess {
  public:
    explicit SimulatorProcess(const QStringList& args) {
        // The test program lives in <build>/tests/gui, the simulator in <build>/bin.
        const QString program = QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QStringLiteral("../../bin/zemsim"));
        if (!QFileInfo(program).isExecutable()) {
            error_ = "no simulator at " + program.toStdString() + " (build the zemsim target)";
            return;
        }
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program, args);
        if (!process_.waitForStarted(kWaitMs)) {
            error_ = "the simulator did not start";
            return;
        }
        read_listing();
    }
    ~SimulatorProcess() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(kWaitMs)) {
            process_.kill();
            process_.waitForFinished(kWaitMs);
        }
    }
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::map<int, std::string>& com_devices() const { return com_devices_; }

    // Stops the simulator; true when it ended by itself with status 0 (it never gave up).
    bool stop_cleanly() {
        process_.terminate();
        return process_.waitForFinished(kWaitMs) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }

  private:
    // "COM3 /dev/pts/N" for each of the three boards, then the simulator runs.
    void read_listing() {
        QByteArray listing;
        QDeadlineTimer deadline(kWaitMs);
        while (listing.count('\n') < 3) {
            if (deadline.hasExpired() ||
                !process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
                error_ = "no port listing from the simulator: " + listing.toStdString();
                return;
            }
            listing += process_.readAllStandardOutput();
        }
        for (const QByteArray& line : listing.split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() != 2 || !fields[0].startsWith("COM")) continue;
            bool number = false;
            const int com = fields[0].mid(3).toInt(&number);
            if (number) com_devices_[com] = fields[1].toStdString();
        }
        if (com_devices_.size() != 3) error_ = "unexpected listing: " + listing.toStdString();
    }

    QProcess process_;
    std::map<int, std::string> com_devices_;
    std::string error_;
};

// A form with one serial control set up as the program sets up its board lines: binary,
// one receive event and one word read per 4 bytes.
class LineForm : public forms::Form {
  public:
    explicit LineForm(int com_port) : Form("LineForm") {
        Comm.OnComm = [this] {
            events.push_back(Comm.CommEvent());
            words.push_back(Comm.Input());
        };
        LoadForm();
        Comm.set_CommPort(com_port);
        Comm.set_Settings(std::string(zlink::LINK_LINE_SETTINGS));
        Comm.set_InputMode(1);
        Comm.set_RThreshold(static_cast<int>(zlink::kWordBytes));
        Comm.set_InputLen(static_cast<int>(zlink::kWordBytes));
        Comm.set_PortOpen(true);
    }
    ~LineForm() override { Comm.set_PortOpen(false); }

    void send_word(float word) {
        const zlink::WordBytes bytes = zlink::encode_word(word);
        Comm.Output(std::span<const std::uint8_t>(bytes));
    }
    std::vector<float> decoded() const {
        std::vector<float> out;
        for (const Bytes& word : words) {
            if (word.size() == zlink::kWordBytes) {
                out.push_back(zlink::decode_word(std::span<const std::uint8_t, 4>(word.data(), 4)));
            }
        }
        return out;
    }

    forms::SerialControl Comm{*this, "MSComm1"};
    std::vector<int> events;   // CommEvent as each OnComm saw it
    std::vector<Bytes> words;  // what each OnComm read with Input
};

// What the program keeps when it clears a current-board line: its alarm words.
bool keep_alarms(std::span<const std::uint8_t> bytes) {
    return bytes.size() == zlink::kWordBytes &&
           zlink::is_alarm_word(zlink::Board::Cur, bytes.first<zlink::kWordBytes>());
}

// The program's two ways to clear a line's input: keeping the alarm words, and emptying it.
struct Clearing {
    const char* what;
    std::function<void()> clear;
};

std::vector<Clearing> both_clearings(LineForm& form) {
    return {
        {"cleared keeping alarms", [&form] { form.Comm.ClearInputKeeping(keep_alarms); }},
        {"emptied", [&form] { form.Comm.set_InBufferCount(0); }},
    };
}

// Installs a Qt runtime (or one derived from it) whose COM ports are the given devices, for the
// life of the object.
template <class RuntimeT = gui::QtRuntime>
class RuntimeOnLines {
  public:
    explicit RuntimeOnLines(std::map<int, std::string> com_devices)
        : runtime_(std::move(com_devices)) {
        platform::set_runtime(&runtime_);
    }
    ~RuntimeOnLines() { platform::set_runtime(nullptr); }
    RuntimeOnLines(const RuntimeOnLines&) = delete;
    RuntimeOnLines& operator=(const RuntimeOnLines&) = delete;

    std::size_t waiting_events() { return runtime_.gate().pending(); }
    RuntimeT& runtime() { return runtime_; }

  private:
    RuntimeT runtime_;
};

// After a start's clearing: `rest` comes on the line, and the words the form reads must be
// `after`, in step, with nothing left in its buffer. What went wrong, or "" when nothing did.
std::string words_after_clearing(LineForm& form, const BareLine& line,
                                 std::span<const std::uint8_t> rest,
                                 const std::vector<float>& after) {
    if (!line.write(rest)) return "the line took nothing";
    const bool all_read =
        gui_test::wait_until([&] { return form.words.size() >= after.size(); }, kWaitMs);
    if (!all_read) return std::to_string(form.words.size()) + " words read";
    if (!line.wait_until_taken()) return "the reader did not take the line";
    QCoreApplication::processEvents();
    std::string problem;
    if (form.decoded() != after) problem = "words out of step";
    if (form.Comm.InBufferCount() != 0) problem += " bytes left in the buffer";
    form.words.clear();
    form.events.clear();
    return problem;
}

class SerialLinkPty : public ::testing::Test {
  protected:
    void SetUp() override { gui_test::ensure_application(); }
};

TEST_F(SerialLinkPty, AWordOnTheWaveformLineGoesOutAsItsFourBytesLowFirst) {
    BareLine line;
    ASSERT_TRUE(line.ok());
    RuntimeOnLines runtime({{zlink::com_number(zlink::Board::Wave), line.slave_path()}});
    LineForm form(zlink::com_number(zlink::Board::Wave));
    ASSERT_TRUE(form.Comm.PortOpen());

    // As the program sends: the word, then its transmit queue emptied at once.
    form.send_word(1234000.0f);
    form.Comm.set_OutBufferCount(0);
    Bytes wire;
    gui_test::wait_until(
        [&] {
            const Bytes more = line.read_available();
            wire.insert(wire.end(), more.begin(), more.end());
            return wire.size() >= zlink::kWordBytes;
        },
        kWaitMs);
    EXPECT_EQ(wire, (Bytes{0x80, 0xA2, 0x96, 0x49}));
    EXPECT_EQ(form.Comm.OutBufferCount(), 0);
}

// The current board answers the identity query with a marker and the model code: two receive
// events of one word each. The model code comes from the simulated board, not from the test.
struct ModelCase {
    QStringList simulator_args;
    float model;
};

class SerialLinkModelQuery : public SerialLinkPty,
                             public ::testing::WithParamInterface<ModelCase> {};

TEST_P(SerialLinkModelQuery, TheCurrentBoardAnswersWithTwoWordEvents) {
    SimulatorProcess simulator(GetParam().simulator_args);
    ASSERT_TRUE(simulator.ok()) << simulator.error();
    {
        RuntimeOnLines runtime(simulator.com_devices());
        LineForm form(zlink::com_number(zlink::Board::Cur));
        ASSERT_TRUE(form.Comm.PortOpen());

        form.send_word(zlink::CUR_QUERY_MODEL);
        EXPECT_TRUE(gui_test::wait_until([&] { return form.words.size() >= 2; }, kWaitMs))
            << form.words.size() << " events";
        EXPECT_EQ(form.events, (std::vector<int>{forms::SerialControl::kEventReceive,
                                                 forms::SerialControl::kEventReceive}));
        for (const Bytes& word : form.words) EXPECT_EQ(word.size(), zlink::kWordBytes);
        EXPECT_EQ(form.decoded(), (std::vector<float>{zlink::CUR_MODEL_REPLY, GetParam().model}));
        EXPECT_EQ(form.Comm.InBufferCount(), 0);
    }
    EXPECT_TRUE(simulator.stop_cleanly());
}

INSTANTIATE_TEST_SUITE_P(
    Models, SerialLinkModelQuery,
    ::testing::Values(ModelCase{{}, static_cast<float>(zlink::MODEL_FULL)},
                      ModelCase{{QStringLiteral("--model"), QStringLiteral("6")},
                                static_cast<float>(zlink::MODEL_M_ONLY)}),
    [](const auto& test) { return "model" + std::to_string(static_cast<int>(test.param.model)); });

// Emptying the receive buffer drops the words that came while the program was busy, also those
// not handed to the serial control yet; a word sent after it (after the rest of the word the
// emptying found in part) comes through alone.
TEST_F(SerialLinkPty, EmptyingTheBufferDropsWhatCameAndWasNotHandedOverYet) {
    BareLine line;
    ASSERT_TRUE(line.ok());
    RuntimeOnLines runtime({{zlink::com_number(zlink::Board::Cur), line.slave_path()}});
    LineForm form(zlink::com_number(zlink::Board::Cur));
    ASSERT_TRUE(form.Comm.PortOpen());

    // No Qt loop runs between these steps, as inside a handler.
    const std::uint8_t stale[] = {1, 1, 1, 1, 2, 2};
    ASSERT_TRUE(line.write(stale));
    ASSERT_TRUE(line.wait_until_taken());     // they have come by now
    EXPECT_EQ(form.Comm.InBufferCount(), 0);  // but are not handed over
    form.Comm.set_InBufferCount(0);

    // The half word's rest comes first: the clearing judges that word whole (and drops it).
    const zlink::WordBytes reply = zlink::encode_word(zlink::CUR_MODEL_REPLY);
    Bytes fresh = {2, 2};
    fresh.insert(fresh.end(), reply.begin(), reply.end());
    ASSERT_TRUE(line.write(fresh));
    EXPECT_TRUE(gui_test::wait_until([&] { return !form.words.empty(); }, kWaitMs));
    // Everything written has been read by now; whatever it brought is delivered next.
    ASSERT_TRUE(line.wait_until_taken());
    QCoreApplication::processEvents();
    EXPECT_EQ(form.decoded(), (std::vector<float>{zlink::CUR_MODEL_REPLY}));
    EXPECT_EQ(form.Comm.InBufferCount(), 0);
}

// A start handler clears the input keeping the alarm words, as the program's starts do: a
// current-board alarm that came on the line while the handler ran, and that the program has not
// taken in yet (it waits with the reader and the driver), is delivered once the handler has
// returned; the stale words around it are gone.
TEST_F(SerialLinkPty, ClearingKeepsAnAlarmThatCameAndWasNotTakenInYet) {
    BareLine line;
    ASSERT_TRUE(line.ok());
    RuntimeOnLines runtime({{zlink::com_number(zlink::Board::Cur), line.slave_path()}});
    LineForm form(zlink::com_number(zlink::Board::Cur));
    ASSERT_TRUE(form.Comm.PortOpen());
    const auto bytes_of = [](float word) {
        const zlink::WordBytes b = zlink::encode_word(word);
        return Bytes(b.begin(), b.end());
    };

    // The start handler: stale words with the alarm between them come on the line while it
    // runs, then it clears the input.
    Bytes came = bytes_of(zlink::CUR_RELAY_A);
    for (std::uint8_t b : bytes_of(zlink::CUR_ALARM_LOW_INDUCTANCE)) came.push_back(b);
    for (std::uint8_t b : bytes_of(zlink::CUR_RELAY_A)) came.push_back(b);
    runtime.runtime().post([&] {
        ASSERT_TRUE(line.write(came));
        ASSERT_TRUE(line.wait_until_taken());
        form.Comm.ClearInputKeeping(keep_alarms);
    });
    runtime.runtime().schedule_delivery();

    EXPECT_TRUE(gui_test::wait_until([&] { return !form.words.empty(); }, kWaitMs));
    ASSERT_TRUE(line.wait_until_taken());
    QCoreApplication::processEvents();
    EXPECT_EQ(form.decoded(), (std::vector<float>{zlink::CUR_ALARM_LOW_INDUCTANCE}));
    EXPECT_EQ(form.Comm.InBufferCount(), 0);
}

// A handler is busy; a word comes on the line and a timer falls due after it, both before the
// handler ends with a sleep. Once the handler has returned, the word is handled before the
// tick, as they came.
TEST_F(SerialLinkPty, AWordThatCameDuringASleepGoesBeforeATickThatCameLater) {
    BareLine line;
    ASSERT_TRUE(line.ok());
    RuntimeOnLines lines({{zlink::com_number(zlink::Board::Cur), line.slave_path()}});
    LineForm form(zlink::com_number(zlink::Board::Cur));
    ASSERT_TRUE(form.Comm.PortOpen());
    gui::QtRuntime& runtime = lines.runtime();

    std::vector<std::string> order;
    form.Comm.OnComm = [&] {
        form.Comm.Input();
        order.push_back("word");
    };
    platform::TimerId timer = 0;
    runtime.post([&] {
        const zlink::WordBytes bytes = zlink::encode_word(zlink::CUR_MODEL_REPLY);
        ASSERT_TRUE(line.write(bytes));
        ASSERT_TRUE(line.wait_until_taken());
        constexpr platform::Millis kTickAfter = 1;
        timer = runtime.start_timer(kTickAfter, [&] { order.push_back("tick"); });
        // The tick is due before the handler ends, so the loop finds it waiting.
        const QDeadlineTimer due(kTickAfter + 1);
        while (!due.hasExpired()) std::this_thread::yield();
        runtime.sleep(0);
        order.push_back("handler end");
    });
    runtime.schedule_delivery();
    EXPECT_TRUE(gui_test::wait_until([&] { return order.size() >= 3; }, kWaitMs));
    runtime.stop_timer(timer);
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
              (std::vector<std::string>{"handler end", "word", "tick"}));
}

// Two boards answer while a handler is busy: their words are handled after it in the order in
// which they came, whichever line was opened first, and also when the handler takes in the
// later line's input itself (as a switch-on's check does) before it ends.
TEST_F(SerialLinkPty, WordsOfTwoLinesThatCameDuringASleepKeepTheirOrder) {
    for (bool current_first : {true, false}) {
        for (bool collects_second_line : {false, true}) {
            SCOPED_TRACE(current_first ? "current board first" : "voltage board first");
            SCOPED_TRACE(collects_second_line ? "the handler takes in the second line"
                                              : "the handler sleeps");
            BareLine cur_line;
            BareLine volt_line;
            ASSERT_TRUE(cur_line.ok() && volt_line.ok());
            const int cur = zlink::com_number(zlink::Board::Cur);
            const int volt = zlink::com_number(zlink::Board::Volt);
            RuntimeOnLines lines({{cur, cur_line.slave_path()}, {volt, volt_line.slave_path()}});
            LineForm cur_form(cur);
            LineForm volt_form(volt);
            ASSERT_TRUE(cur_form.Comm.PortOpen() && volt_form.Comm.PortOpen());
            gui::QtRuntime& runtime = lines.runtime();

            std::vector<int> order;
            cur_form.Comm.OnComm = [&] {
                cur_form.Comm.Input();
                order.push_back(cur);
            };
            volt_form.Comm.OnComm = [&] {
                volt_form.Comm.Input();
                order.push_back(volt);
            };
            const BareLine& first = current_first ? cur_line : volt_line;
            const BareLine& second = current_first ? volt_line : cur_line;
            LineForm& second_form = current_first ? volt_form : cur_form;
            runtime.post([&] {
                const zlink::WordBytes bytes = zlink::encode_word(1.5f);
                ASSERT_TRUE(first.write(bytes));
                ASSERT_TRUE(first.wait_until_taken());
                ASSERT_TRUE(second.write(bytes));
                ASSERT_TRUE(second.wait_until_taken());
                if (collects_second_line) {
                    second_form.Comm.CollectInput();
                } else {
                    runtime.sleep(0);
                }
            });
            runtime.schedule_delivery();
            EXPECT_TRUE(gui_test::wait_until([&] { return order.size() >= 2; }, kWaitMs));
            EXPECT_EQ(order, current_first ? (std::vector<int>{cur, volt})
                                           : (std::vector<int>{volt, cur}));
        }
    }
}

// A Qt runtime whose lines have a seam after each read-in (test_support::ReadInSeam).
class SeamRuntime : public gui::QtRuntime {
  public:
    using QtRuntime::QtRuntime;
    std::unique_ptr<platform::SerialDevice> open_serial(
        int com_port, const platform::SerialSettings& settings) override {
        auto device = QtRuntime::open_serial(com_port, settings);
        if (!device) return nullptr;
        return std::make_unique<test_support::ReadInSeam>(std::move(device), [this] {
            if (after_read_in) after_read_in();
        });
    }
    std::function<void()> after_read_in;
};

// A board's alarm that comes while a start handler clears the input, after the clearing has
// read in what had come and before it has dropped that, came after the clearing: the reader
// has it, and it is handled once the handler has returned, every time. The seam writes it on
// the line there and waits until the reader's thread has read it.
TEST_F(SerialLinkPty, AnAlarmThatComesWhileTheInputIsClearedIsHandledAfterwards) {
    BareLine line;
    ASSERT_TRUE(line.ok());
    const int com = zlink::com_number(zlink::Board::Cur);
    RuntimeOnLines<SeamRuntime> lines({{com, line.slave_path()}});
    SeamRuntime& runtime = lines.runtime();
    LineForm form(com);
    ASSERT_TRUE(form.Comm.PortOpen());
    const zlink::WordBytes stale = zlink::encode_word(zlink::CUR_RELAY_A);
    const zlink::WordBytes alarm = zlink::encode_word(zlink::CUR_ALARM_LOW_INDUCTANCE);
    const std::vector<Clearing> clearings = both_clearings(form);
    constexpr int kTries = 1000;
    for (const Clearing& clearing : clearings) {
        for (int attempt = 0; attempt < kTries; ++attempt) {
            ASSERT_TRUE(line.write(stale));
            ASSERT_TRUE(line.wait_until_taken());
            bool armed = true;
            runtime.after_read_in = [&] {
                if (!std::exchange(armed, false)) return;
                ASSERT_TRUE(line.write(alarm));
                ASSERT_TRUE(line.wait_until_taken());
            };
            {
                platform::EventGate::Scope handler(runtime.gate());  // a start handler runs
                clearing.clear();
            }
            ASSERT_FALSE(armed) << clearing.what << ": the clearing read nothing in";
            const bool handled = gui_test::wait_until([&] { return !form.words.empty(); }, kWaitMs);
            ASSERT_TRUE(handled) << clearing.what << ": the alarm was lost, try " << attempt + 1
                                 << " of " << kTries;
            ASSERT_EQ(form.decoded(), std::vector<float>{zlink::CUR_ALARM_LOW_INDUCTANCE})
                << clearing.what << ", try " << attempt + 1 << " of " << kTries;
            form.words.clear();
        }
    }
}

// A start handler clears the input when the line has brought one stale word and half of the
// next; the rest of that word, a board's alarm and the board's next words come after. The line
// carries no marker between words, so the clearing holds the half word until its rest has come
// and judges it whole: the alarm is handled and every word after it is read in step, every time.
TEST_F(SerialLinkPty, AWordSplitByAClearingLeavesTheLineInStep) {
    BareLine line;
    ASSERT_TRUE(line.ok());
    const int com = zlink::com_number(zlink::Board::Cur);
    RuntimeOnLines runtime({{com, line.slave_path()}});
    LineForm form(com);
    ASSERT_TRUE(form.Comm.PortOpen());
    const auto bytes_of = [](std::initializer_list<float> words) {
        Bytes out;
        for (float word : words) {
            const zlink::WordBytes b = zlink::encode_word(word);
            out.insert(out.end(), b.begin(), b.end());
        }
        return out;
    };
    const std::vector<float> after = {zlink::CUR_ALARM_LOW_INDUCTANCE, zlink::CUR_MODEL_REPLY, 2.5f,
                                      zlink::CUR_MARK_DC_CURRENT, -0.125f};
    Bytes stream = bytes_of({zlink::CUR_RELAY_A, zlink::CUR_RELAY_A});
    for (float word : after) {
        const Bytes b = bytes_of({word});
        stream.insert(stream.end(), b.begin(), b.end());
    }
    const std::vector<Clearing> clearings = both_clearings(form);
    constexpr int kTries = 1000;
    for (const Clearing& clearing : clearings) {
        for (int attempt = 0; attempt < kTries; ++attempt) {
            // The split falls inside the second word: 1 to 3 of its bytes come before.
            const std::size_t split = zlink::kWordBytes + 1 + attempt % 3;
            const std::span<const std::uint8_t> all(stream);
            ASSERT_TRUE(line.write(all.first(split)));
            ASSERT_TRUE(line.wait_until_taken());
            {
                platform::EventGate::Scope handler(runtime.runtime().gate());  // a start runs
                clearing.clear();
            }
            ASSERT_EQ(words_after_clearing(form, line, all.subspan(split), after), "")
                << clearing.what << ", split after byte " << split << ", try " << attempt + 1
                << " of " << kTries;
        }
    }
}

// A Qt runtime whose clock the test moves on: time passes for the program without the test
// waiting for it. What the lines bring is stamped on this clock when it is handed over.
class ClockedRuntime : public gui::QtRuntime {
  public:
    using QtRuntime::QtRuntime;
    platform::Millis now_ms() const override { return QtRuntime::now_ms() + passed_ms_; }
    void let_pass(platform::Millis ms) { passed_ms_ += ms; }

  private:
    platform::Millis passed_ms_ = 0;
};

// A board sends one to three stray bytes after its last word; the next test's start clears the
// line a second later, and the board's words come after the clearing. The stray bytes sat alone
// far longer than the bytes of a word lie apart: the clearing drops them, and the words after it
// are read in step, every time, by both clearings.
TEST_F(SerialLinkPty, StrayBytesLongBeforeAClearingLeaveTheNextWordsInStep) {
    BareLine line;
    ASSERT_TRUE(line.ok());
    const int com = zlink::com_number(zlink::Board::Cur);
    RuntimeOnLines<ClockedRuntime> lines({{com, line.slave_path()}});
    ClockedRuntime& runtime = lines.runtime();
    LineForm form(com);
    ASSERT_TRUE(form.Comm.PortOpen());
    const std::vector<float> after = {zlink::CUR_INTERFERENCE_DONE, 0.0f, 0.0f,
                                      zlink::CUR_ALARM_LOW_INDUCTANCE, 2.5f};
    Bytes words;
    for (float word : after) {
        const zlink::WordBytes b = zlink::encode_word(word);
        words.insert(words.end(), b.begin(), b.end());
    }
    const std::vector<Clearing> clearings = both_clearings(form);
    constexpr int kTries = 100;
    for (const Clearing& clearing : clearings) {
        for (int attempt = 0; attempt < kTries; ++attempt) {
            const Bytes stray(1 + attempt % 3, 0x49);
            ASSERT_TRUE(line.write(stray));
            ASSERT_TRUE(line.wait_until_taken());
            form.Comm.CollectInput();  // the program has taken them in, as after the last word
            runtime.let_pass(1000);    // the operator starts the next test
            {
                platform::EventGate::Scope handler(runtime.gate());  // the start runs
                clearing.clear();
            }
            ASSERT_EQ(words_after_clearing(form, line, words, after), "")
                << clearing.what << ", " << stray.size() << " stray bytes, try " << attempt + 1
                << " of " << kTries;
        }
    }
}

// Words that reach the line in pieces: each receive event stands for 4 complete bytes, in
// order, and bytes short of a word wait in the buffer for the event that completes them.
TEST_F(SerialLinkPty, WordsArrivingInPiecesComeOutOneEventPerWord) {
    BareLine line;
    ASSERT_TRUE(line.ok());
    RuntimeOnLines runtime({{zlink::com_number(zlink::Board::Cur), line.slave_path()}});
    LineForm form(zlink::com_number(zlink::Board::Cur));
    ASSERT_TRUE(form.Comm.PortOpen());

    const std::vector<float> sent = {zlink::CUR_MODEL_REPLY, 3.0f, zlink::CUR_MARK_DC_CURRENT,
                                     -0.125f};
    Bytes stream;
    for (float word : sent) {
        const zlink::WordBytes bytes = zlink::encode_word(word);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }

    struct Step {
        std::size_t piece;   // bytes written now
        std::size_t events;  // receive events handled after it
        int buffered;        // bytes left in the receive buffer after it
    };
    const Step steps[] = {{1, 0, 1}, {2, 0, 3}, {5, 2, 0}, {4, 3, 0}, {3, 3, 3}, {1, 4, 0}};

    std::size_t offset = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "after byte " << offset + step.piece);
        ASSERT_LE(offset + step.piece, stream.size());
        ASSERT_TRUE(line.write(std::span<const std::uint8_t>(stream).subspan(offset, step.piece)));
        offset += step.piece;
        const bool settled = gui_test::wait_until(
            [&] {
                return form.events.size() == step.events &&
                       form.Comm.InBufferCount() == step.buffered && runtime.waiting_events() == 0;
            },
            kWaitMs);
        EXPECT_TRUE(settled) << form.events.size() << " events, " << form.Comm.InBufferCount()
                             << " bytes buffered";
    }
    EXPECT_EQ(offset, stream.size());
    EXPECT_EQ(form.events, std::vector<int>(sent.size(), forms::SerialControl::kEventReceive));
    EXPECT_EQ(form.decoded(), sent);
}

}  // namespace
