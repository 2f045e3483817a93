// The CT and PT saves of the main window: names, counters, the assessment texts, the folders,
// and what a failing disk leaves.

#include <string>
#include <vector>

#include "reports/report_names.h"
#include "tests/reports/file_system_faults.h"
#include "tests/reports/report_form_fixture.h"
#include "tests/reports/report_ini_reader.h"
#include "tests/support/own_test_trace.h"

namespace reports_test {
namespace {

// A click on a button of the report tab (a save ends on page 0).
void click(forms::CommandButton& button) {
    // The parent is cast to the main window without a check, so this helper fits only buttons
    // whose parent is the form itself.
    auto& f = static_cast<app::Form1&>(button.Parent());
    // Without this step a second click in the same test would start from page 0, where the first
    // save ended.
    f.SSTab1.set_Tab(6);
    EXPECT_TRUE(button.user_click());
}

// The fixture's name "一号" goes into the file name as CT_<name>_<counter>.zem. With no stored
// counter the last part stays empty, so the first file is "CT_一号_.zem" and the next one
// "CT_一号_1.zem".
class CtSaveTest : public ReportFormTest {
  protected:
    app::Form1& ready() {
        app::Form1& f = page(6);
        f.Text10.set_Text("一号");
        f.Text55.set_Text("一号");
        return f;
    }
};

// An absent counter is not the same as 0: the name ends in a bare underscore, yet 1 is stored, so
// the second save goes on with "_1".
TEST_F(CtSaveTest, FirstSaveHasNoCounterInItsNameAndStoresOne) {
    app::Form1& f = ready();
    click(f.Command22);
    EXPECT_EQ(names_in(ct_day()), std::vector<std::string>{"CT_一号_.zem"});
    EXPECT_EQ(stored("CT_Count", "CT_Count"), "1");
    EXPECT_TRUE(rt.message_boxes().empty());
    EXPECT_EQ(f.SSTab1.Tab(), 0);

    const std::string file = test_support::read_bytes(ct_day() / "CT_一号_.zem");
    // The raw head of the file is compared before unshifted() is applied. This pins the byte form
    // on disk, which the checks below would not notice if writer and reader changed together.
    EXPECT_EQ(file.substr(0, 10), std::string("\xFF\xFE\x5C\x47\x6D\x62\x68\x5E\x0D\x0A", 10));
    const auto sections = read_sections(unshifted(file));
    EXPECT_EQ(section(sections, "Zemtrax Report").at("Report:"), "004EF753");
    EXPECT_EQ(section(sections, "Zemtrax Report").at("Date:"), "2024/5/6    9:03:07");
    EXPECT_EQ(section(sections, "Flag").at("check6.value:"), "1");
    // The blank after the colon belongs to the key, so a lookup without it asks for another key.
    EXPECT_EQ(section(sections, "Settings").at("CT Type: "), "P");
}

// A save uses the stored number and then stores the next one: 7 names the first file, 8 the
// second, and 9 is left for a third.
TEST_F(CtSaveTest, TwoSavesOfOneNameAndDayTakeConsecutiveCounters) {
    store("CT_Count", "CT_Count", "7");
    app::Form1& f = ready();
    click(f.Command22);
    click(f.Command22);
    EXPECT_EQ(names_in(ct_day()), (std::vector<std::string>{"CT_一号_7.zem", "CT_一号_8.zem"}));
    EXPECT_EQ(stored("CT_Count", "CT_Count"), "9");
}

TEST_F(CtSaveTest, AnExistingReportIsNeverWrittenOver) {
    store("CT_Count", "CT_Count", "7");
    app::Form1& f = ready();
    test_support::write_bytes(ct_day() / "CT_一号_7.zem", "kept");
    click(f.Command22);
    EXPECT_EQ(test_support::read_bytes(ct_day() / "CT_一号_7.zem"), "kept");
    // The stored 7 is taken, so the save moves on to 8 and stores 9. The stored value follows the
    // number really used, not the one first read.
    EXPECT_EQ(names_in(ct_day()), (std::vector<std::string>{"CT_一号_7.zem", "CT_一号_8.zem"}));
    EXPECT_EQ(stored("CT_Count", "CT_Count"), "9");
    EXPECT_EQ(f.report_state.ct_count, "8");  // the workbook of this save takes the same
}

// The refusal must not use up a number. The counter " 5 " is read and trimmed to "5", and the
// later accepted save still gets "_5".
TEST_F(CtSaveTest, NoContentChosenIsRefusedWithTheCounterStillRead) {
    store("CT_Count", "CT_Count", " 5 ");
    app::Form1& f = ready();
    choose_content({});
    click(f.Command22);
    ASSERT_EQ(rt.message_boxes().size(), 1u);
    EXPECT_EQ(rt.message_boxes()[0].text, "请选择需要保存的选项！");
    EXPECT_EQ(rt.message_boxes()[0].title, "警告");
    EXPECT_EQ(rt.message_boxes()[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(f.report_state.ct_count, "5");
    // The choice is checked before any folder is made, so a refused save leaves no trace on the
    // drive.
    EXPECT_FALSE(fs::exists(ct_root() / "Zem_Files"));
    EXPECT_EQ(f.SSTab1.Tab(), 6);  // a refused save stays on its page

    choose_content({&f.Check14});  // one box is enough
    click(f.Command22);
    EXPECT_EQ(names_in(ct_day()), std::vector<std::string>{"CT_一号_5.zem"});
}

TEST_F(CtSaveTest, AssessmentTextsOfTheSave) {
    app::Form1& f = ready();
    // Three marks that differ from "√" give three names in the brackets, so "n/a" counts as not
    // passed just as "×" does. A failed result without such a mark keeps empty brackets, and an
    // unticked Check17 empties both texts whatever the result.
    const struct {
        int check17;
        const char* overall;
        std::vector<std::pair<int, const char*>> marks;
        const char* text;
        const char* text_en;
    } cases[] = {
        {1, "失败", {{1, "×"}, {3, "×"}, {7, "n/a"}}, "失败  (ALF  Ts  N)", "Failed  (ALF  Ts  N)"},
        {1, "失败", {}, "失败  ()", "Failed  ()"},
        {1, "通过", {}, "通过", "OK"},
        {1, "", {}, "", ""},
        {0, "失败", {{1, "×"}}, "", ""},
    };
    for (const auto& c : cases) {
        f.Check17.set_Value(c.check17);
        // The window is shared by the rows, so the marks are set back to "√" first. Otherwise the
        // "×" of the first row would still be there in the second, which expects "()". Index 11
        // holds the overall result and is set separately.
        for (int i = 0; i < 10; ++i) f.TextBox73[i].set_Text("√");
        for (const auto& [index, mark] : c.marks) f.TextBox73[index].set_Text(mark);
        // The save tells the overall result of the verdicts.
        const std::string overall = c.overall;
        // The verdict codes are 2 for failed, 1 for passed and 0 for none, so "失败" becomes 2 and
        // an empty result 0.
        f.ct_results.excitation_verdict = overall == "失败" ? 2 : overall == "通过" ? 1 : 0;
        f.TextBox73[11].set_Text(c.overall);
        // Each row writes its own file: the five saves are named "_", "_1", "_2", "_3" and "_4".
        // The file checks after the loop rely on this, so adding or moving a row changes which
        // names they must open.
        click(f.Command22);
        EXPECT_EQ(f.report_state.assess_text, c.text);
        EXPECT_EQ(f.report_state.assess_text_en, c.text_en);
    }
    // The last file: the assessment not chosen.
    const std::string last = test_support::read_bytes(ct_day() / "CT_一号_4.zem");
    // The section is written even when the assessment is not chosen; only its flag tells the
    // reader so.
    const auto assess = section(read_sections(unshifted(last)), "Assess");
    EXPECT_EQ(assess.at("AssessFlag"), "0");
    const std::string first = test_support::read_bytes(ct_day() / "CT_一号_.zem");
    EXPECT_EQ(section(read_sections(unshifted(first)), "Assess").at("CT Assess"),
              "Failed  (ALF  Ts  N)");
}

TEST_F(CtSaveTest, ErrorCurvesAndUserPointsComeFromTheEvaluationAndTheViews) {
    app::Form1& f = ready();
    f.ct_results.curve10.entries = {{20, 1.5}, {10, 3.25}};
    // Two entries go with the value 1: this is the index of the last entry, not their number.
    // Index 1 is the pair {10, 3.25}, which is why "m10_1" reads "10.00".
    f.ct_results.curve10.last = 1;
    f.curve_view.user10_m[7] = 12.5;
    f.curve_view.user_volts[9] = 1000.5;
    click(f.Command22);
    const auto sections =
        read_sections(unshifted(test_support::read_bytes(ct_day() / "CT_一号_.zem")));
    EXPECT_EQ(section(sections, "Flag").at("ww2:"), "1");
    // A curve without a result leaves its flag empty, which is not the same as "0".
    EXPECT_EQ(section(sections, "Flag").at("ww5:"), "");  // never computed
    EXPECT_EQ(section(sections, "10%Data").at("m10_1"), "10.00");
    EXPECT_EQ(section(sections, "10%Data").at("l10_0"), "1.50");
    EXPECT_EQ(section(sections, "10%Data").at("m10_user_7"), "12.50");
    EXPECT_EQ(section(sections, "User Data").at(" 9_V"), "1000.500");
}

// Only the first line of the version file reaches the report, converted from GBK, and the blanks
// around the device name are dropped. An empty or absent version file gives an empty value and no
// message.
TEST_F(CtSaveTest, VersionLineAndDeviceFromTheInstallation) {
    store("Deviceflag", "device", " ZEM-6 ");
    store("Deviceflag", "sn", "A0012");
    app::Form1& f = ready();
    const struct {
        const char* file;  // the version file's bytes (GBK)
        const char* line;
    } cases[] = {{"V6.2 \xB0\xE6\r\nsecond\r\n", "V6.2 版"}, {"", ""}, {nullptr, ""}};
    // This follows the report counter: 0 stands for the first save, whose name has no number, then
    // come "_1" and "_2".
    int save = 0;
    for (const auto& c : cases) {
        // Removing a file that is not there is no error, so the first round passes. The step is
        // needed for the last row, where nullptr means no file at all, unlike "" which writes an
        // empty one.
        fs::remove(folder / "版本.txt");
        if (c.file != nullptr) test_support::write_bytes(folder / "版本.txt", c.file);
        click(f.Command22);
        const std::string name =
            save == 0 ? "CT_一号_.zem" : "CT_一号_" + std::to_string(save) + ".zem";
        ++save;
        const auto info = section(
            read_sections(unshifted(test_support::read_bytes(ct_day() / name))), "Zemtrax Report");
        EXPECT_EQ(info.at("Version:"), c.line) << name;
        EXPECT_EQ(info.at("Test1:"), "ZEM-6");
        EXPECT_EQ(info.at("Test SN:"), "A0012");
    }
    EXPECT_TRUE(rt.message_boxes().empty());
}

TEST_F(CtSaveTest, WorkbookFolderOnlyWithASpreadsheet) {
    app::Form1& f = ready();
    click(f.Command22);
    EXPECT_FALSE(fs::exists(ct_root() / "Excel_Files"));
    // The setting is changed while the window is open, and the next save must follow it.
    configure("spreadsheet = yes\n");
    click(f.Command22);
    EXPECT_TRUE(fs::is_directory(ct_root() / "Excel_Files" / "2024-05-06"));
}

TEST_F(CtSaveTest, TheDateIsReadOnceForBothFoldersAndTheFile) {
    configure("spreadsheet = yes\n");
    install_template();
    app::Form1& f = ready();
    // One second before midnight, so the two seconds that pass during the warning change the day.
    rt.set_local_now({2024, 5, 6, 23, 59, 59});
    // The counter cannot be stored: its warning comes between the report file and the
    // workbook's folder, and midnight passes while it is open.
    fs::remove(ini_path());
    // A folder standing where the settings file belongs makes the store fail. The file has to be
    // removed first, because create_directory does not replace a file.
    fs::create_directory(ini_path());
    // The action runs while the warning is being answered, in the middle of the save. A second
    // reading of the clock after it would put the workbook under 2024-05-07.
    rt.answer_next(platform::MsgAnswer::OK, [&] { rt.set_local_now({2024, 5, 7, 0, 0, 1}); });
    click(f.Command22);
    ASSERT_EQ(rt.message_boxes().size(), 1u);
    EXPECT_NE(rt.message_boxes()[0].text.find("报告计数无法写入"), std::string::npos);
    EXPECT_EQ(names_in(ct_day("2024-05-06")), std::vector<std::string>{"CT_一号_.zem"});
    EXPECT_EQ(names_in(ct_root() / "Excel_Files"), std::vector<std::string>{"2024-05-06"});
    EXPECT_EQ(names_in(ct_root() / "Zem_Files"), std::vector<std::string>{"2024-05-06"});
    // The workbook takes the same name as the report file, here without a counter because none
    // could be read.
    EXPECT_EQ(names_in(ct_root() / "Excel_Files" / "2024-05-06"),
              std::vector<std::string>{"CT_一号_.xlsx"});
}

TEST_F(CtSaveTest, MissingRootIsToldAndNothingIsSaved) {
    store("CT_Count", "CT_Count", "3");
    app::Form1& f = ready();
    fs::remove_all(ct_root());
    click(f.Command22);
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0], "报告目录不存在：D:\\CT报告\n报告未保存！");
    EXPECT_EQ(rt.message_boxes()[0].title, "警告");
    // The save makes folders below the root but not the root itself.
    EXPECT_FALSE(fs::exists(ct_root()));
    // A failed save leaves the counter alone, so the next successful one still uses 3.
    EXPECT_EQ(stored("CT_Count", "CT_Count"), "3");
}

TEST_F(CtSaveTest, ReadOnlyRootIsToldAndNothingIsSaved) {
    store("CT_Count", "CT_Count", "3");
    app::Form1& f = ready();
    ReadOnlyFolder read_only(ct_root());
    if (!read_only.ok()) GTEST_SKIP() << "cannot make a folder read-only here";
    click(f.Command22);
    ASSERT_EQ(box_texts().size(), 1u);
    // The message names the first folder that could not be made, in the drive form the operator
    // knows rather than the path of the test's folder.
    EXPECT_EQ(box_texts()[0], "无法创建文件夹：D:\\CT报告\\Zem_Files\n报告未保存！");
    EXPECT_EQ(stored("CT_Count", "CT_Count"), "3");
}

TEST_F(CtSaveTest, FullDiskIsToldAndLeavesNoFile) {
    store("CT_Count", "CT_Count", "3");
    app::Form1& f = ready();
    fs::create_directories(ct_root() / "Zem_Files");
    SmallFileSystem small(ct_root() / "Zem_Files", 4096);
    if (!small.ok()) GTEST_SKIP() << "cannot mount a small file system here";
    // The day folder is made after the small file system is in place, because a folder made
    // earlier would be hidden below the mount.
    ASSERT_TRUE(fs::is_directory(ct_day()) || fs::create_directory(ct_day()));
    // The filler takes 3000 of the 4096 bytes asked for, so the folders exist but the report no
    // longer fits.
    test_support::write_bytes(ct_day() / "filler", std::string(3000, 'f'));
    click(f.Command22);
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0],
              "无法写入报告文件：D:\\CT报告\\Zem_Files\\2024-05-06\\CT_一号_3.zem\n报告未保存！");
    // Only the filler may remain, so a half-written temporary file would fail this check as well.
    EXPECT_EQ(names_in(ct_day()), std::vector<std::string>{"filler"});
    EXPECT_EQ(stored("CT_Count", "CT_Count"), "3");
}

TEST_F(CtSaveTest, AWriteCutShortIsToldAndLeavesNoFile) {
    store("CT_Count", "CT_Count", "3");
    app::Form1& f = ready();
    fs::create_directories(ct_day());
    {
        // The inner block ends the limit right after the click, before the results are read back.
        FileSizeLimit limit(2000);  // the report is larger; the settings file is not
        click(f.Command22);
    }
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_NE(box_texts()[0].find("无法写入报告文件"), std::string::npos);
    EXPECT_TRUE(names_in(ct_day()).empty());
    EXPECT_EQ(stored("CT_Count", "CT_Count"), "3");
}

// A stored counter that is no number does not stop the saves: the first free numbered name is
// taken (an existing report stays as it was), a sound counter is stored after it, and the
// operator is told once, however often the counter is found damaged.
TEST_F(CtSaveTest, ADamagedCounterIsToldOnceAndTheNextFreeNumberIsTaken) {
    store("CT_Count", "CT_Count", "abc");
    app::Form1& f = ready();
    fs::create_directories(ct_day());
    test_support::write_bytes(ct_day() / "CT_一号_1.zem", "kept");
    click(f.Command22);
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_NE(box_texts()[0].find("报告计数无效"), std::string::npos);
    EXPECT_NE(box_texts()[0].find("abc"), std::string::npos);
    EXPECT_EQ(rt.message_boxes()[0].icon, platform::MsgIcon::Information);
    // The search for a free name starts at 1 when the counter is unusable: 1 is taken, so 2 is
    // used and 3 is stored.
    EXPECT_EQ(names_in(ct_day()), (std::vector<std::string>{"CT_一号_1.zem", "CT_一号_2.zem"}));
    EXPECT_EQ(test_support::read_bytes(ct_day() / "CT_一号_1.zem"), "kept");
    EXPECT_EQ(stored("CT_Count", "CT_Count"), "3");

    // A negative number counts as damaged too. The search finds 1 and 2 taken, uses 3 and stores
    // 4, and the number of boxes stays at one.
    store("CT_Count", "CT_Count", "-4");
    click(f.Command22);
    EXPECT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(names_in(ct_day()),
              (std::vector<std::string>{"CT_一号_1.zem", "CT_一号_2.zem", "CT_一号_3.zem"}));
    EXPECT_EQ(stored("CT_Count", "CT_Count"), "4");
}

TEST_F(CtSaveTest, ReportFileNameBoxIsFilteredLikeTheReportName) {
    app::Form1& f = ready();
    EXPECT_TRUE(f.Text55.user_type("/"));
    ASSERT_EQ(rt.message_boxes().size(), 1u);
    EXPECT_EQ(rt.message_boxes()[0].title, "提示");
    EXPECT_EQ(f.Text55.Text().find('/'), std::string::npos);
    f.Text55.set_Text("..\\..\\x");
    // Text set by the program is filtered like typed text. The backslashes go and the dots stay,
    // so what is left is one plain name that cannot lead out of the day folder.
    EXPECT_EQ(f.Text55.Text(), "....x");
    click(f.Command22);
    // The name comes from Text55; Text10 still holds "一号" and does not appear.
    EXPECT_EQ(names_in(ct_day()), std::vector<std::string>{"CT_....x_.zem"});
}

// Unlike the CT, a PT save without a stored counter writes 0 into the name. Command30 is clicked
// directly because click() would first leave page 5; Command27 on the report page then goes on
// with the same counter.
TEST_F(ReportFormTest, FirstPtSaveUsesCounterZero) {
    app::Form1& f = page(5);
    f.Text39.set_Text("PT1");
    EXPECT_TRUE(f.Command30.user_click());
    f.SSTab1.set_Tab(6);
    EXPECT_EQ(names_in(pt_day()), std::vector<std::string>{"PT__PT1_0.zem"});
    EXPECT_EQ(stored("PT_Count", "PT_Count"), "1");
    const std::string file = test_support::read_bytes(pt_day() / "PT__PT1_0.zem");
    // The length 20 is the two leading bytes, the 16 characters of the heading and the line end.
    // The heading is plain text here, without the shift of the CT file.
    EXPECT_EQ(file.substr(0, 20), std::string("\xFF\xFE[PT Test Report]\r\n", 20));
    EXPECT_EQ(file.back(), '\0');
    click(f.Command27);
    EXPECT_EQ(names_in(pt_day()), (std::vector<std::string>{"PT__PT1_0.zem", "PT__PT1_1.zem"}));
    EXPECT_FALSE(fs::exists(pt_root() / "Excel_Files"));
    EXPECT_TRUE(rt.message_boxes().empty());
}

TEST_F(ReportFormTest, DamagedOrSaturatedPtCounterIsToldAndNothingIsSaved) {
    app::Form1& f = page(6);
    // A PT save refuses a bad counter where a CT save looks for a free number, and it tells so
    // every time. 40000 is refused like "abc"; 32767 is the largest signed 16-bit number, so no
    // next count could follow it.
    for (const char* counter : {"abc", "40000", "32767"}) {
        store("PT_Count", "PT_Count", counter);
        click(f.Command27);
        EXPECT_EQ(stored("PT_Count", "PT_Count"), counter);
    }
    ASSERT_EQ(box_texts().size(), 3u);
    EXPECT_NE(box_texts()[0].find("报告计数无效"), std::string::npos);
    EXPECT_NE(box_texts()[1].find("报告计数无效"), std::string::npos);
    EXPECT_NE(box_texts()[2].find("32767"), std::string::npos);
    EXPECT_FALSE(fs::exists(pt_root() / "Zem_Files"));
}

TEST_F(ReportFormTest, PtSaveWithoutItsRootIsTold) {
    app::Form1& f = page(6);
    fs::remove_all(pt_root());
    click(f.Command27);
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0], "报告目录不存在：D:\\PT报告\n报告未保存！");
    // Nothing was stored before, and the failed save does not create the entry.
    EXPECT_EQ(stored("PT_Count", "PT_Count"), "");
}

// A CT and a PT report saved on a drive that holds only the two roots: each save makes its day
// folder and places its file there.
TEST_F(ReportFormTest, CtAndPtReportsSavedOnAFreshDrive) {
    app::Form1& f = page(6);
    f.Text55.set_Text("一号");
    click(f.Command22);
    f.Text39.set_Text("PT1");
    click(f.Command27);
    EXPECT_EQ(names_in(ct_day()), std::vector<std::string>{"CT_一号_.zem"});
    EXPECT_EQ(names_in(pt_day()), std::vector<std::string>{"PT__PT1_0.zem"});
    EXPECT_TRUE(rt.message_boxes().empty());
}

// A text as strace writes it (octal and hex escapes, quotes) back as its bytes.
std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        if (next >= '0' && next <= '7') {
            int value = 0;
            // At most three octal digits belong to one byte: "\345" gives 3*64 + 4*8 + 5 = 229,
            // the byte E5. Shorter forms end at the first character that is no octal digit.
            for (int digits = 0; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7';
                 ++digits, ++i) {
                value = value * 8 + (text[i] - '0');
            }
            // The digit loop stops one past its last digit and the outer loop steps on again, so
            // without this the character after the escape would be lost.
            --i;
            out += static_cast<char>(value);
        } else if (next == 'x' && i + 2 < text.size()) {
            // Here i stands on the "x", and the two digits follow it.
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            // An escaped quote or backslash stands for itself.
            out += next;
        }
    }
    return out;
}

// The path of one traced call below the drive D: ("" for any other), a temporary file's
// random letters left out.
std::string on_drive(const std::string& path) {
    const std::string marker = "/drives/D/";
    const std::size_t at = path.find(marker);
    if (at == std::string::npos) return "";
    std::string relative = path.substr(at + marker.size());
    // For a path without a slash rfind gives npos, and adding 1 wraps to 0, so the whole text is
    // the name.
    const std::size_t name = relative.rfind('/') + 1;
    // Only a name that begins with a dot loses its last seven characters, such as ".aB3dE9" after
    // ".zem". The length test keeps the cut inside the name, away from the folder part.
    if (relative.compare(name, 1, ".") == 0 && relative.size() > name + 7) {
        relative = relative.substr(0, relative.size() - 7) + " (temporary)";
    }
    return relative;
}

// The system calls of the two saves, as strace sees them: each new folder is flushed in its
// parent once made, the report's data is flushed before it takes its name, and the day folder
// is flushed after the name is placed, so that a report said to be saved survives a power cut.
TEST(ReportSystemCalls, TheDayFolderIsFlushedAfterTheReportTakesItsName) {
    // The -y option makes strace print the path behind a descriptor, without which an fsync could
    // not be tied to a folder or file.
    const test_support::OwnTestTrace trace = test_support::trace_own_test(
        "ReportFormTest.CtAndPtReportsSavedOnAFreshDrive",
        "-y -e signal=none -e trace=mkdir,mkdirat,fsync,fdatasync,rename,renameat,renameat2,link");
    if (!trace.cannot_trace.empty()) GTEST_SKIP() << trace.cannot_trace;
    // The list of calls means something only if the traced test itself passed.
    EXPECT_EQ(trace.test_failed, "");
    std::vector<std::string> calls;
    for (const std::string& line : trace.lines) {
        // These calls return 0 on success, so failed attempts are left out, such as a mkdir of a
        // folder that already exists. The length test comes first because size() - 4 would wrap on
        // a shorter line.
        if (line.size() < 4 || line.compare(line.size() - 4, 4, " = 0") != 0) continue;
        const std::size_t open = line.find('(');
        // strace pads the process number in front of the call with as many blanks as it needs.
        const std::size_t space = line.find(' ');
        // The first blank must lie before the bracket, after the process number. In a line without
        // that number it would fall between the arguments, and the call's name could not be cut
        // out.
        if (open == std::string::npos || space == std::string::npos || space > open) continue;
        const std::size_t name_from = line.find_first_not_of(' ', space);
        std::string call = line.substr(name_from, open - name_from);
        std::string path;
        if (call == "fsync" || call == "fdatasync") {
            const std::size_t from = line.find('<', open);
            // The end is sought as ">)", so a ">" inside the path does not cut it short.
            const std::size_t to = line.find(">)", open);
            if (from == std::string::npos || to == std::string::npos) continue;
            path = line.substr(from + 1, to - from - 1);
        } else {
            // The folder made, or the name placed: the last quoted text of the call.
            const std::size_t last = line.rfind('"');
            const std::size_t first = line.rfind('"', last - 1);
            if (last == std::string::npos || first == std::string::npos) continue;
            path = line.substr(first + 1, last - first - 1);
        }
        if (call == "mkdirat") call = "mkdir";
        // Which of these calls is used depends on the platform and its C library. One common word
        // keeps the expected list the same for all of them.
        if (call == "renameat2" || call == "renameat" || call == "link") call = "rename";
        // The escapes are undone first, since strace writes "一" as "\344\270\200" and the expected
        // list holds the real characters.
        const std::string where = on_drive(unescaped(path));
        // Calls outside the drive give an empty text and are dropped, so work on other files does
        // not disturb the list.
        if (!where.empty()) calls.push_back(call + " " + where);
    }
    // The whole sequence is compared, so an additional, absent or moved flush fails the test. A
    // rename before the fsync of its temporary file could leave a placed name with incomplete data
    // after a power cut.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         // The drive as the test prepares it.
                         "mkdir CT报告",
                         "mkdir PT报告",
                         // The saves.
                         "mkdir CT报告/Zem_Files",
                         "fsync CT报告",
                         "mkdir CT报告/Zem_Files/2024-05-06",
                         "fsync CT报告/Zem_Files",
                         "fsync CT报告/Zem_Files/2024-05-06/.CT_一号_.zem (temporary)",
                         "rename CT报告/Zem_Files/2024-05-06/CT_一号_.zem",
                         "fsync CT报告/Zem_Files/2024-05-06",
                         "mkdir PT报告/Zem_Files",
                         "fsync PT报告",
                         "mkdir PT报告/Zem_Files/2024-05-06",
                         "fsync PT报告/Zem_Files",
                         "fsync PT报告/Zem_Files/2024-05-06/.PT__PT1_0.zem (temporary)",
                         "rename PT报告/Zem_Files/2024-05-06/PT__PT1_0.zem",
                         "fsync PT报告/Zem_Files/2024-05-06",
                     }));
}

}  // namespace
}  // namespace reports_test
