// Whole-tree timings of the folder sync, next to the system's own tools, every one of them a
// process of its own started the same way (no shell), taking turns round by round so that a
// change of the machine's load meets them all alike:
//
// - a first copy of about 1,200 report files (about 30 MB) into an empty folder: the sync
//   (as the window runs it: size, progress mode, every copy written to its temporary, the disk
//   synced, every copy named, the disk synced again), `cp -a` and `rsync -a` without and with a
//   sync of their own (`sync -f` of the destination afterwards), and `rsync --fsync` (a sync
//   of each file) in rounds of its own after the others': its thousand flushes would leave the
//   disk busy into the next contender's turn;
// - a second run with nothing to do: the sync against `rsync -a`.
//
// Every copy is checked against the source after its turn (the same files with the same
// bytes); a copy that differs ends the bench with no figure. Then what each keeps of the
// source's times: files' and folders' modification times.
//
// The files go to a file system of the bench's own: an ext4 image on a loop device, mounted in
// a mount namespace that no other process sees, so that a sync of the disk flushes the bench's
// data only, not what other programs left unwritten on the machine's disk. Where that cannot be
// made (not root, no loop device) the bench says why and stops; a work folder given instead is
// used as it is, and its file system's syncs then take along whatever else waits on it.
//
//   sync_bench [work folder]   (default: a file system of its own, made and dropped by the bench)
//   sync_bench --run <source folder> <destination folder>   (one run of the sync, as a
//                                                            process of its own)

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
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
constexpr int kRounds = 9;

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
    fs::path copy;                                // where the copy of the source lands
    std::vector<double> ms;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The regular files below `root`, by their path relative to it.
std::set<fs::path> files_below(const fs::path& root) {
    std::set<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root));
    }
    return files;
}

// What differs between the source and a copy of it (the first difference), or nothing.
std::optional<std::string> copy_differs(const fs::path& source, const fs::path& copy) {
    std::error_code error;
    if (!fs::is_directory(copy, error)) return "no copy at " + copy.string();
    const std::set<fs::path> wanted = files_below(source);
    const std::set<fs::path> copied = files_below(copy);
    for (const fs::path& file : wanted) {
        if (copied.count(file) == 0) return file.string() + " is missing";
        if (bytes_of(source / file) != bytes_of(copy / file)) return file.string() + " differs";
    }
    for (const fs::path& file : copied) {
        if (wanted.count(file) == 0) return file.string() + " is not in the source";
    }
    return std::nullopt;
}

// Rounds of every contender in turn (the order rotating round by round); `prepare` runs
// untimed before each, and the copy is checked against `source` after each.
void take_turns(std::vector<Contender>& contenders, const fs::path& source,
                const std::function<void(const Contender&)>& prepare) {
    const int count = static_cast<int>(contenders.size());
    for (int round = 0; round < kRounds; ++round) {
        for (int k = 0; k < count; ++k) {
            Contender& contender = contenders[static_cast<std::size_t>((k + round) % count)];
            prepare(contender);
            const auto start = Clock::now();
            for (const auto& step : contender.steps) {
                if (!run_process(step)) {
                    std::fprintf(stderr, "failed: %s\n", contender.name.c_str());
                    std::exit(1);
                }
            }
            contender.ms.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (const auto difference = copy_differs(source, contender.copy)) {
                std::fprintf(stderr, "%s: the copy is not the source's: %s\n",
                             contender.name.c_str(), difference->c_str());
                std::exit(1);
            }
        }
    }
}

// Makes a file system of the bench's own (an ext4 image in `folder`, mounted at folder/disk in
// a mount namespace of this process's own, which its children share) and returns its mount
// point; the reason when it cannot.
std::optional<std::string> mount_own_file_system(const fs::path& folder, fs::path& disk) {
    if (::unshare(CLONE_NEWNS) != 0)
        return std::string("no mount namespace of its own: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    if (!installed("mkfs.ext4")) return std::string("mkfs.ext4 is not installed (e2fsprogs)");
    disk = folder / "disk";
    fs::create_directories(disk);
    const std::string image = (folder / "disk.img").string();
    if (!run_process({"truncate", "-s", "1G", image}) ||
        !run_process({"mkfs.ext4", "-q", "-F", image})) {
        return std::string("cannot make an ext4 image");
    }
    if (!run_process({"mount", "-o", "loop", image, disk.string()}))
        return std::string("cannot mount an ext4 image on a loop device");
    return std::nullopt;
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

    fs::path work;
    fs::path own;  // the folder of the file system of its own, when the bench made one
    if (argc > 1) {
        work = argv[1];
        std::printf(
            "work folder %s as given: its file system's syncs take along whatever else "
            "waits on it\n",
            work.c_str());
    } else {
        own = fs::temp_directory_path() / ("sync_bench." + std::to_string(::getpid()));
        fs::path disk;
        if (const auto problem = mount_own_file_system(own, disk)) {
            std::fprintf(stderr,
                         "sync_bench: no file system of its own (%s); give a work folder to run "
                         "on that folder's file system\n",
                         problem->c_str());
            fs::remove_all(own);
            return 1;
        }
        work = disk / "work";
        std::printf("on a file system of its own: ext4 on a loop device, %s\n", disk.c_str());
    }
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
        {"sync (engine)", {{self, "--run", src, out("sync").string()}}, copy_of("sync"), {}},
        {"cp -a", {{"cp", "-a", src, out("cp").string()}}, copy_of("cp"), {}},
        {"cp -a; sync -f",
         {{"cp", "-a", src, out("cp+sync").string()}, {"sync", "-f", out("cp+sync").string()}},
         copy_of("cp+sync"),
         {}},
    };
    if (rsync) {
        first.push_back({"rsync -a",
                         {{"rsync", "-a", src + "/", copy_of("rsync").string() + "/"}},
                         copy_of("rsync"),
                         {}});
        first.push_back({"rsync -a; sync -f",
                         {{"rsync", "-a", src + "/", copy_of("rsync+sync").string() + "/"},
                          {"sync", "-f", out("rsync+sync").string()}},
                         copy_of("rsync+sync"),
                         {}});
    }
    // What earlier turns left unwritten is not this turn's: the work folder's file system is
    // synced before each.
    const auto sync_work = [&] { run_process({"sync", "-f", work.string()}); };
    const auto into_empty_folder = [&](const Contender& c) {
        fs::remove_all(c.copy.parent_path());
        fs::create_directories(c.copy.parent_path());
        sync_work();
    };
    take_turns(first, source, into_empty_folder);
    std::vector<Contender> apart;
    if (rsync) {
        apart.push_back(
            {"rsync -a --fsync",
             {{"rsync", "-a", "--fsync", src + "/", copy_of("rsync-fsync").string() + "/"}},
             copy_of("rsync-fsync"),
             {}});
        take_turns(apart, source, into_empty_folder);
    }

    std::vector<Contender> again = {
        {"sync (engine), nothing to do",
         {{self, "--run", src, out("sync").string()}},
         copy_of("sync"),
         {}},
    };
    if (rsync) {
        again.push_back({"rsync -a, nothing to do",
                         {{"rsync", "-a", src + "/", copy_of("rsync").string() + "/"}},
                         copy_of("rsync"),
                         {}});
        again.push_back({"rsync -a; sync -f, nothing to do",
                         {{"rsync", "-a", src + "/", copy_of("rsync+sync").string() + "/"},
                          {"sync", "-f", out("rsync+sync").string()}},
                         copy_of("rsync+sync"),
                         {}});
    }
    take_turns(again, source, [&](const Contender&) { sync_work(); });

    const double cp_ms = median(first[1].ms);
    const double cp_sync_ms = median(first[2].ms);
    std::printf(
        "\nfirst copy into an empty folder          median ms   vs cp -a   vs cp -a; sync -f\n");
    const auto print_first = [&](const Contender& c) {
        std::printf("  %-36s %10.1f   %6.2f   %6.2f\n", c.name.c_str(), median(c.ms),
                    median(c.ms) / cp_ms, median(c.ms) / cp_sync_ms);
    };
    for (const Contender& c : first) print_first(c);
    if (!apart.empty()) std::printf("  apart from the rotation, in rounds of its own:\n");
    for (const Contender& c : apart) print_first(c);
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
    std::printf("\nevery copy checked: the source's files, with the same bytes\n");
    std::printf("load average at the end: %s\n", load_average().c_str());
    fs::remove_all(work);
    if (!own.empty()) {
        ::umount2((own / "disk").c_str(), MNT_DETACH);
        fs::remove_all(own);
    }
    return 0;
}
