#include "platform/fs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/paths.h"
#include "tests/support/temp_folder.h"

namespace {

namespace files = platform::files;
using test_support::read_bytes;
using test_support::write_bytes;

// Drive D: is <temp>/drives/D, the program folder is <temp>.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::set_drive_map(platform::DriveMap(temp_.path(), platform::Config{}));
        std::filesystem::create_directories(d_);
    }
    void set_mtime(const std::filesystem::path& file, std::int64_t seconds, long nanos) {
        const struct timespec times[2] = {{static_cast<time_t>(seconds), nanos},
                                          {static_cast<time_t>(seconds), nanos}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }
    int entries_in(const std::filesystem::path& folder) {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
        return n;
    }

    test_support::TempFolder temp_;
    std::filesystem::path d_ = temp_ / "drives" / "D";
};

TEST_F(Files, CreatesFoldersWithTheirParents) {
    EXPECT_FALSE(files::folder_exists("D:\\CT报告\\Zem_Files"));
    EXPECT_FALSE(files::create_folder("D:\\CT报告\\Zem_Files\\2024-05-06"));
    EXPECT_TRUE(files::folder_exists("D:\\CT报告\\Zem_Files\\2024-05-06"));
    EXPECT_TRUE(std::filesystem::is_directory(d_ / "CT报告" / "Zem_Files" / "2024-05-06"));
    EXPECT_FALSE(files::create_folder("D:\\CT报告"));  // existing: no error

    write_bytes(d_ / "plain", "x");
    EXPECT_TRUE(files::create_folder("D:\\plain"));  // a file is in the way
    EXPECT_TRUE(files::create_folder("D:\\plain\\sub"));
    EXPECT_FALSE(files::folder_exists("D:\\plain"));
    EXPECT_TRUE(files::file_exists("D:\\plain"));
}

TEST_F(Files, ListsFilesAndFoldersByName) {
    std::filesystem::create_directories(d_ / "r" / "b-folder");
    std::filesystem::create_directories(d_ / "r" / "a-folder");
    write_bytes(d_ / "r" / "z.zem", "12");
    write_bytes(d_ / "r" / "a.zem", "1");
    write_bytes(d_ / "r" / "a-folder" / "deep.zem", "12345");
    EXPECT_EQ(files::list_files("D:\\r"), (std::vector<std::string>{"a.zem", "z.zem"}));
    EXPECT_EQ(files::list_folders("D:\\r\\"), (std::vector<std::string>{"a-folder", "b-folder"}));
    EXPECT_EQ(files::folder_size("D:\\r"), 8u);
    EXPECT_FALSE(files::list_files("D:\\missing"));
    EXPECT_FALSE(files::folder_size("D:\\missing"));
}

TEST_F(Files, FileInfoInWholeSeconds) {
    write_bytes(d_ / "a.zem", "hello");
    set_mtime(d_ / "a.zem", 1714989600, 999999999);
    const auto info = files::file_info("D:\\a.zem");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "a.zem");
    EXPECT_EQ(info->size, 5u);
    EXPECT_EQ(info->last_write, 1714989600);
    EXPECT_EQ(info->attributes, files::kAttrArchive);
    EXPECT_EQ(files::file_size("D:\\a.zem"), 5u);
    EXPECT_EQ(files::last_write_time("D:\\a.zem"), 1714989600);
    EXPECT_FALSE(files::file_info("D:\\missing.zem"));
    EXPECT_FALSE(files::file_info("D:\\"));  // a folder is no file

    write_bytes(d_ / ".hidden", "");
    std::filesystem::permissions(d_ / ".hidden", std::filesystem::perms(0444));
    EXPECT_EQ(files::file_info("D:\\.hidden")->attributes,
              files::kAttrArchive | files::kAttrReadOnly | files::kAttrHidden);
}

TEST_F(Files, CopyKeepsTheModificationTimeAndReplaces) {
    write_bytes(d_ / "src.zem", "new content");
    set_mtime(d_ / "src.zem", 1600000000, 500000000);
    std::filesystem::create_directories(d_ / "dst");
    write_bytes(d_ / "dst" / "src.zem", "old and longer content");

    EXPECT_FALSE(files::copy_file("D:\\src.zem", "D:\\dst\\src.zem"));
    EXPECT_EQ(read_bytes(d_ / "dst" / "src.zem"), "new content");
    EXPECT_EQ(files::last_write_time("D:\\dst\\src.zem"), 1600000000);
    EXPECT_EQ(entries_in(d_ / "dst"), 1);  // no temporary file left
}

TEST_F(Files, FailedCopyLeavesNothingBehind) {
    std::filesystem::create_directories(d_ / "dst");
    write_bytes(d_ / "dst" / "keep.zem", "keep");
    EXPECT_TRUE(files::copy_file("D:\\missing.zem", "D:\\dst\\keep.zem"));
    EXPECT_TRUE(files::copy_file("D:\\dst", "D:\\dst\\keep.zem"));  // a folder is no file
    EXPECT_TRUE(files::copy_file("D:\\dst\\keep.zem", "D:\\nofolder\\keep.zem"));
    EXPECT_EQ(read_bytes(d_ / "dst" / "keep.zem"), "keep");
    EXPECT_EQ(entries_in(d_ / "dst"), 1);
}

TEST_F(Files, CopiesAFolderTree) {
    std::filesystem::create_directories(d_ / "CT报告" / "Zem_Files" / "2024-05-06");
    write_bytes(d_ / "CT报告" / "Zem_Files" / "2024-05-06" / "CT_a_1.zem", "report");
    set_mtime(d_ / "CT报告" / "Zem_Files" / "2024-05-06" / "CT_a_1.zem", 1700000000, 0);
    write_bytes(d_ / "CT报告" / "top.txt", "t");

    EXPECT_FALSE(files::copy_folder("D:\\CT报告", "E:\\CT报告"));
    const auto e = temp_ / "drives" / "E" / "CT报告";
    EXPECT_EQ(read_bytes(e / "top.txt"), "t");
    EXPECT_EQ(read_bytes(e / "Zem_Files" / "2024-05-06" / "CT_a_1.zem"), "report");
    EXPECT_EQ(files::last_write_time("E:\\CT报告\\Zem_Files\\2024-05-06\\CT_a_1.zem"), 1700000000);
    EXPECT_TRUE(files::copy_folder("D:\\missing", "E:\\x"));
}

}  // namespace
