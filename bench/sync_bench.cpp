// Whole-tree timings of the folder sync on this machine's disk, next to the system's own
// tools in the same run: a first sync of about 1,200 report files (about 30 MB) against
// `cp -a`, and a sync with nothing to do against `rsync -a` with nothing to do.
//
//   sync_bench [work folder]   (default: a fresh folder under the system's temporary folder)

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/config.h"
#include "platform/paths.h"
#include "sync/folder_sync_engine.h"
#include "sync/sync_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDays = 60;
constexpr int kReportsPerDay = 10;
constexpr std::size_t kReportFileBytes = 2 * 1024;
constexpr std::size_t kWorkbookBytes = 48 * 1024;
constexpr int kRepeats = 7;

class NoProgress : public zsync::SyncProgress {
  public:
    void show_progress(double) override {}
    void yield() override {}
};

void write_file(const fs::path& file, std::size_t bytes, char fill) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    const std::string data(bytes, fill);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// D:\CT报告 with Zem_Files and Excel_Files, one folder a day.
void build_tree(const fs::path& root) {
    for (int day = 0; day < kDays; ++day) {
        char name[16];
        std::snprintf(name, sizeof name, "2024-%02d-%02d", 1 + day / 28, 1 + day % 28);
        for (int i = 0; i < kReportsPerDay; ++i) {
            const std::string file = "CT" + std::to_string(day * kReportsPerDay + i);
            write_file(root / "Zem_Files" / name / (file + ".zem"), kReportFileBytes, 'z');
            write_file(root / "Excel_Files" / name / (file + ".xlsx"), kWorkbookBytes, 'x');
        }
    }
}

template <class Run>
double median_ms(Run run, const std::function<void()>& before_each = {}) {
    std::vector<double> times;
    for (int i = 0; i < kRepeats; ++i) {
        if (before_each) before_each();
        const auto start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

// What the sync window's run does: measure the destination, choose the progress mode (count
// mode walks the source once more), then the engine.
zsync::SyncOutcome window_run(const std::string& source, const std::string& destination,
                              double source_mb) {
    zsync::SyncState state;
    zsync::SyncFiles& files = zsync::platform_sync_files();
    NoProgress progress;
    zsync::FolderSyncEngine engine(state, files, progress);
    state.source_size_mb = source_mb;
    state.dest_root_path = destination;
    const auto dest_bytes = files.folder_size(destination);
    state.progress_by_count = dest_bytes && zsync::to_mb(*dest_bytes) >= source_mb;
    if (state.progress_by_count) engine.count_subfolders(source);
    const auto target = zsync::SyncTarget::pin(files, zsync::parent_folder(destination));
    if (!target) return {};
    return engine.sync_folder_tree(source, destination, *target);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path work =
        argc > 1 ? fs::path(argv[1])
                 : fs::temp_directory_path() / ("sync_bench." + std::to_string(::getpid()));
    fs::remove_all(work);
    const fs::path d = work / "d", e = work / "e", r = work / "r";
    build_tree(d / "CT报告");
    fs::create_directories(e);
    fs::create_directories(r);
    platform::Config config;
    config.drive_folders['D'] = d.string();
    config.drive_folders['E'] = e.string();
    platform::set_drive_map(platform::DriveMap(work, config));
    const std::string source = "D:\\CT报告", destination = "E:\\CT报告";
    const auto bytes = *zsync::platform_sync_files().folder_size(source);
    const double source_mb = zsync::to_mb(bytes);
    std::printf("tree: %d files, %.1f MB\n", kDays * kReportsPerDay * 2, source_mb);

    const std::string src = (d / "CT报告").string();
    const double cp_ms =
        median_ms([&] { shell("cp -a '" + src + "' '" + (r / "cp").string() + "'"); },
                  [&] {
                      fs::remove_all(r / "cp");
                      shell("sync");
                  });
    zsync::SyncOutcome first;
    const double first_ms = median_ms([&] { first = window_run(source, destination, source_mb); },
                                      [&] {
                                          fs::remove_all(e / "CT报告");
                                          shell("sync");
                                      });
    if (!first.complete() || first.files_copied != kDays * kReportsPerDay * 2) {
        std::fprintf(stderr, "first sync incomplete\n");
        return 1;
    }
    shell("rsync -a '" + src + "/' '" + (r / "rsync").string() + "/'");
    const double rsync_ms =
        median_ms([&] { shell("rsync -a '" + src + "/' '" + (r / "rsync").string() + "/'"); });
    zsync::SyncOutcome again;
    const double again_ms = median_ms([&] { again = window_run(source, destination, source_mb); });
    if (again.files_copied != 0) {
        std::fprintf(stderr, "no-change sync copied %lld files\n",
                     static_cast<long long>(again.files_copied));
        return 1;
    }
    std::printf("first sync   %8.1f ms   cp -a    %8.1f ms   ratio %.2f\n", first_ms, cp_ms,
                first_ms / cp_ms);
    std::printf("no change    %8.1f ms   rsync -a %8.1f ms   ratio %.2f\n", again_ms, rsync_ms,
                again_ms / rsync_ms);
    fs::remove_all(work);
    return 0;
}
