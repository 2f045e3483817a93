// Start-up of the whole program against a bare Qt 6 window of the same shape, run in turn
// (program, anchor, program, anchor ...) on the same screen: the milliseconds from the launch
// of each to its first window being viewable and first painted, every run, then the medians
// and the program's over the anchor's.
// Usage: startup_bench [runs]   (default 10; QT_QPA_PLATFORM and DISPLAY choose the screen)
// The programs are startup_gui_bench and bare_window_bench beside this one; the program runs in
// a temporary program folder with the board library on its simulated controller
// (libKelvra.so and libKelvraEcSim.so from the build's bin folder), so that start-up runs to
// its end without a box.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// Runs `program` with `extra` in its environment; what it printed.
Times run(const fs::path& program, const std::vector<std::string>& extra) {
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
    for (ssize_t n; (n = read(out[0], buffer.data(), buffer.size())) > 0;)
        text.append(buffer.data(), static_cast<std::size_t>(n));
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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path bin = here.parent_path() / "bin";
    const fs::path folder =
        fs::temp_directory_path() / ("zem_startup_bench." + std::to_string(getpid()));
    fs::create_directories(folder / "drives" / "D");
    for (const char* lib : {"libKelvra.so", "libKelvraEcSim.so"}) {
        fs::copy_file(bin / lib, folder / lib, fs::copy_options::overwrite_existing);
    }
    std::ofstream(folder / "zemtest.conf")
        << "drive.D = " << (folder / "drives" / "D").string() << "\n";
    const std::vector<std::string> program_env = {"ZEMTEST_HOME=" + folder.string(),
                                                  "KELVRA_EC_SIM=kind=index,fw=12.06.00.00"};
    std::vector<double> pv, pp, av, ap;
    std::printf("run   program: viewable  painted (ms) | bare window: viewable  painted (ms)\n");
    for (int r = 1; r <= runs; ++r) {
        const Times p = run(here / "startup_gui_bench", program_env);
        const Times a = run(here / "bare_window_bench", {});
        std::printf("%3d   %17.1f %8.1f | %21.1f %8.1f\n", r, p.viewable, p.painted, a.viewable,
                    a.painted);
        if (p.viewable < 0 || a.viewable < 0) continue;
        pv.push_back(p.viewable);
        pp.push_back(p.painted);
        av.push_back(a.viewable);
        ap.push_back(a.painted);
        fs::remove(folder / "Autoflag.ini");  // each run starts as the first one did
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
