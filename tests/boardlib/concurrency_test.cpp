// Two processes and several threads calling exports at once: the export mutex keeps every
// export's controller traffic together. Each port operation goes to a shared trace file
// with its process and thread; the bank write is a fixed number of operations, so any
// interleaving shows as a run of one thread's operations that is not a whole number of exports.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "boardlib/core/status.h"
#include "tests/boardlib/simulated_board.h"
#include "tests/support/temp_folder.h"

namespace boardlib_test {
namespace {

constexpr int kThreads = 3;
constexpr int kCallsPerThread = 40;
// Eight level reads (select 3 + read 2) and eight writes (select 3 + write 2 + acknowledge 1).
constexpr std::size_t kOperationsPerBankWrite = 8 * 5 + 8 * 6;

// Initialises, waits for the other process, then hammers the bank from several threads.
// True when every call succeeded.
bool run_exports(const std::string& trace_path, int ready_out, int go_in) {
    auto& ec = install_controller("kind=16,fw=10.00.00.00");
    if (EApiLibInitialize() != boardlib::core::EAPI_STATUS_SUCCESS) return false;
    if (EApiGPIOSetDirection(0x10000, 0xFF, 0) != 0) return false;
    if (!ec.trace().record_to_file(trace_path)) return false;
    char token = 'r';
    if (::write(ready_out, &token, 1) != 1 || ::read(go_in, &token, 1) != 1) return false;
    std::atomic<bool> all_ok{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCallsPerThread; ++i) {
                if (EApiGPIOSetLevel(0x10000, 0xFF, static_cast<std::uint32_t>(t * 16 + i)) != 0) {
                    all_ok = false;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    ec.trace().stop_file();
    return all_ok.load() && EApiLibUnInitialize() == 0;
}

class ExportsAtOnce : public SimulatedBoard {};

TEST_F(ExportsAtOnce, TwoProcessesAndSeveralThreadsNeverInterleaveInsideAnExport) {
    test_support::TempFolder folder;
    const std::string trace_path = (folder / "ports.trace").string();
    int child_ready[2], parent_ready[2], go_child[2], go_parent[2];
    ASSERT_EQ(::pipe(child_ready), 0);
    ASSERT_EQ(::pipe(parent_ready), 0);
    ASSERT_EQ(::pipe(go_child), 0);
    ASSERT_EQ(::pipe(go_parent), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(run_exports(trace_path, child_ready[1], go_child[0]) ? 0 : 1);

    // Start both sides together once both are initialised.
    std::thread releaser([&] {
        char token = 0;
        if (::read(child_ready[0], &token, 1) == 1 && ::read(parent_ready[0], &token, 1) == 1) {
            token = 'g';
            (void)!::write(go_child[1], &token, 1);
            (void)!::write(go_parent[1], &token, 1);
        }
    });
    const bool parent_ok = run_exports(trace_path, parent_ready[1], go_parent[0]);
    releaser.join();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    for (int fd : {child_ready[0], child_ready[1], parent_ready[0], parent_ready[1], go_child[0],
                   go_child[1], go_parent[0], go_parent[1]}) {
        ::close(fd);
    }
    EXPECT_TRUE(parent_ok);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::ifstream trace(trace_path);
    std::string line, owner, run_owner;
    std::size_t run = 0, total = 0, runs = 0;
    std::vector<std::string> owners_seen;
    auto close_run = [&] {
        if (run == 0) return;
        ++runs;
        EXPECT_EQ(run % kOperationsPerBankWrite, 0u)
            << "a run of " << run << " operations by " << run_owner;
    };
    while (std::getline(trace, line)) {
        std::istringstream fields(line);
        std::string pid, tid;
        fields >> pid >> tid;
        owner = pid + ":" + tid;
        if (owner != run_owner) {
            close_run();
            run_owner = owner;
            run = 0;
            if (std::find(owners_seen.begin(), owners_seen.end(), owner) == owners_seen.end()) {
                owners_seen.push_back(owner);
            }
        }
        ++run;
        ++total;
    }
    close_run();
    EXPECT_EQ(total, 2u * kThreads * kCallsPerThread * kOperationsPerBankWrite);
    EXPECT_EQ(owners_seen.size(), 2u * kThreads);
    EXPECT_GT(runs, owners_seen.size()) << "the callers never took turns";
}

TEST_F(ExportsAtOnce, ExportThatRefusesItsArgumentsReleasesTheMutex) {
    install_controller("kind=16,fw=10.00.00.00");
    ASSERT_EQ(EApiLibInitialize(), 0u);
    EXPECT_EQ(EApiGPIOSetLevel(0x10000, 0, 0), boardlib::core::EAPI_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(EApiGPIOGetCount(nullptr), boardlib::core::EAPI_STATUS_INVALID_PARAMETER);
    std::uint32_t status = 1;
    std::thread other([&] { status = EApiGPIOSetLevel(0x10000, 0xFF, 0xFF); });
    other.join();
    EXPECT_EQ(status, 0u);
}

}  // namespace
}  // namespace boardlib_test
