// The transient classes' full-length hidden copy of the report sheet.

#include "reports/ct_workbook_build.h"
#include "reports/ct_workbook_pages.h"
#include "tests/report_pages/page_fixture.h"

namespace {

using namespace reports;

// Builds the report pages in the order the copy depends on.
class TransientCopy : public report_pages_test::TemplateBook {
  protected:
    // ct_transient_copy has to come last: it duplicates the report sheet as it stands and then
    // cuts the visible one, so a page built after it would be missing from the copy.
    void build_pages(const CtWorkbookValues& in) {
        ct_report_page_1(build, in);
        // The result tells whether the class M error page applied; the general one is built only
        // when it did not.
        if (!ct_error_page_class_m(build, in)) ct_error_page_other(build, in);
        ct_excitation_page(build, in);
        ct_error_curve_pages(build, in);
        ct_transient_copy(build, in);
    }
};

// With excitation and ratio chosen, the copy keeps all five charts, while the visible report loses
// the two shapes, the error-curve pages and their two charts, which leaves three.
TEST_F(TransientCopy, TpxWithExcitationAndRatioCutsTheVisibleReportAfterTheExcitationPage) {
    const CtWorkbookValues in = sample("TPX", "x");
    build_pages(in);
    sheets::Worksheet* extra = book->find_sheet("Report_extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->visible());
    EXPECT_EQ(book->index_of(*extra), book->index_of(summary) + 1);
    // The copy must not keep a name derived from its source sheet.
    EXPECT_EQ(book->find_sheet("Sheet3 (2)"), nullptr);

    // The copy keeps everything: the shapes, the error-curve pages and their charts.
    EXPECT_NE(extra->find_picture("Group 34"), nullptr);
    EXPECT_NE(extra->find_picture("Group 16"), nullptr);
    // The two error-curve blocks are 30 rows each, at rows 151 to 180 and 202 to 231, all beyond
    // the cut at row 150.
    EXPECT_TRUE(block_at(*extra, "A134:x163", 151));
    EXPECT_TRUE(block_at(*extra, "A186:x215", 202));
    EXPECT_EQ(extra->charts().size(), 5u);  // two error charts, excitation, two error curves

    EXPECT_EQ(report.find_picture("Group 34"), nullptr);
    EXPECT_EQ(report.find_picture("Group 16"), nullptr);
    // This two-row block fills rows 148 and 149, the last ones before the cut.
    EXPECT_TRUE(block_at(report, "A81:x82", 148));
    // The emptiness check comes first, since rbegin() of an empty map must not be dereferenced.
    EXPECT_TRUE(report.rows().empty() || report.rows().rbegin()->first < 150);
    EXPECT_EQ(report.charts().size(), 3u);

    // What the file holds.
    auto file = written();
    EXPECT_FALSE(file->sheet("Report_extra").visible());
    EXPECT_EQ(file->sheet("Report_extra").charts().size(), 5u);
    EXPECT_EQ(file->sheet("Sheet3").charts().size(), 3u);
}

// Leaving out the excitation page does not stop the copy, but the visible report then keeps as
// many rows as the copy has.
TEST_F(TransientCopy, WithoutExcitationTheCopyIsMadeAndNothingIsCut) {
    CtWorkbookValues in = sample("TPY", "x");
    in.excitation = false;
    build_pages(in);
    ASSERT_NE(book->find_sheet("Report_extra"), nullptr);
    EXPECT_EQ(book->sheet("Report_extra").rows().size(), report.rows().size());
}

// Without the ratio page everything sits 50 rows higher than in the TPX case: the last block at 98
// instead of 148, the cut at 100 instead of 150, and the first error-curve block at 101 instead of
// 151.
TEST_F(TransientCopy, TpsWithoutRatioCutsFromRow100) {
    CtWorkbookValues in = sample("TPS", "x");
    in.ratio = false;
    build_pages(in);
    EXPECT_TRUE(block_at(report, "A81:x82", 98));
    EXPECT_LT(report.rows().rbegin()->first, 100);
    EXPECT_TRUE(block_at(book->sheet("Report_extra"), "A134:x163", 101));
}

// The whole build of a TPX save with excitation and ratio, read back from the written file.
TEST_F(TransientCopy, TpxSaveWritesTheCutReportAndTheHiddenWholeCopy) {
    report_samples::NoWindow window;
    const CtWorkbookJob job =
        report_samples::ct_job(report_pages_test::template_path(),
                               (folder / "CT_TPX_1.xlsx").string(), "TPX", "TPX", "C-O");
    build_ct_workbook(job, window);

    auto file = sheets::open_xlsx(job.file_path);
    // The full build renames the sheets, so the report is "Report" here and not "Sheet3" as in the
    // tests above.
    sheets::Worksheet& cut = file->sheet("Report");
    sheets::Worksheet& whole = file->sheet("Report_extra");
    EXPECT_TRUE(cut.visible());
    EXPECT_FALSE(whole.visible());
    EXPECT_EQ(cut.find_picture("Group 34"), nullptr);
    EXPECT_EQ(cut.find_picture("Group 16"), nullptr);
    EXPECT_NE(whole.find_picture("Group 34"), nullptr);
    EXPECT_NE(whole.find_picture("Group 16"), nullptr);
    EXPECT_LT(cut.rows().rbegin()->first, 150);
    EXPECT_GE(whole.rows().rbegin()->first, 250);
    EXPECT_EQ(cut.charts().size(), 3u);
    EXPECT_EQ(whole.charts().size(), 5u);
    // The copy's charts still draw from the data sheet.
    for (const auto& chart : whole.charts()) {
        for (const auto& s : chart.series) {
            // A series without a cell reference for its values has no sheet to check.
            if (!s.values.ref) continue;
            // Looks the sheet up by id in the file just read, which would expose references that
            // had moved to the copied sheet.
            EXPECT_EQ(file->sheet_by_id(s.values.ref->sheet_id)->name(), "Sheet1");
        }
    }
}

}  // namespace
