#pragma once
// The CT settings record: 36 texts that mirror the CT entry controls, indexed 0 to 35. The
// names below are the indexes; indexes 4, 5, 6 and 31 to 35 belong to no control.

#include <array>
#include <string>

namespace app {

namespace ct {
enum Index : int {
    report_name = 0,
    test_date = 1,
    ct_model = 2,
    ct_serial = 3,
    ct_class = 7,
    rated_frequency = 8,
    rated_isn = 9,
    standard = 10,
    rated_va = 11,
    rated_ipn = 12,
    rated_pf = 13,
    accuracy_m = 14,
    accuracy_p = 15,
    rated_alf = 16,
    rated_ktd = 17,
    rated_kssc = 18,
    rated_ts_ms = 19,
    tp_ms = 20,
    test_time = 21,
    ct_temperature = 22,
    rated_fs = 23,
    extension = 24,
    duty_cycle = 25,
    t1_ms = 26,
    t2_ms = 27,
    t_al1_ms = 28,
    t_al2_ms = 29,
    tfr_ms = 30,
};
inline constexpr int kCount = 36;
}  // namespace ct

using CtParams = std::array<std::string, ct::kCount>;

// The first texts start-up gives the record, before the entry controls overwrite most of them.
void set_ct_params_defaults(CtParams& params);

}  // namespace app
