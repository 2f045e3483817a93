#include "app/ct_params.h"

namespace app {

void set_ct_params_defaults(CtParams& params) {
    // Index by index in rising order; indexes not listed keep their text.
    params[ct::report_name] = "";
    params[ct::test_date] = "";
    params[ct::ct_model] = "";
    params[ct::ct_serial] = "";
    params[ct::ct_class] = "P";
    params[ct::rated_frequency] = "50Hz";
    params[ct::standard] = "60044-1";
    params[ct::rated_va] = "5";
    params[ct::rated_pf] = "0.8";
    params[ct::accuracy_m] = "0.2";
    params[ct::accuracy_p] = "5P";
    params[ct::rated_alf] = "20";
    params[ct::rated_ktd] = "";
    params[ct::rated_kssc] = "3";
    params[ct::rated_ts_ms] = "";
    params[ct::tp_ms] = "40";
    params[ct::test_time] = "";
    params[ct::ct_temperature] = "25";
    params[ct::rated_fs] = "5";
    params[ct::extension] = "120";
    params[ct::duty_cycle] = "C-O";
    for (int i = ct::t1_ms; i <= 34; ++i) params[i] = "";
}

}  // namespace app
