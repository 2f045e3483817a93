#include "platform/profile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "platform/profile_store.h"
#include "platform/text_encoding.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::string_literals;
using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;
using test_support::read_bytes;
using test_support::write_bytes;

class Profile : public ::testing::Test {
  protected:
    std::string read(std::string_view section, std::string_view key, std::size_t buffer = 102,
                     std::string_view fallback = "") {
        return GetPrivateProfileString(section, key, fallback, buffer, file_);
    }
    bool write(std::string_view section, std::string_view key, std::string_view value) {
        return WritePrivateProfileString(section, key, value, file_);
    }

    test_support::TempFolder folder_;
    std::filesystem::path file_ = folder_ / "Autoflag.ini";
};

TEST_F(Profile, MissingFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(read("CTipn", "CTipn", 102, "300"), "300");
    ASSERT_TRUE(write("CTipn", "CTipn", "600"));
    EXPECT_EQ(read("CTisn", "CTisn", 102, "5"), "5");
    EXPECT_EQ(read("CTipn", "other", 102, "x"), "x");
    EXPECT_EQ(read("CTipn", "other", 102, "dflt   "), "dflt");  // trailing blanks dropped
    EXPECT_EQ(read("CTipn", "other", 3, "dflt"), "df");         // the buffer limits it too
}

TEST_F(Profile, NamesMatchWithoutRegardToCase) {
    const struct {
        const char* written_section;
        const char* written_key;
        const char* read_section;
        const char* read_key;
    } pairs[] = {
        {"CTNameflag", "flag", "CTnameflag", "flag"},
        {"PTType", "Type", "PTtype", "type"},
        {"CT_Count", "CT_Count", "CT_Count", "ct_count"},
        {"PT_Count", "PT_Count", "pt_count", "PT_COUNT"},
    };
    for (const auto& p : pairs) {
        ASSERT_TRUE(write(p.written_section, p.written_key, p.written_section));
        EXPECT_EQ(read(p.read_section, p.read_key), p.written_section);
    }
}

TEST_F(Profile, CaseFoldingLeavesChineseNamesAlone) {
    // 0xB5 0x41 and 0xB5 0x61 are two different GBK characters; their trail bytes look like
    // "A" and "a".
    write_bytes(file_, "[\xB5\x41]\r\nk=first\r\n[\xB5\x61]\r\nk=second\r\n");
    EXPECT_EQ(read(platform::gbk_to_utf8("\xB5\x61"), "K"), "second");
    EXPECT_EQ(read(platform::gbk_to_utf8("\xB5\x41"), "K"), "first");
}

TEST_F(Profile, ReadHoldsAtMostBufferMinusOneBytes) {
    const std::string text101(101, 'x');
    ASSERT_TRUE(write("CTname", "name", text101));
    EXPECT_EQ(read("CTname", "name", 102), text101);
    ASSERT_TRUE(write("CTname", "name", text101 + "yz"));
    EXPECT_EQ(read("CTname", "name", 102), text101);
    EXPECT_EQ(read("CTname", "name", 36), std::string(35, 'x'));
    EXPECT_EQ(read("CTname", "name", 1), "");
    EXPECT_EQ(read("CTname", "name", 0), "");
}

TEST_F(Profile, ReadIsCutBetweenGbkCharacters) {
    ASSERT_TRUE(write("CTname", "name", "a电流"));  // 5 bytes on disk
    const struct {
        std::size_t buffer;
        const char* expected;
    } cases[] = {{2, "a"}, {3, "a"}, {4, "a电"}, {5, "a电"}, {6, "a电流"}, {102, "a电流"}};
    for (const auto& c : cases) EXPECT_EQ(read("CTname", "name", c.buffer), c.expected) << c.buffer;
}

TEST_F(Profile, FileHoldsGbkWithCrLf) {
    ASSERT_TRUE(write("CTname", "name", "电流"));
    EXPECT_EQ(read_bytes(file_), "[CTname]\r\nname=\xB5\xE7\xC1\xF7\r\n");
    EXPECT_EQ(read("ctname", "NAME"), "电流");
}

TEST_F(Profile, KeysStayInTheOrderOfTheirFirstWrite) {
    ASSERT_TRUE(write("Flag", "combo10.text:", "P"));
    ASSERT_TRUE(write("Flag", "check6.value:", "1"));
    ASSERT_TRUE(write("Settings", "Ktd: ", "1"));
    ASSERT_TRUE(write("Settings", "Tp(ms): ", "100"));
    ASSERT_TRUE(write("Flag", "yjbm:", "3"));      // later key of an earlier section
    ASSERT_TRUE(write("Settings", "Ktd: ", "2"));  // existing key keeps its place
    ASSERT_TRUE(write("flag", "COMBO10.TEXT:", "M"));
    ASSERT_TRUE(write("Results", "ALF", ""));
    EXPECT_EQ(read_bytes(file_),
              "[Flag]\r\ncombo10.text:=M\r\ncheck6.value:=1\r\nyjbm:=3\r\n"
              "[Settings]\r\nKtd: =2\r\nTp(ms): =100\r\n"
              "[Results]\r\nALF=\r\n");
}

TEST_F(Profile, WrittenValuesReadBackIdentically) {
    const std::string values[] = {"",      "300",   "57.74V",          "电流互感器 0.2S",
                                  "a = b", "x;y#z", "[not a section]", std::string(127, 'q')};
    int n = 0;
    for (const std::string& v : values) {
        const std::string key = "key" + std::to_string(n++);
        ASSERT_TRUE(write("VA_userdata", key, v));
    }
    n = 0;
    for (const std::string& v : values) {
        EXPECT_EQ(read("VA_userdata", "key" + std::to_string(n++), 128), v);
    }
}

TEST_F(Profile, ValuesAreTrimmedAndLoseOnePairOfQuotes) {
    write_bytes(file_,
                "[S]\r\n a =  one  \r\nb=\"  two \"\r\nc='three'\r\nd=\"mixed'\r\ne=\"\"x\"\"\r\n"
                "f=\t\"\r\n");
    EXPECT_EQ(read("S", "a"), "one");
    EXPECT_EQ(read("S", "b"), "  two ");
    EXPECT_EQ(read("S", "c"), "three");
    EXPECT_EQ(read("S", "d"), "\"mixed'");
    EXPECT_EQ(read("S", "e"), "\"x\"");
    EXPECT_EQ(read("S", "f"), "\"");
}

TEST_F(Profile, DamagedLinesAreSkippedAndKept) {
    const std::string damaged =
        "junk before any section\r\n"
        "[Autoflag]\r\n"
        "\x01\x02\xFF\xFE binary junk\r\n"
        "line without equals sign\r\n"
        "flag=1\r\n"
        "[broken section\r\n"
        "x\0y=hidden\r\n"s
        "[Ratioflag]\n"
        "flag=1\0garbage\r"s
        "[CTipn]\r\n"
        "CTipn=30";  // cut at the end
    write_bytes(file_, damaged);
    EXPECT_EQ(read("Autoflag", "flag"), "1");
    EXPECT_EQ(read("Autoflag", "xy", 102, "none"), "none");
    EXPECT_EQ(read("Ratioflag", "flag"), "1");
    EXPECT_EQ(read("CTipn", "CTipn"), "30");

    ASSERT_TRUE(write("CTipn", "CTipn", "300"));
    ASSERT_TRUE(write("Autoflag", "more", "2"));
    EXPECT_EQ(read_bytes(file_),
              "junk before any section\r\n"
              "[Autoflag]\r\n"
              "\x01\x02\xFF\xFE binary junk\r\n"
              "line without equals sign\r\n"
              "flag=1\r\n"
              "[broken section\r\n"
              "x\0y=hidden\r\n"  // still an entry of [Autoflag]: "[broken section" is no header
              "more=2\r\n"s
              "[Ratioflag]\n"
              "flag=1\0garbage\r"s
              "[CTipn]\r\n"
              "CTipn=300");
}

TEST_F(Profile, NewKeyAfterACutLastLineStartsANewLine) {
    write_bytes(file_, "[A]\r\nx=1");
    ASSERT_TRUE(write("A", "y", "2"));
    ASSERT_TRUE(write("B", "z", "3"));
    EXPECT_EQ(read_bytes(file_), "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
}

TEST_F(Profile, SectionGivenTwiceIsSearchedWhole) {
    write_bytes(file_, "[A]\r\nx=1\r\n[B]\r\nq=0\r\n[a]\r\ny=2\r\n");
    EXPECT_EQ(read("A", "y"), "2");
    ASSERT_TRUE(write("A", "y", "3"));
    ASSERT_TRUE(write("A", "z", "4"));
    EXPECT_EQ(read_bytes(file_), "[A]\r\nx=1\r\nz=4\r\n[B]\r\nq=0\r\n[a]\r\ny=3\r\n");
}

TEST_F(Profile, TextsThatCannotBeOneLineAreRefused) {
    ASSERT_TRUE(write("S", "k", "old"));
    const std::string before = read_bytes(file_);
    EXPECT_FALSE(write("S", "k", "two\r\nlines"));
    EXPECT_FALSE(write("S", "k", "cr\r"));
    EXPECT_FALSE(write("S", "k=v", "x"));
    EXPECT_FALSE(write("S", "[k]", "x"));
    EXPECT_FALSE(write("S\nT", "k", "x"));
    EXPECT_EQ(read_bytes(file_), before);
}

TEST_F(Profile, TextsEndAtNul) {
    // A value handed over as a padded buffer: the text before the first NUL is written.
    std::string padded = "abc";
    padded += '\0';
    padded.resize(128, ' ');
    ASSERT_TRUE(write("Zemtrax Report", "Report:", padded));
    EXPECT_EQ(read_bytes(file_), "[Zemtrax Report]\r\nReport:=abc\r\n");
}

TEST_F(Profile, FailedWritesReportFalseAndKeepTheFile) {
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", folder_ / "missing" / "a.ini"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));

    std::filesystem::create_directory(folder_ / "dir.ini");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", folder_ / "dir.ini"));

    ASSERT_TRUE(write("S", "k", "v"));
    // No temporary file is left beside the settings file.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 2);  // Autoflag.ini and dir.ini
}

TEST_F(Profile, WriteKeepsTheFileMode) {
    ASSERT_TRUE(write("S", "k", "v"));
    std::filesystem::permissions(file_, std::filesystem::perms(0640));
    ASSERT_TRUE(write("S", "k", "w"));
    EXPECT_EQ(std::filesystem::status(file_).permissions(), std::filesystem::perms(0640));
}

TEST_F(Profile, WriteThroughASymbolicLinkKeepsTheLink) {
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", folder_ / "real.ini"));
    std::filesystem::create_symlink("real.ini", file_);
    ASSERT_TRUE(write("S", "k", "w"));
    EXPECT_TRUE(std::filesystem::is_symlink(file_));
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", 102, folder_ / "real.ini"), "w");
}

// The program keeps what it read and wrote; a change of the file by anyone else, however quick
// and of whatever size, is what the next read and write start from.
TEST_F(Profile, ChangesBehindTheProgramsBackAreSeenAtOnce) {
    struct Change {
        const char* what;
        std::function<void()> change;
        const char* expected;
    };
    const Change changes[] = {
        {"same size, same instant", [&] { write_bytes(file_, "[S]\r\nk=2\r\n"); }, "2"},
        {"written in place",
         [&] {
             std::fstream f(file_, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(7);
             f.put('3');
         },
         "3"},
        {"removed", [&] { std::filesystem::remove(file_); }, "<none>"},
        {"written again", [&] { write_bytes(file_, "[S]\r\nk=4\r\n"); }, "4"},
    };
    write_bytes(file_, "[S]\r\nk=1\r\n");
    EXPECT_EQ(read("S", "k", 102, "<none>"), "1");
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(read("S", "k", 102, "<none>"), c.expected);
        // A write keeps the other lines of the file as it now is.
        ASSERT_TRUE(write("S", "other", c.what));
        EXPECT_EQ(read("S", "k", 102, "<none>"), c.expected);
        EXPECT_EQ(read("S", "other"), c.what);
        write_bytes(file_, "[S]\r\nk=" + std::string(c.expected) + "\r\n");
    }
}

// An entry box stores its text at every keystroke: the program's own writes in a row read the
// file from the disk once, at the first, and not again after each of its own replacements.
TEST_F(Profile, WritesInARowReadTheFileFromTheDiskOnce) {
    write_bytes(file_, "[CTname]\r\nflag=1\r\n");
    const std::uint64_t before = platform::profile_disk_reads();
    std::string typed;
    for (const char c : std::string("LMZJ1-0.5/600:5/0.2S")) {
        typed += c;
        ASSERT_TRUE(write("CTname", "name", typed));
        EXPECT_EQ(read("CTname", "name"), typed);
    }
    EXPECT_EQ(platform::profile_disk_reads() - before, 1u);
    EXPECT_EQ(read_bytes(file_), "[CTname]\r\nflag=1\r\nname=" + typed + "\r\n");
}

// Whatever comes right after the program's own write, within the same tick of the file system's
// clock and of the same size, is seen by the next read and kept by the next write.
TEST_F(Profile, AChangeRightAfterTheProgramsOwnWriteIsSeen) {
    struct Change {
        const char* what;
        std::function<void()> change;
        const char* expected;
    };
    const Change changes[] = {
        {"written in place, same size",
         [&] {
             std::fstream f(file_, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(7);
             f.put('9');
         },
         "9"},
        {"written anew, same size", [&] { write_bytes(file_, "[S]\r\nk=8\r\n"); }, "8"},
        {"replaced, same size",
         [&] {
             write_bytes(folder_ / "new.ini", "[S]\r\nk=7\r\n");
             std::filesystem::rename(folder_ / "new.ini", file_);
         },
         "7"},
        {"removed", [&] { std::filesystem::remove(file_); }, "<none>"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        write_bytes(file_, "[S]\r\nk=0\r\n");
        ASSERT_TRUE(write("S", "k", "1"));
        ASSERT_EQ(read("S", "k", 102, "<none>"), "1");
        c.change();
        EXPECT_EQ(read("S", "k", 102, "<none>"), c.expected);
        ASSERT_TRUE(write("S", "other", "x"));
        EXPECT_EQ(read("S", "k", 102, "<none>"), c.expected);
        EXPECT_EQ(read("S", "other"), "x");
    }
}

TEST_F(Profile, WritesInARowLeaveTheLastContentAndNoTemporaryFile) {
    std::string typed;
    for (const char c : std::string("LMZJ1-0.5/600:5/0.2S")) {
        typed += c;
        ASSERT_TRUE(write("CTname", "name", typed));
        EXPECT_EQ(read("CTname", "name"), typed);
    }
    EXPECT_EQ(read_bytes(file_), "[CTname]\r\nname=" + typed + "\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// Several entries in one write: in their order, each as a single write would put it; an entry
// that cannot be one line is left out (and told), the others are written all the same.
TEST_F(Profile, EntriesWrittenTogetherLandAsWrittenOneByOne) {
    const struct {
        const char* what;
        std::initializer_list<platform::ProfileEntry> entries;
        bool all_stored;
        const char* file_after;
    } cases[] = {
        {"flag, then value",
         {{"CTNameflag", "flag", "1"}, {"CTname", "name", "CT-A"}},
         true,
         "[CTNameflag]\r\nflag=1\r\n[CTname]\r\nname=CT-A\r\n"},
        {"the same key twice: the last wins",
         {{"S", "k", "1"}, {"s", "K", "2"}},
         true,
         "[S]\r\nk=2\r\n"},
        {"a value of two lines left out",
         {{"CTNameflag", "flag", "1"}, {"CTname", "name", "a\nb"}},
         false,
         "[CTNameflag]\r\nflag=1\r\n"},
        {"nothing storable", {{"S", "k=", "v"}}, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file_);
        EXPECT_EQ(platform::WritePrivateProfileEntries(c.entries, file_), c.all_stored);
        if (c.file_after == nullptr) {
            EXPECT_FALSE(std::filesystem::exists(file_));
        } else {
            EXPECT_EQ(read_bytes(file_), c.file_after);
        }
    }
    // A file that may not be written stays as it was.
    ASSERT_TRUE(write("S", "k", "v"));
    std::filesystem::permissions(file_, std::filesystem::perms(0444));
    EXPECT_FALSE(platform::WritePrivateProfileEntries({{"S", "k", "w"}, {"T", "k", "w"}}, file_));
    EXPECT_EQ(read_bytes(file_), "[S]\r\nk=v\r\n");
}

TEST_F(Profile, RandomBytesNeitherCrashNorHideGoodLines) {
    std::mt19937 random(20240506);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 30; ++round) {
        std::string junk(20 + round * 97, '\0');
        for (char& c : junk) c = static_cast<char>(byte(random));
        write_bytes(file_, junk + "\r\n[Good]\r\nkey=value\r\n" + junk);
        // The junk after the good line may hold "[...]" lines; only the first read is certain.
        EXPECT_EQ(read("Good", "key", 102, "?"), "value") << round;
        read(junk.substr(0, 8), junk.substr(8, 8), 3);
        ASSERT_TRUE(write("Good", "other", "x"));
        EXPECT_EQ(read("Good", "other"), "x");
    }
}

TEST(ProfileFixture, OlderFileWithCrLfAndGbkReadsAsExpected) {
    const auto fixture = std::filesystem::path(ZEM_PLATFORM_FIXTURES) / "settings_gbk_crlf.ini";
    ASSERT_TRUE(std::filesystem::exists(fixture));
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"CTnameflag", "flag", "1"},       {"ctname", "NAME", "电流互感器"},
        {"Deviceflag", "device", "ZEM-6"}, {"deviceflag", "sn", "Z"},
        {"PTusn", "PTusn", "57.74V"},      {"CTipn", "CTipn", "300"},
        {"CTisn", "CTisn", "<none>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "<none>", 102, fixture), c.expected)
            << c.section << "/" << c.key;
    }
    // The name cut to a 7-byte buffer keeps three whole characters (6 bytes).
    EXPECT_EQ(GetPrivateProfileString("CTname", "name", "", 7, fixture), "电流互");

    // A write into a copy changes the one value and keeps every other byte.
    test_support::TempFolder folder;
    const auto copy = folder / "Autoflag.ini";
    std::filesystem::copy_file(fixture, copy);
    const std::string original = read_bytes(copy);
    ASSERT_TRUE(WritePrivateProfileString("CTNAME", "name", "变比", copy));
    std::string expected = original;
    const std::string old_value = "\xB5\xE7\xC1\xF7\xBB\xA5\xB8\xD0\xC6\xF7";
    expected.replace(expected.find(old_value), old_value.size(), "\xB1\xE4\xB1\xC8");
    EXPECT_EQ(read_bytes(copy), expected);
}

}  // namespace
