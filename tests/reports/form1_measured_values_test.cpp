// The numbers the saved reports hold after real runs against the simulated test set: every
// value the boards sent that the reports list (the data sheet's raw block, the burden pair,
// the PT winding resistance) is read back from the saved files and compared with what the
// boards sent.

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/link_codes.h"
#include "sheets/address.h"
#include "sheets/range.h"
#include "sheets/workbook.h"
#include "sheets/xlsx_reader.h"
#include "sim/boards/test_set.h"
#include "tests/reports/simulated_set_fixture.h"
#include "tests/support/temp_folder.h"
#include "vb/vb.h"

namespace reports_test {
namespace {

using namespace zlink;

// The value words the boards sent after each marker code, in order.
class SentValues {
  public:
    void heard(Board board, float word) {
        auto& pending = pending_[board];
        if (pending != 0) {
            values_[pending].push_back(word);
            pending = 0;
            return;
        }
        for (float marker : kMarkers) {
            if (word == marker) pending = marker;
        }
    }
    const std::vector<float>& after(float marker) { return values_[marker]; }
    float last(float marker) {
        const std::vector<float>& v = after(marker);
        return v.empty() ? 0.0F : v.back();
    }
    void forget() { values_.clear(); }

  private:
    static constexpr float kMarkers[] = {
        VOLT_MARK_RCT_VOLTAGE,   VOLT_MARK_LOAD_VOLTAGE,    VOLT_MARK_SENSE_VOLTAGE,
        VOLT_MARK_TOTAL_VOLTAGE, VOLT_MARK_RATIO_SECONDARY, CUR_MARK_DC_CURRENT,
        CUR_MARK_STEP_CURRENT,   CUR_MARK_STEP_TIME_1,      CUR_MARK_STEP_TIME_2,
        CUR_MARK_REG_CURRENT,    CUR_MARK_REG_TIME_1,       CUR_MARK_REG_TIME_2,
        CUR_MARK_BURDEN_CURRENT};
    std::map<Board, float> pending_;
    std::map<float, std::vector<float>> values_;
};

class MeasuredValuesTest : public SimulatedSetTest {
  protected:
    app::Form1& start_on(sim::TestSetConfig config) {
        return SimulatedSetTest::start_on(
            config, [this](Board from, float word, platform::Millis) { sent.heard(from, word); });
    }

    // The automatic sequence with every item on a metering CT of class 0.5 (its ratio test takes
    // the five steps the evaluation's tables need): fast ratio, fast polarity, the ratio test
    // with its excitation run (winding resistance, demagnetisation, curve) and the ratio stage.
    void run_every_automatic_item(app::Form1& f) {
        f.SSTab1.set_Tab(0);
        choose(f.Combo10, "M");
        choose(f.Combo3, "0.5");
        f.SSTab1.set_Tab(4);
        f.Check11.set_Value(1);
        f.CheckBox1.set_Value(1);
        ASSERT_TRUE(f.Command19.user_click());
        until_done(f.auto_running);
    }

    void run_burden_test(app::Form1& f) {
        f.SSTab1.set_Tab(3);
        f.Frame18.user_mouse_move(0, 0, 10, 10);
        ASSERT_TRUE(f.Command17.user_click());
        until_done(f.burden_running);
    }

    SentValues sent;
};

sim::TestSetConfig ct_on_burden() {
    sim::TestSetConfig config;
    config.dut.type = sim::DeviceUnderTest::Type::Ct;
    config.dut.ct.turns_ratio = 200;
    config.sequences.burden_test_amps = 5.0;
    return config;
}

// A raw-block cell as the single it was written from (the file keeps more digits than a single
// has, so the single comes back exactly); NaN when the cell holds no number.
float number(sheets::Worksheet& sheet, int row, int col) {
    const sheets::CellValue v = sheet.cells(row, col).value();
    EXPECT_TRUE(std::holds_alternative<double>(v))
        << sheets::to_a1(sheets::CellAddress{row, col}) << " holds " << sheets::value_text(v);
    return std::holds_alternative<double>(v) ? static_cast<float>(std::get<double>(v)) : NAN;
}

// Element k of what the board sent after `marker`, 0 for a sample never sent (the array's
// start value).
float element(const std::vector<float>& values, std::size_t k) {
    return k < values.size() ? values[k] : 0.0F;
}

TEST_F(MeasuredValuesTest, TheDataSheetsRawBlockHoldsWhatTheBoardsSent) {
    app::Form1& f = start_on(ct_on_burden());
    run_every_automatic_item(f);
    // The ratio stage's samples are those after the fast ratio's: the values of this run.
    const std::vector<float> step_amps = sent.after(CUR_MARK_STEP_CURRENT);
    const std::vector<float> step_t1 = sent.after(CUR_MARK_STEP_TIME_1);
    const std::vector<float> step_t2 = sent.after(CUR_MARK_STEP_TIME_2);
    const std::vector<float> reg_amps = sent.after(CUR_MARK_REG_CURRENT);
    const std::vector<float> reg_t1 = sent.after(CUR_MARK_REG_TIME_1);
    const std::vector<float> reg_t2 = sent.after(CUR_MARK_REG_TIME_2);
    const std::vector<float> load_volts = sent.after(VOLT_MARK_LOAD_VOLTAGE);
    const float sense = sent.last(VOLT_MARK_SENSE_VOLTAGE);
    const float secondary = sent.last(VOLT_MARK_RATIO_SECONDARY);
    const float rct_volts = sent.last(VOLT_MARK_RCT_VOLTAGE);
    const float dc_amps = sent.last(CUR_MARK_DC_CURRENT);
    const float total_volts = sent.last(VOLT_MARK_TOTAL_VOLTAGE);
    ASSERT_GE(step_amps.size(), 3U);
    ASSERT_GE(reg_amps.size(), 2U);
    ASSERT_FALSE(load_volts.empty());
    ASSERT_NE(rct_volts * dc_amps * total_volts * secondary * sense, 0.0F);

    sent.forget();
    run_burden_test(f);
    const float burden_volts = sent.last(VOLT_MARK_LOAD_VOLTAGE);
    const float burden_amps = sent.last(CUR_MARK_BURDEN_CURRENT);
    ASSERT_NE(burden_volts * burden_amps, 0.0F);
    EXPECT_FALSE(f.Text40.Text().empty());

    const auto book = saved_ct_workbook(f);
    ASSERT_TRUE(book);
    sheets::Worksheet& data = book->sheet("Sheet1");
    const struct {
        const char* cell;
        float sent;
    } singles[] = {
        {"D501", std::fabs(rct_volts)}, {"D502", dc_amps},      {"D503", std::fabs(total_volts)},
        {"D506", burden_volts},         {"D507", burden_amps},  {"G502", sense},
        {"G503", load_volts[0]},        {"G504", step_amps[0]}, {"G505", step_t1[0]},
        {"G506", step_t2[0]},           {"J501", secondary},
    };
    for (const auto& c : singles) {
        const std::optional<sheets::CellAddress> at = sheets::parse_range(c.cell)->top_left();
        EXPECT_EQ(number(data, at->row, at->col), c.sent) << c.cell;
    }
    // The ten step rows: the step samples (current, two times) of steps 1 to 10 and the
    // regulation samples 0 to 9; a step the test did not take keeps 0. The step currents of
    // the 20 %, 5 % and 1 % points are interpolated by the evaluation, not measured.
    const bool interpolated = f.ratio_two_point == 0;
    for (std::size_t k = 0; k < 10; ++k) {
        const int row = 511 + static_cast<int>(k);
        SCOPED_TRACE("row " + std::to_string(row));
        const bool measured_amps = !(interpolated && (k + 1 >= 3 && k + 1 <= 5));
        if (measured_amps) {
            EXPECT_EQ(number(data, row, 5), element(step_amps, k + 1));
        }
        EXPECT_EQ(number(data, row, 6), element(step_t1, k + 1));
        EXPECT_EQ(number(data, row, 7), element(step_t2, k + 1));
        EXPECT_EQ(number(data, row, 12), element(reg_amps, k));
        EXPECT_EQ(number(data, row, 13), element(reg_t1, k));
        EXPECT_EQ(number(data, row, 14), element(reg_t2, k));
        // Levels and amplitudes as the program drove the steps.
        const auto& stage = f.link_state.ratio.data;
        EXPECT_EQ(number(data, row, 3), stage.bbdy[k + 1]);
        EXPECT_EQ(number(data, row, 4), stage.bbdyjsz[k + 1]);
    }
    EXPECT_EQ(number(data, 501, 7), f.link_state.ratio.data.bbdy[0]);
    EXPECT_NE(number(data, 501, 7), 0.0F);
    // The evaluation's tables: origin 0, then the rated burden's steps by rising current.
    ASSERT_EQ(f.ratio_two_point, 0);
    EXPECT_EQ(number(data, 511, 8), 0.0F);
    EXPECT_EQ(number(data, 511, 10), 0.0F);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(number(data, 511 + k, 10), element(step_amps, static_cast<std::size_t>(6 - k)))
            << "J" << 511 + k;
        number(data, 511 + k, 8);
    }
}

bool blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// The burden reading kept for the report goes where the burden's results go: the clearing of
// the test data ("清除现有试验数据") takes it, and so does the start of the next burden test, so
// that a report never carries an earlier transformer's burden. Real runs against the simulated
// set (0.4 ohm at 5 A: 2 V), each saved once before and once after.
class BurdenReadingTest : public MeasuredValuesTest {
  protected:
    void burden_saved_then(const std::function<void(app::Form1&)>& after_the_test) {
        app::Form1& f = start_on(ct_on_burden());
        run_burden_test(f);
        const float volts = sent.last(VOLT_MARK_LOAD_VOLTAGE);
        const float amps = sent.last(CUR_MARK_BURDEN_CURRENT);
        ASSERT_NEAR(volts, 2.0F, 0.01F);
        ASSERT_NEAR(amps, 5.0F, 0.01F);
        const auto measured = saved_ct_workbook(f);
        ASSERT_TRUE(measured);
        EXPECT_EQ(number(measured->sheet("Sheet1"), 506, 4), volts);
        EXPECT_EQ(number(measured->sheet("Sheet1"), 507, 4), amps);

        after_the_test(f);
        const auto book = saved_ct_workbook(f, "CT_run_1.xlsx");
        ASSERT_TRUE(book);
        sheets::Worksheet& data = book->sheet("Sheet1");
        EXPECT_TRUE(blank(data.range("C40").text())) << data.range("C40").text();
        EXPECT_TRUE(blank(data.range("G40").text())) << data.range("G40").text();
        EXPECT_EQ(number(data, 506, 4), 0.0F);
        EXPECT_EQ(number(data, 507, 4), 0.0F);
    }
};

TEST_F(BurdenReadingTest, ClearingTheTestDataTakesItFromTheReport) {
    burden_saved_then([](app::Form1& f) {
        f.SSTab1.set_Tab(0);
        ASSERT_TRUE(f.Command6.user_click());
    });
}

TEST_F(BurdenReadingTest, TheNextBurdenTestsStartTakesItFromTheReport) {
    burden_saved_then([this](app::Form1& f) {
        f.SSTab1.set_Tab(3);
        f.Frame18.user_mouse_move(0, 0, 10, 10);
        ASSERT_TRUE(f.Command17.user_click());
        // Stopped once the boards acknowledged the start, before the reading comes.
        for (int waited = 0; f.burden_running == 0 && waited < 2000; waited += 10) rt.advance(10);
        ASSERT_EQ(f.burden_running, 1);
        ASSERT_TRUE(f.Command18.user_click());
        rt.advance(2000);
        ASSERT_EQ(f.burden_running, 0);
    });
}

TEST_F(MeasuredValuesTest, ThePtWindingResistanceReachesTheFileAndTheWorkbook) {
    sim::TestSetConfig config;
    config.dut.type = sim::DeviceUnderTest::Type::Pt;
    config.dut.pt.ratio = 100;
    app::Form1& f = start_on(config);
    f.SSTab1.set_Tab(5);
    f.Frame8.user_mouse_move(0, 0, 10, 10);
    ASSERT_TRUE(f.Command23.user_click());
    rt.advance(15000);
    const double ohm = static_cast<double>(sent.last(VOLT_MARK_RCT_VOLTAGE)) /
                       static_cast<double>(sent.last(CUR_MARK_DC_CURRENT));
    ASSERT_GT(ohm, 0.0);
    const std::string shown = vb::Format(ohm, "###0.0000") + " Ω";

    f.Text39.set_Text("PT1");
    ASSERT_TRUE(f.Command30.user_click());
    const auto book =
        sheets::open_xlsx((pt_root() / "Excel_Files" / "2024-05-06" / "PT__PT1_0.xlsx").string());
    EXPECT_EQ(book->sheet("Sheet1").range("C249").text(), shown);
    // The PT report file keeps its text as written (GBK: the ohm sign is A6 B8).
    const std::string file = test_support::read_bytes(pt_day() / "PT__PT1_0.zem");
    EXPECT_NE(file.find("sec_rct:=" + vb::Format(ohm, "###0.0000") + " \xA6\xB8\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace reports_test
