/*
 * Produces the PT workbook from a template: the values go onto the data sheet, library blocks are
 * copied onto the report sheet, and the excitation chart is drawn from the data sheet's cells. The
 * data sheet is filled first because the chart refers to its rows. All work happens on the
 * workbook in memory, and the target path is used only in the last stage, so a failure while
 * opening or building writes no file.
 */
#include "reports/pages/pt_workbook.h"

#include <algorithm>
#include <memory>

#include "reports/ct_data_sheet.h"
#include "reports/pages/chart_frame.h"
#include "sheets/page_fit.h"
#include "sheets/range.h"
#include "sheets/workbook.h"
#include "sheets/xlsx_reader.h"
#include "sheets/xlsx_writer.h"
#include "vb/error.h"
#include "vb/format.h"

namespace reports {
namespace {

// The highest index of a point, not a count: 0 to 34 makes up to 35 points, in rows 251 to 285.
constexpr int kMaxPointIndex = 34;
constexpr int kFirstPointRow = 251;

std::string or_blank(const std::string& text) {
    return text.empty() ? " " : text;
}

// The single choice between peak and r.m.s. current; the index check and the written column both
// use it, and the chart look gets the same flag.
const std::vector<float>& currents(const PtReportValues& v) {
    return v.excitation.peak_current ? v.excitation.ipeak : v.excitation.irms;
}

// Plots voltage (column B) over current (column C). The last row follows from the point index: uin
// 10 gives c251:c261, eleven points. The chart starts at row 26 and is 22 cells high, which brings
// it down to the footer block at row 48.
void excitation_chart(const PtReportValues& v, sheets::Workbook& book) {
    sheets::Worksheet& report = book.sheet(kReportSheet);
    sheets::Worksheet& data = book.sheet(kDataSheet);
    report.activate();
    sheets::Chart& chart = add_chart_at(report, 26, 2, 22, 22, 2);
    const std::string last = std::to_string(kFirstPointRow + v.excitation.uin);
    sheets::Series& s = chart.new_series();
    s.x_values = data_range(data, "c251:c" + last);
    s.values = data_range(data, "b251:b" + last);
    // The series name is read back from B229, so the cell has to be written first.
    write_text(data, "B229", kExcitationSeriesName);
    s.name = data.range("b229").text();
    excitation_chart_look(chart, v.excitation.peak_current);
}

}  // namespace

void fill_pt_data_sheet(const PtReportValues& v, sheets::Worksheet& data) {
    const int uin = v.excitation.uin;
    // The shorter of the two arrays sets the limit. As uin is the last index, uin 10 needs at
    // least eleven voltages and eleven currents.
    const size_t points = std::min(v.excitation.urms.size(), currents(v).size());
    if (uin > kMaxPointIndex || uin < 0 || static_cast<size_t>(uin) >= points) {
        vb::raise(vb::kSubscriptOutOfRange);
    }
    const std::pair<const char*, std::string> cells[] = {
        {"B230", "报告: "},
        {"B231", "试验时间:"},
        {"C231", v.test_date + "  " + v.test_time},
        {"B232", "PT 序号:"},
        {"B233", "PT 类型:"},
        {"B236", "参数设置"},
        {"B237", "额定一次电压(KV):"},
        {"C237", v.upn_kv},
        {"B238", "一次:"},
        {"C238", v.primary},
        {"B239", "额定二次电压:"},
        {"C239", v.usn},
        {"B240", "二次:"},
        {"C240", v.secondary},
        {"B241", "频率 :"},
        {"C241", v.frequency},
        {"B242", "二次绕组:"},
        {"B245", "试验数据"},
        {"B246", "变比:"},
        {"C246", or_blank(v.ratio)},
        {"B247", "极性:"},
        {"C247", v.polarity},
        {"B248", "变比误差:"},
        {"C248", v.ratio_error},
        {"C249", vb::Format(static_cast<double>(v.sec_rct), "###0.0000") + " Ω"},
    };
    for (const auto& [cell, value] : cells) data.range(cell).set_value(value);
    // Names, serial numbers and the winding stay as typed, also when they look like numbers.
    const std::pair<const char*, std::string> identifiers[] = {
        {"C230", or_blank(v.report_name)},
        {"C232", or_blank(v.pt_serial)},
        {"C233", or_blank(v.pt_model)},
        {"C242", v.winding},
    };
    for (const auto& [cell, text] : identifiers) data.range(cell).set_text(text);
    // The bound is inclusive, so uin 0 still writes one point. Columns B and C here must match the
    // ranges excitation_chart takes.
    for (int i = 0; i <= uin; ++i) {
        const auto at = static_cast<size_t>(i);
        const float volts = v.excitation.urms[at];
        data.cells(kFirstPointRow + i, 2)
            .set_value(vb::Format(static_cast<double>(volts), voltage_pattern(volts)));
        data.cells(kFirstPointRow + i, 3)
            .set_value(vb::Format(static_cast<double>(currents(v)[at]), "#####0.000000"));
    }
}

void build_pt_report_sheet(const PtReportValues& v, sheets::Workbook& book) {
    sheets::Worksheet& report = book.sheet(kReportSheet);
    // The widths come before the chart, whose size is counted in cells.
    report.set_all_column_widths(3);
    copy_library_block(book, "A241:x249", report, "a1");
    // The P-only model takes just columns A to L of the result row, the M-only model takes no
    // result row, and other models take it in full.
    if (v.yjbm == kModelPOnly) {
        copy_library_block(book, "A268:L268", report, "a10");
    } else if (v.yjbm != kModelMOnly) {
        copy_library_block(book, "A268:x268", report, "a10");
    }
    if (v.yjbm != kModelPOnly) {
        copy_library_block(book, "A250:x262", report, "a11");
        excitation_chart(v, book);
    }
    copy_library_block(book, "A81:x82", report, "a48");
    report.range("s5").set_number_format("yyyy-m-d h:mm");
    sheets::fit_sheet_to_one_a4_page(report);
    // These sheets are hidden and not removed: the chart's series still point at the data sheet.
    for (std::string_view name : {kDataSheet, kBlockLibrary, kSummarySheet}) {
        book.sheet(name).set_visible(false);
    }
    // The rename has to stay after excitation_chart, which looks the sheet up by kReportSheet.
    report.set_name("Report");
    report.range("a5").select();
    book.move_sheet(report, 0);
}

void write_pt_workbook(const PtReportValues& v, const std::string& template_path,
                       const std::string& path, const std::function<void()>& template_opened) {
    const std::unique_ptr<sheets::Workbook> book =
        in_stage(WorkbookStage::OpenTemplate, [&] { return sheets::open_xlsx(template_path); });
    // The callback is optional, and calling an empty std::function would throw.
    if (template_opened) template_opened();
    in_stage(WorkbookStage::Build, [&] {
        sheets::Worksheet& data = book->sheet(kDataSheet);
        data.activate();
        fill_pt_data_sheet(v, data);
        build_pt_report_sheet(v, *book);
    });
    in_stage(WorkbookStage::Save, [&] { sheets::save_xlsx(*book, path); });
}

void build_pt_workbook(const PtReportValues& v, const std::string& template_path,
                       const std::string& path, CtWorkbookProgress& progress) {
    constexpr const char* kStarted = "开始生成报告...";
    progress.open();
    progress.show(2, "报告生成中......");
    // The callback runs during this call, so capturing progress by reference is enough.
    write_pt_workbook(v, template_path, path, [&] { progress.show(2, kStarted); });
    progress.show(20, kStarted);
    progress.show(0, kStarted);
    progress.close();
}

}  // namespace reports
