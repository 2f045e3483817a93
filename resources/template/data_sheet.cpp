// The data sheet's own content: the labels of the settings rows, the X values of the error
// charts and the accuracy limits by class (current transformers, public accuracy standard:
// ratio error in percent and phase displacement in minutes at 1, 5, 20, 100 and 120 % of rated
// current for measuring classes; at rated current for protective classes).

#include <array>
#include <optional>

#include "resources/template/template_sections.h"

namespace report_template {
namespace {

constexpr std::array<const char*, 23> kSettingLabels = {
    "CT类型:",
    "额定频率(Hz):",
    "额定一次电流(A):",
    "额定二次电流(A):",
    "额定负荷(VA):",
    "功率因数:",
    "保护/计量参数:",
    "准确级:",
    "ALF/FS:",
    "准确级(图表):",
    "ALF/FS(图表):",
    "扩展电流(%):",
    "Ktd:",
    "Tp(ms):",
    "额定Ts(ms):",
    "Kssc:",
    "工作循环:",
    "t'al(ms):",
    "t'(ms):",
    "t''(ms):",
    "t''al(ms):",
    "tfr(ms):",
    "Ktd:",
};

constexpr std::array<double, 5> kPoints = {1, 5, 20, 100, 120};

using Limits = std::array<std::optional<double>, 5>;

struct MeasuringClass {
    const char* name;
    Limits ratio;  // percent
    Limits phase;  // minutes
};

// In the order of the limit rows: upper row, then lower row, for each class.
constexpr std::array<MeasuringClass, 6> kMeasuringClasses = {{
    {"1", {std::nullopt, 3.0, 1.5, 1.0, 1.0}, {std::nullopt, 180, 90, 60, 60}},
    {"0.5", {std::nullopt, 1.5, 0.75, 0.5, 0.5}, {std::nullopt, 90, 45, 30, 30}},
    {"0.5S", {1.5, 0.75, 0.5, 0.5, 0.5}, {90, 45, 30, 30, 30}},
    {"0.2", {std::nullopt, 0.75, 0.35, 0.2, 0.2}, {std::nullopt, 30, 15, 10, 10}},
    {"0.2S", {0.75, 0.35, 0.2, 0.2, 0.2}, {30, 15, 10, 10, 10}},
    {"0.1", {std::nullopt, 0.4, 0.2, 0.1, 0.1}, {std::nullopt, 15, 8, 5, 5}},
}};

void limit_rows(Author& a, int upper_row, const Limits& limits) {
    const char* cols[] = {"C", "D", "E", "F", "G"};
    for (size_t i = 0; i < limits.size(); ++i) {
        if (!limits[i]) continue;
        a.number(upper_row, cols[i], *limits[i]);
        a.number(upper_row + 1, cols[i], -*limits[i]);
    }
}

void x_row(Author& a, int row, const char* first_col) {
    int col = *sheets::column_number(first_col);
    for (double p : kPoints) a.number(row, sheets::column_letters(col++), p);
}

}  // namespace

void data_sheet(sheets::Worksheet& sheet) {
    Author a(sheet);
    for (size_t i = 0; i < kSettingLabels.size(); ++i)
        a.put(8 + static_cast<int>(i), "B", kSettingLabels[i]);

    // Labels the PT report's blocks show beside the values its build writes.
    a.put(249, "B", "二次绕组电阻:");
    a.put(250, "B", "电压(V)");
    a.put(250, "C", "电流(A)");

    // X values of the measured error series.
    x_row(a, 55, "D");
    x_row(a, 61, "D");

    // Measuring classes: X rows, then upper and lower limit rows per class.
    a.put(349, "B", "计量级比差限值(%)");
    a.put(350, "B", "额定电流%");
    x_row(a, 350, "C");
    a.put(365, "B", "计量级角差限值(分)");
    a.put(366, "B", "额定电流%");
    x_row(a, 366, "C");
    for (size_t i = 0; i < kMeasuringClasses.size(); ++i) {
        const auto& c = kMeasuringClasses[i];
        int ratio_row = 351 + 2 * static_cast<int>(i);
        int phase_row = 367 + 2 * static_cast<int>(i);
        a.put(ratio_row, "B", std::string("+") + c.name);
        a.put(ratio_row + 1, "B", std::string("-") + c.name);
        a.put(phase_row, "B", std::string("+") + c.name);
        a.put(phase_row + 1, "B", std::string("-") + c.name);
        limit_rows(a, ratio_row, c.ratio);
        limit_rows(a, phase_row, c.phase);
    }
    // Classes 3 and 5: limits at 50 % and 120 % of rated current, no phase limit.
    a.put(383, "B", "3级/5级比差限值(%)");
    a.put(384, "B", "额定电流%");
    a.number(384, "C", 50);
    a.number(384, "D", 120);
    a.put(385, "B", "+3");
    a.put(386, "B", "-3");
    a.put(387, "B", "+5");
    a.put(388, "B", "-5");
    limit_rows(a, 385, {3.0, 3.0});
    limit_rows(a, 387, {5.0, 5.0});

    // Protective classes: one point at rated current; ratio error and phase displacement.
    a.put(404, "B", "保护级限值(额定电流下)");
    a.put(405, "E", "额定电流%");
    a.number(405, "F", 100);
    a.put(407, "D", "类别");
    a.put(407, "E", "比差(%)");
    a.put(407, "F", "角差(分)");
    struct Protective {
        int row;
        const char* name;
        double ratio;
        std::optional<double> phase;
    };
    const Protective protective[] = {
        {408, "P 5P", 1.0, 60},  {409, "P 10P", 3.0, std::nullopt},
        {410, "PR 5P", 1.0, 60}, {411, "PR 10P", 3.0, std::nullopt},
        {413, "TPX", 0.5, 30},   {414, "TPY", 1.0, 60},
        {415, "TPZ", 1.0, 18},
    };
    for (const auto& p : protective) {
        a.put(p.row, "D", p.name);
        a.number(p.row, "E", p.ratio);
        if (p.phase) a.number(p.row, "F", *p.phase);
    }
    a.put(416, "D", "TPZ角差为 180±18 分");
}

}  // namespace report_template
