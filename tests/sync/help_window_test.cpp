// The help window over the started main window: the start-up slideshow, the page slideshow and
// the single picture on the virtual clock, and every way the window closes.

#include "sync/help_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/paths.h"
#include "platform/screen.h"
#include "sync/cursor_position.h"
#include "sync/help_slideshow.h"
#include "sync/help_state.h"
#include "sync/picture_resources.h"
#include "tests/support/program/program_harness.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kKeyF2 = 0x71;
constexpr int kKeyF3 = 0x72;
constexpr int kKeyEscape = 0x1B;
constexpr int kKeyReturn = 0x0D;
constexpr int kKeyA = 0x41;
constexpr zsync::ScreenPoint kCursorAtStart{400, 300};

Bytes resource(std::int32_t id) {
    const auto span = zsync::find_resource("jpg", id);
    return span ? Bytes(span->begin(), span->end()) : Bytes{};
}

// The id of the resource the help window shows (0: none or not one of ours).
std::int32_t shown_picture() {
    zsync::Help_jpg* window = zsync::help_window();
    if (window == nullptr || !window->Picture1.PictureData()) return 0;
    for (std::int32_t id = zsync::kFirstPicture; id <= zsync::kLastPicture; ++id) {
        if (*window->Picture1.PictureData() == resource(id)) return id;
    }
    return 0;
}

class HelpWindow : public test_support::ProgramHarness {
  protected:
    HelpWindow() {
        zsync::set_cursor_reader([this]() -> std::optional<zsync::ScreenPoint> { return cursor; });
    }
    ~HelpWindow() override {
        zsync::discard_help_windows();
        zsync::set_cursor_reader({});
    }

    // Starts the main window (the help window comes up over it) with the boards silent.
    app::Form1& start_program() {
        app::Form1& f = start();
        started_at = rt.now_ms();
        return f;
    }

    zsync::Help_jpg& help() {
        zsync::Help_jpg* window = zsync::help_window();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // What the operator may not have caused: a link word after the identity query, a message,
    // a running test.
    void expect_nothing_started(const app::Form1& f) {
        EXPECT_EQ(rt.port(4).written_words().size(), 1u);
        EXPECT_TRUE(rt.port(2).written().empty());
        EXPECT_TRUE(rt.port(3).written().empty());
        EXPECT_TRUE(rt.message_boxes().empty());
        for (std::int16_t flag :
             {f.ratio_running, f.excitation_running, f.rct_running, f.demag_running,
              f.burden_running, f.polarity_running, f.pt_polarity_running, f.pt_ratio_running,
              f.pt_excitation_running, f.auto_running, f.fast_ratio_phase})
            EXPECT_EQ(flag, 0);
    }

    void expect_closed(const app::Form1& f) {
        EXPECT_EQ(zsync::help_window(), nullptr);
        EXPECT_EQ(zsync::help_state().help_picture_id, 0);
        EXPECT_TRUE(f.Visible());
    }

    zsync::ScreenPoint cursor = kCursorAtStart;
    platform::Millis started_at = 0;
};

TEST_F(HelpWindow, StartUpShowsPictureOneWithTheSlideshowOn) {
    app::Form1& f = start_program();
    zsync::Help_jpg& w = help();

    EXPECT_TRUE(w.Visible());
    EXPECT_TRUE(w.TopMost());
    EXPECT_EQ(w.BorderStyle(), zsync::Help_jpg::kBorderNone);
    EXPECT_EQ(w.Caption(), "help_jpg");
    EXPECT_EQ(forms::describe(w.layout_problems, "Help_jpg.layout"), "");
    // 800 x 600 pixels, centred on the 800 x 600 screen; the picture box nearly fills it.
    EXPECT_EQ(w.Width(), 12000);
    EXPECT_EQ(w.Height(), 9000);
    EXPECT_EQ(w.Left(), 0);
    EXPECT_EQ(w.Top(), 0);
    EXPECT_EQ(w.Picture1.Left(), 30);
    EXPECT_EQ(w.Picture1.Top(), 0);
    EXPECT_EQ(w.Picture1.Width(), 11940);
    EXPECT_EQ(w.Picture1.Height(), 8955);

    EXPECT_EQ(shown_picture(), 1);
    EXPECT_TRUE(w.Timer1.Enabled());
    EXPECT_TRUE(w.Timer1.Enabled());
    EXPECT_EQ(w.Timer1.Interval(), 4000);
    EXPECT_EQ(zsync::help_state().help_picture_id, 1);
    EXPECT_EQ(w.first_cursor_pos, kCursorAtStart);
    EXPECT_TRUE(f.Visible());
}

TEST_F(HelpWindow, CentredOnALargerScreenLikeTheMainWindow) {
    const platform::ScreenSize saved = platform::screen();
    platform::screen() = {1024 * 15.0, 768 * 15.0};
    app::Form1& f = start_program();
    zsync::Help_jpg& w = help();
    const double left = w.Left(), top = w.Top();
    platform::screen() = saved;
    EXPECT_EQ(left, (1024 - 800) / 2 * 15.0);
    EXPECT_EQ(top, (768 - 600) / 2 * 15.0);
    EXPECT_EQ(left, f.Left());
    EXPECT_EQ(top, f.Top());
}

TEST_F(HelpWindow, StartUpShowsItsPictureWhereNoFileCanBeWrittenBesideTheProgram) {
    // The program runs from D:\Tester; a folder stands where a picture file beside the program
    // folder would go, and the program folder's parent cannot be written.
    platform::Config config;
    config.drive_folders['D'] = (folder / "d").string();
    std::filesystem::create_directories(folder / "d/Tester");
    folder.write_file("d/Testerjpg/keep.txt", "not ours");
    platform::set_drive_map(platform::DriveMap(folder / "d/Tester", config));
    std::filesystem::permissions(folder / "d", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);

    app::Form1& f = start_program();
    zsync::Help_jpg& w = help();
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(shown_picture(), 1);
    EXPECT_TRUE(w.Timer1.Enabled());
    EXPECT_EQ(zsync::help_state().help_picture_id, 1);
    EXPECT_FALSE(f.program_ended());
    EXPECT_FALSE(rt.exited());
    rt.advance_to(started_at + 4000);
    EXPECT_EQ(shown_picture(), 2);
    std::filesystem::permissions(folder / "d", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

TEST_F(HelpWindow, StartUpSlideshowMovesOnEveryFourSeconds) {
    start_program();
    struct Step {
        platform::Millis at;  // after the start
        std::int32_t picture;
    };
    const Step steps[] = {{3999, 1},  {4000, 2},  {7999, 2},  {8000, 3},
                          {12000, 4}, {16000, 5}, {20000, 1}, {24000, 2}};
    for (const Step& s : steps) {
        rt.advance_to(started_at + s.at);
        EXPECT_EQ(shown_picture(), s.picture) << "at " << s.at << " ms";
        EXPECT_EQ(zsync::help_state().help_picture_id, s.picture) << "at " << s.at << " ms";
    }
}

TEST_F(HelpWindow, PageSlideshowShowsPictureOneForEightSeconds) {
    app::Form1& f = start_program();
    ASSERT_TRUE(help().Picture1.user_mouse_up(forms::kLeftButton, 0, 100, 100));
    expect_closed(f);

    const platform::Millis shown_at = rt.now_ms();
    EXPECT_TRUE(zsync::show_page_slideshow());
    EXPECT_TRUE(help().Visible());
    EXPECT_TRUE(help().Timer1.Enabled());
    const struct {
        platform::Millis at;
        std::int32_t picture;
    } steps[] = {{0, 1}, {4000, 1}, {7999, 1}, {8000, 2}, {12000, 3}, {20000, 5}, {24000, 1}};
    for (const auto& s : steps) {
        rt.advance_to(shown_at + s.at);
        EXPECT_EQ(shown_picture(), s.picture) << "at " << s.at << " ms";
    }
}

TEST_F(HelpWindow, SinglePictureStaysWithoutSlideshow) {
    app::Form1& f = start_program();
    help().Picture1.user_mouse_up(forms::kRightButton, 0, 0, 0);
    expect_closed(f);

    EXPECT_TRUE(zsync::show_single_picture(zsync::PIC_PT_EXCITATION_WIRING));
    EXPECT_EQ(shown_picture(), 4);
    EXPECT_FALSE(help().Timer1.Enabled());
    rt.advance(60000);
    EXPECT_EQ(shown_picture(), 4);
    EXPECT_EQ(zsync::help_state().help_picture_id, 0);
}

TEST_F(HelpWindow, SinglePictureThatCannotBeShownLeavesAWindowThatStillCloses) {
    app::Form1& f = start_program();
    help().user_key_up(kKeyEscape);
    EXPECT_FALSE(zsync::show_single_picture(6));
    EXPECT_TRUE(help().Visible());
    EXPECT_EQ(shown_picture(), 0);
    help().Picture1.user_mouse_up(forms::kLeftButton, 0, 0, 0);
    expect_closed(f);
}

TEST_F(HelpWindow, SlideshowStepWrapsAfterFiveAndStartsAtOneFromZero) {
    start_program();
    const struct { std::int32_t before, after; } cases[] = {{5, 1}, {0, 1}, {1, 2}, {2, 3}, {4, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        zsync::help_state().help_picture_id = c.before;
        help().Timer1_Timer();
        EXPECT_EQ(zsync::help_state().help_picture_id, c.after);
        EXPECT_EQ(shown_picture(), c.after);
    }
}

TEST_F(HelpWindow, CursorMayMoveFifteenPixelsFromWhereItWasAtCreation) {
    const struct {
        int dx, dy;
        bool closes;
    } cases[] = {{15, 15, false}, {-15, -15, false}, {15, -15, false}, {0, 0, false},
                 {16, 0, true},   {0, 16, true},     {-16, 0, true},   {0, -16, true},
                 {16, 16, true},  {-16, 15, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        zsync::discard_help_windows();
        cursor = kCursorAtStart;
        zsync::show_single_picture(1);
        cursor = {kCursorAtStart.x + c.dx, kCursorAtStart.y + c.dy};
        // The event's own coordinates do not count, only the cursor on the screen.
        help().Picture1.user_mouse_move(0, 0, 6000, 4500);
        EXPECT_EQ(zsync::help_window() == nullptr, c.closes);
    }
}

TEST_F(HelpWindow, CreepingMovementClosesOnceSixteenPixelsFromTheStart) {
    app::Form1& f = start_program();
    for (int step = 1; step <= 3; ++step) {
        cursor.x = kCursorAtStart.x + 5 * step;  // 5, 10, 15
        help().Picture1.user_mouse_move(0, 0, 0, 0);
        ASSERT_NE(zsync::help_window(), nullptr) << step;
    }
    cursor.x = kCursorAtStart.x + 16;
    help().Picture1.user_mouse_move(0, 0, 0, 0);
    expect_closed(f);
}

TEST_F(HelpWindow, ANewShowingTakesANewCursorReference) {
    app::Form1& f = start_program();
    help().user_key_up(kKeyA);
    expect_closed(f);
    cursor = {100, 100};
    zsync::show_single_picture(2);
    EXPECT_EQ(help().first_cursor_pos, (zsync::ScreenPoint{100, 100}));
    cursor = {110, 90};
    help().Picture1.user_mouse_move(0, 0, 0, 0);
    EXPECT_NE(zsync::help_window(), nullptr);
}

TEST_F(HelpWindow, AnyKeyReleaseClosesAndStartsNothing) {
    app::Form1& f = start_program();  // the first key closes the start-up slideshow
    for (int key : {kKeyF2, kKeyF3, kKeyEscape, kKeyReturn, kKeyA}) {
        for (bool picture_has_focus : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "key " << key << " focus on picture " << picture_has_focus);
            if (zsync::help_window() == nullptr) zsync::show_page_slideshow();
            if (picture_has_focus) {
                ASSERT_TRUE(help().Picture1.user_focus());
            }
            EXPECT_TRUE(help().user_key_up(key));
            expect_closed(f);
            expect_nothing_started(f);
        }
    }
}

TEST_F(HelpWindow, CloseShowsTheMainWindowEvenWhenItWasHiddenAndStopsTheSlideshow) {
    app::Form1& f = start_program();
    rt.advance(4000);
    EXPECT_EQ(zsync::help_state().help_picture_id, 2);
    f.Hide();
    EXPECT_FALSE(f.Visible());
    const std::size_t timers_before = rt.running_timers();

    help().Picture1.user_mouse_up(forms::kLeftButton, 0, 0, 0);
    expect_closed(f);
    EXPECT_EQ(rt.running_timers(), timers_before - 1);
    rt.advance(20000);
    EXPECT_EQ(zsync::help_state().help_picture_id, 0);
    EXPECT_FALSE(f.program_ended());
}

TEST_F(HelpWindow, WithoutACursorReaderOnlyKeysAndClicksClose) {
    zsync::set_cursor_reader({});
    app::Form1& f = start_program();
    EXPECT_EQ(help().first_cursor_pos, (zsync::ScreenPoint{0, 0}));
    help().Picture1.user_mouse_move(0, 0, 99999, 99999);
    EXPECT_NE(zsync::help_window(), nullptr);
    help().user_key_up(kKeyA);
    expect_closed(f);
}

}  // namespace
