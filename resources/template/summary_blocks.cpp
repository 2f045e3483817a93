// The blocks of the summary sheet in the block library (rows 400 to 610): one class block per
// CT class (14 rows; the transient classes in two parts so that the duty cycle can choose its
// second part), and the two table blocks of the error-chart page. Columns A to Y.

#include <string>
#include <utility>
#include <vector>

#include "resources/template/template_sections.h"

namespace report_template {
namespace {

using Fields = std::vector<std::pair<const char*, const char*>>;  // label, data-sheet cell

void pair_rows(Author& a, int row, const Fields& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        const int r = row + static_cast<int>(i / 2);
        if (i % 2 == 0) {
            a.field(r, "A", fields[i].first, 6, fields[i].second, 6);
        } else {
            a.field(r, "M", fields[i].first, 6, fields[i].second, 7);
        }
    }
}

void heading(Author& a, int row, const char* text) {
    a.put(row, "A", text, Look::Heading, 25);
}

// Title, report and CT identity, nameplate: 7 rows.
void head(Author& a, int row) {
    a.put(row, "A", "电流互感器试验报告(简表)", Look::Title, 25);
    a.height(row, 26);
    pair_rows(a, row + 1,
              {{"报    告:", "C2"}, {"试验时间:", "C3"}, {"CT序号:", "C4"}, {"CT型号:", "C5"}});
    heading(a, row + 3, "铭牌参数");
    pair_rows(a, row + 4,
              {{"CT类型:", "C8"},
               {"额定频率(Hz):", "C9"},
               {"额定一次电流(A):", "C10"},
               {"额定二次电流(A):", "C11"},
               {"额定负荷(VA):", "C12"},
               {"功率因数:", "C13"}});
}

// A whole class block of 14 rows: head, two class rows, results heading, three result rows.
void class_block(Author& a, int row, const Fields& settings, const Fields& results) {
    head(a, row);
    pair_rows(a, row + 7, settings);
    heading(a, row + 9, "试验结果");
    pair_rows(a, row + 10, results);
    a.put(row + 13, "A", "", Look::Footer, 25);
}

const Fields kProtectiveResults = {{"拐点电压:", "C36"}, {"拐点电流:", "C37"},
                                   {"变比:", "C50"},     {"比差(%):", "C51"},
                                   {"极性:", "C38"},     {"Rct(75°C):", "C39"}};

// A transient class: first part (7 rows) and the second part, whose first row only the duty
// cycle "C-O-C-O" shows (9 rows from `second`, 8 from `second` + 1).
void transient_blocks(Author& a, int first, int second, const Fields& settings) {
    head(a, first);
    pair_rows(a, second, {{"t''(ms):", "C27"}, {"t''al(ms):", "C28"}});
    pair_rows(a, second + 1, settings);
    heading(a, second + 4, "试验结果");
    pair_rows(a, second + 5,
              {{"拐点电压:", "C36"},
               {"拐点电流:", "C37"},
               {"二次时间常数Ts:", "C43"},
               {"峰瞬误差(ε^):", "C46"},
               {"变比:", "C50"},
               {"极性:", "C38"}});
    a.put(second + 8, "A", "", Look::Footer, 25);
}

void grid(Author& a, int row, const char* title, int first_data_row) {
    a.put(row, "A", title, Look::Heading, 24);
    for (int r = 0; r < 3; ++r) {
        const int data_row = first_data_row + r;
        std::vector<std::string> cells;
        for (const char* col : {"B", "C", "D", "E", "F", "G", "H"})
            cells.push_back(shown(col + std::to_string(data_row)));
        a.table_row(row + 1 + r, "B", 3, cells, r == 0 ? Look::TableHead : Look::TableCell);
    }
}

}  // namespace

void summary_blocks(sheets::Worksheet& library) {
    Author a(library);
    const Fields metering = {
        {"准确级:", "C15"}, {"FS:", "C16"}, {"扩展电流(%):", "C19"}, {"CT温度(°C):", "C31"}};
    class_block(a, 400, metering,
                {{"变比:", "C50"},
                 {"比差(%):", "C51"},
                 {"角差(分):", "C52"},
                 {"极性:", "C38"},
                 {"Rct(75°C):", "C39"},
                 {"仪表保安系数FS:", "C42"}});
    class_block(a, 560, metering,
                {{"变比:", "C50"},
                 {"比差(%):", "C51"},
                 {"角差(分):", "C52"},
                 {"极性:", "C38"},
                 {"Rct(75°C):", "C39"},
                 {"CT温度(°C):", "C31"}});
    const Fields protective = {
        {"准确级:", "C15"}, {"ALF:", "C16"}, {"CT温度(°C):", "C31"}, {"执行标准:", "C33"}};
    class_block(a, 420, protective, kProtectiveResults);
    class_block(a, 580, protective,
                {{"拐点电压:", "C36"},
                 {"拐点电流:", "C37"},
                 {"变比:", "C50"},
                 {"比差(%):", "C51"},
                 {"极性:", "C38"},
                 {"Rct(75°C):", "C39"}});
    class_block(
        a, 440,
        {{"准确级:", "C15"}, {"ALF:", "C16"}, {"剩磁系数Kr:", "C48"}, {"CT温度(°C):", "C31"}},
        kProtectiveResults);
    class_block(
        a, 460,
        {{"匝比:", "C53"}, {"匝比误差(%):", "C54"}, {"CT温度(°C):", "C31"}, {"执行标准:", "C33"}},
        kProtectiveResults);
    const Fields transient = {{"Ktd:", "C20"},  {"Tp(ms):", "C21"},   {"额定Ts(ms):", "C22"},
                              {"Kssc:", "C23"}, {"工作循环:", "C24"}, {"t'al(ms):", "C25"}};
    transient_blocks(a, 480, 487, transient);
    transient_blocks(a, 500, 507, transient);
    // TPZ (16 rows) and TPS (15 rows): one block each.
    head(a, 520);
    pair_rows(a, 527,
              {{"Ktd:", "C20"},
               {"Tp(ms):", "C21"},
               {"额定Ts(ms):", "C22"},
               {"Kssc:", "C23"},
               {"t'al(ms):", "C25"},
               {"CT温度(°C):", "C31"}});
    heading(a, 530, "试验结果");
    pair_rows(a, 531,
              {{"拐点电压:", "C36"},
               {"拐点电流:", "C37"},
               {"二次时间常数Ts:", "C43"},
               {"不饱和电感Lu:", "C44"},
               {"变比:", "C50"},
               {"极性:", "C38"},
               {"Rct(75°C):", "C39"},
               {"Ktd:", "C45"}});
    a.put(535, "A", "", Look::Footer, 25);
    head(a, 540);
    pair_rows(a, 547,
              {{"Kssc:", "C23"}, {"额定Ts(ms):", "C22"}, {"Ktd:", "C20"}, {"CT温度(°C):", "C31"}});
    heading(a, 549, "试验结果");
    pair_rows(a, 550,
              {{"拐点电压:", "C36"},
               {"拐点电流:", "C37"},
               {"二次时间常数Ts:", "C43"},
               {"剩磁系数Kr:", "C48"},
               {"变比:", "C50"},
               {"极性:", "C38"},
               {"Rct(75°C):", "C39"},
               {"匝比误差(%):", "C54"}});
    a.put(554, "A", "", Look::Footer, 25);
    // The error-chart page: ratio-error and phase-displacement tables, 4 rows each.
    grid(a, 600, "比差 % (额定电流%)", 56);
    grid(a, 607, "角差(分) (额定电流%)", 62);
}

}  // namespace report_template
