// What reaches "Autoflag.ini", looked at as the bytes on disk: GBK texts, the moment each entry
// is written, a start-up that must not disturb the file, and damaged files.

#include <cstdint>
#include <functional>
#include <string>

#include "app/modules.h"
#include "tests/support/program/program_harness.h"

namespace settings_test {

using SettingsFormTest = test_support::ProgramHarness;
namespace {

bool contains(const std::string& bytes, const std::string& part) {
    return bytes.find(part) != std::string::npos;
}

// GBK bytes of the Chinese texts used below (written out, so that the test does not rely on
// the conversion it checks).
const std::string kGbkYiHaoBianBi = "\xD2\xBB\xBA\xC5\xB1\xE4\xB1\xC8";  // 一号变比
const std::string kGbkGanShi = "\xB8\xC9\xCA\xBD";                       // 干式
const std::string kGbkDianYa = "\xB5\xE7\xD1\xB9";                       // 电压
const std::string kGbkHuGanQi = "\xBB\xA5\xB8\xD0\xC6\xF7";              // 互感器
const std::string kGbkXing = "\xD0\xCD";                                 // 型

TEST_F(SettingsFormTest, GbkFileIsReadAndWrittenInGbk) {
    folder.write_file("Autoflag.ini",
                      "[ctnameflag]\r\nFLAG=1\r\n[CTNAME]\r\nName=" + kGbkYiHaoBianBi +
                          "\r\n[PTTypeflag]\r\nflag=1\r\n[PTType]\r\nType=" + kGbkGanShi +
                          "\r\n[PTnameflag]\r\nflag = 1\r\n[PTname]\r\nname = " + kGbkDianYa +
                          "  \r\n[CTSNflag]\r\nflag=1\r\n[CTsn]\r\nsn=12345678901234567890\r\n"
                          "[PTusnflag]\r\nflag=1\r\n[PTusn]\r\nPTusn=100V\r\n");

    app::Form1& f = start();

    EXPECT_EQ(f.Text10.Text(), "一号变比");
    EXPECT_EQ(f.ct_params[app::ct::report_name], "一号变比");
    EXPECT_EQ(f.Text64.Text(), "干式");
    EXPECT_EQ(f.Text39.Text(), "电压");
    EXPECT_EQ(f.Text13.Text(), "12345678901234567890");
    // A longer value read earlier leaves nothing behind in a shorter one read later.
    EXPECT_EQ(f.Combo16.ListIndex(), 2);

    // Written back in place, under the names as the file spells them, still in GBK.
    std::string bytes = folder.read_file("Autoflag.ini");
    EXPECT_TRUE(contains(bytes, "[CTNAME]\r\nName=" + kGbkYiHaoBianBi + "\r\n")) << bytes;
    EXPECT_TRUE(contains(bytes, "Type=" + kGbkGanShi + "\r\n")) << bytes;

    f.SSTab1.set_Tab(0);
    ASSERT_TRUE(f.Text12.user_set_text("互感器"));
    bytes = folder.read_file("Autoflag.ini");
    EXPECT_TRUE(contains(bytes, "[CTtype]\r\ntype=" + kGbkHuGanQi + "\r\n")) << bytes;
    EXPECT_FALSE(contains(bytes, "互感器"));  // never the program's own UTF-8
}

TEST_F(SettingsFormTest, ValueCutInsideACharacterIsNotWrittenBackHalf) {
    // The file ends in the middle of a double-byte character.
    folder.write_file("Autoflag.ini",
                      "[CTTypeflag]\r\nflag=1\r\n[CTtype]\r\ntype=" + kGbkXing + "\xD0");

    app::Form1& f = start();

    EXPECT_EQ(f.Text12.Text(), "型?");
    const std::string bytes = folder.read_file("Autoflag.ini");
    EXPECT_TRUE(contains(bytes, "type=" + kGbkXing + "?\r\n")) << bytes;
}

TEST_F(SettingsFormTest, StartUpThatRestoresNothingNewLeavesTheFileByteForByte) {
    // Every value here differs from what start-up first puts into the boxes, and every flag
    // that would apply one is 0: were anything of the filling stored, the file would change.
    // What the restore does apply (the rated currents, the report contents) is stored as the
    // file already holds it.
    const std::string bytes =
        "[CTipnflag]\r\nflag=1\r\n[CTipn]\r\nCTipn=300\r\n"
        "[CTisnflag]\r\nflag=1\r\n[CTisn]\r\nCTisn=5\r\n"
        "[CTFrqflag]\r\nflag=0\r\n[CTFrq]\r\nFrq=60Hz\r\n"
        "[PTFrqflag]\r\nflag=0\r\n[PTFrq]\r\nFrq=60Hz\r\n"
        "[PTusnflag]\r\nflag=0\r\n[PTusn]\r\nPTusn=110V\r\n"
        "[CTRctTmpflag]\r\nflag=0\r\n[CTRctTmp]\r\nRctTmp=20\r\n"
        "[CTTmpflag]\r\nflag=0\r\n[CTTmp]\r\nTmp=40\r\n"
        "[CTwind2flag]\r\nflag=0\r\n[CTwind2]\r\nwind2=7\r\n"
        "[CTNameflag]\r\nflag=0\r\n[CTname]\r\nname=" +
        kGbkYiHaoBianBi +
        "\r\n"
        "[PTupnflag]\r\nflag=0\r\n[PTupn]\r\nPTupn=110\r\n"
        "[Autoflag]\r\nflag=0\r\n[Rctflag]\r\nflag=1\r\n"
        "[Reportflag]\r\nflag=1\r\n[RctReportflag]\r\nflag=1\r\n"
        "[ExcitationReportflag]\r\nflag=1\r\n[PolarityReportflag]\r\nflag=1\r\n"
        "[RatioReportflag]\r\nflag=1\r\n[BurdenReportflag]\r\nflag=1\r\n"
        "[CoarseratioReportflag]\r\nflag=1\r\n[Assessflag]\r\nflag=0\r\n"
        "[Deviceflag]\r\ndevice=ZEM-3\r\nsn=12345\r\n[CT_Count]\r\nCT_Count=12\r\n";
    folder.write_file("Autoflag.ini", bytes);
    // As an earlier main window of this process left it: the folder alone opens no file.
    app::app_path = ".\\";

    app::Form1& f = start();

    EXPECT_EQ(f.Combo8.Text(), "50Hz");
    EXPECT_EQ(f.Combo19.Text(), "50Hz");
    EXPECT_EQ(f.Combo16.Text(), "57.74V");
    EXPECT_EQ(f.Combo6.Text(), "300");
    EXPECT_EQ(f.Combo7.Text(), "5");
    EXPECT_EQ(f.Text10.Text(), "");
    EXPECT_EQ(folder.read_file("Autoflag.ini"), bytes);
}

TEST_F(SettingsFormTest, UnusableFileStartsWithDefaultsAndTheProgramWorksOnInMemory) {
    // A folder where the file should be: nothing can be read from it or written to it.
    std::filesystem::create_directory(ini_path());

    app::Form1& f = start();

    EXPECT_EQ(f.Combo6.Text(), "300");
    EXPECT_EQ(f.Combo7.Text(), "5");
    EXPECT_EQ(f.ct_params[app::ct::rated_ipn], "300");
    f.SSTab1.set_Tab(0);
    ASSERT_TRUE(f.Combo6.user_set_text("750"));
    ASSERT_TRUE(f.Text13.user_set_text("SN9"));
    EXPECT_EQ(f.ct_params[app::ct::rated_ipn], "750");
    EXPECT_EQ(f.ct_params[app::ct::ct_serial], "SN9");
    EXPECT_TRUE(std::filesystem::is_directory(ini_path()));
    EXPECT_TRUE(rt.message_boxes().empty());
}

// An entry of the settings pages as the operator changes it, and the pair it is kept under.
struct StoredEntry {
    const char* what;
    int tab;
    std::function<bool(app::Form1&)> change;
    const char* flag_section;
    const char* value_section;
    const char* key;
    const char* value;
};

TEST_F(SettingsFormTest, EveryStoredEntryWritesItsPairTheMomentItChanges) {
    const StoredEntry entries[] = {
        {"CT report name", 0, [](app::Form1& f) { return f.Text10.user_set_text("名称A"); },
         "CTNameflag", "CTname", "name", "名称A"},
        {"CT model", 0, [](app::Form1& f) { return f.Text12.user_set_text("LMZ"); }, "CTTypeflag",
         "CTtype", "type", "LMZ"},
        {"CT serial", 0, [](app::Form1& f) { return f.Text13.user_set_text("S1"); }, "CTSNflag",
         "CTsn", "sn", "S1"},
        {"CT temperature", 0, [](app::Form1& f) { return f.Text30.user_set_text("31"); },
         "CTTmpflag", "CTTmp", "Tmp", "31"},
        {"primary current typed", 0, [](app::Form1& f) { return f.Combo6.user_set_text("800"); },
         "CTipnflag", "CTipn", "CTipn", "800"},
        {"primary current picked", 0, [](app::Form1& f) { return f.Combo6.user_select(3); },
         "CTipnflag", "CTipn", "CTipn", "600"},
        {"secondary current", 0, [](app::Form1& f) { return f.Combo7.user_select(1); }, "CTisnflag",
         "CTisn", "CTisn", "1"},
        {"CT frequency", 0, [](app::Form1& f) { return f.Combo8.user_select(1); }, "CTFrqflag",
         "CTFrq", "Frq", "60Hz"},
        {"first terminal, when left", 0,
         [](app::Form1& f) {
             return f.Combo20[1].user_focus() && f.Combo20[1].user_set_text("4") &&
                    f.Combo20[0].user_focus();
         },
         "CTwind1flag", "CTwind1", "wind1", "4"},
        {"PT report name", 5, [](app::Form1& f) { return f.Text39.user_set_text("PT名"); },
         "PTNameflag", "PTname", "name", "PT名"},
        {"PT serial", 5, [](app::Form1& f) { return f.Text63.user_set_text("7"); }, "PTSNflag",
         "PTsn", "sn", "7"},
        {"PT type", 5, [](app::Form1& f) { return f.Text64.user_set_text("JDZ"); }, "PTTypeflag",
         "PTType", "Type", "JDZ"},
        {"PT primary voltage", 5, [](app::Form1& f) { return f.Text25.user_set_text("10"); },
         "PTupnflag", "PTupn", "PTupn", "10"},
        {"PT secondary voltage", 5, [](app::Form1& f) { return f.Combo16.user_select(2); },
         "PTusnflag", "PTusn", "PTusn", "100V"},
        {"PT frequency", 5, [](app::Form1& f) { return f.Combo19.user_select(1); }, "PTFrqflag",
         "PTFrq", "Frq", "60Hz"},
    };
    app::Form1& f = start();
    for (const StoredEntry& e : entries) {
        SCOPED_TRACE(e.what);
        f.SSTab1.set_Tab(e.tab);
        // A flag cleared behind the program's back is set again by the next write.
        store(e.flag_section, "flag", "0");
        ASSERT_TRUE(e.change(f));
        EXPECT_EQ(stored(e.flag_section, "flag"), "1");
        EXPECT_EQ(stored(e.value_section, e.key), e.value);
    }
}

// A pseudo-random run of bytes of every value (a reproducible sequence).
std::string binary_junk(std::size_t size) {
    std::string out;
    std::uint32_t seed = 2024;
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        out += static_cast<char>(seed >> 24);
    }
    return out;
}

// "[CTipnflag]", "flag=1" in UTF-16: not the file's code page, so it means nothing.
const char kUtf16Bytes[] =
    "\xFF\xFE[\0C\0T\0i\0p\0n\0f\0l\0a\0g\0]\0\r\0\n\0f\0l\0a\0g\0=\0"
    "1\0";
const std::string kUtf16Text(kUtf16Bytes, sizeof kUtf16Bytes - 1);

TEST_F(SettingsFormTest, DamagedFilesStartWithDefaultsAndKeepTheirBytes) {
    const struct {
        const char* what;
        std::string bytes;
        const char* primary_current;
    } cases[] = {
        {"binary junk", binary_junk(4096), "300"},
        {"text of another encoding", kUtf16Text, "300"},
        {"one endless line", std::string(200000, '[') + "CTipnflag]" + std::string(1000, '='),
         "300"},
        // The flag survived, its value was cut off with the rest of the file.
        {"cut in the middle of a line", "[CTipnflag]\r\nflag=1\r\n[CTipn]\r\nCTip", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(ini_path());
        folder.write_file("Autoflag.ini", c.bytes);

        app::Form1& f = start();

        EXPECT_EQ(f.Combo6.Text(), c.primary_current);
        EXPECT_EQ(f.Combo7.Text(), "5");
        EXPECT_EQ(f.Combo8.Text(), "50Hz");
        EXPECT_EQ(f.Text10.Text(), "");
        // What the restore stores comes after everything the file held, which stays as it was.
        const std::string after = folder.read_file("Autoflag.ini");
        EXPECT_EQ(after.compare(0, c.bytes.size(), c.bytes), 0);
        EXPECT_EQ(stored("CTisn", "CTisn"), "5");
        shut_down();
    }
}

}  // namespace
}  // namespace settings_test
