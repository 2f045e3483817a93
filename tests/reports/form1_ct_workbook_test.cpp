// The CT workbook of a save on the main window: what it takes from the window, where it is
// written and opened, the path without a spreadsheet, and a template that cannot be used.

#include "app/ct_params.h"
#include "forms/form.h"
#include "sheets/range.h"
#include "sheets/workbook.h"
#include "sheets/xlsx_reader.h"
#include "tests/reports/report_form_fixture.h"
#include "tests/support/report_template.h"

namespace reports_test {
namespace {

// Saves a CT report through the window's own button and checks what reaches the disk, the message
// boxes and the list of opened documents. A test prepares the template and settings, takes the
// window from ready(), changes some values and calls save(). Finished workbooks are then opened
// again from disk, so the cell checks cover the written file and not the program's memory. The
// report file (.zem) and the workbook are separate results: the failure tests expect the first to
// exist without the second.
class CtWorkbookSaveTest : public ReportFormTest {
  protected:
    // Runs before a test's body, so a test that wants the other setting calls configure() again
    // before ready().
    CtWorkbookSaveTest() { configure("spreadsheet = yes\n"); }

    app::Form1& ready() {
        app::Form1& f = page(6);
        // The report name is entered on the settings page; a page change copies it into the
        // report tab's file-name box.
        f.Text10.set_Text("一号");
        f.Text55.set_Text("一号");
        return f;
    }
    void save(app::Form1& f) {
        f.SSTab1.set_Tab(6);
        EXPECT_TRUE(f.Command22.user_click());
    }
    fs::path workbooks(const std::string& day = "2024-05-06") const {
        return ct_root() / "Excel_Files" / day;
    }
};

TEST_F(CtWorkbookSaveTest, TheWorkbookTakesTheWindowsValuesAndIsOpenedForTheOperator) {
    install_template();
    app::Form1& f = ready();
    // Text10 is emptied after ready() has filled both boxes. The expected file name is still
    // CT_一号_.xlsx, so the name must come from Text55.
    f.Text10.set_Text("");
    f.Text12.set_Text("");
    f.Text13.set_Text("");
    f.Text1.set_Text("无拐点");
    f.Text2.set_Text("0.5");
    f.ct_params[app::ct::standard] = "60044-6";
    f.uin = 0;
    f.exc_urms[0] = 850.5f;
    f.exc_irms[0] = 0.25f;
    f.exc_ipeak[0] = 0.375f;
    // The volts are exact in binary, so the expected texts show pure rounding to seven significant
    // digits: 1500.0625 is a tie and goes up to 1500.063, 15000.0625 becomes 15000.06, and
    // 500.0625 already fits.
    f.curve_view.user_volts[0] = 1500.0625;
    f.curve_view.user_volts[1] = 15000.0625;
    f.curve_view.user_volts[2] = 500.0625;
    save(f);

    EXPECT_TRUE(rt.message_boxes().empty());
    EXPECT_FALSE(progress_window_loaded());
    EXPECT_EQ(names_in(workbooks()), std::vector<std::string>{"CT_一号_.xlsx"});
    EXPECT_EQ(rt.opened_documents(),
              std::vector<std::string>{"D:\\CT报告\\Excel_Files\\2024-05-06\\CT_一号_.xlsx"});

    const auto book = sheets::open_xlsx((workbooks() / "CT_一号_.xlsx").string());
    sheets::Worksheet& data = book->sheet("Sheet1");
    const auto text = [&](const char* cell) { return data.range(cell).text(); };
    const struct {
        const char* cell;
        const char* text;
    } cells[] = {
        {"C2", " "},          {"C4", " "},          {"C5", " "},          {"C36", "无拐点"},
        {"D36", "无拐点"},    {"C37", "0.5 Apeak"}, {"B68", "IpeakA)"},   {"D68", "Irms(A)"},
        {"B69", "0.375"},     {"D69", "0.25"},      {"C69", "850.5"},     {"C70", ""},
        {"C111", "1500.063"}, {"C112", "15000.06"}, {"C113", "500.0625"},
    };
    for (const auto& c : cells) EXPECT_EQ(text(c.cell), c.text) << c.cell;
}

TEST_F(CtWorkbookSaveTest, VersionLineAndDeviceIdentityAsTheInstallationGivesThem) {
    install_template();
    // Read from the template itself, so the cases without a version line still hold when the
    // template's C6 text changes.
    const std::string templates_c6 =
        sheets::open_xlsx(test_support::report_template_path())->sheet("Sheet1").range("C6").text();
    app::Form1& f = ready();
    // The first case expects the first line of the version file alone, and the device name without
    // its outer spaces.
    const struct {
        const char* version_file;  // nullptr: none
        const char* device;        // nullptr: no [Deviceflag] keys
        std::string c6, e4, e5;
    } cases[] = {
        {"V6.2\r\nsecond line\r\n", " ZEM-6 ", "V6.2", "ZEM-6", "A0012"},
        {"", nullptr, templates_c6, "", ""},  // an empty file loses no workbook
        {nullptr, nullptr, templates_c6, "", ""},
    };
    int saves = 0;
    for (const auto& c : cases) {
        // The cases share one folder: without this the first case's version file would still be
        // there for the last.
        fs::remove(folder / "版本.txt");
        if (c.version_file != nullptr)
            test_support::write_bytes(folder / "版本.txt", c.version_file);
        // Both keys are stored in the cases without a device too, as empty text, to overwrite what
        // the first case left.
        store("Deviceflag", "device", c.device != nullptr ? c.device : "");
        store("Deviceflag", "sn", c.device != nullptr ? "A0012" : "");
        save(f);
        // Earlier workbooks stay in the folder, so the names run CT_一号_.xlsx, CT_一号_1.xlsx,
        // CT_一号_2.xlsx.
        const std::string name =
            saves == 0 ? "CT_一号_.xlsx" : "CT_一号_" + std::to_string(saves) + ".xlsx";
        ++saves;
        const auto book = sheets::open_xlsx((workbooks() / name).string());
        sheets::Worksheet& data = book->sheet("Sheet1");
        EXPECT_EQ(data.range("C6").text(), c.c6) << name;
        EXPECT_EQ(data.range("E4").text(), c.e4) << name;
        EXPECT_EQ(data.range("E5").text(), c.e5) << name;
    }
    EXPECT_TRUE(rt.message_boxes().empty());
}

TEST_F(CtWorkbookSaveTest, WithoutASpreadsheetOnlyTheReportFileIsWritten) {
    // With a usable template in place, a missing workbook can be put down to the setting.
    install_template();
    configure("spreadsheet = no\n");
    app::Form1& f = ready();
    save(f);
    EXPECT_EQ(names_in(ct_day()), std::vector<std::string>{"CT_一号_.zem"});
    EXPECT_FALSE(fs::exists(ct_root() / "Excel_Files"));
    EXPECT_TRUE(rt.opened_documents().empty());
    EXPECT_TRUE(rt.message_boxes().empty());
}

TEST_F(CtWorkbookSaveTest, AnUnusableTemplateIsToldAndTheReportFileStays) {
    // The space after \x04 ends the escape; without it the "da" of "damaged" would be read as
    // further hex digits.
    const struct {
        const char* what;
        const char* bytes;  // nullptr: no template
    } cases[] = {{"missing", nullptr}, {"damaged", "PK\x03\x04 damaged"}, {"empty", ""}};
    app::Form1& f = ready();
    size_t boxes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(folder / "tmp.xlsx");
        if (c.bytes != nullptr) test_support::write_bytes(folder / "tmp.xlsx", c.bytes);
        save(f);
        // Boxes from earlier cases stay in the list, so the count must grow by exactly one per
        // save. ASSERT stops the test before back() could be called on an empty list.
        ASSERT_EQ(rt.message_boxes().size(), ++boxes);
        EXPECT_EQ(rt.message_boxes().back().text,
                  "报告模板无法打开：tmp.xlsx\n报告文件已保存，报表未生成！");
        EXPECT_EQ(rt.message_boxes().back().title, "警告");
        EXPECT_FALSE(progress_window_loaded());
        EXPECT_TRUE(names_in(workbooks()).empty());
        EXPECT_TRUE(rt.opened_documents().empty());
    }
    // Three failed workbooks still leave three numbered report files, one per save.
    EXPECT_EQ(names_in(ct_day()),
              (std::vector<std::string>{"CT_一号_.zem", "CT_一号_1.zem", "CT_一号_2.zem"}));
}

TEST_F(CtWorkbookSaveTest, AWorkbookThatCannotBeWrittenIsToldAndLeavesNoFile) {
    install_template();
    app::Form1& f = ready();
    // A folder where the workbook's file would go.
    fs::create_directories(workbooks() / "CT_一号_.xlsx");
    save(f);
    ASSERT_EQ(rt.message_boxes().size(), 1u);
    EXPECT_EQ(rt.message_boxes()[0].text,
              "无法写入报表文件：D:\\CT报告\\Excel_Files\\2024-05-06\\CT_一号_.xlsx\n"
              "报告文件已保存，报表未生成！");
    // The single entry is the folder made above: no partial file beside it, and no workbook under
    // a numbered name instead.
    EXPECT_EQ(names_in(workbooks()), std::vector<std::string>{"CT_一号_.xlsx"});
    EXPECT_TRUE(fs::is_directory(workbooks() / "CT_一号_.xlsx"));
    EXPECT_FALSE(progress_window_loaded());
    EXPECT_EQ(names_in(ct_day()), std::vector<std::string>{"CT_一号_.zem"});
}

}  // namespace
}  // namespace reports_test
