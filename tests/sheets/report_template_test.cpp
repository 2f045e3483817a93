// The committed report template: what the report builders rely on being there.

#include "resources/template/report_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "sheets/range.h"
#include "sheets/xlsx_reader.h"
#include "tests/support/report_template.h"

namespace {

using namespace sheets;

class ReportTemplate : public ::testing::Test {
  protected:
    std::unique_ptr<Workbook> book = open_xlsx(test_support::report_template_path());
    Worksheet& data = book->sheet("Sheet1");
    Worksheet& library = book->sheet("Sheet2");

    static bool has_cells(const Worksheet& sheet, const RangeAddress& area) {
        for (auto row = sheet.rows().lower_bound(area.first_row);
             row != sheet.rows().end() && row->first <= area.last_row; ++row) {
            for (const auto& [col, cell] : row->second) {
                if (col >= area.first_col && col <= area.last_col) return true;
            }
        }
        return false;
    }
    double number(const char* cell) {
        auto v = data.range(cell).value();
        EXPECT_TRUE(std::holds_alternative<double>(v)) << cell;
        return std::holds_alternative<double>(v) ? std::get<double>(v) : 0;
    }
};

TEST_F(ReportTemplate, IsTheWorkbookItsAuthorWrites) {
    Workbook fresh;
    report_template::build(fresh);
    ASSERT_EQ(book->sheet_count(), fresh.sheet_count());
    for (size_t i = 0; i < fresh.sheet_count(); ++i) {
        EXPECT_EQ(book->sheet_at(i).name(), fresh.sheet_at(i).name());
        EXPECT_EQ(book->sheet_at(i).merges(), fresh.sheet_at(i).merges());
        EXPECT_EQ(book->sheet_at(i).pictures().size(), fresh.sheet_at(i).pictures().size());
        ASSERT_EQ(book->sheet_at(i).rows().size(), fresh.sheet_at(i).rows().size())
            << "the committed tmp.xlsx is out of date: run scripts/make_template";
        for (const auto& [row, cells] : fresh.sheet_at(i).rows()) {
            for (const auto& [col, cell] : cells) {
                const Cell* committed = book->sheet_at(i).find({row, col});
                ASSERT_NE(committed, nullptr)
                    << "scripts/make_template: " << to_a1(CellAddress{row, col});
                EXPECT_EQ(committed->formula, cell.formula);
                if (cell.formula.empty()) {
                    EXPECT_EQ(committed->value, cell.value)
                        << i << " " << to_a1(CellAddress{row, col});
                }
            }
        }
    }
}

TEST_F(ReportTemplate, HoldsEveryBlockOfTheCtReport) {
    for (const char* block :
         {"A300:x306", "A304:X304", "A6:x11",  "A13:x18",   "A20:x27",   "A316:x323",
          "A31:x37",   "A39:x44",   "A46:x51", "A28:x29",   "A52:x53",   "A54:x60",
          "A79:x79",   "A78:x78",   "A64:x64", "A61:x63",   "A80:x80",   "A76:x77",
          "A312:x312", "A72:x73",   "A74:x75", "A310:x311", "A313:x314", "A65:x71",
          "A81:x82",   "A83:x88",   "A90:x95", "b97:x113",  "A134:x163", "A186:x215"}) {
        EXPECT_TRUE(has_cells(library, range_or_fail(block))) << block;
    }
    EXPECT_FALSE(library.range("S304").formula().empty());  // lands on S5 of the report
}

TEST_F(ReportTemplate, BlockFormulasPointIntoTheDataSheetWithAbsoluteReferences) {
    const std::regex relative(R"(Sheet1!(?!\$[A-Z]+\$[0-9]))");
    int formulas = 0;
    for (const auto& [row, cells] : library.rows()) {
        for (const auto& [col, cell] : cells) {
            if (cell.formula.empty()) continue;
            ++formulas;
            EXPECT_FALSE(std::regex_search(cell.formula, relative))
                << to_a1(CellAddress{row, col}) << " " << cell.formula;
        }
    }
    EXPECT_GT(formulas, 500);
}

TEST_F(ReportTemplate, HoldsTheChartXValuesAndTheClassLimits) {
    const double points[] = {1, 5, 20, 100, 120};
    for (const char* row : {"D55:H55", "D61:H61", "C350:G350", "C366:G366"}) {
        RangeAddress r = range_or_fail(row);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(data.cells(r.first_row, r.first_col + i).value(), CellValue(points[i]))
                << row;
        }
    }
    // Class 0.2S at 1 % and class 0.5 at 100 %: ratio in percent, phase in minutes.
    EXPECT_DOUBLE_EQ(number("C359"), 0.75);
    EXPECT_DOUBLE_EQ(number("C360"), -0.75);
    EXPECT_DOUBLE_EQ(number("F353"), 0.5);
    EXPECT_DOUBLE_EQ(number("F369"), 30);
    EXPECT_DOUBLE_EQ(number("G378"), -5);
    EXPECT_DOUBLE_EQ(number("C384"), 50);
    EXPECT_DOUBLE_EQ(number("D387"), 5);
    EXPECT_DOUBLE_EQ(number("F405"), 100);
    const std::pair<const char*, double> single_points[] = {
        {"E408", 1}, {"E409", 3},  {"E410", 1},  {"E411", 3},  {"E413", 0.5}, {"E414", 1},
        {"E415", 1}, {"F408", 60}, {"F410", 60}, {"F413", 30}, {"F414", 60}};
    for (const auto& [cell, limit] : single_points) EXPECT_DOUBLE_EQ(number(cell), limit) << cell;
    for (int row = 8; row <= 30; ++row) EXPECT_FALSE(data.cells(row, 2).text().empty()) << row;
}

TEST_F(ReportTemplate, TheExcitationBlockBringsTheTwoShapesToTheReport) {
    Worksheet& report = book->sheet("Sheet3");
    EXPECT_TRUE(report.rows().empty());
    library.range("b97:x113").copy_to(report.range("b101"));
    EXPECT_NE(report.find_picture("Group 34"), nullptr);
    report.delete_shape("Group 34");
    report.delete_shape("Group 16");
    EXPECT_TRUE(report.pictures().empty());
}

// The data-sheet cells the report blocks show, each with the labels that name its quantity (the
// quantity as the data sheet holds it).
struct Quantity {
    const char* cell;
    const char* what;
    std::vector<std::string> labels;
};
const Quantity kQuantities[] = {
    {"C2", "report name", {"报    告:"}},
    {"C3", "test date and time", {"试验时间:", "报告日期:"}},
    {"C4", "CT serial number", {"CT序号:"}},
    {"C5", "CT model", {"CT型号:"}},
    {"C6", "version line", {"软件版本:"}},
    {"E4", "device model", {"仪器型号:"}},
    {"E5", "device serial number", {"仪器编号:"}},
    {"C8", "CT class", {"CT类型:"}},
    {"C9", "rated frequency", {"额定频率(Hz):"}},
    {"C10", "rated primary current", {"额定一次电流(A):"}},
    {"C11", "rated secondary current", {"额定二次电流(A):"}},
    {"C12", "rated burden", {"额定负荷(VA):"}},
    {"C13", "power factor", {"功率因数:"}},
    {"C15", "accuracy class", {"准确级:"}},
    {"C16", "ALF or FS", {"ALF:", "FS:", "ALF/FS:"}},
    {"C19", "extended rating or Ktd method", {"扩展电流(%):", "Ktd计算:"}},
    {"C20", "rated Ktd", {"Ktd:"}},
    {"C21", "Tp", {"Tp(ms):"}},
    {"C22", "rated Ts", {"额定Ts(ms):"}},
    {"C23", "rated Kssc", {"Kssc:"}},
    {"C24", "duty cycle", {"工作循环:"}},
    {"C25", "t'al", {"t'al(ms):"}},
    {"C26", "t'", {"t'(ms):"}},
    {"C27", "t''", {"t''(ms):"}},
    {"C28", "t''al", {"t''al(ms):"}},
    {"C29", "tfr", {"tfr(ms):"}},
    {"C30", "rated Ktd again", {"Ktd(C-O-C-O):"}},
    {"C31", "CT temperature", {"CT温度(°C):"}},
    {"C32", "winding marks", {"绕组:", "绕    组:"}},
    {"C33", "standard", {"执行标准:"}},
    {"C36", "knee voltage", {"拐点电压:"}},
    {"C37", "knee current", {"拐点电流:"}},
    {"C38", "polarity", {"极性:"}},
    {"C39", "winding resistance at 75 degC", {"Rct(75°C):"}},
    {"C40", "burden impedance", {"负载阻抗(Ω):"}},
    {"E40", "limiting EMF", {"二次极限电动势(V):", "等效二次极限电动势(V):"}},
    {"G40", "burden in VA", {"负荷(VA):"}},
    {"C41", "measured ALF", {"ALF:", "ALF实测:"}},
    {"E41", "composite error", {"复合误差:", "复合误差(%):"}},
    {"C42", "measured FS", {"仪表保安系数FS:"}},
    {"E42", "measured Kssc", {"Kssc:"}},
    {"C43", "Ts", {"二次时间常数:", "二次时间常数Ts:"}},
    {"C44", "Lu", {"不饱和电感(H):", "不饱和电感Lu:"}},
    {"C45", "measured Ktd", {"Ktd:"}},
    {"C46", "peak instantaneous error", {"峰瞬误差(ε^):"}},
    {"C47", "Ls", {"饱和电感(H):", "饱和电感Ls:"}},
    {"C48", "Kr", {"剩磁系数Kr:"}},
    {"C50", "ratio at rated burden", {"变比:"}},
    {"C51", "ratio error", {"比差(%):"}},
    {"C52", "phase displacement", {"角差(分):"}},
    {"C53", "turns ratio", {"匝比:"}},
    {"C54", "turns-ratio error", {"匝比误差(%):"}},
    {"E54", "estimated ratio", {"猜变比:"}},
    {"G54", "coarse ratio", {"粗测变比:"}},
};

// The data-sheet cell a field formula shows ("=Sheet1!$E$42&\"\"" gives "E42"), "" for another
// content.
std::string shown_cell(const std::string& formula) {
    static const std::regex field(R"(^=Sheet1!\$([A-Z]+)\$([0-9]+)&""$)");
    std::smatch m;
    return std::regex_match(formula, m, field) ? m[1].str() + m[2].str() : "";
}

// Every field of the CT report blocks: a label in column A or M and, six columns on, the
// data-sheet cell it shows; the label must name the quantity the data sheet keeps there.
TEST_F(ReportTemplate, EveryLabelOfTheCtBlocksShowsTheCellOfItsQuantity) {
    int fields = 0;
    for (const auto& [row, cells] : library.rows()) {
        const bool ct_block = row <= 82 || (row >= 300 && row <= 330);
        if (!ct_block) continue;
        for (int label_col : {1, 13}) {
            const Cell* label = library.find({row, label_col});
            const Cell* value = library.find({row, label_col + 6});
            if (label == nullptr || value == nullptr || !label->formula.empty()) continue;
            const std::string cell = shown_cell(value->formula);
            if (cell.empty()) continue;
            ++fields;
            const std::string text = value_text(label->value);
            const std::string at = to_a1(CellAddress{row, label_col});
            const auto* q = std::find_if(std::begin(kQuantities), std::end(kQuantities),
                                         [&](const Quantity& k) { return cell == k.cell; });
            ASSERT_NE(q, std::end(kQuantities)) << at << " \"" << text << "\" shows " << cell;
            EXPECT_NE(std::find(q->labels.begin(), q->labels.end(), text), q->labels.end())
                << at << " \"" << text << "\" shows " << cell << ", the " << q->what;
        }
    }
    EXPECT_EQ(fields, 144);
    // The measured winding resistances stand beside labels the data sheet writes with them.
    EXPECT_EQ(shown_cell(library.range("A310").formula()), "D39");
    EXPECT_EQ(shown_cell(library.range("G310").formula()), "E39");
    EXPECT_EQ(shown_cell(library.range("A311").formula()), "F39");
    EXPECT_EQ(shown_cell(library.range("G311").formula()), "G39");
}

// The PT head shows each value beside the label the PT build writes in the same data-sheet row.
TEST_F(ReportTemplate, EveryLabelOfThePtHeadIsItsValuesOwn) {
    int fields = 0;
    for (int row = 242; row <= 249; ++row) {
        for (int label_col : {1, 13}) {
            const std::string label = shown_cell(library.cells(row, label_col).formula());
            const std::string value = shown_cell(library.cells(row, label_col + 6).formula());
            if (label.empty() || value.empty()) continue;  // a heading over the whole row
            ++fields;
            EXPECT_EQ("C" + label.substr(1), value) << to_a1(CellAddress{row, label_col});
            EXPECT_EQ(label[0], 'B');
        }
    }
    EXPECT_EQ(fields, 12);
}

// The footer is shared by the CT and the PT report: its date shows the test date of either.
TEST_F(ReportTemplate, TheSharedFooterShowsTheCtAndThePtTestDate) {
    const std::string date = library.range("T81").formula();
    EXPECT_NE(date.find("Sheet1!$C$3"), std::string::npos) << date;
    EXPECT_NE(date.find("Sheet1!$C$231"), std::string::npos) << date;
    EXPECT_EQ(library.range("Q81").text(), "日期:");
}

}  // namespace
