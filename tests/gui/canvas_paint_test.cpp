// Painting a picture box's display list: user scale to pixels, and xor overlays.

#include <gtest/gtest.h>

#include <QImage>

#include "forms/drawing.h"
#include "gui/bindings/picture_box_binding.h"
#include "gui_test_support.h"

namespace {

forms::ScaleFrame upward_scale() {
    // 0..100 across, 0 at the bottom and 50 at the top, on a box of 200 x 100 pixels.
    forms::ScaleFrame s;
    s.left = 0;
    s.top = 50;
    s.width = 100;
    s.height = -50;
    s.box_width = 200 * 15;
    s.box_height = 100 * 15;
    return s;
}

TEST(CanvasPaintTest, LinesLandWhereTheUserScalePutsThem) {
    gui_test::ensure_application();
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    forms::Primitive line;
    line.kind = forms::PrimitiveKind::Line;
    line.x1 = 0;
    line.y1 = 25;
    line.x2 = 100;
    line.y2 = 25;  // half way up: pixel row 50
    line.color = vb::RGB(255, 0, 0);
    line.scale = upward_scale();
    gui::paint_display_list(image, {line});
    EXPECT_EQ(image.pixelColor(100, 50), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(100, 20), QColor(Qt::white));
}

TEST(CanvasPaintTest, XorOverlayInvertsWhatItCoversAndBrokenNumbersStaySafe) {
    gui_test::ensure_application();
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    forms::Primitive cursor;
    cursor.kind = forms::PrimitiveKind::Line;
    cursor.x1 = cursor.x2 = 50;  // pixel column 100
    cursor.y1 = 0;
    cursor.y2 = 50;
    cursor.color = vb::RGB(255, 255, 255);
    cursor.draw_mode = forms::kDrawModeXor;
    cursor.scale = upward_scale();
    forms::Primitive broken = cursor;
    broken.draw_mode = forms::kDrawModeCopyPen;
    broken.x1 = std::numeric_limits<double>::infinity();
    broken.y2 = std::numeric_limits<double>::quiet_NaN();
    broken.scale.width = 0;  // a degenerate scale must not crash the painter
    gui::paint_display_list(image, {cursor, broken});
    EXPECT_EQ(image.pixelColor(100, 60), QColor(Qt::black));  // white xor white
}

}  // namespace
