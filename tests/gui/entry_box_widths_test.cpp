// The numeric entry boxes of the CT settings page show the longest text they take whole, at
// the program's font: a first digit scrolled out of sight makes "25000" read as "5000".

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/form1.h"
#include "settings/digit_filter.h"
#include "tests/gui/layout_checks.h"
#include "tests/gui/main_window_on_screen.h"

namespace {

class EntryBoxWidths : public gui_test::MainWindowOnScreen {
  protected:
    void SetUp() override {
        MainWindowOnScreen::SetUp();
        form->fill_entry_lists();
        form->place_window();
        view_ = &show();
    }

    // The line edit that shows the box's text: the box itself, or the edit field of a combo.
    QLineEdit* edit_of(forms::Control& box) {
        QWidget* w = view_->widget(box);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit;
        if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
        return nullptr;
    }

    // The width a line edit gives its text: inside its frame, its margins and the two pixels
    // it keeps free at each side.
    static int room_of(const QLineEdit& edit) {
        constexpr int kSideMargin = 2;
        const int frame = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                      nullptr, &edit)
                                          : 0;
        const QMargins text = edit.textMargins();
        return edit.contentsRect().width() - 2 * frame - text.left() - text.right() -
               2 * kSideMargin;
    }

    gui::FormView* view_ = nullptr;
};

// Each box with the number of characters it takes (its filter's limit, or where typing stops):
// "25000" in the rated primary current box must not read as "5000".
TEST_F(EntryBoxWidths, EveryNumericBoxShowsItsLongestTextWhole) {
    namespace rules = settings::filters;
    app::Form1& f = *form;
    const struct {
        forms::Control& box;
        int length;
    } boxes[] = {
        {f.Text30, rules::ct_temperature.max_length},
        {f.Text19, 6},
        {f.Text58, 6},
        {f.Text59, 6},
        {f.Text60, 6},
        {f.Text61, 6},
        {f.Text68, rules::transient_factor.max_length},
        {f.Text69, rules::transient_factor.max_length},
        {f.Combo1, rules::burden_va.max_length},
        {f.Combo4, rules::power_factor.max_length},
        {f.Combo5, rules::limit_factor.max_length},
        {f.Combo6, rules::primary_current.max_length},
        {f.Combo11, rules::time_constant.max_length},
        {f.Combo12, rules::time_constant.max_length},
        {f.Combo13, rules::conversion_temperature.max_length},
        {f.Combo14[0], rules::burden_va.max_length},
        {f.Combo14[1], rules::lower_burden_pf.max_length},
        {f.Combo20[0], rules::winding_number.max_length},
        {f.Combo20[1], rules::winding_number.max_length},
        {f.Combo20[2], rules::winding_number.max_length},
    };
    for (const auto& b : boxes) {
        const std::string name = gui_test::name_of(b.box);
        QLineEdit* edit = edit_of(b.box);
        ASSERT_NE(edit, nullptr) << name;
        const QFontMetrics metrics(edit->font());
        // The widest digit, as often as the box takes characters.
        int digit = 0;
        for (char c = '0'; c <= '9'; ++c) {
            digit = std::max(digit, metrics.horizontalAdvance(QChar(c)));
        }
        EXPECT_LE(digit * b.length, room_of(*edit))
            << name << ": " << b.length << " digits in " << edit->font().family().toStdString()
            << " " << edit->font().pixelSize() << " px";
    }
    // ZEM_ENTRY_SCREENSHOTS names a folder to keep a picture of the settings page with the
    // longest rated primary current in its box.
    if (const char* keep = std::getenv("ZEM_ENTRY_SCREENSHOTS")) {
        f.Combo6.set_Text("25000");
        gui_test::wait_until([] { return false; }, 50);
        gui_test::save_screen(*view_->window(),
                              std::filesystem::path(keep) / "settings_rated_current_25000.png");
    }
}

}  // namespace
