// The wiring-diagram panel of the started main window: every page and every combination of
// ticked test items opens its picture, slideshow, chooser or message; the chooser's buttons
// and every way out of it.

#include <gtest/gtest.h>

#include <vector>

#include "app/modules.h"
#include "platform/screen.h"
#include "sync/help_window.h"
#include "sync/picture_resources.h"
#include "sync/select_help.h"
#include "sync/sync_window.h"
#include "sync/windows.h"
#include "sync/wiring_choice.h"
#include "tests/support/handlers_refused.h"
#include "tests/support/program/program_harness.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The id of the resource the help window shows (0: no window or no picture of ours).
std::int32_t shown_picture() {
    // Works backwards from the bytes on show: they are compared with each jpg resource from
    // kFirstPicture to kLastPicture, and the first equal one gives the id. A picture that matches
    // none of them gives 0, the same as no window, so a test that must know the window is absent
    // asks help_window() itself.
    zsync::Help_jpg* window = zsync::help_window();
    if (window == nullptr || !window->Picture1.PictureData()) return 0;
    for (std::int32_t id = zsync::kFirstPicture; id <= zsync::kLastPicture; ++id) {
        // The result is dereferenced unchecked, so every id between the two bounds must have a jpg
        // resource.
        const auto span = *zsync::find_resource("jpg", id);
        if (*window->Picture1.PictureData() == Bytes(span.begin(), span.end())) return id;
    }
    return 0;
}

// What a click led to, as one comparable value.
struct Seen {
    std::int32_t picture = 0;          // the help window's picture
    bool slideshow = false;            // the help window's slideshow runs
    std::vector<std::string> chooser;  // visible chooser buttons' captions
    std::string message;
    // Compares all four members, so a case that expects a picture also demands no slideshow, no
    // chooser button and no message.
    bool operator==(const Seen&) const = default;
};

// GoogleTest prints both sides of a failed EXPECT_EQ with this.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    os << "picture " << s.picture << (s.slideshow ? " slideshow" : "") << " chooser [";
    for (const auto& c : s.chooser) os << c << ";";
    return os << "] message '" << s.message << "'";
}

class WiringChooser : public test_support::ProgramHarness {
  protected:
    // The slideshow runs in the help window, so leaving it open would make the first seen() of a
    // test report it as the result of a click.
    WiringChooser() {
        start();
        zsync::discard_help_windows();  // the start-up slideshow
    }
    // Runs before the base class is destroyed, so the windows go while the harness they run on
    // still exists.
    ~WiringChooser() override { zsync::discard_windows(); }

    // Reading has a side effect: the message boxes shown so far count as seen afterwards. A second
    // call without a new box therefore reports an empty message, while the windows are reported as
    // they still stand.
    Seen seen() {
        Seen s;
        s.picture = shown_picture();
        s.slideshow = zsync::help_window() != nullptr && zsync::help_window()->Timer1.Enabled();
        if (zsync::select_help* c = zsync::chooser_window()) {
            // Captions are collected in button order and hidden buttons are left out, so the
            // chooser for page 5, which shows only buttons 2 and 3, gives two captions.
            for (forms::CommandButton* b :
                 {&c->CommandButton1, &c->CommandButton2, &c->CommandButton3, &c->CommandButton4})
                if (b->Visible()) s.chooser.push_back(b->Caption());
        }
        if (rt.message_boxes().size() > boxes_seen) s.message = rt.message_boxes().back().text;
        boxes_seen = rt.message_boxes().size();
        return s;
    }
    // Makes the next click start from nothing open. The main window is enabled by hand because an
    // open chooser leaves it disabled, and earlier message boxes are skipped by count since the
    // harness keeps them in its list.
    void reset() {
        zsync::discard_windows();
        form->set_Enabled(true);
        boxes_seen = rt.message_boxes().size();
    }

    std::size_t boxes_seen = 0;
};

// In button order, 1 to 4. The picture box and the status bar panel open the same chooser with
// different captions: the first three carry the CT prefix only here, the fourth is the same in
// both lists.
const std::vector<std::string> kCtChooserFromPicture{"CT极性测试接线图", "CT直阻测试接线图",
                                                     "CT退磁接线图", "负载阻抗测试接线图"};
const std::vector<std::string> kCtChooserFromPanel{"极性测试接线图", "直阻测试接线图", "退磁接线图",
                                                   "负载阻抗测试接线图"};
// These are the captions of buttons 2 and 3; buttons 1 and 4 are hidden in this layout.
const std::vector<std::string> kPtChooser{"PT试验(变比&极性)", "PT试验(励磁特性)"};

TEST_F(WiringChooser, EveryPageFromThePictureBoxItsLabelsAndThePanel) {
    app::Form1& f = *form;
    const Seen slideshow{1, true, {}, ""};
    // Page 4 is left out because its outcome depends on the ticked items; the next test covers it.
    const struct {
        int page;
        Seen from_picture;
        Seen from_panel;
    } cases[] = {
        {0, slideshow, slideshow},
        {1, {2, false, {}, ""}, {2, false, {}, ""}},
        {2, {1, false, {}, ""}, {1, false, {}, ""}},
        {3, {0, false, kCtChooserFromPicture, ""}, {0, false, kCtChooserFromPanel, ""}},
        {5, {0, false, kPtChooser, ""}, {0, false, kPtChooser, ""}},
        {6, slideshow, slideshow},
        {7, slideshow, slideshow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // The page is chosen before the reset, so whatever the change of page might open is not
        // taken for the result of the click.
        f.SSTab1.set_Tab(c.page);
        reset();
        f.Picture_s1.user_click();
        EXPECT_EQ(seen(), c.from_picture);
        // The main window must be disabled exactly when a chooser is expected. This has to be read
        // before the next reset, which enables the window again.
        EXPECT_EQ(f.Enabled(), c.from_picture.chooser.empty());
        // 0 "报告文件名:" and 1 "保存内容选项:" on the report page (clicked where it is shown),
        // 2 on the wiring-picture box.
        for (int label : {0, 1, 2}) {
            ASSERT_TRUE(f.Label48.exists(label)) << "label " << label;
            if (label < 2 && c.page != 6) continue;
            reset();
            f.Label48[label].user_click();
            EXPECT_EQ(seen(), c.from_picture) << "label " << label;
        }
        reset();
        f.StatusBar1.user_click_panel(3);
        EXPECT_EQ(seen(), c.from_panel);
        for (int other : {1, 2}) {
            reset();
            f.StatusBar1.user_click_panel(other);
            EXPECT_EQ(seen(), Seen{}) << "panel " << other;
        }
        // A running test: nothing at all.
        reset();
        // The text of panel 2 is what marks a test as running. Both clicks are made before the
        // single look, so a window or message from either would fail it.
        f.StatusBar1.Panels(2).set_Text("正在运行......");
        f.Picture_s1.user_click();
        f.StatusBar1.user_click_panel(3);
        EXPECT_EQ(seen(), Seen{});
        // Cleared again, or the next page in the table would also count as running.
        f.StatusBar1.Panels(2).set_Text("");
    }
}

// Bits 0 to 4 of the combination stand for the boxes in array order. Combination 19 is binary
// 10011 and sets Check1, Check2 and Check11; Check2 then decides for the ratio picture, although
// Check1 alone would give the excitation one.
TEST_F(WiringChooser, EveryCombinationOfTestItemsOnTheAutomaticPage) {
    app::Form1& f = *form;
    f.SSTab1.set_Tab(zsync::kPageCtAuto);
    forms::CheckBox* boxes[] = {&f.Check1, &f.Check2, &f.Check3, &f.Check13, &f.Check11};
    for (int combination = 0; combination < 32; ++combination) {
        SCOPED_TRACE(combination);
        // Setting a box can change others, so each combination starts from all boxes cleared and
        // not from what the last one left.
        for (forms::CheckBox* b : boxes) b->set_Value(0);
        for (int i = 0; i < 5; ++i) boxes[i]->set_Value((combination >> i) & 1);
        // Ticking one item may tick others (ratio ticks resistance, select all ticks every
        // item): the decision reads what the boxes hold.
        const bool ratio_like =
            f.Check13.Value() == 1 || f.Check3.Value() == 1 || f.Check2.Value() == 1;
        // Stays empty when Check11 is the only box ticked: nothing opens and no message is shown.
        Seen expected;
        if (ratio_like) {
            expected.picture = zsync::PIC_CT_RATIO_WIRING;
        } else if (f.Check1.Value() == 1) {
            expected.picture = zsync::PIC_CT_EXCITATION_WIRING;
        } else if (f.Check11.Value() == 0) {
            expected.message = "请选择试验项目！";
        }
        reset();
        f.Picture_s1.user_click();
        EXPECT_EQ(seen(), expected);
        if (!expected.message.empty()) {
            EXPECT_EQ(rt.message_boxes().back().title, "警告");
            EXPECT_EQ(rt.message_boxes().back().icon, platform::MsgIcon::Critical);
            EXPECT_EQ(zsync::help_window(), nullptr);
        }
    }
}

// Calls the decision directly, without a window, so it can use values that the clicks above don't
// produce. Any of the second to fourth items gives picture 1 and outranks the first, which gives
// picture 2; the fifth alone only suppresses the request to choose an item.
TEST(WiringDecision, TheAutomaticPageTable) {
    using zsync::WiringAction;
    const struct {
        zsync::TestItems items;
        zsync::WiringDecision decision;
    } cases[] = {
        {{0, 0, 0, 0, 0}, {WiringAction::kAskForTestItems}},
        {{0, 0, 0, 0, 1}, {}},
        {{1, 0, 0, 0, 0}, {WiringAction::kPicture, 2}},
        {{1, 0, 0, 0, 1}, {WiringAction::kPicture, 2}},
        {{1, 1, 0, 0, 0}, {WiringAction::kPicture, 1}},
        {{0, 0, 1, 0, 0}, {WiringAction::kPicture, 1}},
        {{0, 0, 0, 1, 0}, {WiringAction::kPicture, 1}},
        {{1, 0, 1, 1, 1}, {WiringAction::kPicture, 1}},
        {{2, 0, 0, 0, 0}, {WiringAction::kAskForTestItems}},  // greyed is not ticked
    };
    for (const auto& c : cases) EXPECT_EQ(zsync::wiring_decision(false, 4, c.items), c.decision);
    // A running test outranks everything: even with all items ticked, no page gives an action,
    // including the numbers -1 and 8 just outside the table of pages.
    for (int page = -1; page <= 8; ++page)
        EXPECT_EQ(zsync::wiring_decision(true, page, {1, 1, 1, 1, 1}), zsync::WiringDecision{});
    EXPECT_EQ(zsync::wiring_decision(false, 8, {}), zsync::WiringDecision{});
}

TEST_F(WiringChooser, ChooserButtonsShowTheirPicturesAndEveryWayOutEnablesTheMainWindow) {
    app::Form1& f = *form;
    // Buttons count from 1. On page 3, buttons 2 and 3 share picture 2; page 5 lists only its two
    // visible buttons.
    const struct {
        int page;
        int button;
        std::int32_t picture;
    } cases[] = {{3, 1, 1}, {3, 2, 2}, {3, 3, 2}, {3, 4, 3}, {5, 2, 5}, {5, 3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " button " << c.button);
        f.SSTab1.set_Tab(c.page);
        reset();
        f.Picture_s1.user_click();
        zsync::select_help* chooser = zsync::chooser_window();
        ASSERT_NE(chooser, nullptr);
        EXPECT_FALSE(f.Enabled());
        forms::CommandButton* buttons[] = {&chooser->CommandButton1, &chooser->CommandButton2,
                                           &chooser->CommandButton3, &chooser->CommandButton4};
        buttons[c.button - 1]->user_click();
        EXPECT_EQ(zsync::chooser_window(), nullptr);
        EXPECT_TRUE(f.Enabled());
        EXPECT_EQ(shown_picture(), c.picture);
        // Picture 1 is also what the slideshow starts with, so only the stopped timer tells a
        // chosen picture from the slideshow.
        EXPECT_FALSE(zsync::help_window()->Timer1.Enabled());
    }
    // Leaving by the exit button or by the close box must have the same effect: chooser gone, main
    // window enabled, no picture opened.
    for (bool by_close_box : {false, true}) {
        reset();
        f.SSTab1.set_Tab(3);
        f.Picture_s1.user_click();
        zsync::select_help* chooser = zsync::chooser_window();
        ASSERT_NE(chooser, nullptr);
        if (by_close_box) {
            chooser->user_close();
        } else {
            chooser->Command1.user_click();
        }
        EXPECT_EQ(zsync::chooser_window(), nullptr);
        EXPECT_TRUE(f.Enabled());
        EXPECT_EQ(zsync::help_window(), nullptr);
    }
}

TEST_F(WiringChooser, OnceTheProgramHasEndedTheChoosersButtonsRunNothing) {
    app::Form1& f = *form;
    f.SSTab1.set_Tab(3);
    reset();
    f.Picture_s1.user_click();
    zsync::select_help* chooser = zsync::chooser_window();
    ASSERT_NE(chooser, nullptr);
    // Set up only after the chooser is open, since opening it needs the picture box's own handler
    // to run. It holds until the end of the test.
    const test_support::HandlersRefused program_ended;
    for (forms::CommandButton* button :
         {&chooser->CommandButton1, &chooser->CommandButton2, &chooser->CommandButton3,
          &chooser->CommandButton4, &chooser->Command1}) {
        button->Click();
    }
    int cancel = 0;
    chooser->Unload(cancel);
    // Had any handler run, the chooser would have closed, a picture opened or the main window been
    // enabled; all three are checked because the buttons differ in what they do.
    EXPECT_EQ(zsync::chooser_window(), chooser);
    EXPECT_EQ(zsync::help_window(), nullptr);
    EXPECT_FALSE(f.Enabled()) << "the chooser's way out ran";
}

TEST_F(WiringChooser, LayoutOfTheChooserForCtAndPt) {
    app::Form1& f = *form;
    f.SSTab1.set_Tab(3);
    f.Picture_s1.user_click();
    // This reference is good only until the exit button below closes the chooser; the PT part
    // fetches the new window.
    zsync::select_help& ct = *zsync::chooser_window();
    EXPECT_TRUE(ct.layout_problems.empty());
    EXPECT_EQ(ct.Caption(), "请选择...");
    EXPECT_TRUE(ct.TopMost());
    EXPECT_EQ(ct.CommandButton2.Top(), 1550);
    EXPECT_EQ(ct.Command1.Caption(), "退 出");
    // Centred on the screen, in the height of its own layout.
    EXPECT_EQ(ct.Left(), (platform::screen().width - ct.Width()) / 2);
    EXPECT_EQ(ct.Top(), (platform::screen().height - ct.Height()) / 2);
    // Rules out a window as wide as the screen, for which the centring formula would hold with 0.
    EXPECT_GT(ct.Left(), 0);
    ct.Command1.user_click();

    f.SSTab1.set_Tab(5);
    f.Picture_s1.user_click();
    zsync::select_help& pt = *zsync::chooser_window();
    EXPECT_EQ(pt.Height(), 4000);
    EXPECT_EQ(pt.CommandButton2.Top(), 300);
    EXPECT_EQ(pt.CommandButton3.Top(), 1500);
    EXPECT_EQ(pt.Line1.Y1(), 2600);
    EXPECT_EQ(pt.Line1.Y2(), 2600);
    EXPECT_EQ(pt.Command1.Top(), 2800);
    EXPECT_EQ(pt.Frame1.Height(), 3650);
    EXPECT_FALSE(pt.CommandButton1.Visible());
    EXPECT_FALSE(pt.CommandButton4.Visible());
    EXPECT_EQ(pt.Left(), (platform::screen().width - pt.Width()) / 2);
    // Uses the PT height of 4000, so the window must be centred after its height is changed, not
    // before.
    EXPECT_EQ(pt.Top(), (platform::screen().height - 4000) / 2);
}

TEST_F(WiringChooser, TheReportPageHandsOverToTheSyncWindow) {
    app::Form1& f = *form;
    f.show_sync_window(zsync::kSyncPt);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(f.sync_state.sync_mode, "sync_pt");
    zsync::SYNC_folder* w = zsync::sync_window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->CommandButton3.Caption(), "快速同步当日PT报告");
    // This button is the way back: it closes the sync window and shows the main window again.
    w->CommandButton2.user_click();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(zsync::sync_window(), nullptr);
    // The command to start is taken from this file, so it must be written before the power-off is
    // asked for; only the part after the equals sign is run.
    test_support::write_bytes(folder / "zemtest.conf", "poweroff = systemctl poweroff\n");
    f.power_off_computer();
    ASSERT_EQ(rt.started_processes().size(), 1u);
    EXPECT_EQ(rt.started_processes()[0].command, "systemctl poweroff");
}

}  // namespace
