/*
 * Lays the values of one CT test out on a worksheet at fixed cell addresses. fill_ct_data_sheet
 * tests the curve indexes first, then passes one Writer, which holds nothing but a reference to
 * the sheet, to a helper for each block of rows. The helpers share no other state and write
 * separate cells, so a value goes straight from the report structs to its cell, turned into text
 * with fixed decimals where it belongs to a curve or a user point. The optional callback runs in
 * the middle, when the grids, the excitation table and the error curves are not yet written.
 */
#include "reports/ct_data_sheet.h"

#include <algorithm>
#include <tuple>

#include "reports/class_entries.h"
#include "sheets/cell_value.h"
#include "sheets/range.h"
#include "sheets/worksheet.h"
#include "vb/error.h"
#include "vb/format.h"

namespace reports {
namespace {

// Index 34 lands on row 69 + 34 = 103, which keeps the table clear of the user points that start
// at row 111.
constexpr int kMaxExcitationIndex = 34;
// Index 105 lands on row 125 + 105 = 230, far above the raw data that starts at row 501.
constexpr int kMaxErrorCurveIndex = 105;
constexpr const char* kNoKnee = "无拐点";
// At least one digit before the point and six decimals, so 0.5 reads "0.500000".
constexpr const char* kCurrentPattern = "#####0.000000";

// Strings have two ways in: text goes through set_value, identifier through set_text. The Writer
// keeps a reference, so the sheet must outlive it.
class Writer {
  public:
    explicit Writer(sheets::Worksheet& sheet) : sheet_(sheet) {}
    void text(const char* cell, std::string_view value) { sheet_.range(cell).set_value(value); }
    void text(int row, int col, std::string_view value) { sheet_.cells(row, col).set_value(value); }
    // Names and serial numbers stay as typed, also when they look like numbers ("0042").
    void identifier(const char* cell, std::string_view value) {
        sheet_.range(cell).set_text(value);
    }
    // Widening keeps the exact value of the float: 0.1f reaches the cell as about 0.10000000149,
    // not as 0.1.
    void number(const char* cell, float value) {
        sheet_.range(cell).set_value(static_cast<double>(value));
    }
    void number(int row, int col, float value) {
        sheet_.cells(row, col).set_value(static_cast<double>(value));
    }
    void value(const char* cell, const sheets::CellValue& value) {
        sheet_.range(cell).set_value(value);
    }
    void value(int row, int col, const sheets::CellValue& value) {
        sheet_.cells(row, col).set_value(value);
    }

  private:
    sheets::Worksheet& sheet_;
};

// An empty text becomes one space; any other text, blanks included, passes unchanged.
std::string or_blank(const std::string& text) {
    return text.empty() ? " " : text;
}

// Strips spaces only, so tabs and line breaks stay. For "  0.25 " the first kept index is 2 and
// the last is 5, which gives a length of 5 - 2 + 1 = 4.
std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    // A text of spaces alone has no first character to keep, and substr would throw on npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string formatted(float value, const char* pattern) {
    return vb::Format(static_cast<double>(value), pattern);
}

// `last` is an index, not a count: five points allow at most 4. A value of -1 stands for no points
// and passes; the test for >= 0 has to come before the cast, since -1 as size_t would be larger
// than every array.
void check_index(int last, int limit, size_t available) {
    if (last > limit || (last >= 0 && static_cast<size_t>(last) >= available)) {
        vb::raise(vb::kSubscriptOutOfRange);
    }
}

// Column D gets the bare text and column C the form for reading: "12.5" with " Urms" gives "12.5"
// in D and "12.5 Urms" in C. Without a knee, C shows the caption with no unit, while D keeps the
// text it was given.
void knee(Writer& w, int row, const std::string& text, const char* unit) {
    const bool none = text == kNoKnee || text == " ";
    w.text(row, 4, text);
    w.text(row, 3, none ? std::string(kNoKnee) : text + unit);
}

}  // namespace

// The comparisons are strict, so exactly 1000 still takes four decimals and exactly 10000 takes
// three. It stands outside the unnamed namespace because the header declares it.
const char* voltage_pattern(float volts) {
    if (volts > 10000) return "#####0.00";
    if (volts > 1000) return "#####0.000";
    return "#####0.0000";
}

namespace {

void write_header(Writer& w, const CtReportInfo& info) {
    w.text("B2", "   报    告: ");
    w.identifier("C2", or_blank(info.report_name));
    w.text("B3", "   试验时间: ");
    w.text("C3", info.test_date + "  " + "  " + info.test_time);
    w.text("B4", "   CT序  号: ");
    w.identifier("C4", or_blank(info.ct_serial));
    w.text("B5", "   CT型  号: ");
    w.identifier("C5", or_blank(info.ct_model));
    // Without a version C6 is left as the sheet has it, whereas E4 is emptied when the device is
    // missing.
    if (!info.version.empty()) w.identifier("C6", info.version);
    // Cleared when the key is missing; otherwise the name as the installation gives it.
    if (info.device.empty()) {
        w.value("E4", sheets::CellValue{});
    } else {
        w.identifier("E4", info.device);
    }
    w.identifier("E5", info.device_sn);
}

// The class comes as a separate argument because it is stored with the report flags, not with the
// settings texts.
void write_settings(Writer& w, const std::string& ct_class, const CtSettingsTexts& t) {
    // A list the class does not refill shows blank, not what an earlier class left in it.
    const ClassEntries filled = entries_of_class(ct_class, t.standard);
    // The references below may bind to this string and the table points to them, so it must live
    // until the loop has run.
    const std::string blank;
    const std::string& accuracy = filled.accuracy ? t.accuracy : blank;
    const std::string& alf_fs = filled.limit_factor ? t.alf_fs : blank;
    const std::string& extension = filled.extension ? t.extension : blank;
    // Several texts fill two cells: accuracy goes to C15 and C17, alf_fs to C16 and C18, ktd to
    // C20 and C30. C14 is not written.
    const std::pair<const char*, const std::string*> settings[] = {
        {"C8", &ct_class},      {"C9", &t.frequency},  {"C10", &t.primary},
        {"C11", &t.secondary},  {"C12", &t.burden_va}, {"C13", &t.power_factor},
        {"C15", &accuracy},     {"C16", &alf_fs},      {"C17", &accuracy},
        {"C18", &alf_fs},       {"C19", &extension},   {"C20", &t.ktd},
        {"C21", &t.tp},         {"C22", &t.ts},        {"C23", &t.kssc},
        {"C24", &t.duty_cycle}, {"C25", &t.t_al1},     {"C26", &t.t1},
        {"C27", &t.t2},         {"C28", &t.t_al2},     {"C29", &t.tfr},
        {"C30", &t.ktd},
    };
    for (const auto& [cell, text] : settings) w.text(cell, *text);
    w.text("B31", "CT温度 (C°):");
    w.text("C31", t.temperature);
    const auto& marks = t.winding;
    w.text("B32", "绕组: ");
    // Marks "1", "1" and "2" give "1S1   1S2": the first mark is the prefix of both terminals.
    w.text("C32", marks[0] + "S" + marks[1] + "   " + marks[0] + "S" + marks[2]);
    w.text("B33", "执行标准: ");
    w.text("C33", t.standard);
}

// Rows 35 to 48: the excitation, winding, burden and protection results.
void write_test_results(Writer& w, const CtResultTexts& r, const std::string& temperature,
                        bool peak_current) {
    w.text("B35", " 试验数据: ");
    w.text("B36", "拐点电压(V): ");
    knee(w, 36, r.knee_volts, " Urms");
    w.text("B37", "拐点电流(A): ");
    // The unit follows the same flag that picks the current for column B of the excitation table,
    // so the knee and the curve speak of the same kind of current.
    knee(w, 37, r.knee_amps, peak_current ? " Apeak" : " Arms");
    w.text("B38", "极性: ");
    w.text("C38", r.polarity);
    w.text("B39", "Rct参考75°C:");
    w.text("C39", r.rct75);
    w.text("D39", "Rct测试" + temperature + "°C:");
    w.text("E39", r.rct);
    // Without a reference temperature F39 and G39 are not touched at all.
    if (!r.rct_reference.empty()) {
        w.text("F39", "Rct参考" + r.rct_reference + "°C:");
        w.text("G39", r.rct_converted);
    }
    w.text("B40", "负载阻抗(Ω):");
    w.text("C40", r.burden);
    w.text("D40", "等效二次极限电动势(V):");
    w.text("E40", r.eal);
    w.text("F40", "负荷(VA):");
    w.text("G40", r.burden_va);
    w.text("B41", "ALF: ");
    w.text("C41", r.alf);
    w.text("D41", "复合误差: ");
    w.text("E41", r.composite);
    w.text("B42", "保安系数(FS)： ");
    w.text("C42", r.fs);
    w.text("D42", "对称短路电流倍数(Kssc)：");
    w.text("E42", r.kssc);
    const std::pair<const char*, const std::string*> transient[] = {
        {"二次时间常数(Ts)： ", &r.ts},   {"不饱和电感(Lu)： ", &r.lu},
        {"暂态面积系数(Ktd)： ", &r.ktd}, {"峰瞬误差(ε＾)： ", &r.peak_error},
        {"饱和电感(Ls)： ", &r.ls},       {"剩磁系数(Kr)： ", &r.kr},
    };
    // Six entries fill rows 43 to 48. The row moves on in the second write of the loop, so the
    // label has to be written first.
    int row = 43;
    for (const auto& [label, text] : transient) {
        w.text(row, 2, label);
        w.text(row++, 3, *text);
    }
}

// Rows 49 to 54: the ratio results at rated burden.
void write_ratio_results(Writer& w, const CtResultTexts& r) {
    w.text("B49", "额定负载下: ");
    w.text("B50", "变比: ");
    w.text("C50", or_blank(r.ratio));
    w.text("B51", "比差(%): ");
    w.text("C51", r.ratio_error);
    w.text("B52", "角差(分): ");
    w.text("C52", r.phase);
    w.text("B53", "匝比: ");
    w.text("C53", r.turns_ratio);
    w.text("B54", "匝比误差(%): ");
    w.text("C54", r.turns_error);
    w.text("D54", "猜变比: ");
    w.text("E54", or_blank(r.guess_ratio));
    w.text("F54", "粗测变比:");
    w.text("G54", or_blank(r.coarse_ratio));
}

// Rows 501 to 520, as numbers.
void write_raw_data(Writer& w, const CtRawData& v) {
    // Each entry gives the row and column of the label; the number goes one column to the right,
    // so "Rctdy" stands in C501 and its value in D501. Index 0 of the step arrays, the preliminary
    // sample, is shown here and not in the table below.
    const std::tuple<int, int, const char*, float> single[] = {
        {501, 3, "Rctdy", v.dc_winding_volts},
        {502, 3, "LiciRctdata", v.dc_amps},
        {503, 3, "TotalRctdy", v.dc_total_volts},
        {506, 3, "fzzkdy", v.burden_volts},
        {507, 3, "fzzkdl", v.burden_amps},
        {501, 6, "bbdy(0)", v.step_levels[0]},
        {502, 6, "bbipndy", v.ratio_primary_volts},
        {503, 6, "bbisndy(0)", v.step_secondary_volts[0]},
        {504, 6, "bbisndl(0)", v.step_amps[0]},
        {505, 6, "bbisnuixwtime(0)", v.step_phase_times_1[0]},
        {506, 6, "bbisndlgltime(0)", v.step_phase_times_2[0]},
        {501, 9, "czbbdyerci", v.ratio_secondary_volts},
    };
    for (const auto& [r, c, label, number] : single) {
        w.text(r, c, label);
        w.number(r, c + 1, number);
    }
    w.text("I502", "ksbbdyyici ");
    w.value(502, 10, sheets::CellValue{});
    const char* columns[] = {"bbdy",          "bbdyjsz",   "bbisndl",         "bbisnuixwtime",
                             "bbisndlgltime", "jcbbdy",    "jcbbxxdy",        "jcbbisndl",
                             "jcbbxxisndl",   "bbisnccdl", "bbisnuixwcctime", "bbisndlglcctime"};
    // The twelve headings fill columns C to N of row 510 and must keep the order of the column
    // numbers used in the two loops below.
    for (int c = 0; c < 12; ++c) w.text(510, 3 + c, columns[c]);
    // The step arrays hold eleven samples, so k + 1 skips the preliminary one and ends at index
    // 10. The regulation arrays hold ten and are read from index 0.
    for (size_t k = 0; k < 10; ++k) {
        int r = 511 + static_cast<int>(k);
        w.number(r, 3, v.step_levels[k + 1]);
        w.number(r, 4, v.step_amplitudes[k + 1]);
        w.number(r, 5, v.step_amps[k + 1]);
        w.number(r, 6, v.step_phase_times_1[k + 1]);
        w.number(r, 7, v.step_phase_times_2[k + 1]);
        w.number(r, 12, v.regulation_amps[k]);
        w.number(r, 13, v.regulation_phase_times_1[k]);
        w.number(r, 14, v.regulation_phase_times_2[k]);
    }
    // These are cell values, not floats, so an entry the evaluation never filled goes out as an
    // empty cell instead of 0. Six of the seven entries are written, to rows 511 to 516.
    for (size_t k = 0; k < 6; ++k) {
        int r = 511 + static_cast<int>(k);
        w.value(r, 8, v.rated_burden_emf[k]);
        w.value(r, 9, v.lower_burden_emf[k]);
        w.value(r, 10, v.rated_burden_amps[k]);
        w.value(r, 11, v.lower_burden_amps[k]);
    }
}

// Five rows of a result grid from `first_row` on, columns B to H.
void write_grid(Writer& w, int first_row, const GridTexts& grid) {
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 7; ++c) {
            w.text(first_row + r, 2 + c,
                   trimmed(grid[static_cast<size_t>(r)][static_cast<size_t>(c)]));
        }
    }
}

// Rows 67 on: column B always holds the current of the curve's X axis.
void write_excitation(Writer& w, const CtReportValues& v) {
    const ExcitationPoints& e = v.excitation;
    const bool peak = e.peak_current;
    w.text("B67", "Excitation");
    w.text("C68", "Urms(V)");
    w.text("B68", peak ? "IpeakA)" : "Irms(A)");
    w.text("D68", peak ? "Irms(A)" : "Ipeak(A)");
    w.text("E68", "remanence");
    w.text("F68", "L(H)");
    // uin is the last index, not a count: 2 writes rows 69 to 71, and -1 leaves the headings
    // alone. Rows beyond the last point are not cleared.
    for (int i = 0; i <= e.uin; ++i) {
        const size_t p = static_cast<size_t>(i);
        const int r = 69 + i;
        // The pattern is chosen for each point, so one column can hold "12.5000" and "1500.000".
        w.text(r, 3, formatted(e.urms[p], voltage_pattern(e.urms[p])));
        w.text(r, 2, formatted(peak ? e.ipeak[p] : e.irms[p], kCurrentPattern));
        w.text(r, 4, formatted(peak ? e.irms[p] : e.ipeak[p], kCurrentPattern));
        w.number(r, 5, v.exc_remanence[p]);
        w.number(r, 6, v.exc_inductance[p]);
    }
}

// Rows 111 to 120, ten rows whatever the number of points.
void write_user_points(Writer& w, const UserPoints& user) {
    for (size_t k = 0; k < 10; ++k) {
        const int r = 111 + static_cast<int>(k);
        // Narrowed to float before the pattern is picked, so the limits of voltage_pattern and the
        // digits shown both rest on the same single-precision value.
        const float amps = static_cast<float>(user.amps[k]);
        const float volts = static_cast<float>(user.volts[k]);
        w.text(r, 2, formatted(amps, kCurrentPattern));
        w.text(r, 3, formatted(volts, voltage_pattern(volts)));
    }
}

// One error curve from row 123 on: its points 0 to `last` (point 0 also of a curve never
// computed), then the eight user points beside.
void write_error_curve(Writer& w, int first_col, const char* title, const char* zl_head, int last,
                       const std::vector<double>& m, const std::vector<double>& zl,
                       const std::array<double, 8>& user_m, const std::array<double, 8>& user_zl) {
    const auto m_text = [](double value) {
        return formatted(static_cast<float>(value), "###0.00");
    };
    const auto zl_text = [](double value) {
        return formatted(static_cast<float>(value), "####0.000");
    };
    w.text(123, first_col, title);
    w.text(124, first_col, "M");
    w.text(124, first_col + 1, zl_head);
    for (int i = 0; i <= last; ++i) {
        // curve_entry gives 0 beyond the end of a column, so a curve never computed shows "0.00"
        // and "0.000" in its first row.
        w.text(125 + i, first_col, m_text(curve_entry(m, i)));
        w.text(125 + i, first_col + 1, zl_text(curve_entry(zl, i)));
    }
    for (size_t k = 0; k < 8; ++k) {
        w.text(125 + static_cast<int>(k), first_col + 2, m_text(user_m[k]));
        w.text(125 + static_cast<int>(k), first_col + 3, zl_text(user_zl[k]));
    }
}

}  // namespace

// The blocks do not read each other's cells; their order matters for what stands on the sheet when
// the callback runs.
void fill_ct_data_sheet(const CtReportValues& v, sheets::Worksheet& sheet,
                        const std::function<void()>& after_raw_data) {
    // Every index is tested before the first write, so a bad curve leaves nothing half-written.
    const ExcitationPoints& e = v.excitation;
    const ErrorCurves& curves = v.curves;
    // An unset count becomes -1 for the check, as there is nothing to test, but last_curve_point
    // turns it into 0 for the writing below.
    const int last10 = curves.last10.value_or(-1);
    const int last5 = curves.last5.value_or(-1);
    // The shortest of the five arrays sets the limit, because write_excitation reads all of them
    // at every index without a test of its own.
    check_index(e.uin, kMaxExcitationIndex,
                std::min({e.urms.size(), e.irms.size(), e.ipeak.size(), v.exc_remanence.size(),
                          v.exc_inductance.size()}));
    // Point 0 of a curve is always there (a curve never computed reads 0 there).
    check_index(last10, kMaxErrorCurveIndex,
                std::max<size_t>(1, std::min(curves.m10.size(), curves.zl10.size())));
    check_index(last5, kMaxErrorCurveIndex,
                std::max<size_t>(1, std::min(curves.m5.size(), curves.zl5.size())));

    Writer w(sheet);
    write_header(w, v.info);
    write_settings(w, v.flags.ct_class, v.settings);
    write_test_results(w, v.results, v.settings.temperature, e.peak_current);
    write_ratio_results(w, v.results);
    write_raw_data(w, v.raw);
    w.text("B61", "角差(分) (额定电流%)");
    // Calling an empty std::function would throw, and the parameter is empty by default.
    if (after_raw_data) after_raw_data();
    w.text("B55", "比差 % (额定电流%): ");
    write_grid(w, 56, v.ratio_grid);
    write_grid(w, 62, v.phase_grid);
    write_excitation(w, v);
    write_user_points(w, v.user);
    write_error_curve(w, 2, "10%误差曲线数据: ", "ZL( )", last_curve_point(curves.last10),
                      curves.m10, curves.zl10, v.user.m10, v.user.zl10);
    write_error_curve(w, 6, "5%误差曲线数据: ", "ZL(Ω)", last_curve_point(curves.last5), curves.m5,
                      curves.zl5, v.user.m5, v.user.zl5);
}

}  // namespace reports
