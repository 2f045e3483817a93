#pragma once
// The rated primary current guessed from the measured turns ratio: the secondary current is
// taken as 1 A for a winding of 1 ohm or more and as 5 A below, and the estimate goes to the
// nearest standard value (the table's entries times 1, 10, 100, 1000 and 10000; a tie to the
// lower one).

#include <span>
#include <string>

namespace eval {

struct IpnGuess {
    float isn_guess = 0;     // secondary current assumed [A]
    float ipn_estimate = 0;  // isn_guess x turns ratio [A]
    float ipn_chosen = 0;    // the standard value chosen [A]
};

IpnGuess guess_rated_primary(double rct_measured, float turns_ratio,
                             std::span<const double> std_primary_currents);

// The guessed ratio as shown: "300:5".
std::string guessed_ratio_text(float ipn_chosen, float isn_guess);

// The primary current that goes into the settings for the rated secondary current shown: the
// guess scaled when the assumed secondary current differs from it (5 A shown, 1 A assumed: five
// times; 1 A shown, 5 A assumed: a fifth); 0 when no scaling is needed.
float rated_primary_for_shown_isn(float ipn_chosen, float isn_guess, std::string_view isn_shown);

}  // namespace eval
