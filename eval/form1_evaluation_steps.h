#pragma once
// The steps of the CT evaluation on the main window, each reading the window's controls into a
// pure computation of eval/ and writing the results back. Called by Form1::Command1_Click in
// the order of the run.

#include <optional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "eval/error_curve.h"
#include "eval/knee_point.h"

namespace eval::form1 {

// The curve as the evaluation reads it from the window.
ExcitationCurve excitation_curve(const app::Form1& f);

// The frequency the curve was measured at (Hz): that of the excitation run, whatever the rated
// frequency box shows now; the box itself before the first run. Every value read off the curve
// (inductances, Lu, Ts, Kr, Ls, Ktd, Kssc) takes it.
double measured_frequency(const app::Form1& f);

// Set-up of the curve view; false when there is no curve (uin = 0). Otherwise the results are
// cleared, the point inductances computed and the table or the plot shown.
bool show_excitation_data(app::Form1& f);
// The knee marker on the plot drawn in this run.
void draw_knee_marker(app::Form1& f, const KneePoint& knee);

// Completion of the nameplate values entered as "?".
void complete_nameplate(app::Form1& f, const KneePoint& knee);

// The parameters from the curve: Rct75, Lu, Ts, Kr, the accuracy limit of the class, Ls, Ktd with
// Eal and the peak error, Kssc, then the error-curve data.
void evaluate_parameters(app::Form1& f, const KneePoint& knee);

// The input of the error curves as the window holds it (rms currents, extended); nothing when
// the temperature or the rated secondary current is not a number.
std::optional<ErrorCurveInput> error_curve_input(const app::Form1& f);

// The marks of the excitation side and the excitation verdict; then the kept ratio measurement
// judged under the same nameplate, and the overall result.
void set_marks_and_verdict(app::Form1& f);
// Every rated value the excitation marks read (with the class, the standard and the method), as
// the boxes show them: a change of any of them asks for the curve to be judged again.
std::vector<std::string> rated_texts_of_marks(const app::Form1& f);

}  // namespace eval::form1
