#pragma once
// Rules that complete nameplate values entered as "?" from the measured winding resistance and
// the excitation curve: the class, the rated secondary current, the rated burden and its power
// factor. The window applies them one after the other through its entry boxes (each box's own
// handler runs in between), so each rule takes the boxes' state at its turn.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace eval {

// "M" or "P" for a CT of class "?": with a knee, "M" below 50 V (Rct < 1 ohm) or 150 V
// (Rct >= 1 ohm); without one, the highest measured voltage against 100 V or 200 V.
std::string_view guessed_class(double knee_voltage, double rct, float highest_voltage);

// Rated secondary current of a "?" entry: 1 A from 1 ohm on, else 5 A.
int guessed_isn(double rct);

// True for the protection classes "P", "PR", "PX", "PXR".
bool protection_family(std::string_view ct_class);
// True for "ANSI30" and "ANSI45".
bool ansi_standard(std::string_view standard);

struct BurdenEstimateInput {
    std::string_view ct_class;  // Combo10
    std::string_view standard;  // Combo9
    std::string_view accuracy;  // Combo3
    std::string_view limit;     // Combo5 (ALF or FS)
    double knee_voltage = 0;    // by the "ANSI30" rule, or the highest measured voltage
    double isn = 0;             // leading number of Combo7
};

// The estimated rated burden (VA): the upper estimate X = 1.3 U Isn / F picked down to the
// largest candidate not above it (the smallest when X is below all) and capped. Nothing for the
// metering and protection classes under any other standard ("60044-6"), nor when F comes from
// an accuracy limit box that holds no positive number (empty, "0", a text).
std::optional<double> estimated_burden(const BurdenEstimateInput& in);

// The largest candidate not above x, the first when x lies below every candidate.
double largest_candidate_not_above(double x, std::span<const double> candidates);

// How a "?" power factor is completed: by list index of Combo4 (1 "0.8", 3 "1.0") or by text,
// with the text for the record; nothing when it stays "?".
struct PowerFactorChoice {
    int list_index = -1;   // -1: set the text instead
    std::string box_text;  // when list_index is -1
    std::string record;    // rated_pf
};

// After a burden was estimated (B VA).
PowerFactorChoice power_factor_for_estimate(std::string_view ct_class, std::string_view standard,
                                            double burden);
// For a burden given on the nameplate (its leading number).
std::optional<PowerFactorChoice> power_factor_for_given_burden(std::string_view ct_class,
                                                               std::string_view standard,
                                                               double burden);

}  // namespace eval
