// Form1: the result display options. The rounding option rewrites both ratio result grids from
// the last ratio test's errors (and keeps the choice for metering CTs); "Ipn/Isn" rewrites the
// fast ratio's result box, as a change of the rated currents does. Neither changes a mark or
// measures anything again.

#include "app/form1.h"
#include "link/link_codes.h"
#include "settings/coarse_ratio_text.h"
#include "settings/settings_keys.h"
#include "vb/vb.h"

namespace app {

void Form1::Check9_Click() {
    const bool metering = Combo10.Text() == "M";
    const bool ticked = Check9.Value() == 1;
    const std::string& accuracy = ct_params[ct::accuracy_m];
    if (metering && ticked) {
        settings_file().write_flag(settings::flags::rounding, "1");
    } else if (metering && !ticked && accuracy != "5" && accuracy != "3") {
        settings_file().write_flag(settings::flags::rounding, "0");
    }
    if (ct_results.ratio.ratio_results_ready != 1) return;
    for (forms::Grid* grid : {&MSFlexGrid2, &MSFlexGrid1}) {
        grid->set_Cols(7);
        grid->set_Rows(5);
    }
    write_result_grids(false);
}

void Form1::Check16_Click() {
    show_coarse_ratio();
}

void Form1::show_coarse_ratio() {
    // A box without a result (its leading number 0) stays as it is; so does the box of a
    // metering-only set, which shows the FS there.
    if (vb::Val(Text71.Text()) == 0 || yjbm == zlink::MODEL_M_ONLY) return;
    Text71.set_Text(settings::coarse_ratio_text(
        link_state.volt.coarse_ratio,
        {Combo7.Text(), Check16.Value() == 1, ct_params[ct::rated_isn], ct_params[ct::rated_ipn]}));
}

}  // namespace app
