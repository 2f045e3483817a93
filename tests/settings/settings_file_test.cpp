// "Autoflag.ini" through the settings keys: names of either letter case find each other, GBK
// texts survive, and the read limit never leaves half a character in a value written back.

#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/own_test_trace.h"
#include "tests/support/temp_folder.h"

namespace {

using settings::SettingsFile;
namespace pairs = settings::pairs;

class SettingsFileTest : public ::testing::Test {
  protected:
    test_support::TempFolder folder;
    SettingsFile file{folder / "Autoflag.ini"};
};

std::string repeat(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

TEST_F(SettingsFileTest, WriterAndRestoreSpellingsFindEachOther) {
    file.write_pair(pairs::ct_name, "CT-A");
    file.write_pair(pairs::pt_name, "PT-A");
    file.write_pair(pairs::pt_type, "JDZ10");
    std::string value;
    ASSERT_TRUE(file.read_pair(settings::restore_pairs::ct_name, value));
    EXPECT_EQ(value, "CT-A");
    ASSERT_TRUE(file.read_pair(settings::restore_pairs::pt_name, value));
    EXPECT_EQ(value, "PT-A");
    ASSERT_TRUE(file.read_pair(settings::restore_pairs::pt_type, value));
    EXPECT_EQ(value, "JDZ10");
    // The flag goes first in the file, then the value.
    const std::string bytes = folder.read_file("Autoflag.ini");
    EXPECT_LT(bytes.find("[CTNameflag]"), bytes.find("[CTname]"));
}

TEST_F(SettingsFileTest, FlagNumbers) {
    const struct {
        const char* text;
        double number;
    } cases[] = {{"1", 1}, {"0", 0}, {"2", 2}, {"", 0}, {"abc", 0}, {" 1x", 1}};
    for (const auto& c : cases) {
        file.write_flag("Rctflag", c.text);
        EXPECT_EQ(file.flag_number("Rctflag"), c.number) << c.text;
    }
    EXPECT_EQ(file.flag_number("Missingflag"), 0);
    std::string value = "kept";
    file.write("CTipnflag", "flag", "0");
    file.write("CTipn", "CTipn", "600");
    EXPECT_FALSE(file.read_pair(pairs::ct_ipn, value));
    EXPECT_EQ(value, "kept");
}

TEST_F(SettingsFileTest, ReadLimitCutsBetweenCharacters) {
    // 101 bytes come back whole; one byte more and the value is cut to 101 bytes.
    const std::string ascii101(101, 'x');
    file.write_pair(pairs::ct_serial, ascii101);
    EXPECT_EQ(file.read("CTsn", "sn"), ascii101);
    file.write_pair(pairs::ct_serial, ascii101 + "y");
    EXPECT_EQ(file.read("CTsn", "sn"), ascii101);

    // "ab" and 60 Chinese characters are 122 bytes in GBK; byte 101 would split a character,
    // so the value ends after 49 of them (100 bytes), and written back it stays valid.
    const std::string name = "ab" + repeat("互", 60);
    file.write_pair(pairs::ct_name, name);
    const std::string read = file.read("CTname", "name");
    EXPECT_EQ(read, "ab" + repeat("互", 49));
    file.write_pair(pairs::ct_name, read);
    EXPECT_EQ(file.read("CTname", "name", 1000), read);
}

TEST_F(SettingsFileTest, MissingFileReadsEmptyAndFirstWriteCreatesIt) {
    EXPECT_EQ(file.read("CTname", "name"), "");
    EXPECT_FALSE(std::filesystem::exists(file.path()));
    file.write_pair(pairs::pt_usn, "100V");
    EXPECT_EQ(file.read("ptusn", "ptusn"), "100V");
}

TEST_F(SettingsFileTest, FailedWritePassesSilently) {
    SettingsFile nowhere(folder / "missing-folder" / "Autoflag.ini");
    nowhere.write_pair(pairs::ct_ipn, "300");  // no folder: nothing written, nothing thrown
    EXPECT_EQ(nowhere.read("CTipn", "CTipn"), "");
}

// Run only when traced below: a stored entry box's keystroke on a file as a session leaves it.
TEST_F(SettingsFileTest, DISABLED_StoresOnePair) {
    folder.write_file("Autoflag.ini", "[CTNameflag]\r\nflag=1\r\n[CTname]\r\nname=CT\r\n");
    file.write_pair(pairs::ct_name, "CT-A");
}

// Counts the trace's lines that hold every one of `parts`.
int lines_with(const test_support::OwnTestTrace& trace, std::initializer_list<const char*> parts) {
    int count = 0;
    for (const std::string& line : trace.lines) {
        bool all = true;
        for (const char* part : parts) all = all && line.find(part) != std::string::npos;
        count += all ? 1 : 0;
    }
    return count;
}

// An entry box stores its pair at every keystroke: the file is read once for the flag and the
// value together and replaced once, not once for each.
TEST(SettingsFileCalls, APairIsStoredWithOneReadAndOneReplacement) {
    const test_support::OwnTestTrace trace = test_support::trace_own_test(
        "SettingsFileTest.DISABLED_StoresOnePair", "-e signal=none -e trace=openat,rename");
    if (!trace.cannot_trace.empty()) GTEST_SKIP() << trace.cannot_trace;
    EXPECT_EQ(trace.test_failed, "");
    EXPECT_EQ(lines_with(trace, {"openat(", "/Autoflag.ini\"", "O_RDONLY"}), 1);
    EXPECT_EQ(lines_with(trace, {"rename(", "/Autoflag.ini\") = 0"}), 1);
}

}  // namespace
