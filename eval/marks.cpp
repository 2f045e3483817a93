#include "eval/marks.h"

#include <cstdio>
#include <cstdlib>

#include "vb/vb.h"

namespace eval {

namespace {

// A measured text: its bound sign, if any, and its number (after the sign).
struct Reading {
    char bound = 0;  // '>', '<' or 0
    double value = 0;
};

Reading read(std::string_view text) {
    if (!text.empty() && (text[0] == '>' || text[0] == '<')) {
        return {text[0], vb::Val(text.substr(1))};
    }
    return {0, vb::Val(text)};
}

// The value at 12 significant digits: the ratio of two texts of a few decimals is compared as
// the decimal quotient it stands for, so that a value exactly on a limit is on it (0.09 s of
// 100 ms is 0.9 and not 0.8999999999999999).
double decimal(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", v);
    return std::strtod(text, nullptr);
}

std::string fs_mark(const MarkInput& in) {
    const double rated = vb::Val(in.limit);
    const Reading fs = read(in.fs);
    if (fs.bound == '>') return std::string(kFail);
    if (fs.bound == '<') return std::string(rated < fs.value ? kFail : kPass);
    if (fs.value == 0) return std::string(kNoValue);
    return std::string(rated >= fs.value ? kPass : kFail);
}

std::string composite_error_mark(const MarkInput& in) {
    const std::string_view accuracy = in.accuracy;
    const double limit = accuracy.empty() ? 0 : vb::Val(accuracy.substr(0, accuracy.size() - 1));
    const double error = vb::Val(in.composite_error);
    if (limit >= error && error != 0) return std::string(kPass);
    if (limit < error) return std::string(kFail);
    return error == 0 ? std::string(kNoValue) : std::string();
}

std::string alf_mark(const MarkInput& in) {
    const double rated = vb::Val(in.limit);
    const Reading alf = read(in.alf);
    if (alf.bound == '<') return std::string(kFail);
    if (alf.bound == '>') return std::string(rated <= alf.value ? kPass : kFail);
    if (alf.value == 0) return std::string(kNoValue);
    return std::string(rated <= alf.value ? kPass : kFail);
}

std::string kr_mark(const MarkInput& in) {
    const double kr = vb::Val(in.kr);
    if (kr == 0) return std::string(kNoValue);
    return std::string(kr <= 10 ? kPass : kFail);
}

std::string ts_mark(const MarkInput& in, double lower, double upper) {
    const double rated = vb::Val(in.rated_ts);
    if (rated == 0) return "";
    const double ts = vb::Val(in.ts);
    const double q = decimal(ts / (rated * 0.001));
    if (q > upper) return std::string(kFail);
    if (ts == 0) return std::string(kNoValue);
    return std::string(q < lower ? kFail : kPass);
}

std::string peak_error_mark(const MarkInput& in) {
    const Reading peak = read(in.peak_error);
    if (peak.bound == '>') return std::string(kFail);
    const double value = peak.bound == 0 ? peak.value : 0;  // "<..." reads as no value
    if (value > 10) return std::string(kFail);
    return std::string(value == 0 ? kNoValue : kPass);
}

std::string ktd_kssc_mark(const MarkInput& in) {
    const bool by_rating = in.method == "按Ktd";
    const double rated_kssc = vb::Val(in.rated_kssc);
    const double rated_ktd = vb::Val(in.rated_ktd);
    if (!(by_rating || in.standard == "60044-6") || rated_kssc == 0 || rated_ktd == 0) return "";
    // With the rating method the evaluation works with the rated Ktd: that is the one judged.
    const double ktd = by_rating ? rated_ktd : vb::Val(in.ktd);
    const Reading kssc = read(in.kssc);
    if (kssc.bound == '<') return std::string(ktd != 0 ? kFail : kNoValue);
    if (rated_kssc * rated_ktd <= ktd * kssc.value) return std::string(kPass);
    return std::string(ktd == 0 ? kNoValue : kFail);
}

bool pass(const std::string& mark) {
    return mark == kPass;
}
bool pass_or_open(const std::string& mark) {
    return mark == kPass || mark.empty();
}
std::int16_t verdict_of(bool passed) {
    return passed ? 1 : 2;
}

}  // namespace

ExcitationMarks excitation_marks(const MarkInput& in) {
    ExcitationMarks m;
    const std::string_view cls = in.ct_class;
    if (cls == "M") {
        m.fs = fs_mark(in);
        m.verdict = verdict_of(pass(m.fs));
    } else if (cls == "P") {
        m.composite_error = composite_error_mark(in);
        m.alf = alf_mark(in);
        m.verdict = verdict_of(pass(m.composite_error) && pass(m.alf));
    } else if (cls == "PR") {
        m.composite_error = composite_error_mark(in);
        m.alf = alf_mark(in);
        m.kr = kr_mark(in);
        m.ts = ts_mark(in, 0.7, 1.3);
        m.verdict =
            verdict_of(pass(m.composite_error) && pass(m.alf) && pass(m.kr) && pass_or_open(m.ts));
    } else if (cls == "PXR") {
        m.kr = kr_mark(in);
        m.verdict = verdict_of(pass(m.kr));
    } else if (cls == "TPX") {
        m.peak_error = peak_error_mark(in);
        m.ktd_kssc = ktd_kssc_mark(in);
        m.verdict = verdict_of(pass(m.peak_error) && pass_or_open(m.ktd_kssc));
    } else if (cls == "TPY") {
        m.kr = kr_mark(in);
        m.ts = ts_mark(in, 0.7, 1.3);
        m.peak_error = peak_error_mark(in);
        m.ktd_kssc = ktd_kssc_mark(in);
        m.verdict = verdict_of(pass(m.kr) && pass(m.peak_error) && pass_or_open(m.ts) &&
                               pass_or_open(m.ktd_kssc));
    } else if (cls == "TPZ") {
        if (in.standard == "60044-6") m.ts = ts_mark(in, 0.9, 1.1);
        m.ktd_kssc = ktd_kssc_mark(in);
        // The combinations the rules decide; any other gives no verdict from this side, so a
        // re-run never keeps a pass or a fail of an earlier one.
        if ((pass(m.ts) && pass_or_open(m.ktd_kssc)) || (pass_or_open(m.ts) && pass(m.ktd_kssc))) {
            m.verdict = 1;
        } else if (m.ts == kFail && m.ktd_kssc == kFail) {
            m.verdict = 2;
        } else {
            m.verdict = 0;
        }
    }
    return m;
}

bool has_excitation_rule(std::string_view ct_class) {
    return excitation_marks({.ct_class = ct_class}).verdict.has_value();
}

}  // namespace eval
