#include "reports/ct_data_sheet.h"

#include "sheets/range.h"
#include "sheets/worksheet.h"
#include "vb/error.h"
#include "vb/format.h"

namespace reports {
namespace {

constexpr int kMaxExcitationIndex = 34;
constexpr int kMaxErrorCurveIndex = 105;
constexpr const char* kNoKnee = "无拐点";
constexpr const char* kCurrentPattern = "#####0.000000";

class Writer {
  public:
    explicit Writer(sheets::Worksheet& sheet) : sheet_(sheet) {}
    void text(const char* cell, std::string_view value) { sheet_.range(cell).set_value(value); }
    void text(int row, int col, std::string_view value) { sheet_.cells(row, col).set_value(value); }
    // Names and serial numbers stay as typed, also when they look like numbers ("0042").
    void identifier(const char* cell, std::string_view value) {
        sheet_.range(cell).set_text(value);
    }
    void number(const char* cell, float value) {
        sheet_.range(cell).set_value(static_cast<double>(value));
    }
    void number(int row, int col, float value) {
        sheet_.cells(row, col).set_value(static_cast<double>(value));
    }
    void value(int row, int col, const sheets::CellValue& value) {
        sheet_.cells(row, col).set_value(value);
    }

  private:
    sheets::Worksheet& sheet_;
};

std::string or_blank(const std::string& text) {
    return text.empty() ? " " : text;
}

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string formatted(float value, const char* pattern) {
    return vb::Format(static_cast<double>(value), pattern);
}

void check_index(int last, int limit, size_t available) {
    if (last > limit || (last >= 0 && static_cast<size_t>(last) >= available)) {
        vb::raise(vb::kSubscriptOutOfRange);
    }
}

void knee(Writer& w, int row, const std::string& text, const char* unit) {
    const bool none = text == kNoKnee || text == " ";
    w.text(row, 4, text);
    w.text(row, 3, none ? std::string(kNoKnee) : text + unit);
}

}  // namespace

const char* voltage_pattern(float volts) {
    if (volts > 10000) return "#####0.00";
    if (volts > 1000) return "#####0.000";
    return "#####0.0000";
}

void fill_ct_data_sheet(const CtDataSheetValues& v, sheets::Worksheet& sheet,
                        const std::function<void()>& after_raw_data) {
    // Every index is tested before the first write, so a bad curve leaves nothing half-written.
    check_index(v.uin, kMaxExcitationIndex,
                std::min({v.exc_urms.size(), v.exc_irms.size(), v.exc_ipeak.size(),
                          v.exc_remanence.size(), v.exc_inductance.size()}));
    check_index(v.ww2, kMaxErrorCurveIndex, std::min(v.curve10_m.size(), v.curve10_zl.size()));
    check_index(v.ww5, kMaxErrorCurveIndex, std::min(v.curve5_m.size(), v.curve5_zl.size()));

    Writer w(sheet);
    const bool iec_60044_6 = v.standard == "60044-6";

    w.text("B2", "   报    告: ");
    w.identifier("C2", or_blank(v.report_name));
    w.text("B3", "   试验时间: ");
    w.text("C3", v.test_date + "  " + "  " + v.test_time);
    w.text("B4", "   CT序  号: ");
    w.identifier("C4", or_blank(v.serial));
    w.text("B5", "   CT型  号: ");
    w.identifier("C5", or_blank(v.model));
    if (!v.version_line.empty()) w.identifier("C6", v.version_line);
    sheet.range("E4").set_value(v.device);
    w.identifier("E5", v.device_sn);

    const std::pair<const char*, const std::string*> settings[] = {
        {"C8", &v.ct_class},
        {"C9", &v.frequency},
        {"C10", &v.primary_current},
        {"C11", &v.secondary_current},
        {"C12", &v.rated_burden},
        {"C13", &v.power_factor},
        {"C15", &v.accuracy},
        {"C16", &v.alf_or_fs},
        {"C17", &v.accuracy},
        {"C18", &v.alf_or_fs},
        {"C19", &v.extended_or_ktd_method},
        {"C20", &v.ktd_setting},
        {"C21", &v.tp},
        {"C22", &v.rated_ts},
        {"C23", &v.kssc_setting},
        {"C24", &v.duty_cycle},
        {"C25", &v.t_al},
        {"C26", &v.t1},
        {"C27", &v.t2},
        {"C28", &v.t2_al},
        {"C29", &v.tfr},
        {"C30", &v.ktd_setting},
    };
    for (const auto& [cell, text] : settings) w.text(cell, *text);
    w.text("B31", "CT温度 (C°):");
    w.text("C31", v.temperature);
    const auto& marks = v.terminal_marks;
    w.text("B32", "绕组: ");
    w.text("C32", marks[0] + "S" + marks[1] + "   " + marks[0] + "S" + marks[2]);
    w.text("B33", "执行标准: ");
    w.text("C33", v.standard_box);

    w.text("B35", " 试验数据: ");
    w.text("B36", "拐点电压(V): ");
    knee(w, 36, v.knee_voltage, " Urms");
    w.text("B37", "拐点电流(A): ");
    knee(w, 37, v.knee_current, iec_60044_6 ? " Apeak" : " Arms");
    w.text("B38", "极性: ");
    w.text("C38", v.polarity);
    w.text("B39", "Rct参考75°C:");
    w.text("C39", v.rct_75);
    w.text("D39", "Rct测试" + v.temperature + "°C:");
    w.text("E39", v.rct_measured);
    if (!v.rct_ref_temperature.empty()) {
        w.text("F39", "Rct参考" + v.rct_ref_temperature + "°C:");
        w.text("G39", v.rct_ref);
    }
    w.text("B40", "负载阻抗(Ω):");
    w.text("C40", v.burden_impedance);
    w.text("D40", "等效二次极限电动势(V):");
    w.text("E40", v.limiting_emf);
    w.text("F40", "负荷(VA):");
    w.text("G40", v.burden_va);
    w.text("B41", "ALF: ");
    w.text("C41", v.alf);
    w.text("D41", "复合误差: ");
    w.text("E41", v.composite_error);
    w.text("B42", "保安系数(FS)： ");
    w.text("C42", v.fs);
    w.text("D42", "对称短路电流倍数(Kssc)：");
    w.text("E42", v.kssc);
    const std::pair<const char*, const std::string*> results[] = {
        {"二次时间常数(Ts)： ", &v.ts},   {"不饱和电感(Lu)： ", &v.lu},
        {"暂态面积系数(Ktd)： ", &v.ktd}, {"峰瞬误差(ε＾)： ", &v.peak_error},
        {"饱和电感(Ls)： ", &v.ls},       {"剩磁系数(Kr)： ", &v.kr},
    };
    int row = 43;
    for (const auto& [label, text] : results) {
        w.text(row, 2, label);
        w.text(row++, 3, *text);
    }
    w.text("B49", "额定负载下: ");
    w.text("B50", "变比: ");
    w.text("C50", or_blank(v.ratio));
    w.text("B51", "比差(%): ");
    w.text("C51", v.ratio_error);
    w.text("B52", "角差(分): ");
    w.text("C52", v.phase);
    w.text("B53", "匝比: ");
    w.text("C53", v.turns_ratio);
    w.text("B54", "匝比误差(%): ");
    w.text("C54", v.turns_error);
    w.text("D54", "猜变比: ");
    w.text("E54", or_blank(v.estimated_ratio));
    w.text("F54", "粗测变比:");
    w.text("G54", or_blank(v.coarse_ratio));

    // Raw data, as numbers.
    const std::tuple<int, int, const char*, float> raw[] = {
        {501, 3, "Rctdy", v.rctdy},
        {502, 3, "LiciRctdata", v.lici_rct},
        {503, 3, "TotalRctdy", v.total_rctdy},
        {506, 3, "fzzkdy", v.fzzkdy},
        {507, 3, "fzzkdl", v.fzzkdl},
        {501, 6, "bbdy(0)", v.bbdy[0]},
        {502, 6, "bbipndy", v.bbipndy},
        {503, 6, "bbisndy(0)", v.bbisndy0},
        {504, 6, "bbisndl(0)", v.bbisndl[0]},
        {505, 6, "bbisnuixwtime(0)", v.bbisnuixwtime[0]},
        {506, 6, "bbisndlgltime(0)", v.bbisndlgltime[0]},
        {501, 9, "czbbdyerci", v.czbbdyerci},
    };
    for (const auto& [r, c, label, number] : raw) {
        w.text(r, c, label);
        w.number(r, c + 1, number);
    }
    w.text("I502", "ksbbdyyici ");
    w.value(502, 10, sheets::CellValue{});
    const char* columns[] = {"bbdy",          "bbdyjsz",   "bbisndl",         "bbisnuixwtime",
                             "bbisndlgltime", "jcbbdy",    "jcbbxxdy",        "jcbbisndl",
                             "jcbbxxisndl",   "bbisnccdl", "bbisnuixwcctime", "bbisndlglcctime"};
    for (int c = 0; c < 12; ++c) w.text(510, 3 + c, columns[c]);
    for (size_t k = 0; k < 10; ++k) {
        int r = 511 + static_cast<int>(k);
        w.number(r, 3, v.bbdy[k + 1]);
        w.number(r, 4, v.bbdyjsz[k + 1]);
        w.number(r, 5, v.bbisndl[k + 1]);
        w.number(r, 6, v.bbisnuixwtime[k + 1]);
        w.number(r, 7, v.bbisndlgltime[k + 1]);
        w.number(r, 12, v.bbisnccdl[k]);
        w.number(r, 13, v.bbisnuixwcctime[k]);
        w.number(r, 14, v.bbisndlglcctime[k]);
    }
    for (size_t k = 0; k < 6; ++k) {
        int r = 511 + static_cast<int>(k);
        w.value(r, 8, v.jcbbdy[k]);
        w.value(r, 9, v.jcbbxxdy[k]);
        w.value(r, 10, v.jcbbisndl[k]);
        w.value(r, 11, v.jcbbxxisndl[k]);
    }

    w.text("B61", "角差(分) (额定电流%)");
    if (after_raw_data) after_raw_data();
    w.text("B55", "比差 % (额定电流%): ");
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 7; ++c) w.text(56 + r, 2 + c, trimmed(v.ratio_grid[r][c]));
    }
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 7; ++c) w.text(62 + r, 2 + c, trimmed(v.phase_grid[r][c]));
    }

    w.text("B67", "Excitation");
    w.text("C68", "Urms(V)");
    w.text("B68", iec_60044_6 ? "IpeakA)" : "Irms(A)");
    w.text("D68", iec_60044_6 ? "Irms(A)" : "Ipeak(A)");
    w.text("E68", "remanence");
    w.text("F68", "L(H)");
    for (int i = 0; i <= v.uin; ++i) {
        const size_t p = static_cast<size_t>(i);
        const int r = 69 + i;
        w.text(r, 3, formatted(v.exc_urms[p], voltage_pattern(v.exc_urms[p])));
        const float x_current = iec_60044_6 ? v.exc_ipeak[p] : v.exc_irms[p];
        const float other_current = iec_60044_6 ? v.exc_irms[p] : v.exc_ipeak[p];
        w.text(r, 2, formatted(x_current, kCurrentPattern));
        w.text(r, 4, formatted(other_current, kCurrentPattern));
        w.number(r, 5, v.exc_remanence[p]);
        w.number(r, 6, v.exc_inductance[p]);
    }
    for (size_t k = 0; k < 10; ++k) {
        const int r = 111 + static_cast<int>(k);
        w.text(r, 2, formatted(v.user_amps[k], kCurrentPattern));
        w.text(r, 3, formatted(v.user_volts[k], voltage_pattern(v.user_volts[k])));
    }

    auto error_curve = [&](int first_col, const char* title, const char* zl_head, int last,
                           const std::vector<float>& m, const std::vector<float>& zl,
                           const std::array<float, 8>& user_m,
                           const std::array<float, 8>& user_zl) {
        w.text(123, first_col, title);
        w.text(124, first_col, "M");
        w.text(124, first_col + 1, zl_head);
        for (int i = 0; i <= last; ++i) {
            w.text(125 + i, first_col, formatted(m[static_cast<size_t>(i)], "###0.00"));
            w.text(125 + i, first_col + 1, formatted(zl[static_cast<size_t>(i)], "####0.000"));
        }
        for (size_t k = 0; k < 8; ++k) {
            w.text(125 + static_cast<int>(k), first_col + 2, formatted(user_m[k], "###0.00"));
            w.text(125 + static_cast<int>(k), first_col + 3, formatted(user_zl[k], "####0.000"));
        }
    };
    error_curve(2, "10%误差曲线数据: ", "ZL( )", v.ww2, v.curve10_m, v.curve10_zl, v.user10_m,
                v.user10_zl);
    error_curve(6, "5%误差曲线数据: ", "ZL(Ω)", v.ww5, v.curve5_m, v.curve5_zl, v.user5_m,
                v.user5_zl);
}

}  // namespace reports
