// The CT parameters of one evaluation run, in their order: Lu, Rct75, Ts, Kr, the accuracy
// limit of the class, Ls, Ktd with Eal and the peak error, Kssc; then the error-curve data.
// A parameter without a value leaves its box as the clearing left it.

#include "eval/accuracy_limit.h"
#include "eval/ascending_curve.h"
#include "eval/ct_circuit.h"
#include "eval/ct_parameters.h"
#include "eval/form1_evaluation_steps.h"
#include "eval/kssc.h"
#include "eval/number_text.h"
#include "eval/transient_factor.h"
#include "link/link_codes.h"
#include "vb/vb.h"

namespace eval::form1 {

namespace {

using app::ct::Index;

float leading(const app::Form1& f, Index member) {
    return static_cast<float>(vb::Val(f.ct_params[member]));
}

// Lu, Ts, Kr and Ls are shown by the full models; the P-only and M-only models empty and
// disable their boxes instead.
void show_model_value(app::Form1& f, forms::TextBox& box, forms::Label& label,
                      const std::optional<double>& value, const char* pattern) {
    if (!value) return;
    if (f.yjbm == 3 || f.yjbm == 7) {
        box.set_Text(vb::Format(*value, pattern));
    } else if (f.yjbm == zlink::MODEL_P_ONLY || f.yjbm == zlink::MODEL_M_ONLY) {
        box.set_Text("");
        box.set_Enabled(false);
        label.set_Enabled(false);
    }
}

std::string with_prefix(EmfRange range, double value) {
    return std::string(bound_prefix(range)) + vb::Format(value, "#0.000");
}

std::optional<float> loop_z(const app::Form1& f, double rct75) {
    try {
        return loop_impedance(static_cast<float>(rct75), leading(f, app::ct::rated_va),
                              leading(f, app::ct::rated_isn), leading(f, app::ct::rated_pf));
    } catch (const vb::RuntimeError&) {
        return std::nullopt;  // no loop for these ratings (In = 0, a factor above 1)
    }
}

void instrument_security_factor(app::Form1& f, float z) {
    CtResults& r = f.ct_results;
    const float in = leading(f, app::ct::rated_isn);
    const auto emf = alfujs2(z, f.exc_urms, f.exc_irms, f.uin_single, 10);
    const std::optional<double> fs = emf ? limit_factor(*emf, z, in) : std::nullopt;
    if (!fs) return;
    r.emf_range_flag = static_cast<std::int16_t>(emf->range);
    if (f.yjbm == 3 || f.yjbm == zlink::MODEL_M_ONLY || f.yjbm == 7) {
        const std::string text = with_prefix(emf->range, *fs);
        f.Text15.set_Text(text);
        if (f.yjbm == zlink::MODEL_M_ONLY) f.Text71.set_Text(text);
        const std::optional<double> standard =
            f.Combo5.Text() == "?" ? completed_fs(*fs) : std::nullopt;
        if (standard) {
            const std::string value = vb::single_to_text(static_cast<float>(*standard));
            f.Combo5.set_Text(value);
            f.ct_params[app::ct::rated_fs] = value;
        }
    } else if (f.yjbm == zlink::MODEL_P_ONLY) {
        f.Text15.set_Text("");
        f.Text15.set_Enabled(false);
        f.Label65.set_Enabled(false);
    }
    r.emf_range_flag = 0;
}

void accuracy_limit_factor(app::Form1& f, float z, double rct75) {
    CtResults& r = f.ct_results;
    const float in = leading(f, app::ct::rated_isn);
    const auto error_limit = static_cast<float>(vb::Val(f.Combo3.Text()));
    const auto emf = alfujs2(z, f.exc_urms, f.exc_irms, f.uin_single, error_limit);
    const std::optional<double> alf = emf ? limit_factor(*emf, z, in) : std::nullopt;
    if (alf) {
        r.emf_range_flag = static_cast<std::int16_t>(emf->range);
        f.Text67.set_Text(with_prefix(emf->range, *alf));
        r.emf_range_flag = 0;
        const std::optional<double> standard =
            f.Combo5.Text() == "?" ? completed_alf(*alf) : std::nullopt;
        if (standard) {
            const std::string value = vb::single_to_text(static_cast<float>(*standard));
            f.Combo5.set_Text(value);
            f.ct_params[app::ct::rated_alf] = value;
        }
    }
    const std::string isn_box = f.Combo7.Text();
    const std::string alf_box = f.Combo5.Text();
    const std::optional<double> ec = composite_error(
        {f.exc_urms, f.exc_irms, f.uin, f.uin_single, rct75, f.ct_params[app::ct::rated_va],
         f.ct_params[app::ct::rated_isn], f.ct_params[app::ct::rated_pf], isn_box, alf_box});
    if (ec) f.Text3.set_Text(vb::Format(*ec, "##0.00000"));
}

void accuracy_limit(app::Form1& f, const std::optional<double>& rct75) {
    const std::string cls = f.Combo10.Text();
    const bool metering = cls == "M";
    const bool protection = cls == "P" || cls == "PR" || cls == "PX" || cls == "PXR";
    if ((!metering && !protection) || !rct75) return;
    const std::optional<float> z = loop_z(f, *rct75);
    if (!z) return;
    if (metering) {
        instrument_security_factor(f, *z);
    } else {
        accuracy_limit_factor(f, *z, *rct75);
    }
}

void kssc(app::Form1& f, const std::optional<double>& ktd, const std::optional<double>& rct75) {
    CtResults& r = f.ct_results;
    if (!rct75) return;
    const auto k =
        ksscjs({f.exc_ipeak, f.exc_l, f.uin_single, static_cast<float>(vb::Val(f.Combo7.Text())),
                static_cast<float>(*rct75), static_cast<float>(vb::Val(f.Combo1.Text())),
                static_cast<float>(vb::Val(f.Combo4.Text())),
                static_cast<float>(measured_frequency(f)), static_cast<float>(ktd.value_or(0))});
    if (!k) return;
    r.kssc_value = k->value;
    r.kssc_range_flag = static_cast<std::int16_t>(k->range);
    f.Text56.set_Text(with_prefix(k->range, k->value));
}

void transient(app::Form1& f, const CtParameters& p, const std::optional<double>& rct75) {
    TransientInput in;
    const std::string cls = f.Combo10.Text(), standard = f.Combo9.Text(), method = f.Combo2.Text(),
                      cycle = f.Combo15.Text(), tp = f.Combo11.Text();
    const std::string t_al1 = f.Text19.Text(), t1 = f.Text58.Text(), t_al2 = f.Text60.Text(),
                      tfr = f.Text61.Text(), rated_ktd = f.Text68.Text();
    in.ct_class = cls;
    in.standard = standard;
    in.method = method;
    in.duty_cycle = cycle;
    in.tp = tp;
    in.t_al1 = t_al1;
    in.t1 = t1;
    in.t_al2 = t_al2;
    in.tfr = tfr;
    in.rated_ktd = rated_ktd;
    in.ts = p.ts.value_or(0);
    in.frequency = measured_frequency(f);
    const TransientFactor t = transient_factor(in);
    if (t.write_ktd_box) f.Text7.set_Text(t.ktd ? vb::Format(*t.ktd, "#####0.000") : "");
    if (t.eal_follows && rct75) {
        const std::optional<AscendingCurve> curve = ascending_curve(f.exc_ipeak, f.exc_urms, f.uin);
        if (curve) {
            const auto e = peak_error({t.ktd.value_or(0), *rct75, leading(f, app::ct::rated_isn),
                                       leading(f, app::ct::rated_va),
                                       leading(f, app::ct::rated_kssc), curve->x, curve->y});
            if (e) {
                f.Text65.set_Text(e->eal_text);
                if (e->peak_text) f.Text22.set_Text(*e->peak_text);
            }
        }
    }
    if (t.run_kssc) kssc(f, t.ktd, rct75);
}

}  // namespace

void evaluate_parameters(app::Form1& f, const KneePoint& knee) {
    const std::optional<double> rct75 =
        rct_at_75(f.ct_results.rct_measured, f.ct_params[app::ct::ct_temperature]);
    CtParameters p;
    if (knee.exists()) {
        CtParameterInput in;
        in.curve = excitation_curve(f);
        in.exc_remanence = f.exc_remanence;
        in.uin_single = f.uin_single;
        in.frequency = measured_frequency(f);
        in.rct75 = rct75;
        in.rated_va = f.ct_params[app::ct::rated_va];
        in.rated_isn = f.ct_params[app::ct::rated_isn];
        in.rated_pf = f.ct_params[app::ct::rated_pf];
        p = ct_parameters(in);
    }
    show_model_value(f, f.Text6, f.Label6, p.lu, "####0.00");
    if (rct75) f.Text16.set_Text(vb::Format(*rct75, "####0.0000"));
    f.Text24.set_Text(vb::Format(f.ct_results.rct_measured, "####0.0000"));
    show_model_value(f, f.Text18, f.Label66, p.ts, "#####0.0000");
    show_model_value(f, f.Text4, f.Label4, p.kr ? std::optional<double>(100 * *p.kr) : std::nullopt,
                     "#####0.00");
    accuracy_limit(f, rct75);
    show_model_value(f, f.Text5, f.Label5, p.ls, "#####0.000");
    if (p.peak_knee.ug != 0 && p.lu_data_ok) transient(f, p, rct75);
    f.ct_results.kssc_range_flag = 0;
    f.CTU10();
    f.CTU5();
}

std::optional<ErrorCurveInput> error_curve_input(const app::Form1& f) {
    const std::optional<double> temperature = whole_number(f.ct_params[app::ct::ct_temperature]);
    const std::optional<double> isn = whole_number(f.Combo7.Text());
    if (!temperature || !isn) return std::nullopt;
    ErrorCurveInput in;
    in.current = f.exc_irms;
    in.urms = f.exc_urms;
    in.uin = f.uin;
    in.rct_measured = f.ct_results.rct_measured;
    in.temperature = *temperature;
    in.rated_secondary = *isn;
    return in;
}

}  // namespace eval::form1

namespace app {

namespace {

void error_curve_data(Form1& f, eval::ErrorLimit limit, eval::ErrorCurve& out) {
    if (f.uin == 0) return;
    const std::optional<eval::ErrorCurveInput> in = eval::form1::error_curve_input(f);
    out = in ? eval::error_curve(limit, *in) : eval::ErrorCurve{};
}

}  // namespace

void Form1::CTU10() {
    error_curve_data(*this, eval::ErrorLimit::ten_percent, ct_results.curve10);
}

void Form1::CTU5() {
    error_curve_data(*this, eval::ErrorLimit::five_percent, ct_results.curve5);
}

}  // namespace app
