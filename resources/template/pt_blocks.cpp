// The blocks of the PT report in the block library (rows 241 to 268): the head with the
// nameplate, the excitation point table and the result row. Columns A to X.

#include <string>

#include "resources/template/template_sections.h"

namespace report_template {
namespace {

void left(Author& a, int row, const std::string& label, const char* cell) {
    a.field(row, "A", label, 6, cell, 6);
}
void right(Author& a, int row, const std::string& label, const char* cell) {
    a.field(row, "M", label, 6, cell, 6);
}

}  // namespace

void pt_blocks(sheets::Worksheet& library) {
    Author a(library);
    // Head, rows 241-249; its S245 lands on S5 of the report, which gets the date format.
    a.put(241, "A", "电压互感器试验报告", Look::Title, 24);
    a.height(241, 30);
    left(a, 242, shown("B230"), "C230");
    right(a, 242, shown("B232"), "C232");
    left(a, 243, shown("B233"), "C233");
    right(a, 243, shown("B241"), "C241");
    a.put(244, "A", "=Sheet1!$B$236&\"\"", Look::Heading, 24);
    left(a, 245, shown("B237"), "C237");
    right(a, 245, shown("B231"), "C231");
    left(a, 246, shown("B238"), "C238");
    right(a, 246, shown("B240"), "C240");
    left(a, 247, shown("B239"), "C239");
    right(a, 247, shown("B242"), "C242");
    a.put(248, "A", shown("B245"), Look::Heading, 24);
    left(a, 249, shown("B249"), "C249");
    right(a, 249, shown("B248"), "C248");

    // Excitation points 0 to 35, four groups of nine, rows 250-262.
    a.put(250, "A", "励磁特性", Look::Heading, 24);
    const char* groups[] = {"A", "G", "M", "S"};
    for (int g = 0; g < 4; ++g) {
        a.table_row(251, groups[g], 3, {shown("B250"), shown("C250")}, Look::TableHead);
        for (int i = 0; i < 9; ++i) {
            const std::string row = std::to_string(251 + 9 * g + i);
            a.table_row(252 + i, groups[g], 3, {shown("B" + row), shown("C" + row)},
                        Look::TableCell);
        }
    }
    a.put(261, "A", "励磁曲线见下图(双对数坐标)。", Look::Note, 24);
    a.put(262, "A", "", Look::Plain, 24);

    // Result row: ratio and its error (columns A-L, the short form), polarity (M-X).
    a.put(268, "A", shown("B246"), Look::Label, 2);
    a.put(268, "C", shown("C246"), Look::Value, 6);
    a.put(268, "I", "误差:", Look::Label, 2);
    a.put(268, "K", shown("C248"), Look::Value, 2);
    a.put(268, "M", shown("B247"), Look::Label, 6);
    a.put(268, "S", shown("C247"), Look::Value, 6);
}

}  // namespace report_template
