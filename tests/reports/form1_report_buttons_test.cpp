// The report tab's buttons: viewing a workbook, the hand-over to the copy, the power-off.

#include "sync/sync_folder.h"
#include "sync/sync_window.h"
#include "tests/reports/report_form_fixture.h"

namespace reports_test {
namespace {

// Every button of the report tab with its caption, its tip and where it sits: the copy and view
// buttons inside the frame of their reports, the power-off on the page.
TEST_F(ReportFormTest, ReportTabButtonsCarryTheirTipsInsideTheirFrames) {
    configure("spreadsheet = yes\n");
    app::Form1& f = page(6);
    const struct {
        int index;
        const char* caption;
        const char* tip;
        forms::Control* frame;  // nullptr: on the page itself
    } cases[] = {
        {0, "同步CT报告到U盘", "拷贝仪器内部存储卡上CT报告到U盘", &f.Frame23[0]},
        {1, "查看CT报告", "查看仪器内部存储卡上CT报告", &f.Frame23[0]},
        {2, "同步PT报告到U盘", "拷贝仪器内部存储卡上PT报告到U盘", &f.Frame23[1]},
        {3, "关闭计算机", "关闭计算机操作系统", nullptr},
        {4, "查看PT报告", "查看仪器内部存储卡上PT报告", &f.Frame23[1]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        forms::CommandButton& b = f.CommandButton1[c.index];
        EXPECT_EQ(b.Caption(), c.caption);
        EXPECT_EQ(b.ToolTipText(), c.tip);
        EXPECT_TRUE(b.Visible());
        if (c.frame == nullptr) {
            EXPECT_EQ(b.Container(), &f.SSTab1);
            continue;
        }
        ASSERT_EQ(b.Container(), c.frame);
        // Whole inside the frame, below its caption.
        EXPECT_GE(b.Left(), 0);
        EXPECT_GE(b.Top(), 240);
        EXPECT_LE(b.Left() + b.Width(), c.frame->Width());
        EXPECT_LE(b.Top() + b.Height(), c.frame->Height());
    }
}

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
    for (const auto& dialog : rt.file_dialogs()) {
        EXPECT_EQ(dialog.request.filters,
                  (std::vector<std::pair<std::string, std::string>>{{"*.xlsx", "*.xlsx"}}));
    }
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
