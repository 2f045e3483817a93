#include "forms/canvas_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "forms/form.h"
#include "forms/picture_box.h"
#include "tests/forms/plot_form.h"

namespace {

using forms_test::kPlotBack;
using forms_test::PlotForm;

// The colour at a point by walking the whole list from the top: what the picture box's
// indexed read must agree with.
long reference_colour(const forms::DisplayList& list, std::size_t count, double tx, double ty,
                      vb::Color back) {
    for (std::size_t i = count; i-- > 0;) {
        const forms::Primitive& p = list[i];
        if (!forms::primitive_covers(p, tx, ty)) continue;
        if (p.draw_mode == forms::kDrawModeXor) {
            return (reference_colour(list, i, tx, ty, back) ^ static_cast<long>(p.color)) &
                   0xFFFFFF;
        }
        if (p.draw_mode == forms::kDrawModeInvert) {
            return ~reference_colour(list, i, tx, ty, back) & 0xFFFFFF;
        }
        return static_cast<long>(p.color);
    }
    return static_cast<long>(back);
}

TEST(CanvasStore, ColourReadsAgreeWithAWalkOverTheWholeList) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coord(-100, 1100);
    std::uniform_int_distribution<int> pick(0, 99);
    for (int round = 0; round < 10; ++round) {
        PlotForm form;
        forms::PictureBox& pic = form.Picture1;
        for (int n = 0; n < 150; ++n) {
            const int what = pick(random);
            pic.set_DrawWidth(1 + what % 7);
            pic.set_DrawMode(what < 10   ? forms::kDrawModeXor
                             : what < 15 ? forms::kDrawModeInvert
                                         : forms::kDrawModeCopyPen);
            const vb::Color colour = vb::RGB(what * 2, 255 - what, what * 7);
            const double x = coord(random), y = coord(random);
            if (what % 4 == 0) {
                pic.PSet(x, y, colour);
            } else if (what % 4 == 1) {
                pic.Line(x, y, x + coord(random) / 10, y, colour, forms::LineKind::FilledBox);
            } else {
                pic.Line(x, y, coord(random), coord(random), colour,
                         what % 4 == 2 ? forms::LineKind::Line : forms::LineKind::Box);
            }
            if (what == 50) pic.Scale(0, 0, 500, 500);  // later primitives in another scale
            if (what == 51) pic.Scale(0, 712, 1000, 0);
        }
        const forms::DisplayList& list = pic.display_list();
        const forms::ScaleFrame f = pic.scale_frame();
        for (int probe = 0; probe < 400; ++probe) {
            const double x = coord(random), y = coord(random);
            const double tx = f.x_to_twips(x), ty = f.y_to_twips(y);
            const bool inside = tx >= 0 && tx <= 7800 && ty >= 0 && ty <= 5550;
            const long expected =
                inside ? reference_colour(list, list.size(), tx, ty, kPlotBack) : -1;
            ASSERT_EQ(pic.Point(x, y), expected) << round << ": " << x << ", " << y;
        }
    }
}

TEST(CanvasStore, OnlyAnIdenticalPlaceDrawnAgainInCopyPenReplacesTheEarlierPrimitive) {
    struct Case {
        const char* what;
        void (*second)(forms::PictureBox&);
        std::size_t size_after;
    };
    // First drawing in every case: a width-1 solid line from (100, 100) to (200, 100) in red.
    const Case cases[] = {
        {"same line, other colour",
         [](forms::PictureBox& p) { p.Line(100, 100, 200, 100, vb::RGB(0, 0, 255)); }, 1},
        {"other width",
         [](forms::PictureBox& p) {
             p.set_DrawWidth(2);
             p.Line(100, 100, 200, 100);
         },
         2},
        {"other end", [](forms::PictureBox& p) { p.Line(100, 100, 201, 100); }, 2},
        {"reversed ends", [](forms::PictureBox& p) { p.Line(200, 100, 100, 100); }, 2},
        {"other style",
         [](forms::PictureBox& p) {
             p.set_DrawStyle(1);
             p.Line(100, 100, 200, 100);
         },
         2},
        {"transparent pen hides nothing",
         [](forms::PictureBox& p) {
             p.set_DrawStyle(5);
             p.Line(100, 100, 200, 100);
             p.Line(100, 100, 200, 100);
         },
         3},
        {"xor overlay stays above",
         [](forms::PictureBox& p) {
             p.set_DrawMode(forms::kDrawModeXor);
             p.Line(100, 100, 200, 100);
         },
         2},
        {"other scale",
         [](forms::PictureBox& p) {
             p.Scale(0, 0, 1000, 712);
             p.Line(100, 100, 200, 100);
         },
         2},
        {"text at the same place",
         [](forms::PictureBox& p) {
             p.set_CurrentX(100);
             p.set_CurrentY(100);
             p.Print("1.0");
         },
         2},
    };
    for (const Case& c : cases) {
        PlotForm form;
        forms::PictureBox& pic = form.Picture1;
        pic.Line(100, 100, 200, 100, vb::RGB(255, 0, 0));
        c.second(pic);
        EXPECT_EQ(pic.display_list().size(), c.size_after) << c.what;
    }
}

TEST(CanvasStore, TheReplacingPrimitiveKeepsItsOwnPlaceInTheOrder) {
    PlotForm form;
    forms::PictureBox& pic = form.Picture1;
    pic.PSet(300, 300, vb::RGB(1, 1, 1));
    pic.Line(250, 300, 350, 300, vb::RGB(2, 2, 2));  // over the point
    EXPECT_EQ(pic.Point(300, 300), vb::RGB(2, 2, 2));
    pic.PSet(300, 300, vb::RGB(3, 3, 3));  // the point again, now above the line
    ASSERT_EQ(pic.display_list().size(), 2u);
    EXPECT_EQ(pic.display_list()[0].kind, forms::PrimitiveKind::Line);
    EXPECT_EQ(pic.display_list()[1].color, vb::RGB(3, 3, 3));
    EXPECT_EQ(pic.Point(300, 300), vb::RGB(3, 3, 3));
    EXPECT_EQ(pic.Point(260, 300), vb::RGB(2, 2, 2));

    // An overlay over the replaced place still comes off again.
    pic.set_DrawMode(forms::kDrawModeXor);
    pic.Line(300, 200, 300, 400, vb::RGB(255, 255, 255));
    EXPECT_EQ(pic.Point(300, 300), vb::RGB(252, 252, 252));
    pic.Line(300, 200, 300, 400, vb::RGB(255, 255, 255));
    EXPECT_EQ(pic.Point(300, 300), vb::RGB(3, 3, 3));
    EXPECT_EQ(pic.display_list().size(), 2u);
}

TEST(CanvasStore, AnOverlayOverASystemColourShowsThePlainColourItMakes) {
    PlotForm form;
    forms::PictureBox& pic = form.Picture1;
    pic.set_BackColor(vb::vbButtonFace);
    EXPECT_EQ(pic.Point(500, 500), static_cast<long>(vb::vbButtonFace));
    pic.set_DrawMode(forms::kDrawModeXor);
    pic.Line(500, 0, 500, 712, vb::RGB(255, 255, 255));
    EXPECT_EQ(pic.Point(500, 500),
              static_cast<long>(vb::system_color_to_rgb(vb::vbButtonFace) ^ 0xFFFFFFu));
}

// A removable line comes off by its id and leaves the store as it was, whatever it lay on
// (its identical copy-pen twin included) and however often it moves; a later drawing over it
// stays when it comes off, and an id that is gone takes nothing.
TEST(CanvasStore, ARemovableLineComesOffWithoutATrace) {
    PlotForm form;
    forms::PictureBox& pic = form.Picture1;
    const vb::Color green = vb::RGB(0, 128, 0), red = vb::RGB(255, 92, 92);
    pic.Line(300, 40, 300, 685, green);  // the plot's own line, exactly where the cursor goes
    pic.PSet(500, 300, vb::RGB(1, 2, 3));
    const forms::DisplayList plot = pic.display_list();
    forms::DrawnId line = pic.RemovableLine(300, 40, 300, 685, red);
    EXPECT_EQ(pic.Point(300, 300), red);
    for (int x = 303; x <= 600; x += 3) {
        pic.TakeBack(line);
        line = pic.RemovableLine(x, 40, x, 685, red);
        ASSERT_LE(pic.display_list().size(), plot.size() + 1) << x;
    }
    EXPECT_EQ(pic.Point(500, 300), vb::RGB(1, 2, 3));
    EXPECT_EQ(pic.Point(600, 300), red);
    pic.PSet(600, 300, vb::RGB(4, 5, 6));  // drawn over the line: stays when the line goes
    pic.TakeBack(line);
    EXPECT_EQ(pic.Point(600, 300), vb::RGB(4, 5, 6));
    EXPECT_EQ(pic.Point(600, 200), kPlotBack);
    EXPECT_EQ(pic.Point(300, 300), green);
    pic.TakeBack(line);  // again: nothing more comes off
    pic.TakeBack(0);
    EXPECT_EQ(pic.display_list().size(), plot.size() + 1);

    const forms::DrawnId before_cls = pic.RemovableLine(700, 40, 700, 685, red);
    pic.Cls();
    pic.Line(100, 100, 200, 100, green);
    pic.TakeBack(before_cls);
    EXPECT_EQ(pic.display_list().size(), 1U);
}

// What the list must hold, worked out the long way: every drawing kept in order, an overlay
// drawn again identical taking its twin away, a removable line taken back going; then each
// copy-pen primitive that paints its footprint is dropped when a later such one has the same
// footprint (everything but the colour).
struct ReferenceList {
    struct Item {
        forms::Primitive p;
        forms::DrawnId id;
    };
    std::vector<Item> items;

    static bool hides(const Item& i) {
        return i.id == 0 && i.p.draw_mode == forms::kDrawModeCopyPen &&
               i.p.kind != forms::PrimitiveKind::Text && i.p.draw_style != 5;
    }
    void add(const forms::Primitive& p) {
        if (p.overlay()) {
            for (std::size_t i = items.size(); i-- > 0;) {
                if (items[i].id == 0 && items[i].p == p) {
                    items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
                    return;
                }
            }
        }
        items.push_back({p, 0});
    }
    forms::DisplayList shown() const {
        using Footprint = std::tuple<int, double, double, double, double, int, int, double, double,
                                     double, double, double, double>;
        std::set<Footprint> later;
        std::vector<bool> hidden(items.size());
        for (std::size_t i = items.size(); i-- > 0;) {
            if (!hides(items[i])) continue;
            const forms::Primitive& p = items[i].p;
            const forms::ScaleFrame& f = p.scale;
            hidden[i] = !later
                             .insert({static_cast<int>(p.kind), p.x1, p.y1, p.x2, p.y2,
                                      p.draw_width, p.draw_style, f.left, f.top, f.width, f.height,
                                      f.box_width, f.box_height})
                             .second;
        }
        forms::DisplayList list;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!hidden[i]) list.push_back(items[i].p);
        }
        return list;
    }
};

// The primitive a drawing call adds with the box's pen as it is now.
forms::Primitive drawn(const forms::PictureBox& pic, forms::PrimitiveKind kind, double x1,
                       double y1, double x2, double y2, vb::Color colour) {
    forms::Primitive p;
    p.kind = kind;
    p.color = colour;
    p.draw_width = pic.DrawWidth();
    p.draw_style = pic.DrawStyle();
    p.draw_mode = pic.DrawMode();
    p.scale = pic.scale_frame();
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    return p;
}

// Many drawings over few places (a cursor erased point by point, redrawn grids, overlays,
// removable lines), the list read at random moments and cleared now and then: the store's list
// is always the one worked out the long way, whatever its index of places went through
// (entries replaced, items moved up when the hidden ones go).
TEST(CanvasStore, TheListIsAlwaysWhatTheDrawingsLeaveVisible) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> place(0, 40);
    std::uniform_int_distribution<int> pick(0, 999);
    PlotForm form;
    forms::PictureBox& pic = form.Picture1;
    ReferenceList reference;
    std::vector<forms::DrawnId> removable;
    for (int n = 0; n < 30000; ++n) {
        const int what = pick(random);
        if (what < 2) {
            pic.Cls();
            reference.items.clear();
            removable.clear();
            continue;
        }
        if (what < 60) {
            ASSERT_EQ(pic.display_list(), reference.shown()) << "after " << n << " drawings";
            continue;
        }
        if (what >= 997) {  // the same places in another scale are other places
            if (what == 997) pic.Scale(0, 0, 1000, 712);
            if (what >= 998) pic.Scale(0, 712, 1000, 0);
            continue;
        }
        const double x = place(random) * 20, y = place(random) % 8 * 80;
        const vb::Color colour = vb::RGB(what % 7 * 30, what % 5 * 50, 0);
        pic.set_DrawWidth(1 + what % 3);
        pic.set_DrawStyle(what % 23 == 0 ? 5 : 0);
        pic.set_DrawMode(what % 19 == 0 ? forms::kDrawModeXor : forms::kDrawModeCopyPen);
        if (what < 120) {
            const forms::DrawnId id = pic.RemovableLine(x, 40, x, 685, colour);
            reference.items.push_back(
                {drawn(pic, forms::PrimitiveKind::Line, x, 40, x, 685, colour), id});
            removable.push_back(id);
        } else if (what < 160 && !removable.empty()) {
            const std::size_t k = static_cast<std::size_t>(what) % removable.size();
            pic.TakeBack(removable[k]);
            std::erase_if(reference.items,
                          [&](const ReferenceList::Item& i) { return i.id == removable[k]; });
            removable.erase(removable.begin() + static_cast<std::ptrdiff_t>(k));
        } else if (what < 600) {
            pic.PSet(x, y, colour);
            reference.add(drawn(pic, forms::PrimitiveKind::Dot, x, y, x, y, colour));
        } else {
            pic.Line(x, y, x + 20, y, colour);
            reference.add(drawn(pic, forms::PrimitiveKind::Line, x, y, x + 20, y, colour));
        }
    }
}

}  // namespace

namespace {

// One drawing call of the random drawings below, to be made again after a clear.
struct DrawingCall {
    enum Kind { dot, line, overlay, removable, take_back } kind;
    double x, y;
    vb::Color colour;
    int width;
};

// Makes the call on the box and on the reference; `removable` holds the removable lines drawn
// since the last clear.
void make(const DrawingCall& c, forms::PictureBox& pic, ReferenceList& reference,
          std::vector<forms::DrawnId>& removable) {
    pic.set_DrawWidth(c.width);
    pic.set_DrawMode(c.kind == DrawingCall::overlay ? forms::kDrawModeXor
                                                    : forms::kDrawModeCopyPen);
    switch (c.kind) {
        case DrawingCall::dot:
            pic.PSet(c.x, c.y, c.colour);
            reference.add(drawn(pic, forms::PrimitiveKind::Dot, c.x, c.y, c.x, c.y, c.colour));
            break;
        case DrawingCall::line:
        case DrawingCall::overlay:
            pic.Line(c.x, c.y, c.x + 20, c.y, c.colour);
            reference.add(
                drawn(pic, forms::PrimitiveKind::Line, c.x, c.y, c.x + 20, c.y, c.colour));
            break;
        case DrawingCall::removable: {
            const forms::DrawnId id = pic.RemovableLine(c.x, 40, c.x, 685, c.colour);
            reference.items.push_back(
                {drawn(pic, forms::PrimitiveKind::Line, c.x, 40, c.x, 685, c.colour), id});
            removable.push_back(id);
            break;
        }
        case DrawingCall::take_back:
            if (removable.empty()) break;
            pic.TakeBack(removable.back());
            std::erase_if(reference.items,
                          [&](const ReferenceList::Item& i) { return i.id == removable.back(); });
            removable.pop_back();
            break;
    }
}

}  // namespace

// A plot cleared and drawn again, as the curve views show one anew: drawn the same, the same
// with more after it, with another cursor line, shorter, differing from some item on, or not at
// all; the list read or not before the clear. The list is always the one worked out the long
// way, colour reads agree with it, and the count of rewrites stays only when what was kept of
// the list (the items before the first removable line) is still its start.
TEST(CanvasStore, AListDrawnAgainAfterAClearIsTheNewDrawingWhereverItDiffers) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> place(0, 40);
    std::uniform_int_distribution<int> pick(0, 999);
    PlotForm form;
    forms::PictureBox& pic = form.Picture1;
    std::vector<DrawingCall> last_drawing;
    int kept_lists = 0, rewritten_lists = 0;
    for (int round = 0; round < 400; ++round) {
        // Again what was drawn since the last clear, up to a point (all of it in a third of the
        // rounds), then calls of its own.
        const std::size_t again =
            round % 3 == 0 ? last_drawing.size()
                           : static_cast<std::size_t>(pick(random)) % (last_drawing.size() + 1);
        std::vector<DrawingCall> drawing(last_drawing.begin(),
                                         last_drawing.begin() + static_cast<std::ptrdiff_t>(again));
        const int own = round % 3 == 0 ? pick(random) % 3 : pick(random) % 40;
        for (int n = 0; n < own; ++n) {
            const int what = pick(random);
            const auto kind = what < 40    ? DrawingCall::removable
                              : what < 60  ? DrawingCall::take_back
                              : what < 90  ? DrawingCall::overlay
                              : what < 500 ? DrawingCall::dot
                                           : DrawingCall::line;
            drawing.push_back({kind, place(random) * 20.0, place(random) % 8 * 80.0,
                               vb::RGB(what % 7 * 30, what % 5 * 50, 0), 1 + what % 3});
        }
        // What a painter would keep of the list before the clear.
        const forms::DisplayList before = pic.display_list();
        const std::size_t kept = pic.lasting_count();
        const std::uint64_t rewrites = pic.rewrites();
        if (round % 5 == 4) pic.PSet(1, 1, vb::RGB(9, 9, 9));  // drawn on after the read

        pic.Cls();
        ReferenceList reference;
        std::vector<forms::DrawnId> removable;
        for (const DrawingCall& c : drawing) make(c, pic, reference, removable);
        const forms::DisplayList expected = reference.shown();
        if (round % 2 == 0) {  // a colour read first
            const forms::ScaleFrame f = pic.scale_frame();
            const double x = place(random) * 20, y = place(random) % 8 * 80;
            EXPECT_EQ(pic.Point(x, y), reference_colour(expected, expected.size(), f.x_to_twips(x),
                                                        f.y_to_twips(y), kPlotBack))
                << "round " << round;
        }
        const forms::DisplayList after = pic.display_list();
        ASSERT_EQ(after, expected) << "round " << round;
        if (pic.rewrites() == rewrites) {
            EXPECT_LE(kept, pic.lasting_count()) << "round " << round;
            EXPECT_TRUE(kept <= after.size() &&
                        std::equal(before.begin(),
                                   before.begin() + static_cast<std::ptrdiff_t>(kept),
                                   after.begin()))
                << "round " << round;
            kept_lists += kept > 0;
        } else {
            ++rewritten_lists;
        }
        last_drawing = drawing;
    }
    // Both ways were taken.
    EXPECT_GT(kept_lists, 30);
    EXPECT_GT(rewritten_lists, 50);
}

// A removable line drawn before a clear that is followed by the same drawing cannot be taken
// back any more, and one drawn again after it can.
TEST(CanvasStore, ARemovableLineOfTheClearedDrawingStaysGoneWhenTheDrawingIsRepeated) {
    PlotForm form;
    forms::PictureBox& pic = form.Picture1;
    const auto draw = [&] {
        pic.Line(100, 100, 200, 100, vb::RGB(0, 0, 255));
        pic.PSet(300, 300, vb::RGB(1, 2, 3));
        return pic.RemovableLine(400, 40, 400, 685, vb::RGB(255, 0, 0));
    };
    const forms::DrawnId first = draw();
    const forms::DisplayList shown = pic.display_list();
    const std::uint64_t rewrites = pic.rewrites();
    pic.Cls();
    pic.Line(100, 100, 200, 100, vb::RGB(0, 0, 255));
    pic.PSet(300, 300, vb::RGB(1, 2, 3));
    pic.TakeBack(first);
    EXPECT_EQ(pic.display_list().size(), 2u);
    EXPECT_EQ(pic.rewrites(), rewrites);  // the start is the same: nothing was rewritten
    EXPECT_EQ(pic.Point(400, 300), kPlotBack);
    const forms::DrawnId second = pic.RemovableLine(400, 40, 400, 685, vb::RGB(255, 0, 0));
    EXPECT_EQ(pic.display_list(), shown);
    pic.TakeBack(second);
    EXPECT_EQ(pic.display_list().size(), 2u);
    EXPECT_EQ(pic.Point(400, 300), kPlotBack);
}
