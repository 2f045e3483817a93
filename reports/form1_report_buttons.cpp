// Form1: the report tab's button array (copy to a removable disk, view a workbook, shut the
// computer down) and the "保存报告" buttons of the CT test tabs, which open the save dialog.

#include "app/form1.h"
#include "app/modules.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/trim.h"
#include "reports/form3.h"
#include "reports/form3_window.h"

namespace app {

namespace {

enum ReportButton { kSyncCt = 0, kViewCt = 1, kSyncPt = 2, kPowerOff = 3, kViewPt = 4 };

void view_workbook(const char* folder, const char* title) {
    platform::FileDialogRequest request;
    request.title = title;
    request.initial_dir = folder;
    request.filters = {{"*.xlsx", "*.xlsx"}};
    const auto chosen = platform::runtime().open_file_dialog(request);
    const std::string path = chosen ? std::string(platform::trim(*chosen, " ")) : "";
    if (path.empty()) return;
    platform::runtime().open_document(path);
}

reports::SaveDialogLinks save_dialog_links(Form1& f) {
    return {f, f.Text10, f.Text13, f.Text12, f.Combo20[0], f.Combo20[1], f.Combo20[2], f.Combo10,
            f.Combo6, f.Combo7, f.Check6, f.Check7, f.Check10, f.Check12, f.Check8, f.Check14,
            f.yjbm, [&f](forms::TextBox& box) { f.check_file_name(box); },
            // The name the operator confirmed in the dialog names the files as well.
            [&f] {
                f.Text55.set_Text(f.Text10.Text());
                f.Command22_Click();
            }};
}

}  // namespace

void Form1::CommandButton1_Click(int index) {
    switch (index) {
        case kSyncCt:
            show_sync_window("sync_ct");
            break;
        case kSyncPt:
            show_sync_window("sync_pt");
            break;
        case kViewCt:
            view_workbook("D:\\CT报告\\Excel_Files\\", "请选择需要查看的  CT报告");
            break;
        case kViewPt:
            view_workbook("D:\\PT报告\\Excel_Files\\", "请选择需要查看的  PT报告");
            break;
        case kPowerOff:
            // No confirmation and no test stopped, as on the test set.
            power_off_computer();
            break;
        default:
            break;
    }
}

void Form1::Command29_Click(int /*index*/) {
    reports::Form3& dialog = reports::load_save_dialog(save_dialog_links(*this));
    // Placed before it is shown, so that the window manager takes the place as given.
    dialog.Move((platform::screen().width - dialog.Width()) / 2,
                (platform::screen().height - dialog.Height()) / 2, dialog.Width(), dialog.Height());
    dialog.Show();
    set_Enabled(false);
}

}  // namespace app
