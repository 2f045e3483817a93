// The excitation and error-curve pages: start rows, footers, chart anchors and sizes, and the
// charts as the written file holds them.

#include "reports/pages/curve_pages.h"

#include "sheets/palette.h"
#include "tests/report_pages/page_fixture.h"

namespace {

using namespace reports;
using report_pages_test::TemplateBook;

TEST(CurvePagePlans, StartRowsFootersAndChartPlaces) {
    struct Case {
        bool ratio;
        int exc_start, exc_footer, exc_chart;
        int c10_start, c10_footer, c10_chart, c10_height;
        int c5_start, c5_footer, c5_chart, c5_height;
    };
    // The 10 % page without the ratio pages has its footer at 149: its chart is one row lower.
    const Case cases[] = {
        {false, 50, 98, 68, 101, 149, 131, 18, 151, 200, 181, 19},
        {true, 101, 148, 119, 151, 200, 181, 19, 202, 251, 232, 19},
    };
    for (const Case& c : cases) {
        CtWorkbookValues in;
        in.ct_class = "P";
        in.excitation = true;
        in.ratio = c.ratio;
        in.yjbm = 3;
        const CurvePagePlan exc = excitation_page_plan(in);
        EXPECT_TRUE(exc.made);
        EXPECT_EQ(exc.start, c.exc_start);
        EXPECT_EQ(exc.footer, c.exc_footer);
        EXPECT_EQ(exc.chart_row, c.exc_chart);
        EXPECT_EQ(exc.chart_col, 2);
        EXPECT_EQ(exc.chart_width, 22);
        EXPECT_EQ(exc.chart_height, 27);
        EXPECT_LE(exc.chart_row + exc.chart_height, exc.footer);
        const CurvePagePlan c10 = error_curve_page_plan(in, false);
        const CurvePagePlan c5 = error_curve_page_plan(in, true);
        EXPECT_EQ(c10.start, c.c10_start);
        EXPECT_EQ(c10.footer, c.c10_footer);
        EXPECT_EQ(c10.chart_row, c.c10_chart);
        EXPECT_EQ(c10.chart_height, c.c10_height);
        EXPECT_EQ(c5.start, c.c5_start);
        EXPECT_EQ(c5.footer, c.c5_footer);
        EXPECT_EQ(c5.chart_row, c.c5_chart);
        EXPECT_EQ(c5.chart_height, c.c5_height);
        for (const auto& p : {c10, c5}) {
            EXPECT_EQ(p.chart_col, 1);
            EXPECT_EQ(p.chart_width, 24);
            EXPECT_LE(p.chart_row + p.chart_height, p.footer);
        }
    }
}

TEST(CurvePagePlans, WhichPagesAreMade) {
    struct Case {
        const char* ct_class;
        int yjbm;
        bool excitation;
        bool exc_page;
        bool curve_pages;
    };
    const Case cases[] = {
        {"P", 3, true, true, true},   {"PR", 3, true, true, true},  {"PX", 3, true, true, true},
        {"TPS", 3, true, true, true}, {"TPX", 3, true, true, true}, {"TPY", 3, true, true, true},
        {"TPZ", 3, true, true, true}, {"M", 3, true, true, false},  {"PXR", 3, true, true, false},
        {"?", 3, true, true, false},  {"M", 6, true, false, false}, {"P", 3, false, false, false},
    };
    for (const Case& c : cases) {
        CtWorkbookValues in;
        in.ct_class = c.ct_class;
        in.yjbm = c.yjbm;
        in.excitation = c.excitation;
        EXPECT_EQ(excitation_page_plan(in).made, c.exc_page) << c.ct_class;
        EXPECT_EQ(error_curve_page_plan(in, false).made, c.curve_pages) << c.ct_class;
        EXPECT_EQ(error_curve_page_plan(in, true).made, c.curve_pages) << c.ct_class;
    }
}

class CurvePages : public TemplateBook {
  protected:
    void build_pages(const CtWorkbookValues& in) {
        ct_excitation_page(build, in);
        ct_error_curve_pages(build, in);
    }
};

TEST_F(CurvePages, ChartsAsWrittenWithTheKneePointAndLogAxes) {
    build_pages(sample("P", "5P"));
    EXPECT_TRUE(block_at(report, "A81:x82", 148));
    EXPECT_TRUE(block_at(report, "b97:x113", 101));
    EXPECT_TRUE(block_at(report, "A134:x163", 151));
    EXPECT_TRUE(block_at(report, "A81:x82", 200));
    EXPECT_TRUE(block_at(report, "A186:x215", 202));
    EXPECT_TRUE(block_at(report, "A81:x82", 251));
    EXPECT_EQ(build.report_row, 232);

    auto file = written();
    const auto& charts = file->sheet("Sheet3").charts();
    ASSERT_EQ(charts.size(), 3u);
    const sheets::Chart& exc = charts[0];
    EXPECT_EQ(exc.anchor.from, (sheets::AnchorPoint{119, 2, 0, 0}));
    EXPECT_EQ(exc.anchor.to.row, 119 + 27);
    EXPECT_EQ(exc.type, sheets::ChartType::XYScatterSmooth);
    ASSERT_EQ(exc.series.size(), 2u);
    EXPECT_EQ(exc.series[0].name, "励磁曲线");
    EXPECT_EQ(range_of(exc.series[0].x_values), "B69:B88");
    EXPECT_EQ(range_of(exc.series[0].values), "C69:C88");
    EXPECT_EQ(exc.series[1].name, "拐点:385.2V,  0.0315A");
    EXPECT_EQ(range_of(exc.series[1].x_values), "D37");
    EXPECT_EQ(range_of(exc.series[1].values), "D36");
    EXPECT_EQ(exc.category_axis.scale, sheets::ScaleType::Logarithmic);
    EXPECT_EQ(exc.value_axis.scale, sheets::ScaleType::Logarithmic);
    EXPECT_EQ(exc.category_axis.title, "电流有效值(A)");
    EXPECT_EQ(exc.value_axis.title, "电压有效值(V)");
    EXPECT_EQ(exc.legend_position, sheets::LegendPosition::Bottom);
    EXPECT_EQ(exc.font.name, "Arial");
    EXPECT_TRUE(exc.font.bold);

    const struct {
        const char* title;
        int row;
        const char* x;
        const char* y;
    } curves[] = {{"10%误差曲线", 181, "C125:C224", "B125:B224"},
                  {"5%误差曲线", 232, "G125:G224", "F125:F224"}};
    for (size_t i = 0; i < 2; ++i) {
        const sheets::Chart& c = charts[1 + i];
        EXPECT_EQ(c.title, curves[i].title);
        EXPECT_EQ(c.anchor.from, (sheets::AnchorPoint{curves[i].row, 1, 0, 0}));
        EXPECT_EQ(c.anchor.to.row, curves[i].row + 19);
        EXPECT_EQ(c.type, sheets::ChartType::XYScatterSmoothNoMarkers);
        ASSERT_EQ(c.series.size(), 1u);
        EXPECT_EQ(sheets::series_name_text(c.series[0].name), "曲线");
        EXPECT_EQ(range_of(c.series[0].x_values), curves[i].x);
        EXPECT_EQ(range_of(c.series[0].values), curves[i].y);
        EXPECT_EQ(c.category_axis.title, "ZL(Ω)");
        EXPECT_EQ(c.value_axis.title, "M");
        EXPECT_EQ(c.category_axis.scale, sheets::ScaleType::Linear);
        EXPECT_EQ(c.legend_position, sheets::LegendPosition::Bottom);
    }
}

TEST_F(CurvePages, KneePointOnlyWhenVoltageAndCurrentAreNumbers) {
    struct Case {
        const char* volts;
        const char* amps;
        size_t series;
    };
    const Case cases[] = {
        {"385.2", "0.0315", 2}, {"无拐点", "无拐点", 1}, {" ", " ", 1}, {"385.2", "无拐点", 1}};
    for (const Case& c : cases) {
        auto fresh = sheets::open_xlsx(report_pages_test::template_path());
        auto v = report_samples::ct_values("M", "0.2");
        v.results.knee_volts = c.volts;
        v.results.knee_amps = c.amps;
        reports::fill_ct_data_sheet(v, fresh->sheet("Sheet1"));
        CtWorkbookValues in = report_samples::ct_inputs("M", "0.2");
        in.ratio = false;
        in.standard = "60044-6";
        CtWorkbookBuild fresh_build{*fresh};
        ct_excitation_page(fresh_build, in);
        ct_error_curve_pages(fresh_build, in);
        const auto& charts = fresh->sheet("Sheet3").charts();
        ASSERT_EQ(charts.size(), 1u) << "class M: no error-curve pages";
        EXPECT_EQ(charts[0].anchor.from.row, 68);
        EXPECT_EQ(charts[0].series.size(), c.series) << c.volts << " " << c.amps;
        EXPECT_EQ(charts[0].category_axis.title, "电流峰值(A)");
        EXPECT_EQ(fresh->sheet("Sheet1").range("D67").text().empty(), c.series == 1);
    }
}

TEST_F(CurvePages, WithoutExcitationNoCurvePage) {
    CtWorkbookValues in = sample("P", "5P");
    in.excitation = false;
    build_pages(in);
    EXPECT_TRUE(report.rows().empty());
    EXPECT_TRUE(report.charts().empty());
}

}  // namespace
