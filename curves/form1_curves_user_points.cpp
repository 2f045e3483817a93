// The operator's own points: the cursor readout added to the list of the curve on show, the
// quick-add window opened on the excitation curve, and its points taken back.

#include <algorithm>
#include <cstddef>
#include <string>

#include "app/modules.h"
#include "curves/add_caption.h"
#include "curves/form1_curve_cursor.h"
#include "curves/number_entry.h"
#include "curves/quick_add_controls.h"
#include "curves/quick_add_hand_over.h"
#include "curves/quick_add_window.h"
#include "curves/va_userdata.h"
#include "platform/runtime.h"
#include "vb/vb.h"

namespace curves {

namespace {

// In the order in which the window's opening turns them off.
std::vector<forms::Control*> quick_add_controls(app::Form1& f) {
    // One list serves both directions, so whatever is turned off when the window opens is also
    // turned on again. A control added here takes part in both.
    return {&f.SSTab1,       &f.Command1,  &f.Command2,  &f.Command3, &f.Command4,
            &f.Command29[3], &f.Command7,  &f.Command8,  &f.Text8,    &f.Text9,
            &f.Label8[0],    &f.Label8[1], &f.Command28, &f.Command31};
}

}  // namespace

void disable_quick_add_controls(app::Form1& f) {
    for (forms::Control* c : quick_add_controls(f)) c->set_Enabled(false);
}

void enable_quick_add_controls(app::Form1& f) {
    for (forms::Control* c : quick_add_controls(f)) c->set_Enabled(true);
}

}  // namespace curves

namespace app {

namespace {

// The limit also bounds the index into user_volts and user_amps and the number of values
// Command32_Click copies, so those arrays must hold at least this many.
constexpr int kExcitationCapacity = 10;
// Has to agree with kUserCapacity of the error curve views, which sets the state of the same
// button when a plot is shown.
constexpr int kErrorCurveCapacity = 8;

struct Range {
    double low = 0, high = 0;
};

// Looks at the first count values, or at all of them if there are fewer. Nothing to look at gives
// the range 0 to 0.
template <class Values>
Range range_of(const Values& values, std::size_t count) {
    const auto end = values.begin() + static_cast<std::ptrdiff_t>(std::min(count, values.size()));
    if (values.begin() == end) return {};
    const auto [low, high] = std::minmax_element(values.begin(), end);
    return {static_cast<double>(*low), static_cast<double>(*high)};
}

// Both readout boxes hold numbers inside the curve's range (its voltages and currents, or its
// M and ZL), as far as their shown decimals tell.
bool readout_on_excitation_curve(const Form1& f) {
    const curves::CurveViewState& v = f.curve_view;
    // Turns the index of the last point into a number of points: with uin = 4 the points 0 to 4
    // count, which makes five values.
    const auto n = static_cast<std::size_t>(std::clamp<int>(f.uin, 0, Form1::kCurvePoints - 1)) + 1;
    const Range volts = range_of(v.plot_volts, n);
    const Range amps = range_of(v.plot_amps, n);
    return f.uin != 0 && curves::shows_number_within(f.Text8.Text(), volts.low, volts.high) &&
           curves::shows_number_within(f.Text9.Text(), amps.low, amps.high);
}

bool readout_on_error_curve(const Form1& f, const eval::ErrorCurve& curve, float zl_min,
                            float zl_max) {
    // Has to precede the loop, which casts last to an unsigned type.
    if (curve.empty()) return false;
    // The M values are copied out of the entries because range_of takes a plain list. Their order
    // does not matter, so it makes no difference that show_plot has reversed the curve.
    std::vector<double> m;
    for (std::size_t k = 0; k <= static_cast<std::size_t>(curve.last); ++k) {
        m.push_back(curve.entries[k].m);
    }
    const Range multiples = range_of(m, m.size());
    return curves::shows_number_within(f.Text8.Text(), multiples.low, multiples.high) &&
           curves::shows_number_within(f.Text9.Text(), zl_min, zl_max);
}

void add_excitation_point(Form1& f) {
    curves::CurveViewState& v = f.curve_view;
    // Remembered before adding, so a click on a list that is already full skips the readout check
    // and goes straight to the beep.
    const bool full_before = v.user_count >= kExcitationCapacity;
    if (!full_before && readout_on_excitation_curve(f)) {
        // The count is also the index of the next free place: with three points stored, the new
        // one goes to index 3 and the count becomes 4.
        const auto at = static_cast<std::size_t>(std::max<int>(v.user_count, 0));
        v.user_volts[at] = vb::Val(f.Text8.Text());
        v.user_amps[at] = vb::Val(f.Text9.Text());
        f.Command28.set_Caption(curves::add_caption(v.user_count + 1));
        ++v.user_count;
        set_app_path();
        // Only the current is saved, as the text of Text9. The count has already been raised, so
        // the point at index 0 is written as user_1.
        f.settings_file().write("VA_userdata", "user_" + std::to_string(v.user_count),
                                f.Text9.Text());
    }
    // True for a list that was full before and for one that this click has filled: the tenth point
    // is stored, then the beep sounds and the button goes off.
    if (full_before || v.user_count >= kExcitationCapacity) {
        platform::runtime().beep();
        f.Command28.set_Enabled(false);
    }
}

// The references choose the list, so the same steps serve both error curves. A readout outside the
// curve changes nothing. Unlike the excitation points, these are not written to the settings file,
// and a full list gives no beep.
void add_error_curve_point(Form1& f, std::int16_t& count, std::array<double, 9>& m_list,
                           std::array<double, 9>& zl_list, const eval::ErrorCurve& curve,
                           float zl_min, float zl_max) {
    if (count < kErrorCurveCapacity && readout_on_error_curve(f, curve, zl_min, zl_max)) {
        const auto at = static_cast<std::size_t>(std::max<int>(count, 0));
        m_list[at] = vb::Val(f.Text8.Text());
        zl_list[at] = vb::Val(f.Text9.Text());
        f.Command28.set_Caption(curves::add_caption(count + 1));
        ++count;
    }
    if (count >= kErrorCurveCapacity) f.Command28.set_Enabled(false);
}

}  // namespace

void Form1::Command28_Click() {
    curves::CurveViewState& v = curve_view;
    // The first flag at 1 decides, and a click with none set does nothing. show_error_curve clears
    // the flags of the other lists, so an error plot on show receives its own points.
    if (v.add_to_excitation == 1) {
        add_excitation_point(*this);
    } else if (v.add_to_curve5 == 1) {
        add_error_curve_point(*this, v.user5_count, v.user5_m, v.user5_zl, ct_results.curve5,
                              v.curve5_zl_min, v.curve5_zl_max);
    } else if (v.add_to_curve10 == 1) {
        add_error_curve_point(*this, v.user10_count, v.user10_m, v.user10_zl, ct_results.curve10,
                              v.curve10_zl_min, v.curve10_zl_max);
    }
}

void Form1::Command31_Click() {
    curves::QuickAddHandOver& h = curves::quick_add_hand_over();
    // The hand-over is filled before the window is opened, so the data of the current curve is
    // there from the start.
    h.va_uin = uin;
    h.va_ipeak = exc_ipeak;
    h.va_irms = exc_irms;
    h.va_urms = exc_urms;
    h.va_ct_params = ct_params[ct::standard];
    // The length is that of the receiving array, so plot_amps must be at least as long; the same
    // holds for plot_volts.
    std::copy_n(curve_view.plot_amps.begin(), h.va_plot_amps.size(), h.va_plot_amps.begin());
    std::copy_n(curve_view.plot_volts.begin(), h.va_plot_volts.size(), h.va_plot_volts.begin());
    // The callbacks hold this form by pointer and reference, so it has to outlive any use the
    // window makes of them. The last one turns the controls disabled below on again.
    curves::VA_userdata& window = curves::open_quick_add_window(
        {*this, Frame2, Command32, [] { set_app_path(); }, [this] { return settings_file(); },
         [this] { curves::enable_quick_add_controls(*this); }});
    window.Show();
    curves::disable_quick_add_controls(*this);
}

void Form1::Command32_Click() {
    curves::CurveViewState& v = curve_view;
    const curves::QuickAddHandOver& h = curves::quick_add_hand_over();
    // The list from the window replaces the form's own and is not appended to it. The clamp keeps
    // the count within 0 to 10, as add_excitation_point uses it as an index.
    v.user_count = std::clamp<std::int16_t>(h.va_user_count, 0, kExcitationCapacity);
    // All ten places are copied whatever the count is; the count alone tells how many of them are
    // points.
    std::copy_n(h.va_user_volts.begin(), kExcitationCapacity, v.user_volts.begin());
    std::copy_n(h.va_user_amps.begin(), kExcitationCapacity, v.user_amps.begin());
    Command28.set_Caption(curves::add_caption(v.user_count));
    // Turned on first, because the button may still be off from a full list that has now come back
    // shorter; exactly ten points turn it off again.
    if (!Command28.Enabled()) Command28.set_Enabled(true);
    if (v.user_count == kExcitationCapacity) Command28.set_Enabled(false);
}

}  // namespace app
