// A FAT stick pulled out while copies were written keeps a copy's temporary whose cluster chain
// runs past its size into a cluster the disk counts as free (its last link written, the end of
// the chain not). The next run may give that cluster to a new copy; removing the temporary after
// that would free it, and the rest of the copy's chain, under the copy. The image here is made
// so, then synced onto through the FAT driver in user space (fusefat), which the test runs
// itself so that it knows when the driver has written everything; afterwards fsck.fat checks the
// image and the copies are read back. Skipped, saying why, where it cannot be mounted.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/config.h"
#include "platform/paths.h"
#include "sync/sync_folder.h"
#include "tests/support/child_program.h"
#include "tests/support/temp_folder.h"
#include "tests/sync/real_disk/private_mounts.h"
#include "tests/sync/sync_fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// The full path of a program on PATH; empty when there is none.
fs::path program_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
        start = end + 1;
    }
    return {};
}

// A FAT16 image with clusters of one sector, its file allocation tables patched in place.
class Fat16Image {
  public:
    explicit Fat16Image(fs::path file)
        : file_(std::move(file)), bytes_(test_support::read_bytes(file_)) {}

    // The cluster whose data begins with `marker`; 0 when none does.
    unsigned cluster_holding(const std::string& marker) const {
        const std::size_t at = bytes_.find(marker, data_start());
        if (at == std::string::npos) return 0;
        return static_cast<unsigned>((at - data_start()) / cluster_size() + 2);
    }
    // The first free cluster after `after`.
    unsigned free_cluster_after(unsigned after) const {
        for (unsigned cluster = after + 1;; ++cluster) {
            if (entry(cluster) == 0) return cluster;
        }
    }
    unsigned entry(unsigned cluster) const { return u16(fat_start() + 2 * cluster); }
    // Sets an entry in every table.
    void set_entry(unsigned cluster, unsigned value) {
        for (unsigned table = 0; table < u8(16); ++table) {
            const std::size_t at = fat_start() + table * fat_bytes() + 2 * cluster;
            bytes_[at] = static_cast<char>(value & 0xff);
            bytes_[at + 1] = static_cast<char>(value >> 8);
        }
    }
    // The entry before the clusters: the media byte, then ones.
    void set_media_entry() { set_entry(0, 0xff00 | u8(21)); }
    void save() const { test_support::write_bytes(file_, bytes_); }

  private:
    unsigned u8(std::size_t at) const { return static_cast<unsigned char>(bytes_.at(at)); }
    unsigned u16(std::size_t at) const { return u8(at) | u8(at + 1) << 8; }
    std::size_t sector() const { return u16(11); }
    std::size_t cluster_size() const { return sector() * u8(13); }
    std::size_t fat_start() const { return u16(14) * sector(); }
    std::size_t fat_bytes() const { return u16(22) * sector(); }
    std::size_t data_start() const {
        return fat_start() + u8(16) * fat_bytes() + u16(17) * std::size_t{32};
    }

    fs::path file_;
    std::string bytes_;
};

// fusefat serving an image at a folder, in the foreground as the test's own child.
class FuseFatDriver {
  public:
    // Mounts `image` at `folder`, read-write; the reason when it cannot.
    std::optional<std::string> mount(const fs::path& image, const fs::path& folder,
                                     const fs::path& log) {
        folder_ = folder;
        fs::create_directories(folder);
        // The mount table, opened before the driver starts, tells of every change after it.
        const int table_fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        driver_.emplace(
            program_on_path("fusefat"),
            std::vector<std::string>{"-f", "-o", "rw+", image.string(), folder.string()},
            test_support::environment_without({"LD_PRELOAD"}), log);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (driver_->ok() && !mounted() && !driver_->ended()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd looks[2] = {{table_fd, POLLPRI, 0}, {driver_->end_fd(), POLLIN, 0}};
            ::poll(looks, 2, static_cast<int>(left.count()));
        }
        ::close(table_fd);
        if (!mounted()) return std::string("fusefat cannot mount a FAT image here");
        return std::nullopt;
    }
    // Unmounts and awaits the driver's end, by when the image holds everything it wrote;
    // false when it did not end within 10 s.
    bool unmount() {
        if (!driver_) return true;
        if (::umount2(folder_.c_str(), 0) != 0) ::umount2(folder_.c_str(), MNT_DETACH);
        const auto status = driver_->wait_end(10s);
        driver_.reset();
        return status.has_value();
    }
    ~FuseFatDriver() { unmount(); }

  private:
    bool mounted() const {
        return real_disk::device_of(folder_) != real_disk::device_of(folder_.parent_path());
    }

    fs::path folder_;
    std::optional<test_support::ChildProgram> driver_;
};

// fsck.fat's verdict on an image, changing nothing: its output, empty when the image is clean.
std::string fsck_findings(const fs::path& image, const fs::path& output) {
    const std::string command = "fsck.fat -n " + quoted(image) + " > " + quoted(output) + " 2>&1";
    const int status = std::system(command.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    return test_support::read_bytes(output);
}

TEST(FatLeftover, ACopyIsWholeAfterTheRunThatRemovesATemporaryRunningIntoFreeClusters) {
    if (!real_disk::mount_problem().empty()) GTEST_SKIP() << real_disk::mount_problem();
    if (::access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no /dev/fuse here";
    for (const char* tool : {"fusefat", "mkfs.vfat", "fsck.fat"}) {
        if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << tool << " is not installed";
    }
    test_support::TempFolder folder;
    const fs::path image = folder / "stick.img";
    const fs::path disk = folder / "disk";
    const std::string make = "truncate -s 8M " + quoted(image) + " && mkfs.vfat -F 16 -s 1 " +
                             quoted(image) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);

    // What the pull left: the report folders and, in the reports' day folder, a temporary.
    const std::string marker = "half a copy, cut off by the pull. ";
    {
        FuseFatDriver driver;
        if (const auto why = driver.mount(image, disk, folder / "driver.log")) GTEST_SKIP() << *why;
        fs::create_directories(disk / "reports/Excel_Files/2024-05-06");
        fs::create_directories(disk / "reports/Zem_Files/2024-05-06");
        sync_test::put_file(disk / "reports/Zem_Files/2024-05-06/.zemsync~Ab12Cd.tmp",
                            marker + marker);
        ASSERT_TRUE(driver.unmount());
    }
    // Its chain: its own cluster, one more, then a cluster still free.
    Fat16Image fat(image);
    const unsigned own = fat.cluster_holding(marker);
    ASSERT_NE(own, 0u);
    const unsigned more = fat.free_cluster_after(own);
    const unsigned free_one = fat.free_cluster_after(more);
    fat.set_entry(own, more);
    fat.set_entry(more, free_one);
    fat.save();
    EXPECT_NE(fsck_findings(image, folder / "fsck.txt").find("cluster chain length is >"),
              std::string::npos);

    // The reports: today's workbook comes first, its folder before the temporary's.
    std::string workbook;
    for (int i = 0; workbook.size() < 4000; ++i)
        workbook += "workbook row " + std::to_string(i) + "\n";
    sync_test::put_file(folder / "d/reports/Excel_Files/2024-05-06/CT_001.xlsx", workbook);
    sync_test::put_file(folder / "d/reports/Zem_Files/2024-05-06/CT_001.zem",
                        std::string(1500, 'z'));
    platform::Config config;
    config.drive_folders['D'] = (folder / "d").string();
    config.drive_folders['E'] = disk.string();
    platform::set_drive_map(platform::DriveMap(folder.path(), config));
    {
        FuseFatDriver driver;
        if (const auto why = driver.mount(image, disk, folder / "driver.log")) GTEST_SKIP() << *why;
        const zsync::SyncOutcome outcome = sync_test::run_on_e("D:\\reports", "E:\\reports");
        EXPECT_TRUE(outcome.complete()) << zsync::incomplete_sync_text(outcome);
        EXPECT_EQ(outcome.files_copied, 2);
        ASSERT_TRUE(driver.unmount());
    }
    // fusefat, freeing a chain that runs into a free cluster, goes on to the entry before the
    // clusters, the media byte, and frees it too (the kernel's driver stops at the free cluster
    // instead). No file lies there; it is put back so that fsck.fat checks the rest.
    Fat16Image after(image);
    after.set_media_entry();
    after.save();
    EXPECT_EQ(fsck_findings(image, folder / "fsck.txt"), "");
    {
        FuseFatDriver driver;
        if (const auto why = driver.mount(image, disk, folder / "driver.log")) GTEST_SKIP() << *why;
        const std::map<std::string, std::string> reports = {
            {"Excel_Files/2024-05-06/CT_001.xlsx", workbook},
            {"Zem_Files/2024-05-06/CT_001.zem", std::string(1500, 'z')}};
        EXPECT_TRUE(sync_test::tree(disk / "reports") == reports)
            << "the copies read back differ from the reports";
        EXPECT_TRUE(driver.unmount());
    }
}

}  // namespace
