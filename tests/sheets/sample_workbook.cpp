#include "tests/sheets/sample_workbook.h"

#include "sheets/palette.h"
#include "sheets/range.h"

namespace sheets_test {

std::vector<unsigned char> tiny_png() {
    // 2x2 RGB, made once with a PNG encoder and kept as bytes.
    return {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49,
            0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02,
            0x00, 0x00, 0x00, 0xFD, 0xD4, 0x9A, 0x73, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44,
            0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xC0, 0x00, 0xC2, 0x0C, 0xFF,
            0x81, 0x00, 0x00, 0x1F, 0xEE, 0x05, 0xFB, 0x0B, 0xD9, 0x68, 0x8B, 0x00, 0x00,
            0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
}

void build_sample(sheets::Workbook& book) {
    using namespace sheets;
    Worksheet& data = book.add_sheet("Data");
    Worksheet& library = book.add_sheet("Library");
    Worksheet& report = book.add_sheet("Report");
    Worksheet& extra = book.add_sheet("Extra");

    data.range("C2").set_value("1");
    data.range("C3").set_value("  试验  ");
    data.range("C4").set_value("0.125");
    data.range("D4").set_value(CellValue(true));
    for (int i = 0; i < 5; ++i) {
        data.cells(69 + i, 2).set_value(0.01 * (i + 1));
        data.cells(69 + i, 3).set_value(100.0 * (i + 1));
    }
    data.range("C67").set_value("励磁曲线");

    library.range("A1").set_value("标题");
    library.range("A1:D1").merge();
    library.range("A1:D1").update_format([](CellFormat& f) {
        f.font.bold = true;
        f.font.size = 14;
        f.horizontal = HAlign::Center;
        f.bottom = {BorderStyle::Thin, std::nullopt};
    });
    library.range("A2").set_formula("=Data!$C$2");
    library.range("B2").set_formula("=Data!$C$3&\"\"");
    library.range("A1:D2").copy_to(report.range("A5"));

    report.range("S5").set_value(45000.5);
    report.range("S5").set_number_format("yyyy-m-d h:mm");
    report.range("G6:X6").merge();
    report.range("G6").set_value("通过");
    report.range("G6").set_interior_color_index(14);
    report.set_all_column_widths(3);
    report.set_row_height(3, 30);
    report.set_page_setup({9, true, 0, 0.45, {48, 97}});
    data.set_page_setup({9, true, 1, 0.75, {}});

    Chart& excitation =
        report.add_chart(report.range("B10").left(), report.range("B10").top(), 400, 250);
    Series& curve = excitation.new_series();
    curve.x_values.ref = SheetRange{data.id(), range_or_fail("B69:B73")};
    curve.values.ref = SheetRange{data.id(), range_or_fail("C69:C73")};
    curve.name = data.range("C67").text();
    excitation.type = ChartType::XYScatterSmooth;
    excitation.category_axis.scale = ScaleType::Logarithmic;
    excitation.value_axis.scale = ScaleType::Logarithmic;
    excitation.category_axis.has_title = true;
    excitation.category_axis.title = "电流有效值(A)";
    excitation.legend_position = LegendPosition::Bottom;

    Chart& ratio =
        report.add_chart(report.range("B40").left(), report.range("B40").top(), 400, 200);
    Series& upper = ratio.new_series();
    upper.x_values.numbers = {100};
    upper.values.numbers = {1.0};
    upper.name = "+5P";
    upper.marker_style = MarkerStyle::Diamond;
    upper.marker_size = 8;
    upper.line = {color_index_rgb(3), LineWeight::Thick, LineStyle::Continuous};
    Series& lower = ratio.new_series();
    lower.x_values.numbers = {100};
    lower.values.numbers = {-1.0};
    lower.name = "=\"曲线\"";
    ratio.type = ChartType::XYScatterLines;
    ratio.has_title = true;
    ratio.title = "比差图表";

    Chart& curve10 =
        report.add_chart(report.range("A70").left(), report.range("A70").top(), 300, 200);
    Series& points = curve10.new_series();
    points.x_values.ref = SheetRange{data.id(), range_or_fail("C69:C73")};
    points.values.ref = SheetRange{data.id(), range_or_fail("B69:B73")};
    curve10.type = ChartType::XYScatterSmoothNoMarkers;

    Picture picture{"Group 34", "png", tiny_png(), {}};
    picture.anchor = {{2, 2, 0, 0}, {6, 5, 0, 0}};
    extra.add_picture(picture);

    report.range("A14").select();
    data.set_visible(false);
    library.set_visible(false);
}

}  // namespace sheets_test
