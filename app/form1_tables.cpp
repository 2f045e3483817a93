// Form1: the first values of the CT record and of the scalar members.

#include "app/form1.h"
#include "forms/error_regime.h"

namespace app {

using forms::skip_on_error;

void Form1::set_ct_defaults() {
    set_ct_params_defaults(ct_params);
}

void Form1::set_scalar_start_values() {
    skip_on_error([&] { curve_view.table_view = 0; });
    skip_on_error([&] { uin = 34; });
    skip_on_error([&] { ct_results.rct_measured = 0.1; });
}

}  // namespace app
