// The CT workbook build from the template to the written copy: the progress it shows, the
// finished sheets, and what a failure at each stage leaves (nothing).

#include "reports/ct_workbook_build.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "forms/form.h"
#include "platform/screen.h"
#include "reports/form2.h"
#include "sheets/range.h"
#include "sheets/workbook.h"
#include "sheets/xlsx_reader.h"
#include "sheets/xlsx_writer.h"
#include "tests/support/report_template.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Turns each progress call into one text in call order, so a whole build can be compared with a
// plain list. A call to show becomes the bar value, a blank and the caption, such as "8 报告已完成40%".
class RecordedProgress : public reports::CtWorkbookProgress {
  public:
    void open() override { events.push_back("open"); }
    void bring_to_front() override { events.push_back("front"); }
    void show(int bar, const std::string& caption) override {
        events.push_back(std::to_string(bar) + " " + caption);
    }
    void close() override { events.push_back("close"); }
    std::vector<std::string> events;
};

// A complete job with the smallest curve, one point. Google Test makes a new fixture object for
// each test, so changes to the job do not carry over.
class CtWorkbookBuild : public ::testing::Test {
  protected:
    CtWorkbookBuild() {
        job.template_path = test_support::report_template_path();
        job.file_path = (folder / "CT_一号_.xlsx").string();
        job.data.info.report_name = "一号";
        // uin is the last index, so 0 needs one element in each of the five arrays below. The
        // failure test raises it to 35 to leave their range.
        job.data.excitation.uin = 0;
        job.data.excitation.urms = job.data.excitation.irms = job.data.excitation.ipeak = {1.5f};
        job.data.exc_remanence = job.data.exc_inductance = {0.5f};
        job.pages.ct_class = "P";
    }

    // Files the folder holds (no temporary file left behind).
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives no fixed order, and the names are compared as a list.
        std::sort(names.begin(), names.end());
        return names;
    }

    test_support::TempFolder folder;
    reports::CtWorkbookJob job;
    RecordedProgress progress;
};

// Compares the complete event list, so an extra, missing or misplaced call fails too. The bar
// stands at 2 for three captions before it advances.
TEST_F(CtWorkbookBuild, ProgressStepsShowTheirShareAndSomeComeToTheFrontFirst) {
    reports::build_ct_workbook(job, progress);
    // Without the error pages of a metering CT, step 9 is not taken.
    const std::vector<std::string> expected = {"open",
                                               "2 报告生成中...",
                                               "2 报告已完成10%",
                                               "front",
                                               "2 开始生成报告...",
                                               "front",
                                               "4 报告已完成20%",
                                               "front",
                                               "6 报告已完成30%",
                                               "8 报告已完成40%",
                                               "12 报告已完成60%",
                                               "front",
                                               "16 报告已完成80%",
                                               "20 报告已完成",
                                               "close"};
    EXPECT_EQ(progress.events, expected);
    // The percentage is the step times five: step 9 gives 45% and step 16 gives 80%. Step 20 has a
    // closing text without a number. Step 9 can be checked only here, as the build above skips it.
    const struct {
        int step;
        const char* caption;
    } captions[] = {{2, "报告已完成10%"}, {4, "报告已完成20%"},  {8, "报告已完成40%"},
                    {9, "报告已完成45%"}, {16, "报告已完成80%"}, {20, "报告已完成"}};
    for (const auto& c : captions) EXPECT_EQ(reports::progress_caption(c.step), c.caption);
}

// Also makes sure that the build reads the template without changing it and leaves nothing in the
// folder but the finished workbook.
TEST_F(CtWorkbookBuild, TheCopyOpensOnTheNamedReportWithItsDataSheetsHidden) {
    const std::string template_bytes = test_support::read_bytes(job.template_path);
    reports::build_ct_workbook(job, progress);
    EXPECT_EQ(test_support::read_bytes(job.template_path), template_bytes);
    EXPECT_EQ(files(), std::vector<std::string>{"CT_一号_.xlsx"});

    const auto book = sheets::open_xlsx(job.file_path);
    ASSERT_EQ(book->sheet_count(), 4u);
    const struct {
        const char* name;
        bool visible;
    } sheets_in_order[] = {
        {"Sheet1", false}, {"Sheet2", false}, {"Report", true}, {"Report_simple", true}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(book->sheet_at(i).name(), sheets_in_order[i].name);
        EXPECT_EQ(book->sheet_at(i).visible(), sheets_in_order[i].visible) << i;
    }
    const sheets::Worksheet& report = book->active_sheet();
    EXPECT_EQ(report.name(), "Report");
    // Both visible sheets have a set selection; the report's also belongs to the active sheet, the
    // one the workbook opens on.
    EXPECT_EQ(sheets::to_a1(report.selection()), "A14");
    EXPECT_EQ(sheets::to_a1(book->sheet("Report_simple").selection()), "A35");
    for (const char* name : {"Report", "Report_simple"}) {
        EXPECT_DOUBLE_EQ(book->sheet(name).column_width(1), 3) << name;
        EXPECT_DOUBLE_EQ(book->sheet(name).column_width(24), 3) << name;
    }
    // Row 5, column 19 is S5. The ASSERT below is needed because find returns a pointer that is
    // dereferenced next.
    const sheets::Cell* s5 = report.find(sheets::CellAddress{5, 19});
    ASSERT_NE(s5, nullptr);
    EXPECT_EQ(book->format(s5->format).number_format, "yyyy-m-d h:mm");
    // C2 of the hidden data sheet holds the report name, which shows that the job's data reached
    // it.
    EXPECT_EQ(book->sheet("Sheet1").find(sheets::CellAddress{2, 3})->value,
              sheets::CellValue(std::string("一号")));
}

// Each case breaks one thing and names the stage and number expected in the error. The template
// without its report sheet can be opened, so it fails only in the Build stage.
TEST_F(CtWorkbookBuild, AFailureAtAnyStageLeavesNoFileAndTheWindowToTheCaller) {
    // A template without its report sheet, and one that is no workbook at all.
    sheets::Workbook partial;
    // "Sheet3" is left out: it is the template's name for the report sheet.
    for (const char* name : {"Sheet1", "Sheet2", "Sheet4"}) partial.add_sheet(name);
    // A folder of its own, so the prepared templates do not show up in files(), which has to stay
    // empty.
    test_support::TempFolder templates;
    sheets::save_xlsx(partial, (templates / "partial.xlsx").string());
    // Begins with the signature of a zip archive, the container of xlsx files, so looking at the
    // first bytes alone would not reject it.
    templates.write_file("damaged.xlsx", "PK\x03\x04 not a workbook");

    const struct {
        const char* what;
        std::string template_path;
        std::string file_path;
        int uin;
        reports::WorkbookStage stage;
        int number;
    } cases[] = {
        {"missing template", (templates / "tmp.xlsx").string(), job.file_path, 0,
         reports::WorkbookStage::OpenTemplate, 1004},
        {"damaged template", (templates / "damaged.xlsx").string(), job.file_path, 0,
         reports::WorkbookStage::OpenTemplate, 1004},
        {"template without its report sheet", (templates / "partial.xlsx").string(), job.file_path,
         0, reports::WorkbookStage::Build, 1004},
        {"curve index beyond the curve", job.template_path, job.file_path, 35,
         reports::WorkbookStage::Build, 9},
        {"day folder missing", job.template_path, (folder / "2024-05-07" / "CT_.xlsx").string(), 0,
         reports::WorkbookStage::Save, 1004},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that one case's broken field does not reach the next.
        reports::CtWorkbookJob failing = job;
        failing.template_path = c.template_path;
        failing.file_path = c.file_path;
        failing.data.excitation.uin = static_cast<std::int16_t>(c.uin);
        RecordedProgress shown;
        try {
            reports::build_ct_workbook(failing, shown);
            // Reached only when the build returns without throwing; the case would otherwise pass
            // unnoticed.
            ADD_FAILURE() << "no failure";
        } catch (const reports::WorkbookError& error) {
            EXPECT_EQ(error.stage(), c.stage);
            EXPECT_EQ(error.number(), c.number);
        }
        // Covers temporary files as well as the workbook itself.
        EXPECT_TRUE(files().empty());
        // Even a missing template comes after the first progress event, so the list is never empty
        // here; back() below relies on that.
        ASSERT_FALSE(shown.events.empty());
        // On failure the build leaves the window open, and closing it is up to the caller.
        EXPECT_NE(shown.events.back(), "close");
    }
}

// The stage picks the wording: an opening failure names the template, a saving failure the target
// file, and a build failure the error's own text. A number of 0 leaves the error code out of the
// message. The second line is the same in all cases.
TEST(CtWorkbookFailure, TheOperatorLearnsWhatFailedAndThatTheReportFileIsKept) {
    using reports::WorkbookError;
    using reports::WorkbookStage;
    const struct {
        WorkbookError error;
        const char* message;
    } cases[] = {
        {WorkbookError(WorkbookStage::OpenTemplate, 1004, "cannot read"),
         "报告模板无法打开：tmp.xlsx\n报告文件已保存，报表未生成！"},
        {WorkbookError(WorkbookStage::Save, 1004, "cannot write"),
         "无法写入报表文件：D:\\CT报告\\a.xlsx\n报告文件已保存，报表未生成！"},
        {WorkbookError(WorkbookStage::Build, 9, "subscript"),
         "报表生成出错，错误码 9：subscript\n报告文件已保存，报表未生成！"},
        {WorkbookError(WorkbookStage::Build, 0, "out of memory"),
         "报表生成出错：out of memory\n报告文件已保存，报表未生成！"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reports::workbook_failure_message(c.error, "tmp.xlsx", "D:\\CT报告\\a.xlsx"),
                  c.message);
    }
}

TEST(Form2Progress, TheWindowIsCentredWhileOpenAndGoneWhenClosed) {
    // Counts the loaded forms by name, so the checks below can tell a form that is unloaded from
    // one that is merely hidden.
    const auto loaded_form2 = [] {
        int count = 0;
        for (const forms::Form* form : forms::Forms()) count += form->Name() == "Form2";
        return count;
    };
    reports::Form2Progress progress;
    progress.open();
    reports::Form2* window = progress.window();
    // The checks below go through this pointer, so the test must stop here if there is no window.
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->layout_problems.empty());
    EXPECT_EQ(window->Caption(), "报告生成中,请稍后");
    EXPECT_TRUE(window->Visible());
    EXPECT_DOUBLE_EQ(window->Left(), (platform::screen().width - window->Width()) / 2);
    EXPECT_DOUBLE_EQ(window->Top(), (platform::screen().height - window->Height()) / 2);
    // Matches the last step of the build, 20, so the bar is full when the report is done.
    EXPECT_DOUBLE_EQ(window->ProgressBar1.Max(), 20);
    progress.show(8, "报告已完成40%");
    EXPECT_DOUBLE_EQ(window->ProgressBar1.Value(), 8);
    EXPECT_EQ(window->Label1.Caption(), "报告已完成40%");
    EXPECT_EQ(loaded_form2(), 1);
    progress.close();
    // Closing drops the window pointer and also unloads the form; the pointer held in window must
    // not be used from here on.
    EXPECT_EQ(progress.window(), nullptr);
    EXPECT_EQ(loaded_form2(), 0);
    progress.close();  // twice does no harm
}

}  // namespace
