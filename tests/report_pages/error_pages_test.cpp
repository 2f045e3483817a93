// The error pages: which page a CT gets, where its parts go, and the charts as the written file
// holds them.

#include "reports/pages/error_pages.h"

#include "sheets/palette.h"
#include "tests/report_pages/page_fixture.h"

namespace {

using namespace reports;
using report_pages_test::TemplateBook;

TEST(ErrorPageChoice, FollowsRatioOptionClassAndAccuracy) {
    struct Case {
        bool ratio;
        const char* class_box;
        const char* accuracy;
        ErrorPage page;
    };
    const Case cases[] = {
        {true, "M", "0.2S", ErrorPage::ClassM},
        {true, "M", "?", ErrorPage::WithoutCharts},
        {true, "P", "5P", ErrorPage::WithCharts},
        {true, "PR", "10P", ErrorPage::WithCharts},
        {true, "TPX", "x", ErrorPage::WithCharts},
        {true, "TPY", "x", ErrorPage::WithCharts},
        {true, "TPZ", "x", ErrorPage::WithCharts},
        {true, "P", "?", ErrorPage::WithoutCharts},
        {true, "PX", "5P", ErrorPage::WithoutCharts},
        {true, "PXR", "5P", ErrorPage::WithoutCharts},
        {true, "TPS", "5P", ErrorPage::WithoutCharts},
        {true, "?", "5P", ErrorPage::WithoutCharts},
        {false, "M", "0.2S", ErrorPage::None},
        {false, "P", "5P", ErrorPage::None},
    };
    for (const Case& c : cases) {
        CtWorkbookValues in;
        in.ratio = c.ratio;
        in.class_box = c.class_box;
        in.accuracy_box = c.accuracy;
        EXPECT_EQ(choose_error_page(in), c.page) << c.class_box << " " << c.accuracy;
    }
}

TEST(ErrorPageRows, TablesChartsAndFooterFromTheStartRow) {
    struct Case {
        ErrorPage page;
        int start;
        ErrorPageRows rows;
    };
    const Case cases[] = {
        {ErrorPage::ClassM, 50, {50, 56, 73, 79, 96}},
        {ErrorPage::WithCharts, 50, {50, 56, 73, 79, 97}},
        {ErrorPage::WithoutCharts, 50, {56, -1, 79, -1, 97}},
        // After the largest page 1 the page starts two rows lower and still ends above 101.
        {ErrorPage::WithCharts, 52, {52, 58, 75, 81, 99}},
    };
    for (const Case& c : cases) {
        const ErrorPageRows r = error_page_rows(c.page, c.start);
        EXPECT_EQ(r.ratio_table, c.rows.ratio_table);
        EXPECT_EQ(r.ratio_chart, c.rows.ratio_chart);
        EXPECT_EQ(r.phase_table, c.rows.phase_table);
        EXPECT_EQ(r.phase_chart, c.rows.phase_chart);
        EXPECT_EQ(r.footer, c.rows.footer);
        EXPECT_LT(r.footer + 1, 101);
    }
}

class ErrorPages : public TemplateBook {
  protected:
    bool class_m_page = false;
    void build_page(const CtWorkbookValues& in) { class_m_page = run(build, in); }
    // As the build runs them: the class M page, otherwise the page of the other classes.
    static bool run(CtWorkbookBuild& b, const CtWorkbookValues& in) {
        if (ct_error_page_class_m(b, in)) return true;
        ct_error_page_other(b, in);
        return false;
    }
    const sheets::Chart& chart(const sheets::Workbook& b, size_t n) {
        return b.sheet("Sheet3").charts().at(n);
    }
};

TEST_F(ErrorPages, ClassM02SNamesLimitsFromCellsAndPlotsBothBurdens) {
    build_page(sample("M", "0.2S"));
    EXPECT_EQ(build.report_row, 79);
    EXPECT_TRUE(class_m_page);
    EXPECT_TRUE(block_at(report, "A83:x88", 50));
    EXPECT_TRUE(block_at(report, "A90:x95", 73));
    EXPECT_TRUE(block_at(report, "A81:x82", 96));
    for (const char* cell : {"c340", "g340"}) EXPECT_EQ(data.range(cell).text(), "+0.2S");
    for (const char* cell : {"d340", "h340"}) EXPECT_EQ(data.range(cell).text(), "-0.2S");

    auto file = written();
    ASSERT_EQ(file->sheet("Sheet3").charts().size(), 2u);
    const sheets::Chart& ratio = chart(*file, 0);
    const sheets::Chart& phase = chart(*file, 1);
    EXPECT_EQ(ratio.anchor.from, (sheets::AnchorPoint{56, 2, 0, 0}));
    EXPECT_EQ(phase.anchor.from, (sheets::AnchorPoint{79, 2, 0, 0}));
    EXPECT_EQ(ratio.anchor.to.row, 70);  // 14 rows
    EXPECT_EQ(ratio.anchor.to.col, 24);  // 22 columns
    EXPECT_EQ(ratio.type, sheets::ChartType::XYScatterLines);
    EXPECT_EQ(ratio.title, "比差图表");
    EXPECT_EQ(phase.title, "角差图表");
    EXPECT_EQ(ratio.category_axis.title, "额定电流%");
    EXPECT_EQ(ratio.value_axis.title, "电流偏差[%]");
    EXPECT_EQ(phase.value_axis.title, "角度偏差[分]");
    // The errors reach below 0: the percentages stand under the plot, not on the zero line.
    EXPECT_TRUE(ratio.category_axis.labels_low);
    EXPECT_TRUE(phase.category_axis.labels_low);
    EXPECT_FALSE(ratio.value_axis.labels_low);
    ASSERT_EQ(ratio.series.size(), 4u);
    const std::vector<std::string> names = {"+0.2S", "-0.2S", "15VA", "3.75VA"};
    const std::vector<std::string> ratio_y = {"C359:G359", "C360:G360", "D57:H57", "D58:H58"};
    const std::vector<std::string> ratio_x = {"C350:G350", "C350:G350", "D55:H55", "D55:H55"};
    const std::vector<std::string> phase_y = {"C375:G375", "C376:G376", "D63:H63", "D64:H64"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ratio.series[i].name, names[i]);
        EXPECT_EQ(range_of(ratio.series[i].values), ratio_y[i]);
        EXPECT_EQ(range_of(ratio.series[i].x_values), ratio_x[i]);
        EXPECT_EQ(phase.series[i].name, names[i]);
        EXPECT_EQ(range_of(phase.series[i].values), phase_y[i]);
        EXPECT_EQ(range_of(phase.series[i].x_values), "C366:G366");
    }
    EXPECT_EQ(ratio.series[0].marker_style, sheets::MarkerStyle::Diamond);
    EXPECT_EQ(ratio.series[0].line.color, sheets::color_index_rgb(3));
    EXPECT_EQ(ratio.series[2].line.color, sheets::color_index_rgb(21));
    EXPECT_EQ(ratio.series[3].line.color, sheets::color_index_rgb(1));
}

TEST_F(ErrorPages, LimitNamesStayTextsInTheLegend) {
    build_page(sample("M", "1"));
    EXPECT_TRUE(std::holds_alternative<std::string>(data.range("c340").value()));
    auto file = written();
    EXPECT_EQ(chart(*file, 0).series.at(0).name, "+1");
    EXPECT_EQ(chart(*file, 0).series.at(1).name, "-1");
    EXPECT_EQ(file->sheet("Sheet1").range("c340").text(), "+1");
}

TEST_F(ErrorPages, Classes3And5HaveTwoPointLimitsAndNoPhaseChart) {
    for (const auto& [accuracy, upper] :
         {std::pair{"3", "C385:D385"}, std::pair{"5", "C387:D387"}}) {
        auto fresh = sheets::open_xlsx(report_pages_test::template_path());
        reports::fill_ct_data_sheet(report_samples::ct_values("M", accuracy),
                                    fresh->sheet("Sheet1"));
        CtWorkbookBuild fresh_build{*fresh};
        run(fresh_build, report_samples::ct_inputs("M", accuracy));
        const auto& charts = fresh->sheet("Sheet3").charts();
        ASSERT_EQ(charts.size(), 1u) << accuracy;
        EXPECT_EQ(range_of(charts[0].series.at(0).values), upper);
        EXPECT_EQ(range_of(charts[0].series.at(0).x_values), "C384:D384");
        EXPECT_TRUE(block_at(fresh->sheet("Sheet3"), "A90:x95", 73));
        EXPECT_EQ(fresh_build.report_row, 79);
    }
}

TEST_F(ErrorPages, UnknownClassOrSecondBurdenAloneFormatsOnlyTheSeriesMade) {
    auto v = report_samples::ct_values("M", "7");  // no such metering class
    v.ratio_grid[1][0] = "";                       // no rated burden, a lower-limit one
    fill(v);
    build_page(report_samples::ct_inputs("M", "7"));
    const sheets::Chart& ratio = report.charts().at(0);
    ASSERT_EQ(ratio.series.size(), 1u);
    EXPECT_EQ(ratio.series[0].name, "3.75VA");
    EXPECT_EQ(ratio.series[0].line.color, sheets::color_index_rgb(1));
    EXPECT_FALSE(ratio.series[0].marker_size.has_value());
    EXPECT_NO_THROW(written());
}

TEST_F(ErrorPages, SinglePointChartsOfProtectiveAndTransientClasses) {
    struct Case {
        const char* class_box;
        const char* accuracy;
        const char* ratio_limit;
        const char* upper_name;
        size_t charts;
        const char* phase_limit;  // null: fixed numbers
    };
    const Case cases[] = {
        {"P", "5P", "E408", "+5P", 2, "F408"},     {"P", "10P", "E409", "+10P", 1, nullptr},
        {"PR", "10P", "E411", "+10P", 1, nullptr}, {"TPX", "x", "E413", "+TPX", 2, "F413"},
        {"TPZ", "x", "E415", "+TPZ", 2, nullptr},
    };
    for (const Case& c : cases) {
        auto fresh = sheets::open_xlsx(report_pages_test::template_path());
        reports::fill_ct_data_sheet(report_samples::ct_values(c.class_box, c.accuracy),
                                    fresh->sheet("Sheet1"));
        CtWorkbookBuild fresh_build{*fresh};
        EXPECT_FALSE(run(fresh_build, report_samples::ct_inputs(c.class_box, c.accuracy)));
        const auto& charts = fresh->sheet("Sheet3").charts();
        ASSERT_EQ(charts.size(), c.charts) << c.class_box << c.accuracy;
        const sheets::Chart& ratio = charts[0];
        ASSERT_EQ(ratio.series.size(), 3u);
        EXPECT_EQ(ratio.series[0].name, c.upper_name);
        EXPECT_EQ(ratio.series[1].name, std::string("-") + (c.upper_name + 1));
        EXPECT_EQ(range_of(ratio.series[0].values), c.ratio_limit);
        // The lower limit is the negated value, read at build time.
        const double limit = std::get<double>(fresh->sheet("Sheet1").range(c.ratio_limit).value());
        EXPECT_EQ(ratio.series[1].values.numbers, std::vector<double>{-limit});
        EXPECT_EQ(range_of(ratio.series[2].values), "G57");
        EXPECT_EQ(ratio.series[2].name, "15VA");
        EXPECT_EQ(ratio.series[2].marker_size, 8);
        for (const auto& s : ratio.series) EXPECT_EQ(range_of(s.x_values), "F405");
        EXPECT_TRUE(block_at(fresh->sheet("Sheet3"), "A81:x82", 97));
        if (c.charts < 2) continue;
        const sheets::Chart& phase = charts[1];
        EXPECT_EQ(phase.value_axis.title, "角度偏差 [分]");
        EXPECT_TRUE(phase.category_axis.labels_low);
        if (c.phase_limit) {
            EXPECT_EQ(range_of(phase.series[0].values), c.phase_limit);
        } else {
            EXPECT_EQ(phase.series[0].values.numbers, std::vector<double>{198});
            EXPECT_EQ(phase.series[1].values.numbers, std::vector<double>{162});
        }
    }
}

// The measured point's marker size reaches the file, carried by the symbol the spreadsheet
// gives the third series of a chart.
TEST_F(ErrorPages, MeasuredPointKeepsItsMarkerSizeInTheFile) {
    build_page(sample("P", "5P"));
    auto file = written();
    const auto& charts = file->sheet("Sheet3").charts();
    ASSERT_EQ(charts.size(), 2u);
    for (const sheets::Chart& c : charts) {
        ASSERT_EQ(c.series.size(), 3u);
        EXPECT_EQ(c.series[2].marker_size, 8) << c.title;
        EXPECT_EQ(c.series[2].marker_style, sheets::MarkerStyle::Triangle) << c.title;
    }
}

TEST_F(ErrorPages, WithoutChartsTablesStandWhereTheChartsWould) {
    build_page(sample("PX", "5P"));
    EXPECT_TRUE(report.charts().empty());
    EXPECT_TRUE(block_at(report, "A83:x88", 56));
    EXPECT_TRUE(block_at(report, "A90:x95", 79));
    EXPECT_TRUE(block_at(report, "A81:x82", 97));
    EXPECT_EQ(report.rows().count(50), 0u);
    EXPECT_EQ(build.report_row, 79);
    EXPECT_FALSE(class_m_page);
}

TEST_F(ErrorPages, NoRatioOptionNoPage) {
    CtWorkbookValues in = sample("M", "0.2S");
    in.ratio = false;
    build_page(in);
    EXPECT_TRUE(report.rows().empty());
    EXPECT_EQ(build.report_row, 50);
}

}  // namespace
