// Start-up of the main window on the virtual clock.

#include <gtest/gtest.h>

#include "app/modules.h"
#include "link/link_codes.h"
#include "platform/kelvra_library.h"
#include "platform/screen.h"
#include "sim/boards/test_set.h"
#include "sync/help_state.h"
#include "tests/support/board_link.h"
#include "tests/support/program/program_harness.h"

namespace app_test {

using StartupTest = test_support::ProgramHarness;
using test_support::OutputCall;
namespace {

using platform::MsgButtons;
using platform::MsgIcon;

constexpr std::uint32_t kBank0 = 0x10000;

TEST_F(StartupTest, LayoutFitsTheWindow) {
    auto f = make_form();
    EXPECT_EQ(forms::describe(f->layout_problems, "Form1.layout"), "");
}

TEST_F(StartupTest, NormalStartOnTheBoardGpio) {
    sim::TestSetConfig config;
    config.cur_faults.silent = true;  // the current board does not answer the identity query
    sim::TestSet set(config);
    test_support::BoardLink link(rt, set);

    app::Form1& f = start();

    EXPECT_FALSE(rt.exited());
    EXPECT_TRUE(rt.message_boxes().empty());
    EXPECT_EQ(f.io_mode, 1);
    const std::vector<OutputCall> expected = {{"init"},
                                              {"direction", kBank0, 0xFF, 0},
                                              {"level", kBank0, 0xFF, 0xFF},
                                              {"level", kBank0, 0xFF, 0xFB}};
    EXPECT_EQ(output_log, expected);

    // The three ports, opened with their settings; MSComm3 stays closed.
    for (int com : {3, 2, 4}) {
        const auto& port_state = rt.port(com);
        EXPECT_TRUE(port_state.is_open()) << "COM" << com;
        ASSERT_EQ(port_state.opened_settings().size(), 1u);
        EXPECT_EQ(port_state.opened_settings()[0].baud, 19200);
        EXPECT_EQ(port_state.opened_settings()[0].parity, 'n');
        EXPECT_EQ(port_state.opened_settings()[0].data_bits, 8);
        EXPECT_EQ(port_state.opened_settings()[0].stop_bits, 1);
    }
    for (forms::SerialControl* c : {&f.MSComm1, &f.MSComm2, &f.MSComm4}) {
        EXPECT_EQ(c->InputMode(), 1);
        EXPECT_EQ(c->RThreshold(), 4);
        EXPECT_EQ(c->InputLen(), 4);
        EXPECT_EQ(c->Settings(), "19200,n,8,1");
    }
    EXPECT_FALSE(f.MSComm3.PortOpen());
    EXPECT_EQ(f.MSComm1.CommPort(), 3);
    EXPECT_EQ(f.MSComm2.CommPort(), 2);
    EXPECT_EQ(f.MSComm4.CommPort(), 4);
    EXPECT_EQ(f.ports_open, 1);

    // The identity query is the only word sent, 100 ms after the receive buffer was emptied.
    EXPECT_TRUE(rt.port(3).written().empty());
    EXPECT_TRUE(rt.port(2).written().empty());
    const auto words = rt.port(4).written_words();
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].value, zlink::CUR_QUERY_MODEL);
    EXPECT_EQ(words[0].time, 100);
    ASSERT_EQ(rt.sleeps().size(), 1u);
    EXPECT_EQ(rt.sleeps()[0].ms, 100);

    EXPECT_TRUE(f.Timer6.Enabled());
    EXPECT_TRUE(f.Timer7.Enabled());
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(app::app_path, ".\\");
    EXPECT_EQ(zsync::help_state().help_picture_id, 1);
    EXPECT_EQ(f.yjbm, 0);

    // No answer: after 500 ms the identity time-out sets model 7 and the idle word, silently.
    rt.advance(499);
    EXPECT_EQ(f.yjbm, 0);
    rt.advance(1);
    EXPECT_EQ(f.yjbm, 7);
    EXPECT_FALSE(f.Timer6.Enabled());
    EXPECT_EQ(output_levels(), (std::vector<std::uint32_t>{0xFF, 0xFB, 0xFF}));
    EXPECT_TRUE(rt.message_boxes().empty());
    EXPECT_FALSE(rt.exited());
}

// The window is drawn as soon as it becomes visible, before the settings restore and the
// start-up output word, and again, with what the restore changed, before the identity query's
// pause.
TEST_F(StartupTest, WindowIsDrawnWhenItShowsAndBeforeTheIdentityQuerysPause) {
    auto made = make_form();
    app::Form1& f = *made;
    struct Drawing {
        std::size_t pauses, output_words;
        bool restored;
        bool operator==(const Drawing&) const = default;
    };
    std::vector<Drawing> drawings;
    f.control_changed.connect([&](forms::Control& c, forms::Prop p) {
        if (&c != &f || p != forms::Prop::Redraw) return;
        EXPECT_TRUE(f.Visible());
        drawings.push_back(
            {rt.sleeps().size(), output_levels().size(), f.settings_state.settings_writable});
    });
    form = std::move(made);
    form->LoadForm();
    ASSERT_EQ(rt.sleeps().size(), 1u);
    EXPECT_EQ(drawings, (std::vector<Drawing>{{0, 1, false}, {0, 2, true}}));
}

TEST_F(StartupTest, IdentityQueryFollowsAnEmptiedReceiveBuffer) {
    // Something the current board sent while start-up ran (here: right at the start-up output
    // word) is thrown away, and the last received word is forgotten, before the query.
    board.on_level = [&](std::uint32_t level) {
        if (level != 0xFB) return;
        rt.port(4).arrive(test_support::words_to_bytes({1237000.0f}));
        form->link_state.current.value = 123.0f;
    };
    app::Form1& f = start();

    EXPECT_EQ(f.MSComm4.InBufferCount(), 0);
    EXPECT_EQ(f.link_state.current.value, 0.0f);
    const auto words = rt.port(4).written_words();
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].value, zlink::CUR_QUERY_MODEL);
    EXPECT_EQ(words[0].time, 100);
    rt.advance(400);  // nothing left over reaches the receive handler
    EXPECT_EQ(f.link_state.current.value, 0.0f);
    EXPECT_EQ(f.yjbm, 0);
}

TEST_F(StartupTest, WindowClosedByAHandlerInsideStartUpEndsIt) {
    // Start-up sets controls whose handlers run at once; one that closes the window ends the
    // program there: no port is opened and no further output word or link word follows.
    struct Case {
        const char* step;
        forms::Event<>& (*click)(app::Form1&);
    };
    const Case cases[] = {
        {"entry lists (standard list)",
         [](app::Form1& f) -> forms::Event<>& { return f.Combo9.Click; }},
        {"fast-polarity box", [](app::Form1& f) -> forms::Event<>& { return f.CheckBox1.Click; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        test_support::TestRuntime runtime;
        test_support::ScopedRuntime installed(runtime);
        output_log.clear();
        form = make_form();
        app::Form1& f = *form;
        c.click(f) = [&f] { f.close_main_window(); };

        f.LoadForm();

        EXPECT_TRUE(f.program_ended());
        EXPECT_EQ(runtime.exit_code(), 0);
        EXPECT_TRUE(runtime.message_boxes().empty());
        for (int com : {2, 3, 4}) EXPECT_EQ(runtime.port(com).open_count(), 0);
        EXPECT_EQ(f.ports_open, 0);
        EXPECT_TRUE(runtime.sleeps().empty());
        EXPECT_FALSE(f.Timer6.Enabled());
        EXPECT_FALSE(f.Timer7.Enabled());
        EXPECT_EQ(output_levels(), (std::vector<std::uint32_t>{0xFF}));
        EXPECT_EQ(output_log.back(), (OutputCall{"uninit"}));
        EXPECT_EQ(f.io_mode, 0);
    }
}

TEST_F(StartupTest, WindowAppearsOnlyOnceTheProgramFolderIsKnown) {
    // What the handlers that start-up fires see, and what the start-up output word finds.
    struct Seen {
        bool visible;
        std::string app_path;
    };
    std::vector<std::pair<std::string, Seen>> seen;
    app::app_path.clear();
    form = make_form();
    app::Form1& f = *form;
    f.Combo9.Click = [&] { seen.push_back({"standard list", {f.Visible(), app::app_path}}); };
    f.CheckBox1.Click = [&] { seen.push_back({"fast polarity", {f.Visible(), app::app_path}}); };
    board.on_level = [&](std::uint32_t level) {
        if (level == 0xFB) seen.push_back({"output word 0xFB", {f.Visible(), app::app_path}});
    };

    f.LoadForm();

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, "standard list");
    EXPECT_FALSE(seen[0].second.visible);
    EXPECT_EQ(seen[0].second.app_path, "");
    EXPECT_EQ(seen[1].first, "fast polarity");
    EXPECT_FALSE(seen[1].second.visible);
    EXPECT_EQ(seen[1].second.app_path, "");
    EXPECT_EQ(seen[2].first, "output word 0xFB");
    EXPECT_TRUE(seen[2].second.visible);
    EXPECT_EQ(seen[2].second.app_path, ".\\");
}

TEST_F(StartupTest, ParallelPortWhenTheBoardControllerDoesNotAnswer) {
    board.init_status = 0xFFFFF0FF;
    app::Form1& f = start();
    EXPECT_EQ(f.io_mode, 2);
    const std::vector<OutputCall> expected = {
        {"init"}, {"port-init"}, {"port", 0x378, 0xFF, 1}, {"port", 0x378, 0xFB, 1}};
    EXPECT_EQ(output_log, expected);
    EXPECT_TRUE(rt.message_boxes().empty());
    EXPECT_TRUE(rt.port(4).is_open());
    // The identity time-out writes the idle word on the same path.
    rt.advance(500);
    EXPECT_EQ(f.yjbm, 7);
    EXPECT_EQ(output_log.back(), (OutputCall{"port", 0x378, 0xFF, 1}));
    EXPECT_EQ(output_log.size(), expected.size() + 1);
}

TEST_F(StartupTest, NoOutputPathShowsOneMessageAndEnds) {
    board.init_status = 0xFFFFF0FF;
    port.present = false;
    app::Form1& f = start();

    ASSERT_EQ(rt.message_boxes().size(), 1u);
    const auto& box = rt.message_boxes()[0];
    EXPECT_EQ(box.text, "WINIO驱动程序无法加载！");
    EXPECT_EQ(box.buttons, MsgButtons::OK);
    EXPECT_EQ(box.icon, MsgIcon::None);
    EXPECT_EQ(box.title, "");  // no title of its own: the program's default title is shown
    EXPECT_EQ(rt.exit_code(), 0);
    EXPECT_TRUE(f.program_ended());
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(f.io_mode, 0);
    EXPECT_EQ(f.ports_open, 0);
    for (int com : {2, 3, 4}) EXPECT_EQ(rt.port(com).open_count(), 0);
    // Nothing released that was not acquired, no output word written.
    const std::vector<OutputCall> expected = {{"init"}, {"port-init"}};
    EXPECT_EQ(output_log, expected);
    EXPECT_TRUE(rt.port(4).written().empty());
}

TEST_F(StartupTest, MissingBoardLibraryEndsSilently) {
    // The real binding with a library that is not there, then a library without the function.
    for (const char* candidate : {"/nonexistent/libKelvra.so", "libc.so.6"}) {
        SCOPED_TRACE(candidate);
        test_support::TestRuntime runtime;
        test_support::ScopedRuntime installed(runtime);
        platform::KelvraLibrary library({candidate});
        const auto window = make_form();
        app::Form1& f = *window;
        f.output_providers.board = &library;
        f.LoadForm();

        EXPECT_TRUE(runtime.message_boxes().empty());
        EXPECT_EQ(runtime.exit_code(), 0);
        EXPECT_EQ(f.ports_open, 0);
        for (int com : {2, 3, 4}) EXPECT_EQ(runtime.port(com).open_count(), 0);
        EXPECT_FALSE(f.Timer7.Enabled());
    }
    EXPECT_TRUE(output_log.empty());  // the parallel port was never tried
}

TEST_F(StartupTest, MissingGpioFunctionEndsSilentlyAfterTheChoice) {
    board.direction_error = platform::kErrDllEntryPoint;
    app::Form1& f = start();
    EXPECT_TRUE(rt.message_boxes().empty());
    EXPECT_TRUE(f.program_ended());
    EXPECT_EQ(f.ports_open, 0);
    EXPECT_EQ(f.io_mode, 0);  // released by the shutdown that ended the program
    const std::vector<OutputCall> expected = {{"init"}, {"uninit"}};
    EXPECT_EQ(output_log, expected);
}

TEST_F(StartupTest, SecondInstanceWarnsAndLeavesTheFirstAlone) {
    app::Form1& first = start();
    const auto calls_of_first = output_log.size();

    {
        // The second process has a runtime (and ports) of its own.
        test_support::TestRuntime second_rt;
        test_support::ScopedRuntime installed(second_rt);
        auto second = make_form();
        second->LoadForm();

        ASSERT_EQ(second_rt.message_boxes().size(), 1u);
        const auto& box = second_rt.message_boxes()[0];
        EXPECT_EQ(box.text, "程序已经打开！");
        EXPECT_EQ(box.title, "警告");
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        EXPECT_EQ(box.buttons, MsgButtons::OK);
        EXPECT_EQ(second_rt.exit_code(), 0);
        EXPECT_TRUE(second->program_ended());
        EXPECT_EQ(second->io_mode, 0);
        for (int com : {2, 3, 4}) EXPECT_EQ(second_rt.port(com).open_count(), 0);
        EXPECT_EQ(output_log.size(), calls_of_first);  // no output call from the second
    }

    EXPECT_FALSE(rt.exited());
    EXPECT_TRUE(rt.message_boxes().empty());
    for (int com : {2, 3, 4}) {
        EXPECT_EQ(rt.port(com).open_count(), 1);
        EXPECT_TRUE(rt.port(com).is_open());
    }
    EXPECT_FALSE(first.program_ended());
    EXPECT_TRUE(first.instance_lock.held());  // a third start would still be refused
    EXPECT_TRUE(first.Timer7.Enabled());
    EXPECT_EQ(first.io_mode, 1);
    rt.advance(500);
    EXPECT_EQ(first.yjbm, 7);  // the first still handles its events
}

TEST_F(StartupTest, PortThatCannotBeOpenedLeavesStartUpRunning) {
    rt.fail_open(4);
    app::Form1& f = start();
    EXPECT_FALSE(rt.exited());
    EXPECT_TRUE(rt.port(3).is_open());
    EXPECT_TRUE(rt.port(2).is_open());
    EXPECT_FALSE(f.MSComm4.PortOpen());
    EXPECT_EQ(f.ports_open, 1);
    EXPECT_TRUE(rt.port(4).written().empty());  // the identity query is lost
    EXPECT_TRUE(f.Timer6.Enabled());
    EXPECT_TRUE(f.Timer7.Enabled());
    EXPECT_EQ(output_levels(), (std::vector<std::uint32_t>{0xFF, 0xFB}));
    rt.advance(500);
    EXPECT_EQ(f.yjbm, 7);
    EXPECT_TRUE(rt.message_boxes().empty());
}

TEST_F(StartupTest, NoSpreadsheetHidesTheTwoViewButtonsOnly) {
    for (bool spreadsheet : {true, false}) {
        SCOPED_TRACE(spreadsheet);
        platform::Config config;
        config.spreadsheet = spreadsheet;
        folder.write_file("zemtest.conf",
                          spreadsheet ? "spreadsheet = yes\n" : "spreadsheet = no\n");
        use_config(config);
        form.reset();
        app::Form1& f = start();
        for (int index : {1, 4}) {
            EXPECT_EQ(f.CommandButton1[index].Enabled(), spreadsheet);
            EXPECT_EQ(f.CommandButton1[index].Visible(), spreadsheet);
        }
        EXPECT_TRUE(f.Command4.Enabled());
        EXPECT_TRUE(f.Command4.Visible());
    }
}

TEST_F(StartupTest, ControlsAfterStartUp) {
    app::Form1& f = start();
    // Transient-class entries off.
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &f.Label24, &f.Label23, &f.Label26, &f.Label25, &f.Label60, &f.Label16, &f.Frame10,
             &f.Combo15, &f.Text68, &f.Combo12, &f.Text69, &f.Combo11}) {
        EXPECT_FALSE(c->Enabled()) << c->Name();
    }
    for (int i = 0; i <= 4; ++i) EXPECT_FALSE(f.Label51[i].Enabled());
    // Stop buttons and PT starts off, the tab strip on the CT settings page.
    for (forms::CommandButton* b : {&f.Command5, &f.Command13, &f.Command20, &f.Command24,
                                    &f.Command21, &f.Command23, &f.Command26}) {
        EXPECT_FALSE(b->Enabled()) << b->Name();
    }
    EXPECT_TRUE(f.Command4.Enabled());
    EXPECT_EQ(f.SSTab1.Tab(), 0);
    EXPECT_EQ(f.CheckBox1.Value(), 1);
    EXPECT_FALSE(f.Check9.Enabled());
    EXPECT_EQ(f.MSFlexGrid4.Cols(), 3);
    EXPECT_EQ(f.MSFlexGrid4.Rows(), 50);
    EXPECT_FALSE(f.MSFlexGrid4.Visible());
    // 800 x 600 pixels on a screen of the same size: at the top left corner.
    EXPECT_EQ(f.Width(), 12000);
    EXPECT_EQ(f.Height(), 9000);
    EXPECT_EQ(f.Left(), 0);
    EXPECT_EQ(f.Top(), 0);
}

TEST_F(StartupTest, WindowIsCentredOnALargerScreen) {
    const platform::ScreenSize saved = platform::screen();
    platform::screen() = {1024 * 15.0, 768 * 15.0};
    app::Form1& f = start();
    platform::screen() = saved;
    EXPECT_EQ(f.Left(), (1024 - 800) / 2 * 15.0);
    EXPECT_EQ(f.Top(), (768 - 600) / 2 * 15.0);
}

TEST_F(StartupTest, ScalarStartValues) {
    app::Form1& f = start();
    EXPECT_EQ(f.uin, 34);
    EXPECT_EQ(f.ct_results.rct_measured, 0.1);
    EXPECT_EQ(f.curve_view.table_view, 0);
    EXPECT_EQ(f.curve_view.cursor_ticks, 0);
    EXPECT_EQ(f.pt_freq, 50.0f);
}

TEST(CtParamsDefaults, AssignedIndexesOnly) {
    app::CtParams params;
    params.fill("untouched");
    app::set_ct_params_defaults(params);
    const std::pair<int, const char*> expected[] = {
        {0, ""},          {1, ""},          {2, ""},           {3, ""},     {4, "untouched"},
        {5, "untouched"}, {6, "untouched"}, {7, "P"},          {8, "50Hz"}, {9, "untouched"},
        {10, "60044-1"},  {11, "5"},        {12, "untouched"}, {13, "0.8"}, {14, "0.2"},
        {15, "5P"},       {16, "20"},       {17, ""},          {18, "3"},   {19, ""},
        {20, "40"},       {21, ""},         {22, "25"},        {23, "5"},   {24, "120"},
        {25, "C-O"},      {26, ""},         {27, ""},          {28, ""},    {29, ""},
        {30, ""},         {31, ""},         {32, ""},          {33, ""},    {34, ""},
        {35, "untouched"}};
    for (const auto& [index, text] : expected) EXPECT_EQ(params[index], text) << index;
}

}  // namespace
}  // namespace app_test
