#pragma once
// How the ratio results are shown: which result-grid cell shows which error, and the text of a
// cell by the rounding option and the metering class. The ratio-error grid and the phase grid
// share the layout; row 1 is the rated burden, row 2 the lower-limit burden, columns 6 to 2 the
// extended rating, 100 %, 20 %, 5 % and 1 % (1 % only for the classes "0.2S" and "0.5S").

#include <string>
#include <string_view>
#include <vector>

namespace eval {

struct ResultCell {
    int row;
    int col;
    int index;  // into the ratio and phase error arrays
};

// The cells a display writes, in writing order (column by column, row 1 before row 2). A
// two-point test shows only the rated current at the rated burden.
std::vector<ResultCell> result_cells(bool two_point, bool lower_burden_mode,
                                     std::string_view accuracy);

// Cell texts. Rounded: to the class's step ("#0.00", "#0.0" for class "1"; phase "#0", "#0.0"
// for class "0.1"); not rounded: cut to thousandths ("#0.000"; phase "#0.00"). A two-point test's
// one cell shows the raw value ("#0.000"; phase "#0.00").
std::string ratio_cell_text(float value, bool two_point, bool rounding, std::string_view accuracy);
std::string phase_cell_text(float value, bool two_point, bool rounding, std::string_view accuracy);

// The phase displacement at rated current as the rated-condition box shows it, cut to
// thousandths.
std::string phase_summary_text(float phase_100);

// The turns-ratio error in percent against the rated ratio, "#0.000".
std::string turns_ratio_error_text(float turns_ratio, float rated_ratio);

}  // namespace eval
