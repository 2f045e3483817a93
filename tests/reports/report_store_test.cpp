/*
 * Runs report saves on a temporary folder that stands in for drive D:. A save takes two steps in
 * order: make_day_folder() creates the folders below an existing root, then write_report() looks
 * for a free counter and writes the file there. Failures come back as a SaveFault with the path
 * concerned. The drive map is shared by the whole process, so the fixture sets it for each test
 * and replaces it afterwards.
 */
#include "reports/report_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/config.h"
#include "platform/paths.h"
#include "reports/report_names.h"
#include "tests/reports/file_system_faults.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using reports::SaveFault;

class ReportStoreTest : public ::testing::Test {
  protected:
    ReportStoreTest() {
        platform::Config config;
        config.drive_folders['D'] = (folder / "D").string();
        platform::set_drive_map(platform::DriveMap(folder.path(), config));
        // Only the CT root is made; the case of a missing root relies on the PT one being absent.
        fs::create_directories(ct_root());
    }
    // The folder member is still alive in this body, so its path can be used. The new map no
    // longer points D: at a folder about to be deleted.
    ~ReportStoreTest() override {
        platform::set_drive_map(platform::DriveMap(folder.path(), platform::Config{}));
    }

    fs::path ct_root() const { return folder / "D" / "CT报告"; }
    // The place on the host of what the program calls kDay; both have to name the same day.
    fs::path day_path() const { return ct_root() / "Zem_Files" / "2024-05-06"; }

    // The number has to be the value of counter_text, with 0 for empty text, since the text names
    // the first file tried and the number is where counting on begins.
    reports::WrittenReport write(const std::string& counter_text, std::int64_t number,
                                 const std::string& bytes = "report") {
        return reports::write_report(
            kDay, [](std::string_view c) { return reports::ct_report_file_name("x", c); }, bytes,
            counter_text, number, reports::kCtCounterMax - 1);
    }

    // Files in the day folder, temporary ones included.
    std::vector<std::string> files_in_day() const {
        std::vector<std::string> names;
        // The iterator would throw on a missing folder, and some tests ask before anything was
        // written.
        if (!fs::exists(day_path())) return names;
        for (const auto& entry : fs::directory_iterator(day_path())) {
            names.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified, so the names are sorted for comparison.
        std::sort(names.begin(), names.end());
        return names;
    }

    static constexpr const char* kDay = "D:\\CT报告\\Zem_Files\\2024-05-06";
    test_support::TempFolder folder;
};

TEST_F(ReportStoreTest, DayFolderRuleMakesWhatIsMissingButNeverTheRoot) {
    auto made = reports::make_day_folder(reports::kCtRoot, reports::kReportFiles, "2024-05-06");
    EXPECT_EQ(made.fault, SaveFault::None);
    EXPECT_EQ(made.folder, kDay);
    EXPECT_TRUE(fs::is_directory(day_path()));

    // The level folder exists, today's folder does not.
    made = reports::make_day_folder(reports::kCtRoot, reports::kReportFiles, "2024-05-07");
    EXPECT_EQ(made.fault, SaveFault::None);
    EXPECT_TRUE(fs::is_directory(ct_root() / "Zem_Files" / "2024-05-07"));

    // On a failure the folder returned is the one at fault, here the root itself, which has to be
    // there already.
    made = reports::make_day_folder(reports::kPtRoot, reports::kReportFiles, "2024-05-06");
    EXPECT_EQ(made.fault, SaveFault::MissingRoot);
    EXPECT_EQ(made.folder, "D:\\PT报告");
    EXPECT_FALSE(fs::exists(folder / "D" / "PT报告"));
}

TEST_F(ReportStoreTest, TakesTheNextFreeCounterAndNeverWritesOverAReport) {
    ASSERT_EQ(reports::make_day_folder(reports::kCtRoot, reports::kReportFiles, "2024-05-06").fault,
              SaveFault::None);
    // Empty text is tried as it stands, so the first file has no digits in its name.
    auto first = write("", 0, "first");
    EXPECT_EQ(first.fault, SaveFault::None);
    EXPECT_EQ(first.path, std::string(kDay) + "\\CT_x_.zem");
    EXPECT_EQ(first.counter, 0);
    EXPECT_EQ(first.counter_text, "");

    // The name without digits is now taken. Its number is 0, so the next name tried carries 1, and
    // the result reports the counter really used.
    auto second = write("", 0, "second");
    EXPECT_EQ(second.path, std::string(kDay) + "\\CT_x_1.zem");
    EXPECT_EQ(second.counter, 1);
    EXPECT_EQ(second.counter_text, "1");

    // Puts a report of another origin in the way: 7 is taken, so the save moves on to 8.
    test_support::write_bytes(day_path() / "CT_x_7.zem", "older");
    auto third = write("7", 7, "third");
    EXPECT_EQ(third.path, std::string(kDay) + "\\CT_x_8.zem");
    EXPECT_EQ(third.counter, 8);

    EXPECT_EQ(test_support::read_bytes(day_path() / "CT_x_.zem"), "first");
    EXPECT_EQ(test_support::read_bytes(day_path() / "CT_x_7.zem"), "older");
    EXPECT_EQ(test_support::read_bytes(day_path() / "CT_x_8.zem"), "third");
    EXPECT_EQ(files_in_day(),
              (std::vector<std::string>{"CT_x_.zem", "CT_x_1.zem", "CT_x_7.zem", "CT_x_8.zem"}));
}

TEST_F(ReportStoreTest, NoFreeNameBelowTheHighestCounter) {
    ASSERT_EQ(reports::make_day_folder(reports::kCtRoot, reports::kReportFiles, "2024-05-06").fault,
              SaveFault::None);
    test_support::write_bytes(day_path() / "CT_x_5.zem", "a");
    test_support::write_bytes(day_path() / "CT_x_6.zem", "b");
    // The last two arguments are the start, 5, and the highest counter allowed, 6. Both names are
    // taken, so the search ends without trying 7.
    const auto written = reports::write_report(
        kDay, [](std::string_view c) { return reports::ct_report_file_name("x", c); }, "c", "5", 5,
        6);
    EXPECT_EQ(written.fault, SaveFault::NoFreeName);
    EXPECT_EQ(files_in_day(), (std::vector<std::string>{"CT_x_5.zem", "CT_x_6.zem"}));
}

TEST_F(ReportStoreTest, ReadOnlyRootMakesNoFolder) {
    reports_test::ReadOnlyFolder read_only(ct_root());
    // Some accounts can write despite the permissions, and then there is nothing to test.
    if (!read_only.ok()) GTEST_SKIP() << "cannot make a folder read-only here";
    const auto made =
        reports::make_day_folder(reports::kCtRoot, reports::kReportFiles, "2024-05-06");
    EXPECT_EQ(made.fault, SaveFault::FolderNotMade);
    // Names the first level that could not be made, not the day folder below it.
    EXPECT_EQ(made.folder, "D:\\CT报告\\Zem_Files");
}

TEST_F(ReportStoreTest, ReadOnlyDayFolderWritesNothing) {
    ASSERT_EQ(reports::make_day_folder(reports::kCtRoot, reports::kReportFiles, "2024-05-06").fault,
              SaveFault::None);
    reports_test::ReadOnlyFolder read_only(day_path());
    if (!read_only.ok()) GTEST_SKIP() << "cannot make a folder read-only here";
    const auto written = write("3", 3);
    EXPECT_EQ(written.fault, SaveFault::FileNotWritten);
    // The counter stays at 3: a name that can't be written is not treated as taken, so the search
    // doesn't run on through the counters.
    EXPECT_EQ(written.path, std::string(kDay) + "\\CT_x_3.zem");
    EXPECT_TRUE(files_in_day().empty());
}

TEST_F(ReportStoreTest, FullFileSystemLeavesNoFile) {
    // The small file system is placed on this folder, so it has to exist first; the day folder is
    // then made inside it.
    fs::create_directories(ct_root() / "Zem_Files");
    reports_test::SmallFileSystem small(ct_root() / "Zem_Files", 16 * 1024);
    if (!small.ok()) GTEST_SKIP() << "cannot mount a small file system here";
    ASSERT_EQ(reports::make_day_folder(reports::kCtRoot, reports::kReportFiles, "2024-05-06").fault,
              SaveFault::None);
    // 64 KiB into 16 KiB: the write starts and runs out of room. Listing every file proves that no
    // partial or temporary one stays behind.
    const auto written = write("3", 3, std::string(64 * 1024, 'r'));
    EXPECT_EQ(written.fault, SaveFault::FileNotWritten);
    EXPECT_TRUE(files_in_day().empty());
    // Room again: the same save goes through under the same counter.
    EXPECT_EQ(write("3", 3, "small").fault, SaveFault::None);
    EXPECT_EQ(files_in_day(), std::vector<std::string>{"CT_x_3.zem"});
}

TEST_F(ReportStoreTest, AWriteCutShortLeavesNoFile) {
    ASSERT_EQ(reports::make_day_folder(reports::kCtRoot, reports::kReportFiles, "2024-05-06").fault,
              SaveFault::None);
    reports::WrittenReport written;
    {
        // The block ends the limit before the checks, so it applies to the save alone. 5000 bytes
        // against 1000 fail partway through the write.
        reports_test::FileSizeLimit limit(1000);
        written = write("3", 3, std::string(5000, 'r'));
    }
    EXPECT_EQ(written.fault, SaveFault::FileNotWritten);
    EXPECT_TRUE(files_in_day().empty());
}

TEST(ReportFaultMessages, SayWhatFailedAndThatNothingWasSaved) {
    EXPECT_EQ(reports::fault_message(SaveFault::None, "x"), "");
    // Each fault has to name the path it was given and say that the report was not saved; None has
    // no message at all.
    for (const SaveFault fault : {SaveFault::MissingRoot, SaveFault::FolderNotMade,
                                  SaveFault::FileNotWritten, SaveFault::NoFreeName}) {
        const std::string text = reports::fault_message(fault, "D:\\CT报告");
        EXPECT_NE(text.find("D:\\CT报告"), std::string::npos);
        EXPECT_NE(text.find("报告未保存！"), std::string::npos);
    }
}

}  // namespace
