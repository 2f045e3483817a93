// A loop device of the machine asked which file it makes a disk of: the device of the file system
// that holds it and its inode, which tell whether the file's path still leads to it (see
// platform/drives_own_disks.h).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>

#include "platform/block_devices.h"
#include "tests/support/temp_folder.h"
#include "tests/sync/real_disk/private_mounts.h"

namespace {

namespace fs = std::filesystem;

TEST(LoopDevice, TellsTheFileItReads) {
    test_support::TempFolder folder;
    const fs::path image = folder / "disk.img";
    if (const auto why = real_disk::mount_ext4(image, folder / "disk")) GTEST_SKIP() << *why;
    const std::string dev = real_disk::device_of(folder / "disk");
    const fs::path loop = fs::canonical("/sys/dev/block/" + dev);
    const platform::drives::BlockDevices devices("/sys", "/dev");
    const auto file = devices.loop_file(loop);
    const auto at_path = devices.file_at(image);
    struct stat st {};
    ASSERT_EQ(::stat(image.c_str(), &st), 0);
    real_disk::pull(folder / "disk");
    if (!file) GTEST_SKIP() << "/dev/" << loop.filename().string() << " cannot be asked here";
    EXPECT_EQ(*file, (platform::drives::FileIdentity{static_cast<unsigned>(major(st.st_dev)),
                                                     static_cast<unsigned>(minor(st.st_dev)),
                                                     static_cast<std::uint64_t>(st.st_ino)}));
    EXPECT_EQ(at_path, file);
}

}  // namespace
