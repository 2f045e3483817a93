// Form1: window size and position, the ratio result grids and the status bar.

#include "app/form1.h"
#include "app/modules.h"
#include "forms/error_regime.h"
#include "platform/screen.h"

namespace app {

using forms::skip_on_error;

namespace {

// Row 0 carries the headers, so five rows leave four under it for values.
constexpr int kGridRows = 5;
constexpr int kGridCols = 7;
constexpr double kGridColWidth = 1472;
constexpr double kGridRowHeight = 390;

// Header texts of row 0; the leading blanks centre them. The grids differ only in column 2.
constexpr const char* kPhaseHeaders[kGridCols] = {"         VA", "      COSΦ",  "         1% ",
                                                  "         5%", "        20%", "       100%",
                                                  "       120%"};
constexpr const char* kRatioHeaders[kGridCols] = {"         VA", "      COSΦ",  "        1% ",
                                                  "         5%", "        20%", "       100%",
                                                  "       120%"};

// Pixel sizes; place_window multiplies them by kTwipsPerPixel, because the form's Height and Width
// are set in twips.
constexpr double kWindowWidthPx = 800;
constexpr double kWindowHeightPx = 600;

constexpr vb::Color kIdleTeal = vb::RGB(0, 125, 141);
constexpr vb::Color kWhite = vb::RGB(255, 255, 255);

// The row and column counts come first, because the loops below address columns 0 to 6 and rows 0
// to 4, which must exist by then. Each setter has its own skip_on_error, so that one refused
// property does not take the remaining ones with it.
void shape_grid(forms::Grid& grid) {
    skip_on_error([&] { grid.set_Rows(kGridRows); });
    skip_on_error([&] { grid.set_Cols(kGridCols); });
    skip_on_error([&] { grid.set_FixedRows(1); });
    skip_on_error([&] { grid.set_FixedCols(0); });
    for (int col = 0; col < kGridCols; ++col) {
        skip_on_error([&] { grid.set_ColWidth(col, kGridColWidth); });
    }
    for (int row = 0; row < kGridRows; ++row) {
        skip_on_error([&] { grid.set_RowHeight(row, kGridRowHeight); });
    }
}

// set_Text writes to the current cell, so column and row are selected before each text; afterwards
// the current cell is left at row 0, column 6. The reference to an array of kGridCols entries
// makes the compiler refuse a table of another length.
void write_headers(forms::Grid& grid, const char* const (&headers)[kGridCols]) {
    for (int col = 0; col < kGridCols; ++col) {
        skip_on_error([&] { grid.set_Col(col); });
        skip_on_error([&] { grid.set_Row(0); });
        skip_on_error([&] { grid.set_Text(headers[col]); });
    }
}

}  // namespace

// Both grids are shaped before their headers are written, since the header cells exist only once
// the columns do.
void Form1::set_up_result_grids() {
    shape_grid(MSFlexGrid1);
    shape_grid(MSFlexGrid2);
    write_headers(MSFlexGrid1, kPhaseHeaders);
    write_headers(MSFlexGrid2, kRatioHeaders);
    skip_on_error([&] { MSFlexGrid2.set_Enabled(true); });
    skip_on_error([&] { MSFlexGrid1.set_Enabled(true); });
    skip_on_error([&] { Frame13.set_Enabled(true); });
    skip_on_error([&] { Frame12.set_Enabled(true); });
}

// The size is set before the position, because Top and Left are worked out from the Height and
// Width read back from the form. On a screen of 1024 by 768 pixels, the window of 800 by 600 lands
// 112 pixels from the left and 84 from the top, all reckoned in twips.
void Form1::place_window() {
    skip_on_error([&] { set_Height(kWindowHeightPx * forms::kTwipsPerPixel); });
    skip_on_error([&] { set_Width(kWindowWidthPx * forms::kTwipsPerPixel); });
    skip_on_error([&] { set_Top((platform::screen().height - Height()) / 2); });
    skip_on_error([&] { set_Left((platform::screen().width - Width()) / 2); });
}

void Form1::set_up_status_bar() {
    for (int number : {0, 1}) {
        // The outer guard covers AddPanel itself: if no panel comes back, its settings are left
        // out too, and the loop goes on with the next number.
        skip_on_error([&] {
            forms::Panel& panel = StatusBar1.AddPanel(-1, "Panel" + std::to_string(number));
            skip_on_error([&] { panel.set_Style(forms::Panel::kText); });
            skip_on_error([&] { panel.set_AutoSize(forms::Panel::kSpring); });
            skip_on_error([&] { panel.set_Bevel(forms::Panel::kRaised); });
        });
    }
    // These two panels take the width of their contents, while the spring panels share what is
    // left of the bar.
    for (int number : {5, 6}) {
        // The number is also the style's code: 5 time of day, 6 date.
        skip_on_error([&] {
            forms::Panel& panel = StatusBar1.AddPanel(-1, "Panel" + std::to_string(number));
            skip_on_error([&] { panel.set_Style(number); });
            skip_on_error([&] { panel.set_AutoSize(forms::Panel::kContents); });
            skip_on_error([&] { panel.set_Bevel(forms::Panel::kRaised); });
        });
    }
    skip_on_error([&] { StatusBar1.Panels(1).set_Text("就绪"); });
    skip_on_error([&] { StatusBar1.Panels(1).set_ToolTipText("当前测试项"); });
    skip_on_error([&] { StatusBar1.Panels(1).set_AutoSize(forms::Panel::kSpring); });
    skip_on_error([&] { StatusBar1.Panels(1).set_Bevel(forms::Panel::kRaised); });
    // The bar gets its colour here because set_statusbar paints only the picture box and the label
    // that lie over it.
    skip_on_error([&] { StatusBar1.set_BackColor(kIdleTeal); });
    skip_on_error([&] { set_statusbar(kIdleTeal, kWhite, 3, "查看接线图"); });
}

// The setters have no guard of their own, so a failure in one leaves out those after it and
// reaches the caller; set_up_status_bar wraps the whole call for that reason.
void Form1::set_statusbar(vb::Color back_color, vb::Color font_color, int /*p_count*/,
                          const std::string& label_text) {
    Picture_s1.set_BackColor(back_color);
    Label48[2].set_ForeColor(font_color);
    Label48[2].set_Caption(label_text);
}

void Form1::place_wiring_label() {
    // Runs after the window is shown, when panel 3 has its final position and width. The box
    // is placed once; it does not follow later changes of the panel.
    skip_on_error([&] { Label48[2].set_Container(&Picture_s1); });
    // The label is centred by the width of panel 3, not of its box, which gets its final width
    // only further down. With a panel 3000 wide and a label 1200 wide, Left becomes (3000 - 1200 -
    // 100) / 2 = 850.
    skip_on_error([&] {
        Label48[2].set_Left((StatusBar1.Panels(3).Width() - Label48[2].Width() - 100) / 2);
    });
    skip_on_error(
        [&] { Label48[2].set_Top((StatusBar1.Height() - Label48[2].Height() - 100) / 2); });
    // The box moves into the status bar before it is placed, because Left and Top count from the
    // container's origin.
    skip_on_error([&] { Picture_s1.set_Container(&StatusBar1); });
    skip_on_error([&] { Picture_s1.set_Left(StatusBar1.Panels(3).Left() + 50); });
    skip_on_error([&] { Picture_s1.set_Top(60); });
    // Starting 50 inside the panel and being 80 narrower, the box ends 30 before the panel's right
    // edge.
    skip_on_error([&] { Picture_s1.set_Width(StatusBar1.Panels(3).Width() - 80); });
    skip_on_error([&] { Picture_s1.set_Height(StatusBar1.Height() - 70); });
}

}  // namespace app
