// The main window's pages as the operator reads them in the CJK font: no caption of a label is
// cut by its box, and the CT settings page groups its entries in its two frames.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <memory>
#include <string>

#include "app/form1.h"
#include "gui/app_shell.h"
#include "gui/qt_runtime.h"
#include "tests/gui/layout_checks.h"
#include "tests/gui/main_window_on_screen.h"

namespace {

// Shared set-up for the caption tests. view_ is null until SetUp() has shown the window, and
// through it the tests get from a form control to the Qt widget that draws it, so that font
// metrics and geometry come from the real widgets.
class PageCaptions : public gui_test::MainWindowOnScreen {
  protected:
    void SetUp() override {
        MainWindowOnScreen::SetUp();
        form->fill_entry_lists();  // the captions that start-up writes
        form->place_window();
        view_ = &show();
    }

    gui::FormView* view_ = nullptr;
};

TEST_F(PageCaptions, NoLabelOfAnyPageIsCutByItsBox) {
    int looked_at = 0;
    for (const forms::Control* control : form->controls()) {
        const auto* label = qobject_cast<const QLabel*>(view_->widget(*control));
        // The cast also gives null for a control that has no widget, so buttons, entry boxes and
        // widgetless controls are all passed over here.
        if (label == nullptr) continue;
        const QString text = label->text();
        if (text.isEmpty()) continue;
        ++looked_at;
        // What the text needs, wrapped as the label wraps it, against what its box offers.
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect();
        // Without the wrap flag a wrapping label would be measured as one long line and reported
        // as too wide.
        const int flags = static_cast<int>(label->alignment()) |
                          (label->wordWrap() ? static_cast<int>(Qt::TextWordWrap) : 0);
        // The result is not clipped to the room: a caption of 95 px in a room 80 px wide gives a
        // width of 95 and fails. With word wrap it may take two lines instead, and then the height
        // decides. Alignment only shifts the rectangle, so sizes alone are compared.
        const QRect needed = metrics.boundingRect(room, flags, text);
        const std::string where = control->Name() + "(" + std::to_string(control->Index()) +
                                  ") \"" + text.toStdString() + "\" in " +
                                  label->font().family().toStdString();
        EXPECT_LE(needed.width(), room.width()) << where;
        EXPECT_LE(needed.height(), room.height()) << where;
    }
    // Guards against a loop that skipped nearly everything: were the widgets not found or the
    // captions empty, the checks above would pass without having measured a label.
    EXPECT_GT(looked_at, 30);
}

TEST_F(PageCaptions, TheCtSettingsPageHasItsReportAndParameterFrames) {
    app::Form1& f = *form;
    const struct {
        forms::Frame& frame;
        const char* caption;
        forms::Control* inside[3];
    } frames[] = {{f.Frame11[0], "报告信息", {&f.Text10, &f.Text12, &f.Text13}},
                  {f.Frame11[1], "参数设置", {&f.Combo6, &f.Label24, &f.Frame10}}};
    for (const auto& frame : frames) {
        // The form's own record of the container is checked first, then the Qt widgets built from
        // it.
        EXPECT_EQ(frame.frame.Container(), &f.SSTab1);
        EXPECT_EQ(frame.frame.ContainerPage(), 0);
        const auto* box = qobject_cast<const QGroupBox*>(view_->widget(frame.frame));
        ASSERT_NE(box, nullptr) << frame.caption;
        EXPECT_EQ(box->title(), QString::fromUtf8(frame.caption));
        for (forms::Control* control : frame.inside) {
            QWidget* widget = view_->widget(*control);
            ASSERT_NE(widget, nullptr) << control->Name();
            // isAncestorOf() accepts any depth, so a control may sit in a further container inside
            // the frame. For the same reason its position is mapped to the box below and not read
            // from geometry().
            EXPECT_TRUE(box->isAncestorOf(widget)) << control->Name() << " in " << frame.caption;
            // Wholly inside the frame's box, below its caption.
            const QRect where(widget->mapTo(box, QPoint(0, 0)), widget->size());
            EXPECT_TRUE(box->rect().contains(where)) << control->Name();
            // The title is taken to fill one line of the box's font: at a font height of 16 px, a
            // control whose top is at 16 passes and one at 15 fails.
            EXPECT_GE(where.top(), QFontMetrics(box->font()).height()) << control->Name();
        }
    }
}

// The transient entries' captions as the operator knows them, whole in their boxes, beside
// their entries and over no other control of their frame.
TEST_F(PageCaptions, TheTimeConstantAndShortCircuitFactorCarryTheirWholeCaptions) {
    app::Form1& f = *form;
    const struct {
        forms::Label& label;
        const char* caption;
        forms::Control& entry;
    } captions[] = {{f.Label25, "一次时间常数Tp(ms):", f.Combo11},
                    {f.Label23, "对称短路电流倍数(Kssc):", f.Combo12}};
    for (const auto& c : captions) {
        const auto* label = qobject_cast<const QLabel*>(view_->widget(c.label));
        ASSERT_NE(label, nullptr) << c.caption;
        EXPECT_EQ(c.label.Caption(), c.caption);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.caption));
        const QFontMetrics metrics(label->font());
        // The advance is that of a single unwrapped line, so the caption must fit without
        // wrapping.
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width())
            << c.caption << " in " << label->font().family().toStdString() << " "
            << label->font().pixelSize() << " px";
        const QWidget* entry = view_->widget(c.entry);
        ASSERT_NE(entry, nullptr) << c.caption;
        // geometry() is relative to the parent. A common parent is what makes the comparisons
        // below meaningful.
        EXPECT_EQ(entry->parentWidget(), label->parentWidget()) << c.caption;
        // right() is the last pixel column inside the label: at x 10 and width 50 it is 59, so the
        // entry may start at 60.
        EXPECT_LT(label->geometry().right(), entry->geometry().left()) << c.caption;
        // The rectangle borrows the label's own x and width, so only the vertical ranges decide:
        // any shared pixel row counts as the same row.
        EXPECT_TRUE(label->geometry().intersects(
            QRect(label->x(), entry->y(), label->width(), entry->height())))
            << c.caption << ": on its entry's row";
        // Hidden siblings are compared too, since nothing here asks for visibility. Children that
        // are not widgets drop out at the cast.
        for (const QObject* child : label->parentWidget()->children()) {
            const auto* other = qobject_cast<const QWidget*>(child);
            if (other == nullptr || other == label) continue;
            EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                << c.caption << " overlaps " << other->objectName().toStdString();
            // The entry meets itself in this loop and is exempt from this check only; the label is
            // still checked against it above.
            EXPECT_FALSE(entry->geometry().intersects(other->geometry()) && other != entry)
                << gui_test::name_of(c.entry) << " overlaps " << other->objectName().toStdString();
        }
    }
}

}  // namespace
