// Painting a picture box's display list: user scale to pixels, and xor overlays.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <random>
#include <vector>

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

// One user unit to a pixel, y downwards, on a box of 60 x 40 pixels.
forms::ScaleFrame pixel_scale() {
    forms::ScaleFrame s;
    s.width = 60;
    s.height = 40;
    s.box_width = 60 * 15;
    s.box_height = 40 * 15;
    return s;
}

QImage blank() {
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

int differing_pixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    }
    return differing;
}

// Thin solid lines along a row or a column (a plot's grid is thousands of them) cover exactly
// the pixels the raster engine's pen covers, whichever way they run, at whatever length (none
// too), also where they leave the picture.
TEST(CanvasPaintTest, ThinStraightLinesCoverThePixelsOfThePen) {
    gui_test::ensure_application();
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coord(-8, 68);
    for (int n = 0; n < 3000; ++n) {
        forms::Primitive line;
        line.kind = forms::PrimitiveKind::Line;
        line.scale = pixel_scale();
        line.color = vb::RGB(23, 145, 232);
        line.x1 = coord(random) + 0.25;
        line.y1 = coord(random) + 0.75;
        line.x2 = n % 3 == 0 ? line.x1 : coord(random) + 0.5;
        line.y2 = n % 3 == 1 ? line.y1 : coord(random);
        if (n % 10 == 0) line.x2 = line.x1, line.y2 = line.y1;  // a line of no length
        QImage painted = blank();
        gui::paint_display_list(painted, {line});
        QImage by_pen = blank();
        {
            QPainter painter(&by_pen);
            QPen pen(QColor(23, 145, 232), 1, Qt::SolidLine);
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            // The user units fall into pixels, painted through their centres.
            painter.drawLine(QPointF(std::floor(line.x1) + 0.5, std::floor(line.y1) + 0.5),
                             QPointF(std::floor(line.x2) + 0.5, std::floor(line.y2) + 0.5));
        }
        ASSERT_EQ(differing_pixels(painted, by_pen), 0)
            << "(" << line.x1 << ", " << line.y1 << ") to (" << line.x2 << ", " << line.y2 << ")";
    }
}

// A list painted in one go (the painter's mode and pen set only where they change) equals its
// items painted one by one, each with a painter of its own: every kind, width, style and mode.
TEST(CanvasPaintTest, AListPaintedAtOnceEqualsItsItemsPaintedOneByOne) {
    gui_test::ensure_application();
    std::mt19937 random(5);
    std::uniform_int_distribution<int> coord(-5, 65);
    std::uniform_int_distribution<int> pick(0, 99);
    const vb::Color colours[] = {vb::RGB(23, 145, 232), vb::RGB(0, 238, 238),
                                 vb::RGB(255, 255, 255), vb::RGB(23, 0, 232)};
    for (int round = 0; round < 20; ++round) {
        std::vector<forms::Primitive> list;
        for (int n = 0; n < 60; ++n) {
            const int what = pick(random);
            forms::Primitive p;
            p.kind = what < 50   ? forms::PrimitiveKind::Line
                     : what < 65 ? forms::PrimitiveKind::Dot
                     : what < 75 ? forms::PrimitiveKind::Box
                     : what < 85 ? forms::PrimitiveKind::FilledBox
                                 : forms::PrimitiveKind::Text;
            p.scale = pixel_scale();
            p.color = colours[what % 4];
            p.draw_width = what % 5 == 0 ? 3 : what % 7 == 0 ? 2 : 1;
            p.draw_style = what % 11 == 0 ? 2 : 0;
            p.draw_mode = what % 13 == 0   ? forms::kDrawModeXor
                          : what % 17 == 0 ? forms::kDrawModeInvert
                                           : forms::kDrawModeCopyPen;
            p.x1 = coord(random);
            p.y1 = coord(random);
            p.x2 = what % 2 == 0 ? p.x1 : coord(random);
            p.y2 = what % 3 == 0 ? p.y1 : coord(random);
            if (p.kind == forms::PrimitiveKind::Text) p.text = "1.0";
            list.push_back(p);
        }
        QImage at_once = blank();
        gui::paint_display_list(at_once, list);
        QImage one_by_one = blank();
        for (const forms::Primitive& p : list) gui::paint_display_list(one_by_one, {p});
        ASSERT_EQ(differing_pixels(at_once, one_by_one), 0) << "round " << round;
    }
}

}  // namespace
