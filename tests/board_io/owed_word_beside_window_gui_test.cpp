// The retry of an owed idle word on the Qt runtime, through the real board library while
// another process holds the library's lock: each try waits in the library up to its bound, and
// the window's loop goes on meanwhile (its own timer keeps its pace); once the lock is free the
// idle word goes out.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "gui/qt_runtime.h"
#include "sim/ec/sim_registry.h"
#include "testctl/output_word.h"
#include "tests/support/lock_file_holder.h"
#include "tests/support/program/program_harness.h"

namespace board_io_test {
namespace {

constexpr const char* kController = "kind=16,fw=10.00.00.00";
constexpr std::uint32_t kBusy = 0xFFFFF0FF;

void ensure_application() {
    if (QApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "board_io_gui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);  // kept for the program
    (void)application;
}

class OwedWordBesideTheWindow : public test_support::ProgramHarness {
  protected:
    void SetUp() override {
        ::setenv("KELVRA_EC_SIM", kController, 1);
        sim::ec::install(kController);
        ensure_application();
        runtime_ = std::make_unique<gui::QtRuntime>();
        platform::set_runtime(runtime_.get());
    }
    void TearDown() override {
        form.reset();  // its retry ends with it
        other_.reset();
        try {
            (void)second_binding().lib_uninitialize();
        } catch (const vb::RuntimeError&) {
        }
        platform::set_runtime(&rt);
        runtime_.reset();
    }

    // Spins the window's loop until `done` holds or `limit_ms` has passed; the longest time the
    // loop's own 10-ms timer waited between two of its ticks meanwhile.
    qint64 spin_until(const std::function<bool()>& done, qint64 limit_ms) {
        QTimer beat;
        QElapsedTimer since_beat;
        qint64 longest = 0;
        since_beat.start();
        QObject::connect(&beat, &QTimer::timeout,
                         [&] { longest = std::max(longest, since_beat.restart()); });
        beat.start(10);
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < limit_ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return longest;
    }

    struct Asked {
        std::uint32_t level;
        std::uint32_t status;
        bool operator==(const Asked&) const = default;
    };
    std::mutex asked_mutex_;
    std::vector<Asked> asked_;  // the levels the library was asked to write, on any thread
    std::atomic<int> refused_{0};
    std::atomic<bool> idle_out_{false};

    test_support::OwnLockFolder locks_;
    std::unique_ptr<test_support::LockFileHolder> other_;
    std::unique_ptr<gui::QtRuntime> runtime_;
};

TEST_F(OwedWordBesideTheWindow, TheRetriesNeverHoldTheWindowsLoopAndTheIdleWordGoesOut) {
    app::Form1& f = make_form_on_board_library([this](test_support::BoardCall& call) {
        if (call.what != "level") return;
        const std::lock_guard<std::mutex> lock(asked_mutex_);
        asked_.push_back({call.value, call.status});
        if (call.status != 0) ++refused_;
        if (call.status == 0 && call.value == testctl::OUTPUT_WORD_IDLE) idle_out_ = true;
    });
    ASSERT_EQ(f.output_providers.board->lib_initialize(), 0u);
    ASSERT_EQ(f.output_providers.board->gpio_set_direction(0x10000, 0xFF, 0), 0u);
    f.io_mode = testctl::IO_MODE_GPIO;
    f.write_output_word(testctl::OUTPUT_WORD_STARTUP);  // a driving word (no board lines here)
    other_ = std::make_unique<test_support::LockFileHolder>(locks_.lock_file("TAVI_MUTEX_EC"));
    ASSERT_TRUE(other_->held());

    f.write_output_word(testctl::OUTPUT_WORD_IDLE);  // refused: owed
    ASSERT_EQ(refused_.load(), 1);

    // Two retries wait out the library's bound while the loop runs.
    const qint64 longest = spin_until([&] { return refused_.load() >= 3; }, 10000);
    ASSERT_GE(refused_.load(), 3) << "the owed idle word was not tried again";
    EXPECT_LT(longest, 300) << "the window's loop stood still for " << longest << " ms";

    other_->release();
    spin_until([&] { return idle_out_.load(); }, 5000);
    EXPECT_TRUE(idle_out_.load()) << "the idle word never went out";
    form.reset();  // the retry has ended with the window
    const std::lock_guard<std::mutex> lock(asked_mutex_);
    ASSERT_GE(asked_.size(), 4u);
    EXPECT_EQ(asked_.front(), (Asked{testctl::OUTPUT_WORD_STARTUP, 0}));
    for (std::size_t i = 1; i + 1 < asked_.size(); ++i) {
        EXPECT_EQ(asked_[i], (Asked{testctl::OUTPUT_WORD_IDLE, kBusy})) << "word " << i;
    }
    EXPECT_EQ(asked_.back(), (Asked{testctl::OUTPUT_WORD_IDLE, 0}));
}

}  // namespace
}  // namespace board_io_test
