// Two processes and several threads calling exports at once: the export mutex keeps every
// export's controller traffic together. Each port operation goes to a shared trace file
// with its process and thread; every call of a scenario is a fixed number of operations, so any
// interleaving shows as a run of one thread's operations that is not a whole number of calls.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "boardlib/core/status.h"
#include "tests/boardlib/simulated_board.h"
#include "tests/support/temp_folder.h"

namespace boardlib_test {
namespace {

using boardlib::core::EAPI_STATUS_SUCCESS;

// The scenarios' data depends on these staying small: the largest GPIO level is 2 * 16 + 39 = 71,
// and the largest pattern byte is 2 * 64 + 39 + 7 = 174, so both fit in eight bits.
constexpr int kThreads = 3;
constexpr int kCallsPerThread = 40;
// Eight level reads (select 3 + read 2) and eight writes (select 3 + write 2 + acknowledge 1 +
// the level read back 2).
constexpr std::size_t kOperationsPerBankWrite = 8 * 5 + 8 * 8;

// What every thread of both processes does: `call` (one export) with its thread and call
// number, true when the export answered as it should; `check` runs once the threads are done.
struct Scenario {
    const char* name;
    const char* configuration;
    // Runs once in each process after initialisation. Its traffic is cleared before the
    // measurement, so it may cost any number of operations.
    std::function<bool()> prepare;
    // Runs on several threads at once, so it must keep its buffers local. It must also cost the
    // same number of operations for every thread and call number, because only call (0, 0) is
    // measured.
    std::function<bool(int thread, int call)> call;
    // Runs after recording has stopped, so it may use the controller without upsetting the
    // operation counts.
    std::function<bool()> check;
};

// Initialises, measures one call, waits for the other process, then calls from several
// threads. True when every call succeeded.
bool run_calls(const Scenario& scenario, const std::string& trace_path, int ready_out, int go_in,
               std::size_t& operations_per_call) {
    auto& ec = install_controller(scenario.configuration);
    if (EApiLibInitialize() != EAPI_STATUS_SUCCESS) return false;
    if (!scenario.prepare()) return false;
    // The trace is emptied right before one single call, so its size afterwards is the cost of
    // that call alone.
    ec.clear_trace();
    if (!scenario.call(0, 0)) return false;
    operations_per_call = ec.operations().size();
    // Recording to the file starts only after the measured call. The file therefore holds just the
    // calls of the threads, and the totals the tests expect do not include the measurement.
    if (!ec.trace().record_to_file(trace_path)) return false;
    char token = 'r';
    // One byte reports this side ready, then the read blocks until the go byte arrives. Without
    // this wait one process could finish its calls before the other had initialised, and nothing
    // would compete.
    if (::write(ready_out, &token, 1) != 1 || ::read(go_in, &token, 1) != 1) return false;
    // Atomic because any of the threads may clear it; it is never set back to true, so one bad
    // call is enough to fail the side.
    std::atomic<bool> all_ok{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCallsPerThread; ++i) {
                if (!scenario.call(t, i)) all_ok = false;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Must come before check(), whose storage reads would otherwise be added to the file and break
    // the totals.
    ec.trace().stop_file();
    return all_ok.load() && scenario.check() && EApiLibUnInitialize() == 0;
}

// A run is an unbroken stretch of lines with the same owner, an owner being the text "pid:tid".
// The lengths add up to total, and there are as many of them as runs.
struct TraceRuns {
    std::size_t total = 0;
    std::size_t runs = 0;
    std::vector<std::string> owners;
    std::vector<std::size_t> lengths;  // of each run of one thread's operations
};

// Splits the trace wherever the owner changes. Lines owned by A, A, B, A give lengths 2, 1, 1,
// three runs, two owners and a total of 4.
TraceRuns runs_of(const std::string& trace_path) {
    TraceRuns result;
    std::ifstream trace(trace_path);
    std::string line, run_owner;
    std::size_t run = 0;
    auto close_run = [&] {
        // The very first line also differs from the empty run_owner, so a run of no lines is
        // closed there and must not be counted. The same holds for an empty file.
        if (run == 0) return;
        ++result.runs;
        result.lengths.push_back(run);
    };
    while (std::getline(trace, line)) {
        std::istringstream fields(line);
        std::string pid, tid;
        fields >> pid >> tid;
        const std::string owner = pid + ":" + tid;
        if (owner != run_owner) {
            close_run();
            run_owner = owner;
            run = 0;
            if (std::find(result.owners.begin(), result.owners.end(), owner) ==
                result.owners.end()) {
                result.owners.push_back(owner);
            }
        }
        ++run;
        ++result.total;
    }
    // No change of owner follows the last run, so it has to be closed here.
    close_run();
    return result;
}

// Runs the scenario in this process and a child at once; the operations of one call, or 0
// when a side failed.
std::size_t run_in_two_processes(const Scenario& scenario, const std::string& trace_path) {
    // Each side has a pipe to report that it is ready and a pipe on which it waits for the go
    // byte.
    int child_ready[2], parent_ready[2], go_child[2], go_parent[2];
    if (::pipe(child_ready) != 0 || ::pipe(parent_ready) != 0 || ::pipe(go_child) != 0 ||
        ::pipe(go_parent) != 0) {
        ADD_FAILURE() << "no pipes";
        return 0;
    }
    // The fork comes before the releaser thread is started, since a child process keeps only the
    // thread that called fork.
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "no fork";
        return 0;
    }
    std::size_t per_call = 0;
    // The child must not run on into the parent's assertions or exit handlers, hence _exit. Its
    // per_call is its own copy; only success or failure reaches the parent, as exit code 0 or 1.
    if (child == 0) {
        ::_exit(run_calls(scenario, trace_path, child_ready[1], go_child[0], per_call) ? 0 : 1);
    }
    // Start both sides together once both are initialised.
    std::thread releaser([&] {
        // A thread of its own does this because the parent's main thread is itself blocked in
        // run_calls waiting for the go byte. The two ready bytes may arrive in either order, as an
        // early one waits in its pipe.
        char token = 0;
        if (::read(child_ready[0], &token, 1) == 1 && ::read(parent_ready[0], &token, 1) == 1) {
            token = 'g';
            (void)!::write(go_child[1], &token, 1);
            (void)!::write(go_parent[1], &token, 1);
        }
    });
    const bool parent_ok = run_calls(scenario, trace_path, parent_ready[1], go_parent[0], per_call);
    // The releaser may send the child a go byte as well. The child reads just one, so the other
    // stays unread until the pipe is closed.
    if (!parent_ok) {
        // Let the releaser go if this side never got ready.
        char token = 'x';
        (void)!::write(parent_ready[1], &token, 1);
        (void)!::write(go_child[1], &token, 1);
    }
    releaser.join();
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    for (int fd : {child_ready[0], child_ready[1], parent_ready[0], parent_ready[1], go_child[0],
                   go_child[1], go_parent[0], go_parent[1]}) {
        ::close(fd);
    }
    EXPECT_TRUE(parent_ok) << scenario.name;
    // WIFEXITED tells a normal exit from death by a signal, for which the exit code means nothing.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << scenario.name;
    return parent_ok ? per_call : 0;
}

bool nothing_to_prepare() {
    return true;
}

class ExportsAtOnce : public SimulatedBoard {};

TEST_F(ExportsAtOnce, TwoProcessesAndSeveralThreadsNeverInterleaveInsideAnExport) {
    test_support::TempFolder folder;
    const std::string trace_path = (folder / "ports.trace").string();
    const Scenario bank_writes{
        "GPIO bank", "kind=16,fw=10.00.00.00",
        [] { return EApiGPIOSetDirection(0x10000, 0xFF, 0) == 0; },
        [](int t, int i) {
            // The measured call expects 8 * 5 + 8 * 8 = 104 operations whatever the level value
            // is.
            return EApiGPIOSetLevel(0x10000, 0xFF, static_cast<std::uint32_t>(t * 16 + i)) == 0;
        },
        nothing_to_prepare};
    ASSERT_EQ(run_in_two_processes(bank_writes, trace_path), kOperationsPerBankWrite);

    const auto trace = runs_of(trace_path);
    // One thread may make several calls in a row, so a run of 208 is two whole calls and passes. A
    // call split by another thread into 60 and 44 leaves remainders and fails.
    for (const auto run : trace.lengths) {
        EXPECT_EQ(run % kOperationsPerBankWrite, 0u) << "a run of " << run << " operations";
    }
    // Two processes, three threads, 40 calls and 104 operations make 24960; a lost or extra line
    // shows here even if every run is whole.
    EXPECT_EQ(trace.total, 2u * kThreads * kCallsPerThread * kOperationsPerBankWrite);
    EXPECT_EQ(trace.owners.size(), 2u * kThreads);
    // Six callers that simply ran one after the other would give exactly six runs and prove
    // nothing about the mutex, so more runs than owners are required.
    EXPECT_GT(trace.runs, trace.owners.size()) << "the callers never took turns";
}

// Each thread writes its own eight bytes of the storage area, with a pattern of its call.
std::array<std::uint8_t, 8> pattern(int thread, int call) {
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        // The factor 64 keeps the threads' values apart: thread 0 writes 0 to 46, thread 1 writes
        // 64 to 110 and thread 2 writes 128 to 174. Bytes that land in another thread's place are
        // therefore recognised.
        bytes[k] = static_cast<std::uint8_t>(thread * 64 + call + k);
    }
    return bytes;
}

// The offsets 0, 8 and 16 do not overlap, so the final contents do not depend on the order in
// which the threads ran.
bool write_pattern(int thread, int call) {
    const auto bytes = pattern(thread, call);
    return EApiStorageAreaWrite(0, static_cast<std::uint32_t>(8 * thread), bytes.data(), 8) == 0;
}

// Each thread makes its calls in order, so its eight bytes must end up as the pattern of call 39,
// whatever the other threads did in between.
bool last_patterns_stored() {
    for (int t = 0; t < kThreads; ++t) {
        std::array<std::uint8_t, 8> read{};
        if (EApiStorageAreaRead(0, static_cast<std::uint32_t>(8 * t), read.data(), 8, 8) != 0 ||
            read != pattern(t, kCallsPerThread - 1)) {
            return false;
        }
    }
    return true;
}

bool value_is(std::uint32_t id, std::uint32_t expected) {
    std::uint32_t value = 0;
    return EApiBoardGetValue(id, &value) == 0 && value == expected;
}

bool name_is_pn7() {
    std::array<char, 8> name{};
    std::uint32_t length = name.size();
    return EApiBoardGetStringA(1, name.data(), &length) == 0 &&
           std::strcmp(name.data(), "PN7") == 0;
}

// This export is expected to answer 1 on success, where the EApi calls answer 0. A capacity of 7
// leaves the zeroed eighth byte untouched, so strcmp always finds an end.
bool vendor_name_is_pn7() {
    std::array<char, 8> name{};
    std::uint32_t capacity = 7;
    return TaviGetPlatformNameA(name.data(), &capacity) == 1 &&
           std::strcmp(name.data(), "PN7") == 0;
}

bool zone_one_is_cpu() {
    std::uint32_t present = 0;
    return EApiHWMGetCaps(0x20010, &present) == 0 && present == 1;
}

bool smbus_byte_is_ab(int, int) {
    std::uint8_t byte = 0;
    return TaviECSMBusReadByte(0x50, 0x10, &byte) == 0 && byte == 0xAB;
}

bool i2c_register_is_c1c2(int, int) {
    std::array<std::uint8_t, 2> bytes{};
    return EApiI2CReadTransfer(0, 0xA0, 0x12, bytes.data(), 2, 2) == 0 &&
           bytes == std::array<std::uint8_t, 2>{0xC1, 0xC2};
}

// Even threads use one export and odd threads the other, so both compete for the same mutex. Only
// thread 0's export is measured, so the other must cost equally many operations. The configured
// bytes 34 12 form 0x1234, low byte first.
bool chipset_word_is_1234(int t, int) {
    std::uint16_t word = 0;
    const auto status =
        t % 2 == 0 ? TaviSMBusReadWord(0xA2, 0x20, &word) : VyrLibSMBusReadWord(0xA2, 0x20, &word);
    return status == 0 && word == 0x1234;
}

// Each row pairs a board configuration with a call whose answer that configuration fixes:
// tach=80:0BB8, for instance, must read as 3000, which is 0x0BB8. The right answer can be an error
// status, as in the lock state row. Only the storage rows need a final check; the others compare
// the answer within each call.
const Scenario kNewExports[] = {
    {"StorageByIndexPort", "kind=16,fw=10.00.00.00", nothing_to_prepare, write_pattern,
     last_patterns_stored},
    {"StorageByMailbox", "kind=18,fw=11.06.00.00", nothing_to_prepare, write_pattern,
     last_patterns_stored},
    {"LockStateByIndexPort", "kind=16,fw=10.00.00.00", nothing_to_prepare,
     [](int, int) { return TaviStorageAreaIsLocked(0, 0) == boardlib::core::EAPI_STATUS_ERROR; },
     nothing_to_prepare},
    {"VoltageByIndexPort", "kind=16,fw=10.00.00.00,devices=51,adc=51:3FF", nothing_to_prepare,
     [](int, int) { return value_is(0x21010, 6000); }, nothing_to_prepare},
    {"ThermalZoneByCommandPort", "kind=28,fw=12.00.00.00,hw=B9:40", nothing_to_prepare,
     [](int, int) { return zone_one_is_cpu(); }, nothing_to_prepare},
    {"FanByMailbox", "kind=18,fw=11.06.00.00,devices=80,tach=80:0BB8", nothing_to_prepare,
     [](int, int) { return value_is(0x22000, 3000); }, nothing_to_prepare},
    {"ControllerSmbusByRegisterBlock",
     "kind=16,fw=10.00.00.00,devices=28:0A/29:0B,echo=28,smbus=28:50:10:AB", nothing_to_prepare,
     smbus_byte_is_ab, nothing_to_prepare},
    {"ControllerSmbusByMailbox", "kind=18,fw=11.06.00.00,smbus=28:50:10:AB", nothing_to_prepare,
     smbus_byte_is_ab, nothing_to_prepare},
    {"I2cByRegisterBlock", "kind=16,fw=11.06.00.00,devices=2F:0D,smbus=2F:A0:12:C1C2",
     nothing_to_prepare, i2c_register_is_c1c2, nothing_to_prepare},
    {"I2cByMailbox", "kind=18,fw=11.05.00.00,smbus=2F:A0:12:C1C2", nothing_to_prepare,
     i2c_register_is_c1c2, nothing_to_prepare},
    {"ChipsetSmbus", "chipset=A2:20:3412", nothing_to_prepare, chipset_word_is_1234,
     nothing_to_prepare},
    {"PlatformName", "platform=PN7 V1 BV5XY Z", nothing_to_prepare,
     [](int t, int) { return t % 2 == 0 ? name_is_pn7() : vendor_name_is_pn7(); },
     nothing_to_prepare},
};

class NewExportsAtOnce : public SimulatedBoard, public ::testing::WithParamInterface<Scenario> {};

TEST_P(NewExportsAtOnce, CallsFromTwoProcessesAndSeveralThreadsStayWhole) {
    test_support::TempFolder folder;
    const std::string trace_path = (folder / "ports.trace").string();
    const std::size_t per_call = run_in_two_processes(GetParam(), trace_path);
    // A failed child shows up as a failed expectation and not in the returned count, and a count
    // of 0 can also be genuine, so the failure flag decides.
    if (HasFailure()) return;
    const auto trace = runs_of(trace_path);
    EXPECT_EQ(trace.total, 2u * kThreads * kCallsPerThread * per_call);
    // Leaving here also keeps the remainder below from dividing by zero.
    if (per_call == 0) return;  // the platform text is a driver request, not port traffic
    for (const auto run : trace.lengths) {
        EXPECT_EQ(run % per_call, 0u)
            << "a run of " << run << " operations, " << per_call << " per call";
    }
    EXPECT_EQ(trace.owners.size(), 2u * kThreads);
}

// The scenario name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Kelvra, NewExportsAtOnce, ::testing::ValuesIn(kNewExports),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ExportsAtOnce, ExportThatRefusesItsArgumentsReleasesTheMutex) {
    install_controller("kind=16,fw=10.00.00.00");
    ASSERT_EQ(EApiLibInitialize(), 0u);
    EXPECT_EQ(EApiGPIOSetLevel(0x10000, 0, 0), boardlib::core::EAPI_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(EApiGPIOGetCount(nullptr), boardlib::core::EAPI_STATUS_INVALID_PARAMETER);
    // Starts as a failure value, so only a call that really returned success can pass.
    std::uint32_t status = 1;
    // The call has to come from another thread, because a mutex that its owner may lock again
    // would let this thread through even if it had never been released.
    std::thread other([&] { status = EApiGPIOSetLevel(0x10000, 0xFF, 0xFF); });
    other.join();
    EXPECT_EQ(status, 0u);
}

}  // namespace
}  // namespace boardlib_test
