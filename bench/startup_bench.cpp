// Start-up of the whole program against a bare Qt 6 window of the same shape, run in turn on
// the same screen (program then anchor, anchor then program, ...): the milliseconds from the
// launch of each to its first window being viewable and first painted, every run, then the
// medians and the program's over the anchor's.
// Both meet the same settled X server: the bench holds a client on it for its whole life (an X
// server without a window manager resets when its last client leaves, and a window started
// during the reset waits for it), and each launch comes after a pause, once the one before has
// ended and the program's simulated boards are up.
// Usage: startup_bench [runs]   (default 10; an X server of the bench's own unless
// QT_QPA_PLATFORM names the screen, with DISPLAY for xcb; on an X server "viewable" is the
// window's map, see first_paint_probe.h)
// The programs are startup_gui_bench and bare_window_bench beside this one. The program starts
// as scripts/run starts it: in a program folder of its own with the board library on its
// simulated controller (libKelvra.so and libKelvraEcSim.so from the build's bin folder), its
// three lines on the simulated boards (a zemsim of its own for each run, started before the
// launch is timed), its settings file as an operator's session leaves it (every entry stored,
// restored at start-up), drives C: and D: and the spreadsheet there; so its start-up opens the
// lines, asks the boards for their identity and restores the settings.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "bench/stored_settings.h"
#include "bench/x_server.h"
#include "settings/settings_file.h"
#include "settings/settings_keys.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Times {
    double viewable = -1, painted = -1;
};

double now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Long enough for the X server to have let go of the program before: its windows destroyed and
// its connection closed.
constexpr auto kPauseBeforeStart = std::chrono::milliseconds(500);

// Runs `program` with `extra` in its environment, after the pause; what it printed.
Times run(const fs::path& program, const std::vector<std::string>& extra) {
    std::this_thread::sleep_for(kPauseBeforeStart);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) env_text.emplace_back(*e);
    for (const std::string& e : extra) env_text.push_back(e);
    char launched[64];
    std::snprintf(launched, sizeof launched, "ZEM_LAUNCHED_AT_NS=%.0f", now_ns());
    env_text.emplace_back(launched);
    std::vector<char*> env;
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    std::array<char, 256> buffer{};
    // A program whose window never comes is ended after a minute.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{out[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) == 0) {
            if (spawned == 0) kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = read(out[0], buffer.data(), buffer.size());
        if (n <= 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (spawned != 0) return {};
    int status = 0;
    waitpid(pid, &status, 0);
    Times t;
    if (std::sscanf(text.c_str(), "viewable %lf painted %lf", &t.viewable, &t.painted) != 2) {
        std::fprintf(stderr, "%s printed: %s\n", path.c_str(), text.c_str());
        return {};
    }
    return t;
}

// A zemsim of its own for one run of the program: its three lines, and the program's
// configuration naming them as scripts/run writes it.
class SimulatedBoards {
  public:
    SimulatedBoards(const fs::path& zemsim, const fs::path& folder) {
        const fs::path ports = folder / "ports.conf";
        fs::remove(ports);
        std::string path = zemsim.string();
        std::string conf_flag = "--conf";
        std::string conf = ports.string();
        char* argv[] = {path.data(), conf_flag.data(), conf.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 100 && pid_ != 0; ++i) {
            std::error_code error;
            if (fs::file_size(ports, error) > 0 && !error) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::ifstream in(ports);
        const std::string fragment((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        ready_ = !fragment.empty();
        std::ofstream(folder / "zemtest.conf")
            << "# written by startup_bench as scripts/run writes it\n"
            << fragment << "drive.C = " << (folder / "drives" / "C").string() << "\n"
            << "drive.D = " << (folder / "drives" / "D").string() << "\n"
            << "keyboard =\n"
            << "spreadsheet = yes\n";
    }
    ~SimulatedBoards() {
        if (pid_ == 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    SimulatedBoards(const SimulatedBoards&) = delete;
    SimulatedBoards& operator=(const SimulatedBoards&) = delete;

    bool ready() const { return ready_; }

  private:
    pid_t pid_ = 0;
    bool ready_ = false;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const bench::BenchScreen screen("startup_bench");
    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path bin = here.parent_path() / "bin";
    const fs::path folder =
        fs::temp_directory_path() / ("zem_startup_bench." + std::to_string(getpid()));
    fs::create_directories(folder / "drives" / "D" / "CT报告");
    fs::create_directories(folder / "drives" / "D" / "PT报告");
    fs::create_directories(folder / "drives" / "C");
    for (const char* lib : {"libKelvra.so", "libKelvraEcSim.so"}) {
        fs::copy_file(bin / lib, folder / lib, fs::copy_options::overwrite_existing);
    }
    const settings::SettingsFile settings_file(folder / std::string(settings::kSettingsFileName));
    const std::vector<std::string> program_env = {"ZEMTEST_HOME=" + folder.string(),
                                                  "KELVRA_EC_SIM=kind=index,fw=12.06.00.00"};
    std::vector<double> pv, pp, av, ap;
    std::printf("on %s%s%s\n", screen.platform().c_str(), std::getenv("DISPLAY") ? " " : "",
                std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    std::printf("run   program: viewable  painted (ms) | bare window: viewable  painted (ms)\n");
    bool boards_started = true;
    const auto run_program = [&] {
        // Each run starts as the first one did: the same settings, fresh boards.
        fs::remove(settings_file.path());
        bench::store_every_entry(settings_file);
        const SimulatedBoards boards(bin / "zemsim", folder);
        if (!boards.ready()) {
            boards_started = false;
            return Times{};
        }
        return run(here / "startup_gui_bench", program_env);
    };
    for (int r = 1; r <= runs && boards_started; ++r) {
        // Each goes first in every other run: neither always follows the other's exit.
        Times p, a;
        if (r % 2 == 1) {
            p = run_program();
            a = run(here / "bare_window_bench", {});
        } else {
            a = run(here / "bare_window_bench", {});
            p = run_program();
        }
        if (!boards_started) {
            std::fprintf(stderr, "zemsim did not start\n");
            break;
        }
        std::printf("%3d   %17.1f %8.1f | %21.1f %8.1f\n", r, p.viewable, p.painted, a.viewable,
                    a.painted);
        if (p.viewable < 0 || a.viewable < 0) continue;
        pv.push_back(p.viewable);
        pp.push_back(p.painted);
        av.push_back(a.viewable);
        ap.push_back(a.painted);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (pv.empty()) return 1;
    std::printf("median  viewable: program %.1f ms, bare window %.1f ms (%.2f x)\n", median(pv),
                median(av), median(pv) / median(av));
    std::printf("median  painted:  program %.1f ms, bare window %.1f ms (%.2f x)\n", median(pp),
                median(ap), median(pp) / median(ap));
    return 0;
}
