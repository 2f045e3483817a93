// Whole-tree timings of the folder sync on this machine's disk, next to the system's own
// tools, every one of them a process of its own started the same way (no shell), taking turns
// round by round so that a change of the machine's load meets them all alike:
//
// - a first copy of about 1,200 report files (about 30 MB) into an empty folder: the sync
//   (as the window runs it: size, progress mode, every copy written to its temporary, the disk
//   synced, every copy named, the disk synced again), `cp -a` and `rsync -a` without and with a
//   sync of their own
//   (`sync -f` of the destination afterwards; `rsync --fsync` for each file);
// - a second run with nothing to do: the sync against `rsync -a`.
//
// Then what each keeps of the source's times: files' and folders' modification times.
//
//   sync_bench [work folder]   (default: a fresh folder under the system's temporary folder)
//   sync_bench --run <source folder> <destination folder>   (one run of the sync, as a
//                                                            process of its own)

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/config.h"
#include "platform/paths.h"
#include "sync/folder_sync_engine.h"
#include "sync/sync_files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDays = 60;
constexpr int kReportsPerDay = 10;
constexpr int kFiles = kDays * kReportsPerDay * 2;
constexpr std::size_t kReportFileBytes = 2 * 1024;
constexpr std::size_t kWorkbookBytes = 48 * 1024;
constexpr int kRounds = 5;

class NoProgress : public zsync::SyncProgress {
  public:
    void show_progress(double) override {}
    void yield() override {}
};

void write_file(const fs::path& file, std::size_t bytes, char fill, std::int64_t time) {
    fs::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary);
        const std::string data(bytes, fill);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    const struct timespec times[2] = {{static_cast<time_t>(time), 0},
                                      {static_cast<time_t>(time), 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

// CT报告 with Zem_Files and Excel_Files, one folder a day; files and folders dated in 2024.
void build_tree(const fs::path& root) {
    constexpr std::int64_t kJan2024 = 1704067200;
    for (int day = 0; day < kDays; ++day) {
        char name[16];
        std::snprintf(name, sizeof name, "2024-%02d-%02d", 1 + day / 28, 1 + day % 28);
        const std::int64_t time = kJan2024 + day * 86400;
        for (int i = 0; i < kReportsPerDay; ++i) {
            const std::string file = "CT" + std::to_string(day * kReportsPerDay + i);
            write_file(root / "Zem_Files" / name / (file + ".zem"), kReportFileBytes, 'z', time);
            write_file(root / "Excel_Files" / name / (file + ".xlsx"), kWorkbookBytes, 'x', time);
        }
        for (const char* kind : {"Zem_Files", "Excel_Files"}) {
            const struct timespec times[2] = {{static_cast<time_t>(time), 0},
                                              {static_cast<time_t>(time), 0}};
            ::utimensat(AT_FDCWD, (root / kind / name).c_str(), times, 0);
        }
    }
}

// Runs a program (found on PATH) to its end; false when it could not run or failed.
bool run_process(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool installed(const std::string& program) {
    return run_process({"sh", "-c", "command -v " + program + " >/dev/null"});
}

// One run of the sync as the window's run does it, into `destination` (a folder of the name of
// the source's last folder is made there).
int sync_run(const fs::path& source, const fs::path& destination) {
    platform::Config config;
    config.drive_folders['D'] = source.parent_path().string();
    config.drive_folders['E'] = destination.string();
    platform::set_drive_map(platform::DriveMap(destination, config));
    const std::string from = "D:\\" + source.filename().string();
    const std::string to = "E:\\" + source.filename().string();
    zsync::SyncState state;
    zsync::SyncFiles& files = zsync::platform_sync_files();
    NoProgress progress;
    zsync::FolderSyncEngine engine(state, files, progress);
    state.source_size_mb = zsync::to_mb(files.folder_size(from).value_or(0));
    state.dest_root_path = to;
    state.dest_size_mb = zsync::to_mb(files.folder_size(to).value_or(0));
    state.progress_by_count = state.dest_size_mb >= state.source_size_mb;
    if (state.progress_by_count) engine.count_subfolders(from);
    const auto target = zsync::SyncTarget::pin(files, "E:\\");
    if (!target) return 2;
    return engine.sync_folder_tree(from, to, *target).complete() ? 0 : 1;
}

struct Contender {
    std::string name;
    std::vector<std::vector<std::string>> steps;  // processes run one after the other
    std::vector<double> ms;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Rounds of every contender in turn (the order rotating round by round); `prepare` runs
// untimed before each.
void take_turns(std::vector<Contender>& contenders, const std::function<void(int)>& prepare) {
    const int count = static_cast<int>(contenders.size());
    for (int round = 0; round < kRounds; ++round) {
        for (int k = 0; k < count; ++k) {
            const int i = (k + round) % count;
            prepare(i);
            const auto start = Clock::now();
            for (const auto& step : contenders[i].steps) {
                if (!run_process(step)) {
                    std::fprintf(stderr, "failed: %s\n", contenders[i].name.c_str());
                    std::exit(1);
                }
            }
            contenders[i].ms.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
}

std::int64_t mtime(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_mtime) : -1;
}

// Whether the copy below `copy` carries the source's times, files and folders apart.
std::string times_kept(const fs::path& source, const fs::path& copy) {
    const fs::path day = fs::path("Zem_Files") / "2024-01-05";
    const fs::path file = day / "CT40.zem";
    const bool files = mtime(copy / file) == mtime(source / file);
    const bool folders = mtime(copy / day) == mtime(source / day);
    return std::string("file times ") + (files ? "kept" : "NOT kept") + ", folder times " +
           (folders ? "kept" : "not kept");
}

// The machine's load averages (1, 5 and 15 minutes), as /proc/loadavg gives them.
std::string load_average() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--run") == 0) return sync_run(argv[2], argv[3]);

    const fs::path work =
        argc > 1 ? fs::path(argv[1])
                 : fs::temp_directory_path() / ("sync_bench." + std::to_string(::getpid()));
    fs::remove_all(work);
    const fs::path source = work / "src" / "CT报告";
    build_tree(source);
    const std::string self = fs::canonical("/proc/self/exe").string();
    const bool rsync = installed("rsync");
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source))
        if (entry.is_regular_file()) bytes += entry.file_size();
    std::printf("tree: %d files, %.1f MB; %d rounds, medians; load average %s\n", kFiles,
                zsync::to_mb(bytes), kRounds, load_average().c_str());
    if (!rsync) std::printf("rsync is not installed: its rows are left out\n");

    const auto out = [&](const std::string& name) { return work / "out" / name; };
    const auto copy_of = [&](const std::string& name) { return out(name) / "CT报告"; };
    const std::string src = source.string();
    std::vector<Contender> first = {
        {"sync (engine)", {{self, "--run", src, out("sync").string()}}, {}},
        {"cp -a", {{"cp", "-a", src, out("cp").string()}}, {}},
        {"cp -a; sync -f",
         {{"cp", "-a", src, out("cp+sync").string()}, {"sync", "-f", out("cp+sync").string()}},
         {}},
    };
    if (rsync) {
        first.push_back(
            {"rsync -a", {{"rsync", "-a", src + "/", copy_of("rsync").string() + "/"}}, {}});
        first.push_back({"rsync -a; sync -f",
                         {{"rsync", "-a", src + "/", copy_of("rsync+sync").string() + "/"},
                          {"sync", "-f", out("rsync+sync").string()}},
                         {}});
        first.push_back(
            {"rsync -a --fsync",
             {{"rsync", "-a", "--fsync", src + "/", copy_of("rsync-fsync").string() + "/"}},
             {}});
    }
    const std::vector<std::string> folders = {"sync",  "cp",         "cp+sync",
                                              "rsync", "rsync+sync", "rsync-fsync"};
    take_turns(first, [&](int i) {
        fs::remove_all(out(folders[static_cast<std::size_t>(i)]));
        fs::create_directories(out(folders[static_cast<std::size_t>(i)]));
        run_process({"sync"});  // what earlier turns left unwritten is not this turn's
    });

    std::vector<Contender> again = {
        {"sync (engine), nothing to do", {{self, "--run", src, out("sync").string()}}, {}},
    };
    if (rsync) {
        again.push_back({"rsync -a, nothing to do",
                         {{"rsync", "-a", src + "/", copy_of("rsync").string() + "/"}},
                         {}});
        again.push_back({"rsync -a; sync -f, nothing to do",
                         {{"rsync", "-a", src + "/", copy_of("rsync+sync").string() + "/"},
                          {"sync", "-f", out("rsync+sync").string()}},
                         {}});
    }
    take_turns(again, [&](int) { run_process({"sync"}); });

    const double cp_ms = median(first[1].ms);
    const double cp_sync_ms = median(first[2].ms);
    std::printf(
        "\nfirst copy into an empty folder          median ms   vs cp -a   vs cp -a; sync -f\n");
    for (const Contender& c : first) {
        std::printf("  %-36s %10.1f   %6.2f   %6.2f\n", c.name.c_str(), median(c.ms),
                    median(c.ms) / cp_ms, median(c.ms) / cp_sync_ms);
    }
    std::printf("\nsecond run, nothing to do                median ms\n");
    for (const Contender& c : again) std::printf("  %-36s %10.1f\n", c.name.c_str(), median(c.ms));

    std::printf("\nwhat each keeps of the source's times\n");
    const struct {
        const char* name;
        fs::path copy;
    } kept[] = {{"sync (engine)", copy_of("sync")},
                {"cp -a", copy_of("cp")},
                {"rsync -a", copy_of("rsync")}};
    for (const auto& k : kept) {
        if (!fs::exists(k.copy)) continue;
        std::printf("  %-36s %s\n", k.name, times_kept(source, k.copy).c_str());
    }
    std::printf("\nload average at the end: %s\n", load_average().c_str());
    fs::remove_all(work);
    return 0;
}
