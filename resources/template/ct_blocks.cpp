// The blocks of the CT report sheet in the block library: header, class blocks, result blocks,
// footer, the ratio and phase tables, the excitation block and the two error-curve blocks.
// Columns A to X; the report sheet gives every column the width 3.

#include <string>

#include "resources/template/template_sections.h"
#include "sheets/range.h"

namespace report_template {
namespace {

// Label and field over the page's two halves: left A..L, right M..X.
void left(Author& a, int row, const char* label, const char* cell) {
    a.field(row, "A", label, 6, cell, 6);
}
void right(Author& a, int row, const char* label, const char* cell) {
    a.field(row, "M", label, 6, cell, 6);
}
void heading(Author& a, int row, const char* text) {
    a.put(row, "A", text, Look::Heading, 24);
}

void header(Author& a) {
    a.put(300, "A", "电流互感器试验报告", Look::Title, 24);
    a.height(300, 30);
    left(a, 301, "报    告:", "C2");
    right(a, 301, "试验时间:", "C3");
    left(a, 302, "CT序号:", "C4");
    right(a, 302, "CT型号:", "C5");
    left(a, 303, "仪器型号:", "E4");
    right(a, 303, "仪器编号:", "E5");
    // The fifth row doubles as the assessment line; its S cell lands on S5 of the report.
    a.put(304, "A", "软件版本:", Look::Label, 6);
    a.put(304, "G", shown("C6"), Look::Value, 6);
    a.put(304, "M", "报告日期:", Look::Label, 6);
    a.put(304, "S", shown("C3"), Look::Value, 6);
    a.put(305, "A", "执行标准:", Look::Label, 6);
    a.put(305, "G", shown("C33"), Look::Value, 6);
    a.put(305, "M", "绕    组:", Look::Label, 6);
    a.put(305, "S", shown("C32"), Look::Value, 6);
    a.put(306, "A", "", Look::Footer, 24);
}

// Nameplate rows shared by the class blocks.
void nameplate(Author& a, int row) {
    heading(a, row, "铭牌参数");
    left(a, row + 1, "CT类型:", "C8");
    right(a, row + 1, "额定频率(Hz):", "C9");
    left(a, row + 2, "额定一次电流(A):", "C10");
    right(a, row + 2, "额定二次电流(A):", "C11");
    left(a, row + 3, "额定负荷(VA):", "C12");
    right(a, row + 3, "功率因数:", "C13");
}

void class_blocks(Author& a) {
    // "?", P, PX, PXR: rows 6-11.
    nameplate(a, 6);
    left(a, 10, "准确级:", "C15");
    right(a, 10, "ALF:", "C16");
    left(a, 11, "CT温度(°C):", "C31");
    right(a, 11, "扩展电流(%):", "C19");
    // PR: rows 13-18.
    nameplate(a, 13);
    left(a, 17, "准确级:", "C15");
    right(a, 17, "ALF:", "C16");
    left(a, 18, "CT温度(°C):", "C31");
    right(a, 18, "扩展电流(%):", "C19");
    // TPY: rows 20-27; the duty-cycle block follows in rows 28-29.
    nameplate(a, 20);
    left(a, 24, "Ktd计算:", "C19");
    right(a, 24, "Ktd:", "C20");
    left(a, 25, "Tp(ms):", "C21");
    right(a, 25, "额定Ts(ms):", "C22");
    left(a, 26, "Kssc:", "C23");
    right(a, 26, "工作循环:", "C24");
    left(a, 27, "t'(ms):", "C26");
    right(a, 27, "t'al(ms):", "C25");
    left(a, 28, "t''(ms):", "C27");
    right(a, 28, "t''al(ms):", "C28");
    left(a, 29, "tfr(ms):", "C29");
    right(a, 29, "Ktd(C-O-C-O):", "C30");
    // TPZ: rows 31-37.
    nameplate(a, 31);
    left(a, 35, "Ktd:", "C20");
    right(a, 35, "Tp(ms):", "C21");
    left(a, 36, "额定Ts(ms):", "C22");
    right(a, 36, "Kssc:", "C23");
    left(a, 37, "t'al(ms):", "C25");
    right(a, 37, "CT温度(°C):", "C31");
    // TPS: rows 39-44.
    nameplate(a, 39);
    left(a, 43, "Kssc:", "C23");
    right(a, 43, "额定Ts(ms):", "C22");
    left(a, 44, "CT温度(°C):", "C31");
    right(a, 44, "Ktd:", "C20");
    // M: rows 46-51.
    nameplate(a, 46);
    left(a, 50, "准确级:", "C15");
    right(a, 50, "FS:", "C16");
    left(a, 51, "CT温度(°C):", "C31");
    right(a, 51, "扩展电流(%):", "C19");
    // TPX: rows 316-323.
    nameplate(a, 316);
    left(a, 320, "Ktd计算:", "C19");
    right(a, 320, "Ktd:", "C20");
    left(a, 321, "Tp(ms):", "C21");
    right(a, 321, "额定Ts(ms):", "C22");
    left(a, 322, "Kssc:", "C23");
    right(a, 322, "工作循环:", "C24");
    left(a, 323, "t'(ms):", "C26");
    right(a, 323, "t'al(ms):", "C25");
}

void result_blocks(Author& a) {
    heading(a, 52, "试验结果");
    left(a, 53, "CT温度(°C):", "C31");
    right(a, 53, "执行标准:", "C33");
    // Excitation results: rows 54-56 alone for the short form, 54-60 in full.
    heading(a, 54, "励磁特性");
    left(a, 55, "拐点电压:", "C36");
    right(a, 55, "拐点电流:", "C37");
    left(a, 56, "二次极限电动势(V):", "E40");
    right(a, 56, "复合误差:", "E41");
    left(a, 57, "不饱和电感(H):", "C44");
    right(a, 57, "饱和电感(H):", "C47");
    left(a, 58, "剩磁系数Kr:", "C48");
    right(a, 58, "二次时间常数:", "C43");
    left(a, 59, "负载阻抗(Ω):", "C40");
    right(a, 59, "负荷(VA):", "G40");
    left(a, 60, "匝比:", "C53");
    right(a, 60, "匝比误差(%):", "C54");
    // Transient results (TPX, TPY: 61-63; TPZ: 61).
    left(a, 61, "二次时间常数Ts:", "C43");
    right(a, 61, "Ktd:", "C45");
    left(a, 62, "峰瞬误差(ε^):", "C46");
    right(a, 62, "Kssc:", "E42");
    left(a, 63, "不饱和电感Lu:", "C44");
    right(a, 63, "饱和电感Ls:", "C47");
    // Class M: the security factor.
    left(a, 64, "仪表保安系数FS:", "C42");
    right(a, 64, "复合误差:", "E41");
    // Ratio results: 65-71 (model 5: 65-68 and 71; model 6: 65-70).
    heading(a, 65, "变比(额定负载下)");
    left(a, 66, "变比:", "C50");
    right(a, 66, "比差(%):", "C51");
    left(a, 67, "角差(分):", "C52");
    right(a, 67, "匝比:", "C53");
    left(a, 68, "匝比误差(%):", "C54");
    right(a, 68, "猜变比:", "E54");
    left(a, 69, "粗测变比:", "G54");
    right(a, 69, "额定负荷(VA):", "C12");
    left(a, 70, "准确级:", "C15");
    right(a, 70, "ALF/FS:", "C16");
    left(a, 71, "CT类型:", "C8");
    right(a, 71, "额定二次电流(A):", "C11");
    // Polarity.
    heading(a, 72, "极性");
    left(a, 73, "极性:", "C38");
    right(a, 73, "绕组:", "C32");
    // Winding resistance: 74-75 and 310-311.
    heading(a, 74, "直流电阻");
    left(a, 75, "Rct(75°C):", "C39");
    right(a, 75, "CT温度(°C):", "C31");
    a.field(310, "A", shown("D39"), 6, "E39", 6);
    a.field(311, "A", shown("F39"), 6, "G39", 6);
    // Burden: 76-77 and 312.
    heading(a, 76, "负载阻抗");
    left(a, 77, "负载阻抗(Ω):", "C40");
    right(a, 77, "负荷(VA):", "G40");
    left(a, 312, "额定负荷(VA):", "C12");
    right(a, 312, "功率因数:", "C13");
    // Excitation extras by class: P family 79 then 78; TPS and transients 80.
    left(a, 78, "等效二次极限电动势(V):", "E40");
    right(a, 78, "ALF实测:", "C41");
    left(a, 79, "ALF:", "C41");
    right(a, 79, "复合误差(%):", "E41");
    left(a, 80, "剩磁系数Kr:", "C48");
    right(a, 80, "不饱和电感Lu:", "C44");
    // Fast ratio: 313-314.
    heading(a, 313, "快速变比");
    left(a, 314, "猜变比:", "E54");
    right(a, 314, "粗测变比:", "G54");
}

void footer(Author& a) {
    a.put(81, "A", "试验人员:", Look::Footer, 4);
    a.put(81, "E", "", Look::Footer, 4);
    a.put(81, "I", "审核:", Look::Footer, 3);
    a.put(81, "L", "", Look::Footer, 5);
    a.put(81, "Q", "日期:", Look::Footer, 3);
    // Shared by the CT and the PT report: each build writes only its own test date (C3, C231),
    // the other stays empty.
    a.put(81, "T", "=Sheet1!$C$3&Sheet1!$C$231&\"\"", Look::Footer, 5);
    a.put(82, "A", "本报告仅对所测互感器负责。", Look::Note, 24);
}

// A bordered table of a data-sheet grid: head row, then rows of seven cells B..H.
void grid_table(Author& a, int row, const char* title, int first_data_row) {
    heading(a, row, title);
    for (int r = 0; r < 5; ++r) {
        int data_row = first_data_row + r;
        auto cell = [&](const char* col) {
            return shown(std::string(col) + std::to_string(data_row));
        };
        a.table_row(row + 1 + r, "B", 3,
                    {cell("B"), cell("C"), cell("D"), cell("E"), cell("F"), cell("G"), cell("H")},
                    r == 0 ? Look::TableHead : Look::TableCell);
    }
}

void excitation_block(Author& a) {
    a.put(97, "B", "励磁特性曲线", Look::Heading, 23);
    // Three groups of current and voltage, twelve points each (points 0 to 35).
    const char* groups[] = {"B", "H", "N"};
    for (int g = 0; g < 3; ++g) {
        int col = *sheets::column_number(groups[g]);
        a.table_row(98, sheets::column_letters(col), 3, {shown("B68"), shown("C68")},
                    Look::TableHead);
        for (int i = 0; i < 12; ++i) {
            int point_row = 69 + 12 * g + i;
            a.table_row(
                99 + i, sheets::column_letters(col), 3,
                {shown("B" + std::to_string(point_row)), shown("C" + std::to_string(point_row))},
                Look::TableCell);
        }
    }
    a.put(111, "B", "拐点电压:", Look::Label, 4);
    a.put(111, "F", shown("C36"), Look::Value, 6);
    a.put(111, "L", "拐点电流:", Look::Label, 4);
    a.put(111, "P", shown("C37"), Look::Value, 6);
    a.put(112, "B", "拐点: 电压增加10%时励磁电流增加50%的点。", Look::Note, 23);
    a.put(113, "B", "曲线见下图(双对数坐标)。", Look::Note, 23);

    sheets::Worksheet& sheet = a.sheet();
    auto place = [&](sheets::Picture picture, int row, int rows) {
        const double left = sheet.column_left(20), top = sheet.row_top(row);
        picture.anchor = {
            sheet.point_at(left, top),
            sheet.point_at(left + 4 * sheets::column_points(sheet.default_column_width()),
                           top + rows * sheets::row_points(sheet.default_row_height()))};
        sheet.add_picture(std::move(picture));
    };
    place(knee_curve_picture(), 98, 6);
    place(knee_rule_picture(), 104, 6);
}

void error_curve_block(Author& a, int row, const char* title, const char* m_col,
                       const char* zl_col) {
    heading(a, row, title);
    const char* groups[] = {"A", "G", "M", "S"};
    for (int g = 0; g < 4; ++g) {
        a.table_row(row + 1, groups[g], 3, {"M", "ZL(Ω)"}, Look::TableHead);
        for (int i = 0; i < 25; ++i) {
            int point_row = 125 + 25 * g + i;
            a.table_row(row + 2 + i, groups[g], 3,
                        {shown(m_col + std::to_string(point_row)),
                         shown(zl_col + std::to_string(point_row))},
                        Look::TableCell);
        }
    }
    a.put(row + 27, "A", "M: 额定一次电流的倍数; ZL: 二次负载阻抗。", Look::Note, 24);
    a.put(row + 28, "A", "曲线以下的负载和倍数范围内误差不超过限值。", Look::Note, 24);
    a.put(row + 29, "A", "", Look::Footer, 24);
}

}  // namespace

void ct_report_blocks(sheets::Worksheet& library) {
    Author a(library);
    header(a);
    class_blocks(a);
    result_blocks(a);
    footer(a);
    grid_table(a, 83, "比差 %", 56);
    grid_table(a, 90, "角差 (分)", 62);
    excitation_block(a);
    error_curve_block(a, 134, "10%误差曲线", "B", "C");
    error_curve_block(a, 186, "5%误差曲线", "F", "G");
}

}  // namespace report_template
