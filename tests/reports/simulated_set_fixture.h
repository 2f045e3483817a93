#pragma once
// The main window started on the simulated test set (sim/boards) over the runtime's serial
// lines, with the report template installed and the spreadsheet present: real runs of the
// tests, then the saved reports read back.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sheets/workbook.h"
#include "sheets/xlsx_reader.h"
#include "sim/boards/test_set.h"
#include "tests/reports/report_form_fixture.h"
#include "tests/support/board_link.h"
#include "tests/support/program/set_tests.h"

namespace reports_test {

class SimulatedSetTest : public ReportFormTest {
  protected:
    using BoardWord = std::function<void(zlink::Board, float, platform::Millis)>;

    SimulatedSetTest() { configure("spreadsheet = yes\n"); }

    // Started on the set `config` describes; `heard` (if any) is told of every word a board
    // sends, from the start-up on.
    app::Form1& start_on(sim::TestSetConfig config, BoardWord heard = {}) {
        install_template();
        set = std::make_unique<sim::TestSet>(config);
        board_link = std::make_unique<test_support::BoardLink>(rt, *set);
        if (heard) board_link->on_board_word = std::move(heard);
        app::Form1& f = start();
        rt.advance(300);
        return f;
    }

    // Virtual time passes until the test's running flag falls (at most two minutes).
    void until_done(const std::int16_t& running) {
        rt.advance(1000);
        for (int waited = 0; running != 0 && waited < 120; ++waited) rt.advance(1000);
        ASSERT_EQ(running, 0);
        rt.advance(1000);
    }

    // The operator starts the test and lets it end (at most three minutes), or stops it after
    // `stop_after` ms with its stop button, or with F3 when `by_key`.
    void run(app::Form1& f, const test_support::SetTest& test,
             std::optional<int> stop_after = std::nullopt, bool by_key = false) {
        test_support::select(f, test);
        ASSERT_TRUE(test_support::control(f, test.start).user_click()) << test.name;
        if (stop_after) {
            rt.advance(*stop_after);
            ASSERT_TRUE(test_support::runs_a_test(f)) << test.name << " ended before its stop";
            test_support::stop_by_operator(f, test, by_key);
        }
        for (int waited = 0; test_support::runs_a_test(f) && waited < 180; ++waited) {
            rt.advance(1000);
        }
        ASSERT_FALSE(test_support::runs_a_test(f)) << test.name;
        rt.advance(1000);
    }

    // The text of the last message box, empty when none was shown.
    std::string last_message() const {
        return rt.message_boxes().empty() ? "" : rt.message_boxes().back().text;
    }

    // The first save of the day under the report name "run"; a later save takes the next name.
    std::unique_ptr<sheets::Workbook> saved_ct_workbook(app::Form1& f,
                                                        const char* file = "CT_run_.xlsx") {
        f.SSTab1.set_Tab(6);
        f.Text55.set_Text("run");
        EXPECT_TRUE(f.Command22.user_click());
        return sheets::open_xlsx((ct_root() / "Excel_Files" / "2024-05-06" / file).string());
    }

    void TearDown() override {
        form.reset();
        board_link.reset();
    }

    std::unique_ptr<sim::TestSet> set;
    std::unique_ptr<test_support::BoardLink> board_link;
};

}  // namespace reports_test
