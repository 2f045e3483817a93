// The main window as start-up lays it out: 800 x 600 pixels on screen, the status bar with
// the wiring-picture box over its third panel; a screenshot is written and read back. The
// operator's input on its widgets reaches the model's events, and F2/F3 reach the window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableWidget>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/form1.h"
#include "gui/app_shell.h"
#include "gui/draw_now.h"
#include "gui_test_support.h"
#include "tests/gui/main_window_on_screen.h"

namespace {

using MainWindowTest = gui_test::MainWindowOnScreen;

void send_key(QObject* target, QEvent::Type type, int qt_key, const QString& text = {}) {
    QKeyEvent event(type, qt_key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &event);
}

TEST_F(MainWindowTest, StartUpLayoutIs800By600WithTheWiringBoxInTheStatusBar) {
    form->place_window();
    form->set_up_result_grids();
    form->set_up_status_bar();
    gui::FormView& view = show();
    form->place_wiring_label();

    const std::filesystem::path shot = folder.path() / "main_window.png";
    ASSERT_TRUE(gui_test::save_screenshot(*view.window(), shot));
    const QImage image(QString::fromStdString(shot.string()));
    EXPECT_EQ(view.window()->frameGeometry().size(), QSize(800, 600));  // frame included
    EXPECT_EQ(image.size(), view.window()->size());

    QWidget* box = view.widget(form->Picture_s1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget(), view.widget(form->StatusBar1));
    // The idle teal of the box shows in the screenshot, inside the status bar.
    const QPoint inside = box->mapTo(view.window(), QPoint(2, 2));
    EXPECT_EQ(image.pixelColor(inside), QColor(0, 125, 141));
}

TEST_F(MainWindowTest, OperatorInputReachesTheMainWindowsHandlersAndF2F3ReachTheWindow) {
    form->fill_entry_lists();  // the lists the entry boxes pick from
    gui::FormView& view = show();

    // Typed into the CT model box: its Change handler keeps the text in the CT record.
    auto* model_box = qobject_cast<QLineEdit*>(view.widget(form->Text12));
    ASSERT_NE(model_box, nullptr);
    for (const auto& [qt_key, text] : {std::pair{Qt::Key_A, "A"}, {Qt::Key_7, "7"}}) {
        send_key(model_box, QEvent::KeyPress, qt_key, QString::fromLatin1(text));
        send_key(model_box, QEvent::KeyRelease, qt_key, QString::fromLatin1(text));
    }
    EXPECT_EQ(form->Text12.Text(), "A7");
    EXPECT_EQ(model_box->text(), QStringLiteral("A7"));
    EXPECT_EQ(form->ct_params[app::ct::ct_model], "A7");

    // Picked in the rated-frequency list: its Click handler takes the new entry.
    auto* frequency = qobject_cast<QComboBox*>(view.widget(form->Combo8));
    ASSERT_NE(frequency, nullptr);
    ASSERT_GE(frequency->count(), 2);
    ASSERT_EQ(form->Combo8.ListIndex(), 0);
    frequency->setCurrentIndex(1);
    frequency->activated(1);  // what the widget reports when the operator picks an entry
    EXPECT_EQ(form->Combo8.ListIndex(), 1);
    EXPECT_EQ(form->ct_params[app::ct::rated_frequency], form->Combo8.List(1));
    EXPECT_NE(form->Combo8.List(1), form->Combo8.List(0));

    // Ticked: the box's value changes and its Click event runs (with what is bound to it).
    int fast_ratio_clicks = 0;
    const auto bound = form->Check13.Click;
    form->Check13.Click = [&] {
        ++fast_ratio_clicks;
        bound();
    };
    form->SSTab1.set_Tab(4);  // the automatic-test page
    auto* fast_ratio = qobject_cast<QCheckBox*>(view.widget(form->Check13));
    ASSERT_NE(fast_ratio, nullptr);
    ASSERT_EQ(form->Check13.Value(), 0);
    fast_ratio->click();
    EXPECT_EQ(form->Check13.Value(), 1);
    EXPECT_EQ(fast_ratio_clicks, 1);
    EXPECT_EQ(form->fast_ratio_pending, 1);
    EXPECT_EQ(fast_ratio->checkState(), Qt::Checked);
    form->SSTab1.set_Tab(0);

    // F2 and F3 with the focus in a text box reach the main window first (key preview).
    std::vector<int> keys_up;
    form->KeyUp = [&](int& key, int) { keys_up.push_back(key); };
    form->Text12.SetFocus();
    for (int qt_key : {Qt::Key_F2, Qt::Key_F3}) {
        send_key(model_box, QEvent::KeyPress, qt_key);
        send_key(model_box, QEvent::KeyRelease, qt_key);
    }
    EXPECT_EQ(keys_up, (std::vector<int>{0x71, 0x72}));
    EXPECT_EQ(form->Text12.Text(), "A7");  // function keys type nothing
}

// Every text the main window shows after its layout steps has a glyph in the font its widget
// draws with: no Chinese character comes out as an empty box (the UI font package is there).
TEST_F(MainWindowTest, EveryTextOfTheMainWindowHasItsGlyphsInTheFontItIsDrawnWith) {
    form->fill_entry_lists();
    form->set_up_result_grids();
    form->set_up_status_bar();
    gui::FormView& view = show();
    form->place_wiring_label();
    // Once the window has been painted, the controls of the pages not shown have widgets too.
    gui::draw_window_now(*view.window());
    QCoreApplication::processEvents();
    ASSERT_FALSE(view.has_put_off_widgets());

    std::vector<std::pair<QString, const QWidget*>> texts = {
        {view.window()->windowTitle(), view.window()}};
    for (const QWidget* w : view.window()->findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            texts.emplace_back(label->text(), w);
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            texts.emplace_back(button->text(), w);
        }
        if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) texts.emplace_back(tabs->tabText(i), w);
        }
        if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i) texts.emplace_back(combo->itemText(i), w);
        }
        if (const auto* table = qobject_cast<const QTableWidget*>(w)) {
            for (int c = 0; c < table->columnCount(); ++c) {
                if (const QTableWidgetItem* item = table->item(0, c)) {
                    texts.emplace_back(item->text(), table);
                }
            }
        }
    }
    int chinese = 0;
    for (const auto& [text, widget] : texts) {
        const QFontMetrics metrics(widget->font());
        for (const char32_t c : text.toUcs4()) {
            if (c <= U' ' || c == U'&') continue;
            if (c >= 0x4E00 && c <= 0x9FFF) ++chinese;
            EXPECT_TRUE(metrics.inFontUcs4(c))
                << "U+" << std::hex << static_cast<unsigned>(c) << " of \"" << text.toStdString()
                << "\" in " << widget->font().family().toStdString();
        }
    }
    EXPECT_GT(chinese, 100);  // the window's texts were really looked at
}

// The entries that start-up disables look disabled in the main window: their texts are drawn in
// the style's disabled colour, not in the window's text colour.
TEST_F(MainWindowTest, EntriesDisabledAtStartUpLookDisabled) {
    form->disable_transient_entries();
    form->Check9.set_Enabled(false);
    gui::FormView& view = show();

    struct Case {
        forms::Control& control;
        QPalette::ColorRole text_role;
    };
    const Case cases[] = {{form->Label24, QPalette::WindowText},
                          {form->Frame10, QPalette::WindowText},
                          {form->Check9, QPalette::WindowText},
                          {form->Text68, QPalette::Text}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control.Name());
        QWidget* widget = view.widget(c.control);
        ASSERT_NE(widget, nullptr);
        EXPECT_FALSE(widget->isEnabled());
        const QPalette& palette = widget->palette();
        EXPECT_NE(palette.color(QPalette::Disabled, c.text_role),
                  palette.color(QPalette::Active, c.text_role));
    }
}

}  // namespace
