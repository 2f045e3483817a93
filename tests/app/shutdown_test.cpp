// Shutdown: the stop command of the running test, the timers, the output path, the ports.

#include <gtest/gtest.h>

#include "link/link_codes.h"
#include "platform/kelvra_library.h"
#include "platform/profile.h"
#include "tests/support/program/program_harness.h"

namespace app_test {

using StartupTest = test_support::ProgramHarness;
using test_support::OutputCall;
namespace {

TEST_F(StartupTest, ShutdownInTheOrderOfItsSteps) {
    app::Form1& f = start();
    f.ratio_running = 1;
    // What the release of the output path finds: the stop ran, Timer7 is off, ports still open.
    rt.port(3).clear_written();
    std::vector<float> stop_words;
    bool timer7_on = true;
    bool ports_open_at_release = false;
    board.on_uninitialize = [&] {
        stop_words = rt.port(3).written_values();
        timer7_on = f.Timer7.Enabled();
        ports_open_at_release = rt.port(4).is_open() && f.ports_open == 1;
    };

    EXPECT_TRUE(f.user_close());

    // The ratio stop ran first, before the release; on the way out it shows no end message,
    // which would only hold the program.
    ASSERT_FALSE(stop_words.empty());
    EXPECT_EQ(stop_words.front(), zlink::WAVE_TEST_END);
    EXPECT_TRUE(rt.message_boxes().empty());
    EXPECT_FALSE(timer7_on);
    EXPECT_TRUE(ports_open_at_release);
    EXPECT_EQ(f.io_mode, 0);
    EXPECT_EQ(f.ports_open, 0);
    for (int com : {2, 3, 4}) EXPECT_FALSE(rt.port(com).is_open());
    EXPECT_EQ(rt.exit_code(), 0);
    EXPECT_TRUE(f.program_ended());
    EXPECT_FALSE(f.Loaded());
}

TEST_F(StartupTest, ShutdownCallsOnlyTheFirstMatchingStop) {
    // Each stop shows itself by its words to the waveform board (the choice of stop itself is
    // a table of the link's stop orders, tested there); none shows its end message on the way
    // out.
    using Flags = std::vector<std::int16_t app::Form1::*>;
    struct Case {
        Flags set;
        std::vector<float> wave_words;
    };
    using namespace zlink;
    const std::vector<float> excitation_stop = {WAVE_TEST_END, WAVE_STOP_EXCITATION};
    const Case cases[] = {
        {{}, {}},
        {{&app::Form1::auto_running, &app::Form1::ratio_running}, {WAVE_TEST_END}},
        {{&app::Form1::fast_ratio_phase}, {WAVE_TEST_END}},
        {{&app::Form1::ratio_running, &app::Form1::excitation_running},
         {WAVE_TEST_END, WAVE_STOP_EXCITATION}},
        {{&app::Form1::rct_running, &app::Form1::demag_running}, excitation_stop},
        {{&app::Form1::demag_running, &app::Form1::burden_running}, excitation_stop},
        {{&app::Form1::pt_polarity_running}, {WAVE_STOP_PT}},
        {{&app::Form1::pt_ratio_running, &app::Form1::excitation_running}, {WAVE_STOP_PT}},
        // An excitation run ends with its stop whatever page is shown.
        {{&app::Form1::pt_excitation_running}, excitation_stop},
        {{&app::Form1::excitation_running, &app::Form1::burden_running}, excitation_stop},
        {{&app::Form1::burden_running}, {WAVE_STOP_BURDEN}},
        // The polarity pulse is ended too (on the voltage board).
        {{&app::Form1::polarity_running}, {}},
    };
    for (const Case& c : cases) {
        form.reset();
        rt.port(3).clear_written();
        app::Form1& f = start();
        const std::size_t boxes_before = rt.message_boxes().size();
        for (auto flag : c.set) f.*flag = 1;
        if (c.set.size() == 1 && c.set[0] == &app::Form1::fast_ratio_phase) f.fast_ratio_phase = 2;
        f.user_close();
        std::vector<std::string> boxes;
        for (std::size_t i = boxes_before; i < rt.message_boxes().size(); ++i) {
            boxes.push_back(rt.message_boxes()[i].text);
        }
        EXPECT_EQ(boxes, std::vector<std::string>{});
        EXPECT_EQ(rt.port(3).written_values(), c.wave_words);
    }
}

TEST_F(StartupTest, ShutdownEndsTheProgramEvenWhenReleasingTheOutputPathFails) {
    app::Form1& f = start();
    board.on_uninitialize = [] { vb::raise(platform::kErrDllEntryPoint); };
    f.user_close();
    EXPECT_EQ(f.io_mode, 0);
    EXPECT_EQ(f.ports_open, 0);
    for (int com : {2, 3, 4}) EXPECT_FALSE(rt.port(com).is_open());
    EXPECT_TRUE(f.program_ended());
    EXPECT_EQ(rt.exit_code(), 0);
    EXPECT_TRUE(rt.message_boxes().empty());
}

TEST_F(StartupTest, ShutdownReleasesTheParallelPort) {
    board.init_status = 0xFFFFF0FF;
    app::Form1& f = start();
    f.user_close();
    EXPECT_EQ(output_log.back(), (OutputCall{"port-shutdown"}));
    EXPECT_EQ(f.io_mode, 0);
}

TEST_F(StartupTest, NothingOfTheWindowRunsAfterTheEnd) {
    app::Form1& f = start();
    f.user_close();
    const auto calls = output_log.size();
    rt.advance(120000);  // identity time-out and two usage minutes would be due
    f.Command13.set_Value(true);
    EXPECT_EQ(f.yjbm, 0);
    EXPECT_TRUE(rt.port(3).written_values().empty());
    EXPECT_EQ(output_log.size(), calls);
    EXPECT_FALSE(std::filesystem::exists(folder / "timer.ini"));
}

TEST_F(StartupTest, UsageLogAfterAFirstStartAndOneMinute) {
    start();
    EXPECT_FALSE(std::filesystem::exists(folder / "timer.ini"));  // start-up writes nothing

    rt.advance(60000 + 100);  // Timer7 was armed at the end of start-up (100 ms pause)
    const auto read = [&](const char* section, const char* key) {
        return platform::GetPrivateProfileString(section, key, "<missing>", 256,
                                                 folder / "timer.ini");
    };
    EXPECT_EQ(read("******timerflag******", "totaltimer"), "1 mins");
    EXPECT_EQ(read("******firsttimerflag******", "firsttime"), "2024/5/6 9:04:07");
    // The whole file: the first minute is stamped before the count is written, each write of
    // a new section goes at the end, lines end with CR LF.
    EXPECT_EQ(folder.read_file("timer.ini"),
              "[******firsttimerflag******]\r\n"
              "firsttime=2024/5/6 9:04:07\r\n"
              "[******timerflag******]\r\n"
              "totaltimer=1 mins\r\n");

    rt.advance(60000);
    EXPECT_EQ(read("******timerflag******", "totaltimer"), "2 mins");
    EXPECT_EQ(read("******firsttimerflag******", "firsttime"), "2024/5/6 9:04:07");
    EXPECT_EQ(folder.read_file("timer.ini"),
              "[******firsttimerflag******]\r\n"
              "firsttime=2024/5/6 9:04:07\r\n"
              "[******timerflag******]\r\n"
              "totaltimer=2 mins\r\n");
}

}  // namespace
}  // namespace app_test
