// The report tab's buttons: viewing a workbook, the hand-over to the copy, the power-off.

#include "sync/sync_folder.h"
#include "sync/sync_window.h"
#include "tests/reports/report_form_fixture.h"

namespace reports_test {
namespace {

TEST_F(ReportFormTest, ViewingAWorkbookOpensTheChosenFile) {
    configure("spreadsheet = yes\n");  // without one the view buttons are hidden
    app::Form1& f = page(6);
    EXPECT_TRUE(f.CommandButton1[1].user_click());  // cancelled
    rt.answer_next_file("/d/PT报告/Excel_Files/a.xlsx  ");
    EXPECT_TRUE(f.CommandButton1[4].user_click());
    ASSERT_EQ(rt.file_dialogs().size(), 2u);
    EXPECT_EQ(rt.file_dialogs()[0].request.title, "请选择需要查看的  CT报告");
    EXPECT_EQ(rt.file_dialogs()[0].request.initial_dir, "D:\\CT报告\\Excel_Files\\");
    EXPECT_EQ(rt.file_dialogs()[1].request.title, "请选择需要查看的  PT报告");
    EXPECT_EQ(rt.file_dialogs()[1].request.initial_dir, "D:\\PT报告\\Excel_Files\\");
    EXPECT_EQ(rt.opened_documents(), std::vector<std::string>{"/d/PT报告/Excel_Files/a.xlsx"});
}

TEST_F(ReportFormTest, CopyButtonsHandTheRootOverToTheSyncWindow) {
    app::Form1& f = page(6);
    EXPECT_TRUE(f.CommandButton1[0].user_click());
    EXPECT_EQ(f.sync_state.sync_mode, "sync_ct");
    EXPECT_FALSE(f.Visible());
    zsync::SYNC_folder* window = zsync::sync_window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->CommandButton2.user_click());  // back to the main window
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(f.CommandButton1[2].user_click());
    EXPECT_EQ(f.sync_state.sync_mode, "sync_pt");
}

TEST_F(ReportFormTest, PowerOffRunsTheInstallationsCommandOrSaysThereIsNone) {
    app::Form1& f = page(6);
    EXPECT_TRUE(f.CommandButton1[3].user_click());
    ASSERT_EQ(rt.message_boxes().size(), 1u);
    EXPECT_NE(rt.message_boxes()[0].text.find("poweroff"), std::string::npos);
    EXPECT_TRUE(rt.started_processes().empty());

    configure("poweroff = systemctl poweroff\n");
    EXPECT_TRUE(f.CommandButton1[3].user_click());
    ASSERT_EQ(rt.started_processes().size(), 1u);
    EXPECT_EQ(rt.started_processes()[0].command, "systemctl poweroff");
    EXPECT_EQ(rt.message_boxes().size(), 1u);
}

}  // namespace
}  // namespace reports_test
