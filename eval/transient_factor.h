#pragma once
// The transient dimensioning factor Ktd of the rated duty cycle, and from it the rated
// equivalent limiting EMF Eal and the peak instantaneous error of a TPX or TPY CT.
//
// With K = w Tp Ts / (Tp - Ts) and e = 2.71828 (w = 6.28318 f, times in seconds):
//   C-O      Ktd_CO   = K (e^(-t'al/Tp) - e^(-t'al/Ts)) + 1
//   C-O-C-O  Ktd_COCO = [K (e^(-t'/Tp) - e^(-t'/Ts)) - sin(w t')] e^(-(t''al + tfr)/Ts)
//                       + K (e^(-t''al/Tp) - e^(-t''al/Ts)) + 1
//   peak     Ktd_max  = 1 + w Tp (Tp/Ts)^(Tp/(Ts - Tp))
//   Eal = In (S / In^2 + Rct75) Ktd Kssc,   peak error = 100 Ipeak(Eal) / (1.4142 In Kssc)

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace eval {

struct TransientInput {
    std::string_view ct_class;    // Combo10
    std::string_view standard;    // Combo9
    std::string_view method;      // Combo2 ("按Ktd" takes the rated Ktd)
    std::string_view duty_cycle;  // Combo15: "C-O" or "C-O-C-O"
    // Times in ms: Tp (Combo11) and t' (Text58), tfr (Text61) as whole texts, t'al (Text19) and
    // t''al (Text60) by their leading numbers.
    std::string_view tp, t_al1, t1, t_al2, tfr;
    std::string_view rated_ktd;  // Text68, leading number
    double ts = 0;               // measured secondary time constant (s)
    double frequency = 0;        // of the excitation run (Hz)
};

struct TransientFactor {
    bool run_kssc = false;       // the Kssc follows (with ktd, 0 when unset)
    bool eal_follows = false;    // Eal and the peak error follow (class other than TPZ)
    bool write_ktd_box = false;  // Text7 shows the computed Ktd ("" when unset)
    std::optional<double> ktd;   // the Ktd in use: computed, or the rated one for "按Ktd"
};

// For a curve whose transient parameters are known (a peak-current knee reached down to 0.2 Uk).
TransientFactor transient_factor(const TransientInput& in);

struct PeakErrorInput {
    double ktd = 0;
    double rct75 = 0;
    // Leading numbers of the rated secondary current, burden and Kssc.
    double rated_isn = 0, rated_va = 0, rated_kssc = 0;
    std::span<const double> ipeak;  // peak currents, ascending (lowest point first)
    std::span<const double> urms;   // rms voltages, ascending
};

struct PeakError {
    std::string eal_text;                  // Eal in "#0.000"
    std::optional<std::string> peak_text;  // the peak error in "#####0.000", ">" beyond the curve
};

// Nothing when the rated Kssc is 0, In is 0, or the values give no finite result.
std::optional<PeakError> peak_error(const PeakErrorInput& in);

}  // namespace eval
