// The summary sheet: class blocks, the page that follows them, and its charts.

#include "reports/pages/summary_sheet.h"

#include "sheets/palette.h"
#include "tests/report_pages/page_fixture.h"

namespace {

using namespace reports;

// Checks which template ranges are copied for a class, and where to. The model matters in two of
// these rows: M with model 6 and P with model 5 have ranges of their own, while "?" with model 5
// still gets the ordinary P range. For TPY and TPX the duty cycle matters: "C-O" starts the second
// range one row lower (488 instead of 487), so one row fewer is copied and the cursor ends at 15
// instead of 16.
TEST(SummaryClassBlock, ByClassModelAndDutyCycle) {
    struct Case {
        const char* ct_class;
        int yjbm;
        const char* duty_cycle;
        // Source range and target cell of each copy, compared in order. Empty when the class
        // matches no block.
        std::vector<SummaryCopy> copies;
        // The row the block leaves for what follows it; it stays 1 when nothing was copied.
        int cursor;
    };
    const Case cases[] = {
        {"M", 6, "C-O", {{"A560:Y573", "a1"}}, 14},
        {"M", 3, "C-O", {{"A400:Y413", "a1"}}, 14},
        {"P", 5, "C-O", {{"A580:Y593", "a1"}}, 14},
        {"P", 3, "C-O", {{"A420:Y433", "a1"}}, 14},
        {"PR", 3, "C-O", {{"A440:Y453", "a1"}}, 14},
        {"PX", 3, "C-O", {{"A460:Y473", "a1"}}, 14},
        {"TPY", 3, "C-O-C-O", {{"A480:Y486", "a2"}, {"A487:Y495", "a9"}}, 16},
        {"TPY", 3, "C-O", {{"A480:Y486", "a2"}, {"A488:Y495", "a9"}}, 15},
        {"TPX", 3, "C-O-C-O", {{"A500:Y506", "a2"}, {"A507:Y515", "a9"}}, 16},
        {"TPX", 3, "C-O", {{"A500:Y506", "a2"}, {"A508:Y515", "a9"}}, 15},
        {"TPZ", 3, "C-O", {{"A520:Y535", "a2"}}, 14},
        {"TPS", 3, "C-O", {{"A540:Y554", "a2"}}, 15},
        {"?", 5, "C-O", {{"A420:Y433", "a1"}}, 14},
        // PXR gets the block page 1 gives it, the P family's.
        {"PXR", 3, "C-O", {{"A420:Y433", "a1"}}, 14},
        {"XYZ", 3, "C-O", {}, 1},  // no match
    };
    for (const Case& c : cases) {
        CtWorkbookValues in;
        in.ct_class = c.ct_class;
        in.yjbm = c.yjbm;
        in.duty_cycle = c.duty_cycle;
        const SummaryClassBlock b = summary_class_block(in);
        EXPECT_EQ(b.copies, c.copies) << c.ct_class << " " << c.duty_cycle;
        EXPECT_EQ(b.cursor_after, c.cursor) << c.ct_class;
    }
}

// The row where the excitation chart starts. A 14-row class block ends at row 14 and the chart
// begins at 16; the transient classes start it at 36, below a further block. Without a class block
// it starts at row 1.
TEST(SummaryExcitationRow, ByClassBoxNeverOnTheClassBlock) {
    struct Case {
        const char* ct_class;
        const char* accuracy;
        int row;
    };
    const Case cases[] = {
        {"P", "5P", 16},
        {"PR", "5P", 16},
        {"PX", "5P", 16},
        {"?", "?", 16},
        {"TPY", "x", 36},
        {"TPX", "x", 36},
        {"TPZ", "x", 36},
        {"TPS", "x", 36},
        {"M", "?", 16},  // the class block
                         // fills row 14
        {"PXR", "5P", 16},
        {"XYZ", "5P", 1},  // no class block
    };
    for (const Case& c : cases) {
        CtWorkbookValues in;
        in.ct_class = in.class_box = c.ct_class;
        in.accuracy_box = c.accuracy;
        in.yjbm = 3;
        // The excitation row is only of interest for sheets without the error chart page, so each
        // case is first shown to be one of those.
        EXPECT_FALSE(summary_error_chart_page(in)) << c.ct_class;
        EXPECT_EQ(summary_excitation_row(in), c.row) << c.ct_class;
    }
    // ct_class is left unset here: the two box texts alone select the error chart page. The
    // table's M row, with accuracy "?", does not get it.
    CtWorkbookValues m;
    m.class_box = "M";
    m.accuracy_box = "0.2S";
    EXPECT_TRUE(summary_error_chart_page(m));
}

class SummarySheet : public report_pages_test::TemplateBook {
  protected:
    void build_sheet(const CtWorkbookValues& in) { ct_summary_sheet(build, in); }
};

// The whole curve page of a P class: the excitation chart at row 16, and the two error curves next
// to each other at row 36, starting in columns 1 and 14.
TEST_F(SummarySheet, ClassPCurvePageWithThreeCharts) {
    build_sheet(sample("P", "5P"));
    EXPECT_TRUE(block_at(summary, "A420:Y433", 1));
    EXPECT_EQ(build.report_row, 36);
    auto file = written();
    // The page functions leave the template's sheet names in place, so the summary is still
    // "Sheet4" in this file.
    const auto& charts = file->sheet("Sheet4").charts();
    // ASSERT rather than EXPECT, because the lines below index into the charts and would read past
    // the end of a shorter list.
    ASSERT_EQ(charts.size(), 3u);
    EXPECT_EQ(charts[0].anchor.from, (sheets::AnchorPoint{16, 1, 0, 0}));
    // Series 1 marks the knee point, and its name is put together from the knee voltage and
    // current of the inputs.
    EXPECT_EQ(charts[0].series.at(1).name, "拐点:385.2V,  0.0315A");
    EXPECT_EQ(charts[0].category_axis.scale, sheets::ScaleType::Logarithmic);
    EXPECT_EQ(charts[0].value_axis.scale, sheets::ScaleType::Logarithmic);
    EXPECT_EQ(charts[0].legend_position, sheets::LegendPosition::Bottom);
    EXPECT_EQ(charts[1].anchor.from, (sheets::AnchorPoint{36, 1, 0, 0}));
    EXPECT_EQ(charts[1].title, "10%误差曲线");
    EXPECT_EQ(charts[2].anchor.from, (sheets::AnchorPoint{36, 14, 0, 0}));
    EXPECT_EQ(charts[2].title, "5%误差曲线");
    EXPECT_EQ(range_of(charts[2].series.at(0).values), "F125:F224");
    // Side by side, not over each other.
    EXPECT_LT(charts[1].anchor.to.col, 14);
}

// Follows the rows down the sheet: the first range fills rows 2 to 8, the second 9 to 17, and the
// 17 rows of b97:x113 go to 18 to 34. The chart at row 36 therefore lies clear of them.
TEST_F(SummarySheet, TransientClassCurvePage) {
    CtWorkbookValues in = sample("TPY", "x");
    in.duty_cycle = "C-O-C-O";
    build_sheet(in);
    EXPECT_TRUE(block_at(summary, "A480:Y486", 2));
    EXPECT_TRUE(block_at(summary, "A487:Y495", 9));
    EXPECT_TRUE(block_at(summary, "b97:x113", 18));
    ASSERT_EQ(summary.charts().size(), 1u);
    EXPECT_EQ(summary.charts()[0].anchor.from.row, 36);
}

// Two blocks, each with a chart under it. The class block ends at row 14; the ratio block takes
// rows 16 to 19 with its chart at 21, and the phase block takes 36 to 39 with its chart at 41.
// report_row ends on the start row of the last chart.
TEST_F(SummarySheet, ClassM02SErrorChartPage) {
    build_sheet(sample("M", "0.2S"));
    EXPECT_TRUE(block_at(summary, "A400:Y413", 1));
    EXPECT_TRUE(block_at(summary, "A600:x603", 16));
    EXPECT_TRUE(block_at(summary, "A607:x610", 36));
    EXPECT_EQ(build.report_row, 41);
    // The series labels are the burdens with "VA" appended, and a series name below shows the
    // first of them again.
    EXPECT_EQ(data.range("i340").text(), "15VA");
    EXPECT_EQ(data.range("j340").text(), "3.75VA");
    auto file = written();
    const auto& charts = file->sheet("Sheet4").charts();
    ASSERT_EQ(charts.size(), 2u);
    EXPECT_EQ(charts[0].anchor.from, (sheets::AnchorPoint{21, 1, 0, 0}));
    EXPECT_EQ(charts[1].anchor.from, (sheets::AnchorPoint{41, 1, 0, 0}));
    EXPECT_EQ(charts[0].title, "比差图表");
    EXPECT_EQ(charts[1].title, "角差图表");
    EXPECT_EQ(charts[1].value_axis.title, "角度偏差[分]");
    ASSERT_EQ(charts[1].series.size(), 4u);
    EXPECT_EQ(range_of(charts[1].series[2].x_values), "D61:H61");
    EXPECT_EQ(charts[1].series[2].name, "15VA");
    EXPECT_EQ(charts[0].series[0].name, "+0.2S");
    // The charts end above the block below them.
    EXPECT_LT(charts[0].anchor.to.row, 36);
}

// Accuracy "5" stops after the ratio chart, so report_row stays at 21, where that chart starts,
// instead of reaching 41.
TEST_F(SummarySheet, Class5HasNoPhaseChart) {
    build_sheet(sample("M", "5"));
    EXPECT_EQ(summary.charts().size(), 1u);
    EXPECT_EQ(build.report_row, 21);
}

TEST_F(SummarySheet, PxrGetsTheClassBlockAndAChartBelowIt) {
    build_sheet(sample("PXR", "5P"));
    EXPECT_TRUE(block_at(summary, "A420:Y433", 1));
    ASSERT_EQ(summary.charts().size(), 1u);
    EXPECT_EQ(summary.charts()[0].anchor.from.row, 16);
}

}  // namespace
