#include "reports/pages/pt_workbook.h"

#include <algorithm>

#include "reports/ct_data_sheet.h"
#include "reports/pages/block_copy.h"
#include "reports/pages/chart_frame.h"
#include "sheets/range.h"
#include "sheets/workbook.h"
#include "sheets/xlsx_reader.h"
#include "sheets/xlsx_writer.h"
#include "vb/error.h"
#include "vb/format.h"

namespace reports {
namespace {

constexpr int kMaxPointIndex = 34;
constexpr int kFirstPointRow = 251;

std::string or_blank(const std::string& text) {
    return text.empty() ? " " : text;
}

const std::vector<float>& currents(const PtWorkbookValues& v) {
    return v.standard == "60044-6" ? v.exc_ipeak : v.exc_irms;
}

bool has_excitation(const PtWorkbookValues& v) {
    return v.yjbm != kModelPOnly;
}

void excitation_chart(const PtWorkbookValues& v, sheets::Workbook& book) {
    sheets::Worksheet& report = book.sheet(kReportSheet);
    sheets::Worksheet& data = book.sheet(kDataSheet);
    report.activate();
    sheets::Chart& chart = add_chart_at(report, 26, 2, 22, 22, 2);
    const std::string last = std::to_string(kFirstPointRow + v.uin);
    sheets::Series& s = chart.new_series();
    s.x_values = data_range(data, "c251:c" + last);
    s.values = data_range(data, "b251:b" + last);
    write_text(data, "B229", kExcitationSeriesName);
    s.name = data.range("b229").text();
    excitation_chart_look(chart, v.standard);
}

}  // namespace

void fill_pt_data_sheet(const PtWorkbookValues& v, sheets::Worksheet& data) {
    const size_t points = std::min({v.exc_urms.size(), currents(v).size()});
    if (v.uin > kMaxPointIndex || v.uin < 0 || static_cast<size_t>(v.uin) >= points) {
        vb::raise(vb::kSubscriptOutOfRange);
    }
    auto put = [&](const char* cell, const std::string& value) {
        data.range(cell).set_value(value);
    };
    put("B230", "报告: ");
    put("C230", or_blank(v.report_name));
    put("B231", "试验时间:");
    put("C231", v.test_date + "  " + v.test_time);
    put("B232", "PT 序号:");
    put("C232", or_blank(v.serial));
    put("B233", "PT 类型:");
    put("C233", or_blank(v.pt_type));
    put("B236", "参数设置");
    put("B237", "额定一次电压(KV):");
    put("C237", v.rated_primary);
    put("B238", "一次:");
    put("C238", v.primary_pair);
    put("B239", "额定二次电压:");
    put("C239", v.rated_secondary);
    put("B240", "二次:");
    put("C240", v.secondary_pair);
    put("B241", "频率 :");
    put("C241", v.frequency);
    put("B242", "二次绕组:");
    put("C242", v.winding);
    put("B245", "试验数据");
    put("B246", "变比:");
    put("C246", or_blank(v.ratio));
    put("B247", "极性:");
    put("C247", v.polarity);
    put("B248", "变比误差:");
    put("C248", v.ratio_error);
    put("C249", vb::Format(static_cast<double>(v.sec_rct), "###0.0000") + " Ω");
    for (int i = 0; i <= v.uin; ++i) {
        const auto at = static_cast<size_t>(i);
        data.cells(kFirstPointRow + i, 2)
            .set_value(
                vb::Format(static_cast<double>(v.exc_urms[at]), voltage_pattern(v.exc_urms[at])));
        data.cells(kFirstPointRow + i, 3)
            .set_value(vb::Format(static_cast<double>(currents(v)[at]), "#####0.000000"));
    }
}

void build_pt_report_sheet(const PtWorkbookValues& v, sheets::Workbook& book) {
    sheets::Worksheet& report = book.sheet(kReportSheet);
    report.set_all_column_widths(3);
    copy_block(book, "A241:x249", report, "a1");
    if (v.yjbm == kModelPOnly) {
        copy_block(book, "A268:L268", report, "a10");
    } else if (v.yjbm != kModelMOnly) {
        copy_block(book, "A268:x268", report, "a10");
    }
    if (has_excitation(v)) {
        copy_block(book, "A250:x262", report, "a11");
        excitation_chart(v, book);
    }
    copy_block(book, "A81:x82", report, "a48");
    report.range("s5").set_number_format("yyyy-m-d h:mm");
    for (const char* name : {kDataSheet, kBlockLibrary, kSummarySheet}) {
        book.sheet(name).set_visible(false);
    }
    report.set_name("Report");
    report.range("a5").select();
    book.move_sheet(report, 0);
}

std::string pt_workbook_file_name(const std::string& report_name, std::int16_t pt_count) {
    return "PT_" + std::string("_") + report_name + "_" + std::to_string(pt_count) + ".xlsx";
}

void write_pt_workbook(const PtWorkbookValues& v, const std::string& template_path,
                       const std::string& path, const ProgressStep& progress) {
    if (progress) progress(2);
    std::unique_ptr<sheets::Workbook> book = sheets::open_xlsx(template_path);
    sheets::Worksheet& data = book->sheet(kDataSheet);
    data.activate();
    fill_pt_data_sheet(v, data);
    build_pt_report_sheet(v, *book);
    sheets::save_xlsx(*book, path);
    if (progress) progress(20);
}

}  // namespace reports
