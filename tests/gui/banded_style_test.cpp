// The program's style paints tall scroll bars a band of rows at a time; what a scroll bar shows
// must be, pixel for pixel, what the plain style paints in one go, in every state it shows.

#include "gui/banded_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <functional>
#include <memory>

#include "gui_test_support.h"

namespace {

TEST(BandedStyle, TheProgramsStyleIsTheBandedOne) {
    gui_test::ensure_application();
    EXPECT_NE(dynamic_cast<gui::BandedStyle*>(QApplication::style()), nullptr);
}

// Grabs the same widget under both styles and compares the pictures, first at rest and then, where
// a case has a further step, once more after it.
TEST(BandedStyle, ScrollBarsShowWhatThePlainStylePaints) {
    gui_test::ensure_application();
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(plain, nullptr);
    // Wraps a Fusion instance of its own. Setting a style on a widget does not hand over
    // ownership, so both styles are declared outside the loop and outlive each bar.
    gui::BandedStyle banded(QStyleFactory::create(QStringLiteral("Fusion")));
    struct Bar {
        const char* what;
        QSize size;
        Qt::Orientation orientation;
        int value;  // of 0..100
        std::function<void(QScrollBar&)> then;
    };
    // Presses at a fraction of the bar's height, in the middle of its width: on 14 x 368, 0.99
    // gives the point (7, 364), on the arrow at the bottom.
    const auto press_at = [](double along) {
        return [along](QScrollBar& bar) {
            QTest::mousePress(&bar, Qt::LeftButton, {},
                              QPoint(bar.width() / 2, static_cast<int>(bar.height() * along)));
        };
    };
    // The heights go with the size of a band: 65 is one band of 64 rows and a row more, while 60
    // stays below one. If the band height changes, these two cases must change with it.
    const Bar bars[] = {
        {"a grid's, at its top", {14, 368}, Qt::Vertical, 0, {}},
        {"scrolled half way", {14, 368}, Qt::Vertical, 50, {}},
        {"at its end", {14, 368}, Qt::Vertical, 100, {}},
        {"its handle held", {14, 368}, Qt::Vertical, 0, press_at(0.1)},
        {"an arrow held", {14, 368}, Qt::Vertical, 50, press_at(0.99)},
        {"disabled", {14, 368}, Qt::Vertical, 30, [](QScrollBar& bar) { bar.setEnabled(false); }},
        {"one band and a row", {16, 65}, Qt::Vertical, 40, {}},
        {"shorter than a band", {14, 60}, Qt::Vertical, 40, {}},
        {"a long sideways one", {600, 14}, Qt::Horizontal, 70, {}},
        {"tall and wide", {120, 301}, Qt::Vertical, 10, {}},
    };
    for (const Bar& bar : bars) {
        SCOPED_TRACE(bar.what);
        QScrollBar widget(bar.orientation);
        widget.setRange(0, 100);
        widget.setPageStep(20);
        widget.setValue(bar.value);
        widget.resize(bar.size);
        const auto shown_with = [&](QStyle& style) {
            widget.setStyle(&style);
            return widget.grab().toImage();
        };
        const QImage plain_before = shown_with(*plain);
        EXPECT_TRUE(shown_with(banded) == plain_before);
        // An empty function would throw when called, so cases without a step end here.
        if (!bar.then) continue;
        bar.then(widget);
        const QImage plain_after = shown_with(*plain);
        // Without this check, a press that missed its target would leave the picture as it was,
        // and the next comparison would only repeat the first.
        EXPECT_FALSE(plain_after == plain_before);  // the state shows
        EXPECT_TRUE(shown_with(banded) == plain_after);
        QTest::mouseRelease(&widget, Qt::LeftButton);
    }
}

}  // namespace
