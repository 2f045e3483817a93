#include "curves/va_userdata.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "curves/curve_points.h"
#include "curves/embedded_layout.h"
#include "curves/number_entry.h"
#include "curves/quick_add_hand_over.h"
#include "curves/quick_add_window.h"
#include "forms/handler_guard.h"
#include "vb/vb.h"

namespace curves {

namespace {

constexpr const char* kSection = "VA_userdata";

std::string key_of(int n) {
    return "user_" + std::to_string(n);
}

// The voltage of the snapshot curve at a current; nothing outside its measured currents.
std::optional<double> snapshot_volts(double amps, bool& in_range) {
    const QuickAddHandOver& h = quick_add_hand_over();
    const auto last = static_cast<std::size_t>(std::clamp<int>(h.va_uin, 0, 34));
    in_range = !(amps > h.va_plot_amps[0] || amps < h.va_plot_amps[last]);
    if (!in_range) return std::nullopt;
    const bool peak = h.va_ct_params == "60044-6";
    return curve_value_at(
        excitation_points(peak ? h.va_ipeak : h.va_irms, h.va_urms, static_cast<int>(last)), amps);
}

}  // namespace

VA_userdata::VA_userdata(QuickAddLinks main) : Form("VA_userdata"), main_(std::move(main)) {
    layout_problems = forms::load_layout(*this, va_userdata_layout_text());
    Load = on(&VA_userdata::Form_Load);
    QueryUnload = on(&VA_userdata::Form_QueryUnload);
    Command1.Click = on(&VA_userdata::Command1_Click);
    Command2.Click = on(&VA_userdata::Command2_Click);
    const auto amps_of_row = on(&VA_userdata::Amps_Change);
    const auto check_row = on(&VA_userdata::CheckBox_Click);
    for (int n = 1; n <= kRows; ++n) {
        Row r = row(n);
        r.amps.Change = [amps_of_row, n] { amps_of_row(n); };
        r.tick.Click = [check_row, n] { check_row(n); };
    }
}

VA_userdata::Row VA_userdata::row(int number) {
    forms::CheckBox* ticks[] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5,
                                &CheckBox6, &CheckBox7, &CheckBox8, &CheckBox9, &CheckBox10};
    forms::TextBox* boxes[] = {&Text1,  &Text2,  &Text3,  &Text4,  &Text5,  &Text6,  &Text7,
                               &Text8,  &Text9,  &Text10, &Text11, &Text12, &Text13, &Text14,
                               &Text15, &Text16, &Text17, &Text18, &Text19, &Text20};
    const auto k = static_cast<std::size_t>(std::clamp(number, 1, kRows) - 1);
    return {*ticks[k], *boxes[2 * k], *boxes[2 * k + 1]};
}

void VA_userdata::Form_Load() {
    set_TopMost(true);
    set_Top(main_.main_window.Top() + main_.curve_frame.Top() + 340);
    set_Left(main_.main_window.Left() + main_.curve_frame.Left());
    main_.find_program_folder();
    const settings::SettingsFile file = main_.settings_file();
    int next = 1;
    for (int k = 1; k <= kRows; ++k) {
        const std::string stored = file.read(kSection, key_of(k));
        if (stored.empty()) continue;
        row(next).amps.set_Text(stored);
        ++next;
    }
}

void VA_userdata::a_change(forms::TextBox& a_text, forms::TextBox& v_text, forms::CheckBox& chk) {
    const NumberEntry s = check_number_entry(a_text.Text());
    if (s.bad_at) {
        if (*s.bad_at == 0) {
            a_text.set_Text("");
            v_text.set_Text("");
            chk.set_Value(0);
            return;
        }
        a_text.set_Text(before_bad_character(s));  // checks the shorter text at once
    }
    const NumberEntry now = check_number_entry(a_text.Text());
    if (s.malformed || now.trimmed.empty()) {
        a_text.set_Text("");
        v_text.set_Text(kBadFormat);
        chk.set_Value(0);
        return;
    }
    // A number beyond the single range lies beyond every measured current.
    bool in_range = false;
    const std::optional<double> volts =
        now.value ? snapshot_volts(*now.value, in_range) : std::nullopt;
    if (!in_range || !volts) {
        v_text.set_Text(kOutOfRange);
        chk.set_Value(0);
        return;
    }
    v_text.set_Text(vb::Format(*volts, "###0.00000"));
    chk.set_Value(1);
}

void VA_userdata::Amps_Change(int number) {
    const Row r = row(number);
    a_change(r.amps, r.volts, r.tick);
}

void VA_userdata::CheckBox_Click(int number) {
    const Row r = row(number);
    const std::string& v = r.volts.Text();
    if (v.empty() || v == kBadFormat || v == kOutOfRange) r.tick.set_Value(0);
}

void VA_userdata::Command1_Click() {
    const settings::SettingsFile file = main_.settings_file();
    QuickAddHandOver& h = quick_add_hand_over();
    int i = 1;
    for (int j = 1; j <= kRows; ++j) {
        const Row r = row(j);
        if (r.tick.Value() != 1) continue;
        file.write(kSection, key_of(i), r.amps.Text());
        h.va_user_volts[std::size_t(i - 1)] = vb::Val(r.volts.Text());
        h.va_user_amps[std::size_t(i - 1)] = vb::Val(r.amps.Text());
        ++i;
    }
    h.va_user_count = static_cast<std::int16_t>(i - 1);
    for (int k = i; k <= kRows; ++k) file.write(kSection, key_of(k), "");
    main_.take_points.set_Value(true);
    main_.enable_main_controls();
    destroy_quick_add_window(*this);
}

void VA_userdata::Command2_Click() {
    main_.enable_main_controls();
    destroy_quick_add_window(*this);
}

void VA_userdata::Form_QueryUnload(int& /*cancel*/, int /*unload_mode*/) {
    main_.enable_main_controls();
}

}  // namespace curves
