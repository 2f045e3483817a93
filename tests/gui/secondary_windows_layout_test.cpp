// The secondary windows as the model lays them out when they open: the progress window, the
// report-save dialog, the folder-sync window, the wiring chooser (CT and PT layouts), the
// start-up picture window and the quick-add window of the excitation curve. Each visible control
// lies inside its frame or window, and no two cover each other.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/form1.h"
#include "curves/quick_add_window.h"
#include "curves/va_userdata.h"
#include "reports/form2.h"
#include "reports/form3.h"
#include "reports/form3_window.h"
#include "sync/help_jpg.h"
#include "sync/help_window.h"
#include "sync/select_help.h"
#include "sync/sync_folder.h"
#include "sync/sync_window.h"
#include "tests/gui/layout_checks.h"
#include "tests/support/program/program_harness.h"

namespace {

using Wrong = std::vector<std::string>;

class SecondaryWindowsLayout : public test_support::ProgramHarness {
  protected:
    // The wiring chooser's border frame reaches 30 twips above the window's top by design.
    static void expect_laid_out(const forms::Form& window) {
        const std::set<std::string> outside_by_design = window.Name() == "select_help"
                                                            ? std::set<std::string>{"Frame1"}
                                                            : std::set<std::string>{};
        EXPECT_EQ(gui_test::outside_their_containers(window, outside_by_design), Wrong{})
            << window.Name();
        EXPECT_EQ(gui_test::covering_each_other(window), Wrong{}) << window.Name();
        EXPECT_FALSE(gui_test::placed_controls(window).empty()) << window.Name();
    }
};

TEST_F(SecondaryWindowsLayout, EveryWindowKeepsItsControlsInsideAndApart) {
    app::Form1& f = start();
    ASSERT_NE(zsync::help_window(), nullptr);
    expect_laid_out(*zsync::help_window());

    reports::Form2Progress progress;
    progress.open();
    for (const forms::Form* window : forms::Forms()) {
        if (window->Name() == "Form2") expect_laid_out(*window);
    }
    progress.close();

    for (int page : {3, 5}) {
        f.SSTab1.set_Tab(page);
        f.Picture_s1.user_click();
        ASSERT_NE(zsync::chooser_window(), nullptr) << page;
        expect_laid_out(*zsync::chooser_window());
        zsync::chooser_window()->Command1.user_click();
    }

    f.Check6.set_Value(1);
    f.SSTab1.set_Tab(1);
    f.Command29[3].user_click();  // the excitation page's
    ASSERT_NE(reports::save_dialog(), nullptr);
    expect_laid_out(*reports::save_dialog());
    reports::save_dialog()->user_close();

    f.SSTab1.set_Tab(1);
    f.Command31_Click();
    ASSERT_NE(curves::quick_add_window(), nullptr);
    expect_laid_out(*curves::quick_add_window());
    curves::quick_add_window()->Command2.set_Value(true);
    ASSERT_EQ(curves::quick_add_window(), nullptr);

    f.SSTab1.set_Tab(6);
    f.CommandButton1[0].user_click();
    if (zsync::sync_window() != nullptr) expect_laid_out(*zsync::sync_window());
}

}  // namespace
