// Form1: the constant tables and the first values of the shared members.

#include "app/constant_tables.h"
#include "app/form1.h"
#include "forms/error_regime.h"

namespace app {

using forms::skip_on_error;

namespace {

template <std::size_t N>
std::vector<double> table(const double (&values)[N]) {
    return std::vector<double>(values, values + N);
}

}  // namespace

void Form1::build_constant_tables() {
    // In this order: the standard primary currents, the candidates, the class limits.
    skip_on_error([&] { std_primary_currents = table(tables::std_primary_currents); });
    skip_on_error([&] { va_candidates_long = table(tables::va_candidates_long); });
    skip_on_error([&] { va_candidates_short = table(tables::va_candidates_short); });
    skip_on_error([&] { ansi_relay_va = table(tables::ansi_relay_va); });
    skip_on_error([&] { ansi_meter_va = table(tables::ansi_meter_va); });
    skip_on_error([&] { alf_candidates = table(tables::alf_candidates); });
    skip_on_error([&] { fs_candidates = table(tables::fs_candidates); });
    skip_on_error([&] { limit_ratio_01 = table(tables::limit_ratio_01); });
    skip_on_error([&] { limit_ratio_02 = table(tables::limit_ratio_02); });
    skip_on_error([&] { limit_ratio_02s = table(tables::limit_ratio_02s); });
    skip_on_error([&] { limit_ratio_05 = table(tables::limit_ratio_05); });
    skip_on_error([&] { limit_ratio_05s = table(tables::limit_ratio_05s); });
    skip_on_error([&] { limit_ratio_1 = table(tables::limit_ratio_1); });
    skip_on_error([&] { limit_phase_01 = table(tables::limit_phase_01); });
    skip_on_error([&] { limit_phase_02 = table(tables::limit_phase_02); });
    skip_on_error([&] { limit_phase_02s = table(tables::limit_phase_02s); });
    skip_on_error([&] { limit_phase_05 = table(tables::limit_phase_05); });
    skip_on_error([&] { limit_phase_05s = table(tables::limit_phase_05s); });
    skip_on_error([&] { limit_phase_1 = table(tables::limit_phase_1); });
}

void Form1::set_ct_defaults() {
    set_ct_params_defaults(ct_params);
}

void Form1::set_scalar_start_values() {
    skip_on_error([&] { table_view = 0; });
    skip_on_error([&] { uin = 34; });
    skip_on_error([&] { rct_measured = 0.1; });
}

}  // namespace app
