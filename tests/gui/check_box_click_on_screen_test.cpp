// A tick box of the main window toggles on a click anywhere in the control's rectangle, also
// right of its square and caption (a box is often much wider than what it shows).

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QStyleOptionButton>
#include <QTest>
#include <string>

#include "app/form1.h"
#include "tests/gui/main_window_on_screen.h"

namespace {

using CheckBoxClickOnScreen = gui_test::MainWindowOnScreen;

TEST_F(CheckBoxClickOnScreen, AClickRightOfTheCaptionTogglesTheBox) {
    form->yjbm = 3;
    form->fill_entry_lists();
    gui::FormView& view = show();
    struct Case {
        const char* name;
        forms::CheckBox& box;
        int page;
    };
    const Case cases[] = {{"Check2", form->Check2, 4},
                          {"Check1", form->Check1, 4},
                          {"CheckBox1", form->CheckBox1, 3},
                          {"Check15", form->Check15, 6},
                          {"Check17", form->Check17, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->SSTab1.set_Tab(c.page);
        gui_test::settle();
        auto* widget = qobject_cast<QCheckBox*>(view.widget(c.box));
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        ASSERT_TRUE(widget->isEnabled());
        // Where the style's own box and caption end.
        QStyleOptionButton option;
        option.initFrom(widget);
        option.text = widget->text();
        option.iconSize = widget->iconSize();
        const int drawn_right =
            widget->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, widget).right();
        for (int x : {widget->width() - 3, (drawn_right + widget->width()) / 2}) {
            ASSERT_GT(x, drawn_right + 2) << "the box is no wider than its caption";
            const int before = c.box.Value();
            QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                              QPoint(x, widget->height() / 2));
            EXPECT_NE(c.box.Value(), before) << "click at x " << x << " of " << widget->width();
            EXPECT_EQ(widget->checkState() == Qt::Checked, c.box.Value() == 1);
        }
    }
}

}  // namespace
