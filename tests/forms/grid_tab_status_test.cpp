#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/errors.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/progress_bar.h"
#include "forms/status_bar.h"
#include "forms/tab_strip.h"
#include "forms/text_box.h"
#include "tests/support/test_runtime.h"
#include "tests/vb/error_of.h"

namespace {

using vb_test::error_of;

class PagesForm : public forms::Form {
  public:
    PagesForm() : Form("PagesForm") {
        SSTab1.set_Tabs(8);
        SSTab1.Click = [this](int previous) {
            clicks.push_back(std::to_string(previous) + "->" + std::to_string(SSTab1.Tab()));
        };
        Text1.set_Container(&SSTab1, 2);
        MSFlexGrid1.set_Rows(5);
        MSFlexGrid1.set_Cols(7);
    }
    forms::TabStrip SSTab1{*this, "SSTab1"};
    forms::TextBox Text1{*this, "Text1"};
    forms::Grid MSFlexGrid1{*this, "MSFlexGrid1"};
    forms::StatusBar StatusBar1{*this, "StatusBar1"};
    forms::ProgressBar ProgressBar1{*this, "ProgressBar1"};
    std::vector<std::string> clicks;
};

TEST(Grid, LinearCellNumbersAddressRowTimesColsPlusCol) {
    PagesForm form;
    forms::Grid& grid = form.MSFlexGrid1;
    grid.set_TextArray(2 * 7 + 3, "0.125");
    EXPECT_EQ(grid.TextMatrix(2, 3), "0.125");
    grid.set_Col(6);
    grid.set_Row(0);
    grid.set_Text("       120%");
    EXPECT_EQ(grid.TextArray(6), "       120%");
    EXPECT_EQ(grid.TextArray(34), "");  // last cell of 5 x 7

    struct Bad {
        const char* what;
        std::function<void()> f;
        int error;
    };
    const std::vector<Bad> bad = {
        {"cell past the end", [&] { grid.TextArray(35); }, forms::err::kSubscriptOutOfRange},
        {"negative cell", [&] { grid.set_TextArray(-1, "x"); }, forms::err::kSubscriptOutOfRange},
        {"row", [&] { grid.TextMatrix(5, 0); }, forms::err::kSubscriptOutOfRange},
        {"col", [&] { grid.set_TextMatrix(0, 7, "x"); }, forms::err::kSubscriptOutOfRange},
        {"current row", [&] { grid.set_Row(-1); }, forms::err::kSubscriptOutOfRange},
        {"column width", [&] { grid.set_ColWidth(7, 100); }, forms::err::kSubscriptOutOfRange},
        {"fixed rows above rows", [&] { grid.set_FixedRows(6); },
         forms::err::kInvalidPropertyValue},
        {"huge grid",
         [&] {
             grid.set_Rows(100000);
             grid.set_Cols(10000);
         },
         forms::err::kInvalidPropertyValue},
    };
    for (const Bad& b : bad) EXPECT_EQ(error_of(b.f), b.error) << b.what;
}

TEST(Grid, ResizingKeepsTheCellsThatRemainAndClearEmptiesAll) {
    PagesForm form;
    forms::Grid& grid = form.MSFlexGrid1;
    grid.set_TextMatrix(1, 1, "kept");
    grid.set_TextMatrix(4, 6, "dropped");
    grid.set_ColWidth(1, 1472);
    grid.set_RowHeight(1, 390);
    grid.set_Rows(3);
    grid.set_Cols(6);
    EXPECT_EQ(grid.TextMatrix(1, 1), "kept");
    grid.set_Rows(5);
    grid.set_Cols(7);
    EXPECT_EQ(grid.TextMatrix(4, 6), "");
    EXPECT_EQ(grid.ColWidth(1), 1472);
    EXPECT_EQ(grid.RowHeight(1), 390);
    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(1, 1), "");
    EXPECT_EQ(grid.Rows(), 5);
}

// A view brings one cell up to date when the count of text changes went up by one and names a
// cell; so every change of the texts counts, a write names its cell, and whatever moves or
// empties more than one cell names none.
TEST(Grid, EveryChangeOfTheTextsIsCountedWithTheOneCellItWrote) {
    PagesForm form;
    forms::Grid& grid = form.MSFlexGrid1;
    int notified = 0;
    grid.changed.connect([&](forms::Control&, forms::Prop p) {
        if (p == forms::Prop::Cells) ++notified;
    });
    struct Step {
        const char* what;
        std::function<void()> apply;
        int counted;         // changes counted by the step
        long cell;           // the cell the last one names
        int cells_notified;  // a change of shape is told as such, not as one of the texts
    };
    const std::vector<Step> steps = {
        {"a cell written", [&] { grid.set_TextMatrix(2, 3, "0.125"); }, 1, 2 * 7 + 3, 1},
        {"the same text again", [&] { grid.set_TextMatrix(2, 3, "0.125"); }, 0, 2 * 7 + 3, 0},
        {"through the current cell",
         [&] {
             grid.set_Row(4);
             grid.set_Col(6);
             grid.set_Text("x");
         },
         1, 4 * 7 + 6, 1},
        {"by cell number", [&] { grid.set_TextArray(8, "y"); }, 1, 8, 1},
        {"cleared", [&] { grid.Clear(); }, 1, -1, 1},
        {"cleared when empty", [&] { grid.Clear(); }, 0, -1, 0},
        {"a cell written after", [&] { grid.set_TextMatrix(1, 1, "z"); }, 1, 7 + 1, 1},
        {"a column fewer", [&] { grid.set_Cols(6); }, 1, -1, 0},
        {"a row more", [&] { grid.set_Rows(6); }, 1, -1, 0},
        {"a cell of the new shape", [&] { grid.set_TextMatrix(5, 5, "w"); }, 1, 5 * 6 + 5, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::uint64_t before = grid.text_changes();
        const int notified_before = notified;
        step.apply();
        EXPECT_EQ(grid.text_changes() - before, static_cast<std::uint64_t>(step.counted));
        EXPECT_EQ(grid.last_changed_cell(), step.cell);
        EXPECT_EQ(notified - notified_before, step.cells_notified);
    }
    EXPECT_EQ(grid.cell_text(5, 5), "w");
    EXPECT_EQ(grid.cell_text(1, 1), "z");
}

// A view hears of changed texts once and reads them when the program's event is over: a table
// cleared and filled anew cell by cell is one notification, and a read of the texts (the
// view's, or the program's own) lets the next change be told again. Each step starts with the
// texts read.
TEST(Grid, ChangedTextsAreToldOnceUntilTheTextsAreRead) {
    PagesForm form;
    forms::Grid& grid = form.MSFlexGrid1;
    int notified = 0;
    grid.changed.connect([&](forms::Control&, forms::Prop p) {
        if (p == forms::Prop::Cells) ++notified;
    });
    const auto fill = [&](const std::string& text) {
        for (int r = 0; r < grid.Rows(); ++r) {
            for (int c = 0; c < grid.Cols(); ++c) grid.set_TextMatrix(r, c, text);
        }
    };
    struct Step {
        const char* what;
        std::function<void()> apply;
        int notified;
    };
    const std::vector<Step> steps = {
        {"filled cell by cell", [&] { fill("1"); }, 1},
        {"cleared and filled anew",
         [&] {
             grid.Clear();
             fill("2");
         },
         1},
        {"the same texts again", [&] { fill("2"); }, 0},
        {"a cell read between two writes",
         [&] {
             grid.set_TextMatrix(1, 1, "3");
             (void)grid.TextMatrix(0, 0);
             grid.set_TextMatrix(1, 2, "3");
         },
         2},
        {"the count of changes read between two writes",
         [&] {
             grid.set_TextMatrix(2, 1, "4");
             (void)grid.text_changes();
             grid.set_TextMatrix(2, 2, "4");
         },
         2},
        {"the cell last changed read between two writes",
         [&] {
             grid.set_TextMatrix(3, 1, "5");
             (void)grid.last_changed_cell();
             grid.Clear();
         },
         2},
        {"a cleared grid cleared again", [&] { grid.Clear(); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        (void)grid.text_changes();
        const int before = notified;
        step.apply();
        EXPECT_EQ(notified - before, step.notified);
    }
}

TEST(TabStrip, TabWriteRaisesClickWithThePreviousPageAndShowsItsControls) {
    PagesForm form;
    form.Show();
    EXPECT_FALSE(form.Text1.shown());  // on page 2, page 0 shown
    form.SSTab1.set_Tab(2);
    form.SSTab1.set_Tab(2);
    EXPECT_TRUE(form.Text1.shown());
    EXPECT_TRUE(form.Text1.user_type("1"));
    form.SSTab1.set_TabEnabled(5, false);
    EXPECT_FALSE(form.SSTab1.user_select_tab(5));  // the operator cannot pick a disabled tab
    form.SSTab1.set_Tab(5);                        // code can
    EXPECT_TRUE(form.SSTab1.user_select_tab(7));
    EXPECT_EQ(form.clicks, (std::vector<std::string>{"0->2", "2->5", "5->7"}));
    EXPECT_EQ(error_of([&] { form.SSTab1.set_Tab(8); }), forms::err::kInvalidPropertyValue);
    EXPECT_EQ(error_of([&] { form.SSTab1.TabCaption(8); }), forms::err::kSubscriptOutOfRange);
    form.UnloadForm();
}

TEST(StatusBar, PanelsByIndexAndKeyWithSpringLayout) {
    PagesForm form;
    forms::StatusBar& bar = form.StatusBar1;
    bar.set_Width(12000);
    forms::Panel& first = bar.Panels(1);
    first.set_AutoSize(forms::Panel::kSpring);
    for (int n : {0, 1}) {
        bar.AddPanel(-1, "Panel" + std::to_string(n)).set_AutoSize(forms::Panel::kSpring);
    }
    for (int n : {5, 6}) {
        forms::Panel& p = bar.AddPanel(-1, "Panel" + std::to_string(n), "", n);
        p.set_AutoSize(forms::Panel::kContents);
        p.set_MinWidth(0);
    }
    first.set_Text("就绪");
    ASSERT_EQ(bar.PanelCount(), 5);
    EXPECT_EQ(&bar.Panels("Panel1"), &bar.Panels(3));
    EXPECT_EQ(bar.Panels(3).Index(), 3);

    // Time and date fit their texts; the three springs share the rest.
    const double fixed = bar.Panels(4).Width() + bar.Panels(5).Width();
    EXPECT_GT(bar.Panels(4).Width(), 0);
    EXPECT_DOUBLE_EQ(bar.Panels(3).Width(), (12000 - fixed) / 3);
    EXPECT_DOUBLE_EQ(bar.Panels(3).Left(), 2 * (12000 - fixed) / 3);

    EXPECT_EQ(error_of([&] { bar.AddPanel(-1, "Panel1"); }), forms::err::kKeyNotUnique);
    EXPECT_EQ(error_of([&] { bar.Panels(6); }), forms::err::kIndexOutOfBounds);
    EXPECT_EQ(error_of([&] { bar.Panels("none"); }), forms::err::kIndexOutOfBounds);

    std::vector<std::string> clicked;
    bar.PanelClick = [&](forms::Panel& p) { clicked.push_back(p.Key()); };
    form.Show();
    EXPECT_TRUE(bar.user_click_panel(3));
    EXPECT_FALSE(bar.user_click_panel(9));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Panel1"}));
    form.UnloadForm();
}

TEST(StatusBar, TimeAndDatePanelsShowTheRuntimesClock) {
    PagesForm form;
    forms::StatusBar& bar = form.StatusBar1;
    forms::Panel& time = bar.AddPanel(-1, "Panel5", "ignored", forms::Panel::kTime);
    forms::Panel& date = bar.AddPanel(-1, "Panel6", "", forms::Panel::kDate);
    EXPECT_EQ(time.display_text(), "");  // no runtime: no clock
    test_support::ScopedRuntime rt;
    rt->set_local_now({2024, 5, 6, 9, 3, 7});
    EXPECT_EQ(time.display_text(), "9:03");
    EXPECT_EQ(date.display_text(), "2024/5/6");
    EXPECT_EQ(bar.Panels(1).display_text(), bar.Panels(1).Text());
}

TEST(ProgressBar, ValueMustLieWithinMinAndMax) {
    PagesForm form;
    forms::ProgressBar& bar = form.ProgressBar1;
    bar.set_Max(20);
    bar.set_Value(20);
    EXPECT_EQ(error_of([&] { bar.set_Value(21); }), forms::err::kInvalidPropertyValue);
    EXPECT_EQ(error_of([&] { bar.set_Min(20); }), forms::err::kInvalidPropertyValue);
    bar.set_Max(10);  // the value follows a lower maximum
    EXPECT_EQ(bar.Value(), 10);
}

}  // namespace
