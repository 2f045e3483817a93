// The PT workbook of a save on the main window: written beside the report file's counter in the
// day folder of the save and opened, or, when it cannot be built, nothing written and the
// operator told while the report file stays.

#include "forms/form.h"
#include "sheets/range.h"
#include "sheets/workbook.h"
#include "sheets/xlsx_reader.h"
#include "tests/reports/report_form_fixture.h"

namespace reports_test {
namespace {

class PtWorkbookSaveTest : public ReportFormTest {
  protected:
    PtWorkbookSaveTest() { configure("spreadsheet = yes\n"); }

    app::Form1& saved() {
        app::Form1& f = page(5);
        f.Text39.set_Text("PT1");
        EXPECT_TRUE(f.Command30.user_click());
        return f;
    }
    fs::path workbooks() const { return pt_root() / "Excel_Files" / "2024-05-06"; }
};

TEST_F(PtWorkbookSaveTest, WrittenUnderTheReportFilesCounterAndOpened) {
    install_template();
    app::Form1& f = saved();
    EXPECT_TRUE(rt.message_boxes().empty());
    EXPECT_FALSE(progress_window_loaded());
    EXPECT_EQ(names_in(pt_day()), std::vector<std::string>{"PT__PT1_0.zem"});
    EXPECT_EQ(names_in(workbooks()), std::vector<std::string>{"PT__PT1_0.xlsx"});
    EXPECT_EQ(rt.opened_documents(),
              std::vector<std::string>{"D:\\PT报告\\Excel_Files\\2024-05-06\\PT__PT1_0.xlsx"});
    const auto book = sheets::open_xlsx((workbooks() / "PT__PT1_0.xlsx").string());
    EXPECT_EQ(book->sheet_at(0).name(), "Report");
    EXPECT_EQ(book->sheet("Sheet1").range("C230").text(), "PT1");
    EXPECT_EQ(f.SSTab1.Tab(), 0);
}

TEST_F(PtWorkbookSaveTest, ATemplateThatCannotBeUsedIsToldAndTheReportFileStays) {
    // No template beside the program.
    app::Form1& f = saved();
    EXPECT_EQ(names_in(pt_day()), std::vector<std::string>{"PT__PT1_0.zem"});
    EXPECT_TRUE(names_in(workbooks()).empty());
    EXPECT_FALSE(progress_window_loaded());
    EXPECT_TRUE(rt.opened_documents().empty());
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0], "报告模板无法打开：tmp.xlsx\n报告文件已保存，报表未生成！");
    EXPECT_EQ(f.SSTab1.Tab(), 0);
}

// The CT save's wording, with the workbook's path as the operator knows it: no library's
// message and no path of the host.
TEST_F(PtWorkbookSaveTest, AWorkbookThatCannotBeWrittenIsToldInTheProgramsWords) {
    install_template();
    // A folder where the workbook's file would go.
    fs::create_directories(workbooks() / "PT__PT1_0.xlsx");
    saved();
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0],
              "无法写入报表文件：D:\\PT报告\\Excel_Files\\2024-05-06\\PT__PT1_0.xlsx\n"
              "报告文件已保存，报表未生成！");
    EXPECT_TRUE(fs::is_directory(workbooks() / "PT__PT1_0.xlsx"));
    EXPECT_FALSE(progress_window_loaded());
    EXPECT_TRUE(rt.opened_documents().empty());
    EXPECT_EQ(names_in(pt_day()), std::vector<std::string>{"PT__PT1_0.zem"});
}

}  // namespace
}  // namespace reports_test
