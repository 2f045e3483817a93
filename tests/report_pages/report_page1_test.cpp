// Page 1 of the CT report sheet: which blocks go where, and the footer below the content.

#include "reports/pages/report_page1.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "reports/ct_workbook_build.h"
#include "reports/pages/error_pages.h"
#include "sheets/palette.h"
#include "tests/report_pages/page_fixture.h"

namespace {

using namespace reports;
using report_pages_test::TemplateBook;

// Inputs with the class set in both of its fields and no content option switched on, so that a
// test adds just the options it is about.
CtWorkbookValues bare(const std::string& ct_class, int yjbm = 3) {
    CtWorkbookValues in;
    in.ct_class = in.class_box = ct_class;
    in.accuracy_box = "?";
    in.yjbm = yjbm;
    return in;
}

// The plan tests need no workbook: plan_report_page1 only works out which library block goes to
// which row. In its result end_row is the first free row after the content, and next_page_row lies
// three rows below footer_row.
TEST(ReportPage1Plan, ClassBlockSetsTheCursorAndTheFirstBlockFollows) {
    struct Case {
        const char* ct_class;
        const char* duty_cycle;
        const char* block;
        int cursor;
    };
    // The cursor is the row after the class block, which starts at row 8. Six rows, as in A6:x11,
    // give 14, the seven of A31:x37 give 15 and the eight of A20:x27 give 16. The two-row
    // duty-cycle block then moves 16 to 18.
    const Case cases[] = {
        {"?", "C-O", "A6:x11", 14},          {"P", "C-O", "A6:x11", 14},
        {"PX", "C-O", "A6:x11", 14},         {"PXR", "C-O", "A6:x11", 14},
        {"PR", "C-O", "A13:x18", 14},        {"TPS", "C-O", "A39:x44", 14},
        {"M", "C-O", "A46:x51", 14},         {"TPY", "C-O", "A20:x27", 16},
        {"TPX", "C-O", "A316:x323", 16},     {"TPY", "C-O-C-O", "A20:x27", 18},
        {"TPX", "C-O-C-O", "A316:x323", 18}, {"TPZ", "C-O-C-O", "A31:x37", 15},
    };
    for (const Case& c : cases) {
        CtWorkbookValues in = bare(c.ct_class);
        in.duty_cycle = c.duty_cycle;
        EXPECT_STREQ(class_block_for(c.ct_class).block, c.block) << c.ct_class;
        const PageOnePlan plan = plan_report_page1(in);
        // No content option: only "A52:x53", at the class block's cursor, then + 2.
        ASSERT_FALSE(plan.blocks.empty());
        // The class block itself is not in the plan's list; it shows only through the row where
        // this block lands.
        EXPECT_EQ(plan.blocks.back(), (PlacedBlock{"A52:x53", c.cursor}))
            << c.ct_class << " " << c.duty_cycle;
        EXPECT_EQ(plan.end_row, c.cursor + 2);
        EXPECT_EQ(plan.footer_row, 47);
        EXPECT_EQ(plan.next_page_row, 50);
    }
    // The duty-cycle block lands at row 16 for TPY and TPX only.
    CtWorkbookValues tpz = bare("TPZ");
    tpz.duty_cycle = "C-O-C-O";
    // One block means that the duty-cycle block was left out, since A52:x53 is placed in any case.
    EXPECT_EQ(plan_report_page1(tpz).blocks.size(), 1u);
    CtWorkbookValues tpy = bare("TPY");
    tpy.duty_cycle = "C-O-C-O";
    EXPECT_EQ(plan_report_page1(tpy).blocks.front(), (PlacedBlock{"A28:x29", 16}));
}

TEST(ReportPage1Plan, ClassPModel3WithAllSixOptions) {
    CtWorkbookValues in = bare("P");
    in.excitation = in.burden = in.polarity = in.winding_resistance = in.fast_ratio = in.ratio =
        true;
    const PageOnePlan plan = plan_report_page1(in);
    // Each row is the one before plus the height of the block placed there: A54:x60 has seven
    // rows, so 16 leads to 23, and the two-row A76:x77 leads from 25 to 27. The list is in page
    // order, which is not the order of the library rows, so changing one block's height moves all
    // that follow.
    const std::vector<PlacedBlock> expected = {
        {"A52:x53", 14},   {"A54:x60", 16},   {"A79:x79", 23}, {"A78:x78", 24},
        {"A76:x77", 25},   {"A312:x312", 27}, {"A72:x73", 28}, {"A74:x75", 30},
        {"A310:x311", 32}, {"A313:x314", 34}, {"A65:x71", 36},
    };
    EXPECT_EQ(plan.blocks, expected);  // the ratio block fills rows 36 to 42
    EXPECT_EQ(plan.end_row, 43);
    // The content ends above row 47, and the footer keeps its fixed place and leaves the rows
    // between empty.
    EXPECT_EQ(plan.footer_row, 47);
    EXPECT_EQ(plan.next_page_row, 50);
}

TEST(ReportPage1Plan, ModelsChooseShorterBlocks) {
    struct Case {
        int yjbm;
        const char* class_box;
        std::vector<PlacedBlock> blocks;
    };
    // Model 5 takes three rows of the A54 block and splits the ratio part, A65:x68 then A71:x71,
    // so library rows 69 and 70 are skipped: 23 + 4 = 27. Model 6 with class M ends the ratio part
    // at library row 70 and has no A313:x314. On model 3 the classes TPZ and TPS take A80:x80
    // where class P has A79:x79 and A78:x78.
    const Case cases[] = {
        {5,
         "P",
         {{"A52:x53", 14},
          {"A54:x56", 16},
          {"A79:x79", 19},
          {"A78:x78", 20},
          {"A313:x314", 21},
          {"A65:x68", 23},
          {"A71:x71", 27}}},
        {6, "M", {{"A52:x53", 14}, {"A54:x56", 16}, {"A64:x64", 19}, {"A65:x70", 20}}},
        {3,
         "TPZ",
         {{"A52:x53", 15},
          {"A54:x60", 17},
          {"A61:x61", 24},
          {"A80:x80", 25},
          {"A313:x314", 26},
          {"A65:x71", 28}}},
        {3,
         "TPS",
         {{"A52:x53", 14}, {"A54:x60", 16}, {"A80:x80", 23}, {"A313:x314", 24}, {"A65:x71", 26}}},
    };
    for (const Case& c : cases) {
        CtWorkbookValues in = bare(c.class_box, c.yjbm);
        // The same three options are on in each case, so differences between the lists come from
        // model and class alone.
        in.excitation = in.fast_ratio = in.ratio = true;
        EXPECT_EQ(plan_report_page1(in).blocks, c.blocks) << c.class_box << " " << c.yjbm;
    }
}

TEST(ReportPage1Plan, LargestPageMovesTheFooterBelowTheContentAndTheNextPageDown) {
    for (const char* ct_class : {"TPX", "TPY"}) {
        CtWorkbookValues in = bare(ct_class);
        in.duty_cycle = "C-O-C-O";
        in.excitation = in.burden = in.polarity = in.winding_resistance = in.fast_ratio = in.ratio =
            true;
        const PageOnePlan plan = plan_report_page1(in);
        EXPECT_EQ(plan.blocks.back(), (PlacedBlock{"A65:x71", 42}));  // rows 42 to 48
        EXPECT_EQ(plan.end_row, 49);
        // The footer gives way once the content passes row 47, and the next page moves with it: 49
        // + 3 = 52.
        EXPECT_EQ(plan.footer_row, 49);
        EXPECT_EQ(plan.next_page_row, 52);
        // Without the duty-cycle block the same selection ends at 46 and the footer stays.
        in.duty_cycle = "C-O";
        // This is the limit case: the content uses rows up to 46, so 47 is the first free row and
        // the footer follows directly without moving.
        EXPECT_EQ(plan_report_page1(in).end_row, 47);
        EXPECT_EQ(plan_report_page1(in).footer_row, 47);
    }
}

using ReportPage1 = TemplateBook;

TEST_F(ReportPage1, AssessmentLineTakesTheVerdictColour) {
    struct Case {
        const char* verdict;
        std::optional<sheets::Rgb> fill;
    };
    // The verdict selects only the fill, and an empty one leaves the cell without any. The text
    // shown in G6 comes from assess_text, whatever the verdict is.
    const Case cases[] = {{"失败", sheets::color_index_rgb(3)},
                          {"通过", sheets::color_index_rgb(14)},
                          {"", std::nullopt}};
    for (const Case& c : cases) {
        // A new workbook for each case keeps the fill of one verdict from showing up in the next,
        // above all in the last case, which expects none.
        auto fresh = sheets::open_xlsx(report_pages_test::template_path());
        CtWorkbookValues in = bare("P");
        in.assessment = true;
        in.assess_text = "合格";
        in.verdict = c.verdict;
        CtWorkbookBuild fresh_build{*fresh};
        ct_report_page_1(fresh_build, in);
        sheets::Worksheet& page = fresh->sheet("Sheet3");
        EXPECT_EQ(page.range("A6").text(), "CT评估：");
        EXPECT_EQ(page.range("G6").text(), "合格");
        // The merge is looked up through its first cell, G6, and must exist before the next line
        // reads through the pointer.
        ASSERT_NE(page.merge_area({6, 7}), nullptr);
        EXPECT_EQ(*page.merge_area({6, 7}), sheets::range_or_fail("G6:X6"));
        EXPECT_EQ(fresh->format(page.find({6, 7})->format).fill, c.fill) << c.verdict;
    }
}

TEST_F(ReportPage1, WithoutOptionsHoldsHeaderClassBlockResultHeadAndFooter) {
    // sample() is called here because it also fills the data sheet; the inputs it returns are
    // replaced at once by ones without options.
    CtWorkbookValues in = sample("TPX", "?");
    in = bare("TPX");
    ct_report_page_1(build, in);
    // The build leaves its cursor where the plan ends: header in rows 1 to 7, class block in 8 to
    // 15, result head in 16 and 17, so 18 is the first free row.
    EXPECT_EQ(build.report_row, 18);
    EXPECT_TRUE(block_at(report, "A300:x306", 1));
    EXPECT_TRUE(block_at(report, "A316:x323", 8));
    EXPECT_TRUE(block_at(report, "A52:x53", 16));
    EXPECT_TRUE(block_at(report, "A81:x82", 47));
    // The header block starts at library row 300, so its sixth row is 305. An assessment line
    // would have overwritten it.
    EXPECT_EQ(report.find({6, 1})->value, book->sheet("Sheet2").find({305, 1})->value)
        << "row 6 keeps the header's sixth row";
    const sheets::RangeAddress* merged = report.merge_area({6, 7});
    // The header may have a merge of its own at G6; only the assessment line's merge up to X6 must
    // be absent.
    EXPECT_TRUE(merged == nullptr || *merged != sheets::range_or_fail("G6:X6"));
    // The rows between content and footer must not exist at all, not even as rows without cells.
    for (int row = 18; row < 47; ++row) EXPECT_EQ(report.rows().count(row), 0u) << row;
}

TEST_F(ReportPage1, LargestPageKeepsTheRatioBlockWholeAboveTheFooter) {
    CtWorkbookValues in = sample("TPY", "?");
    in.duty_cycle = "C-O-C-O";
    ct_report_page_1(build, in);
    EXPECT_EQ(build.report_row, 49);
    // The error page works out its start from the inputs alone, so it has to agree with where page
    // 1 really ended: footer at 49, next page three rows on.
    EXPECT_EQ(error_page_start(in), 52);
    EXPECT_TRUE(block_at(report, "A65:x71", 42));
    // The ratio block's last row (library row 71) is intact at row 48, the footer after it.
    const sheets::Cell* last_ratio_row = report.find({48, 1});
    // Comparing the last row as well catches a footer written over it, which block_at would miss
    // because it stops at the block's first filled cell.
    ASSERT_NE(last_ratio_row, nullptr);
    EXPECT_EQ(last_ratio_row->value, book->sheet("Sheet2").find({71, 1})->value);
    EXPECT_TRUE(block_at(report, "A81:x82", 49));
}

// What a field of the report sheet shows: the data-sheet cell its formula names, read there.
std::string shown_on_page(const sheets::Worksheet& page, sheets::Worksheet& data, int row,
                          int col) {
    const sheets::Cell* field = page.find({row, col});
    // The markers in angle brackets keep a missing cell or a cell with another formula apart from
    // a field that is there but blank, which returns "".
    if (field == nullptr) return "<nothing>";
    // Matches formulas such as =Sheet1!$C$69&"" and takes out C and 69, which are joined to C69
    // for the lookup. The &"" belongs to the pattern because it makes an empty source cell show as
    // blank instead of 0.
    static const std::regex shown(R"(^=Sheet1!\$([A-Z]+)\$([0-9]+)&""$)");
    std::smatch m;
    if (!std::regex_match(field->formula, m, shown)) return "<no field>";
    return data.range(m[1].str() + m[2].str()).text();
}

// A TPY's transient results: the page shows the Kssc the evaluation measured beside its label,
// and the rated Kssc of the nameplate under its own; the title row is as tall as its text.
TEST_F(ReportPage1, TheTransientResultsShowTheMeasuredKssc) {
    reports::CtReportValues v = report_samples::ct_values("TPY", "TPY");
    // The rated and the measured value differ on purpose, so that a field pointing at the wrong
    // one of the two cells is noticed.
    v.settings.kssc = "10";
    v.results.kssc = "5.655";
    v.results.fs = "";
    fill(v);
    CtWorkbookValues in = report_samples::ct_inputs("TPY", "TPY");
    ct_report_page_1(build, in);
    std::vector<std::string> kssc;
    for (const auto& [row, cells] : report.rows()) {
        for (const auto& [col, cell] : cells) {
            if (sheets::value_text(cell.value) == "Kssc:") {
                // A field lies six columns to the right of its label, so a label in column A has
                // its field in G. A block laid out differently would need another offset here.
                kssc.push_back(shown_on_page(report, data, row, col + 6));
            }
        }
    }
    // The rows are walked from top to bottom, so the order also states that the nameplate's value
    // stands above the measured one.
    EXPECT_EQ(kssc, (std::vector<std::string>{"10", "5.655"}));
    // Library row 300 becomes row 1 of the page, so its height has to be copied together with its
    // cells.
    EXPECT_EQ(report.row_height(1), book->sheet("Sheet2").row_height(300));
    EXPECT_GT(report.row_height(1), report.default_row_height());
}

// A transient CT's page shows only what its class fills: the accuracy class and the ALF/FS
// lists are never refilled for TPY and TPZ, nor the Ktd method under 60044-6, so the texts an
// earlier class left there (5P, 10, an extension of 120 %) show blank; under 61869-2 the
// method shows. Read on the built workbook as written.
TEST_F(TemplateBook, TheTransientPagesShowOnlyWhatTheClassFills) {
    const struct {
        const char* ct_class;
        const char* standard;
        // An empty list means that the label is not on the page at all, while a list holding ""
        // means that the label is there with a blank field. Class P shows its accuracy class in
        // two places and therefore expects two entries.
        std::vector<std::string> method, accuracy, limit;  // every field of the label, in order
    } cases[] = {
        {"TPY", "60044-6", {""}, {""}, {""}},       {"TPZ", "60044-6", {}, {""}, {""}},
        {"TPY", "61869-2", {"按循环"}, {""}, {""}}, {"TPZ", "61869-2", {}, {""}, {""}},
        {"P", "61869-2", {}, {"5P", "5P"}, {"10"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.ct_class) + " " + k.standard);
        // Class and standard are both in the file name, because TPY and TPZ each run twice in the
        // same folder.
        const std::string path =
            (folder / (std::string(k.ct_class) + k.standard + ".xlsx")).string();
        CtWorkbookJob job = report_samples::ct_job(report_pages_test::template_path(), path,
                                                   k.ct_class, k.ct_class, "C-O");
        // The standard is held twice, once for the data sheet and once for the pages, and both
        // must be set alike or the page would be built for another standard than its data.
        job.data.settings.standard = job.pages.standard = k.standard;
        // These stand for what an earlier class left behind. They are set for each case, so class
        // P shows them while the transient classes must show blanks.
        job.data.settings.accuracy = "5P";
        job.data.settings.alf_fs = "10";
        job.data.settings.extension = std::string(k.standard) == "61869-2" ? "按循环" : "120";
        report_samples::NoWindow window;
        build_ct_workbook(job, window);
        // ZEM_WORKBOOK_COPIES names a folder to keep a copy of each workbook, to look at.
        if (const char* keep = std::getenv("ZEM_WORKBOOK_COPIES")) {
            std::filesystem::copy_file(
                path, std::filesystem::path(keep) / std::filesystem::path(path).filename(),
                std::filesystem::copy_options::overwrite_existing);
        }
        const auto written = sheets::open_xlsx(path);
        // In the finished file the page is found under the name "Report", not under the template's
        // "Sheet3" that the in-memory tests use.
        sheets::Worksheet& page = written->sheet("Report");
        sheets::Worksheet& values = written->sheet("Sheet1");
        std::map<std::string, std::vector<std::string>> shown;
        for (const auto& [row, cells] : page.rows()) {
            for (const auto& [col, cell] : cells) {
                const std::string label = sheets::value_text(cell.value);
                if (label == "Ktd计算:" || label == "准确级:" || label == "ALF/FS:") {
                    shown[label].push_back(shown_on_page(page, values, row, col + 6));
                }
            }
        }
        // Looking up a label that was never found gives an empty list, which is what the cases
        // without that label expect.
        EXPECT_EQ(shown["Ktd计算:"], k.method);
        EXPECT_EQ(shown["准确级:"], k.accuracy);
        EXPECT_EQ(shown["ALF/FS:"], k.limit);
    }
}

}  // namespace
