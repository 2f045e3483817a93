/*
 * Computes a CT's ratio and phase errors from the measured samples. Sample 0 gives the turns
 * ratio; the step samples give EMF and current tables, from which the exciting currents at the
 * low-current points are interpolated. Those currents replace the measured ones in data.bbisndl,
 * where compute_point_errors reads them, so the interpolation has to run first. Results gather in
 * the shared RatioResults, and the text functions format the error at rated current.
 */
#include "eval/ratio_evaluation.h"

#include "eval/akima.h"
#include "eval/ct_circuit.h"
#include "eval/number_text.h"
#include "eval/single.h"
#include "vb/vb.h"

namespace eval {

namespace {

// The source's series resistance between the set and the CT winding.
constexpr float kSeriesResistance = 11.0F;

// A result kept as its decimal text of seven significant digits, read back.
float seven_digits(float value) {
    return to_single(vb::single_round_trip(value));
}

// The fraction of rated current of each standard point but the extended rating.
constexpr double kPointFraction[5] = {0, 1.0, 0.2, 0.05, 0.01};

}  // namespace

// 234.5 is the usual constant for copper and 309.5 is 234.5 + 75. A winding of 2 ohm at 25 degC
// becomes 2 x 309.5 / 259.5, about 2.385 ohm.
double rct_at_75(double rct_measured, double temperature) {
    return vb::checked_div(rct_measured * 309.5, temperature + 234.5);
}

float turns_ratio_of(double rct_measured, const RatioStageData& data, float test_freq) {
    const float emf = emf_after_drop(to_single(rct_measured), data.bbisndl[0], data.bbisndy[0],
                                     data.bbisnuixwtime[0], data.bbisndlgltime[0], test_freq);
    return to_single(vb::checked_div(emf, data.bbipndy));
}

// Both limits leave 1 % above the ratio named in the message: 5050 against 5000:1, and 1010
// against 5000:5, which is 1000 turns.
std::optional<std::string> turns_ratio_limit(int model, double rated_isn_shown, float turns_ratio) {
    if (model != 5) return std::nullopt;
    if (rated_isn_shown == 1 && turns_ratio > 5050) return "变比值大于5000:1！";
    if (rated_isn_shown == 5 && turns_ratio > 1010) return "变比值大于5000:5！";
    return std::nullopt;
}

bool turns_ratio_implausible(float turns_ratio) {
    return turns_ratio > kImplausibleTurnsRatio;
}

int sample_of_rising_step(int k) {
    return k <= 5 ? 6 - k : 16 - k;
}

// Works in place and should run once per set of samples: the tables are built from the measured
// currents, part of which are then overwritten, so a second run would start from interpolated
// values.
void interpolate_step_currents(RatioStageData& data, RatioResults& results, bool lower_burden_mode,
                               float test_freq) {
    results.emf_table_count = lower_burden_mode ? 10 : 5;
    results.jcbbdy[0] = results.jcbbisndl[0] = 0;
    results.jcbbxxdy[0] = results.jcbbxxisndl[0] = 0;
    for (int k = 1; k <= results.emf_table_count; ++k) {
        const int sample = sample_of_rising_step(k);
        // Each burden fills its own table from element 1, element 0 being the origin: k = 7 reads
        // sample 9 into element 2 of the lower-burden table.
        const int element = k <= 5 ? k : k - 5;
        auto& emf = k <= 5 ? results.jcbbdy : results.jcbbxxdy;
        auto& current = k <= 5 ? results.jcbbisndl : results.jcbbxxisndl;
        emf[element] =
            emf_after_drop(kSeriesResistance, data.bbisndl[sample], data.bbdyjsz[sample],
                           data.bbisnuixwtime[sample], data.bbisndlgltime[sample], test_freq);
        current[element] = data.bbisndl[sample];
    }
    AkimaCoefficients s{};
    // The table holds six points, the origin and five steps. Samples 1 and 2, the extended rating
    // and 100 %, keep their measured currents.
    for (int j = 3; j <= 5; ++j) {
        data.bbisndl[j] =
            to_single(akima_interpolate(results.jcbbdy, results.jcbbisndl, 6, data.bbdy[j], s));
    }
    if (!lower_burden_mode) return;
    for (int j = 8; j <= 10; ++j) {
        data.bbisndl[j] =
            to_single(akima_interpolate(results.jcbbxxdy, results.jcbbxxisndl, 6, data.bbdy[j], s));
    }
}

std::vector<int> computed_points(bool two_point, bool lower_burden_mode, double rated_isn) {
    std::vector<int> points = two_point ? std::vector<int>{0, 1} : std::vector<int>{0, 1, 2, 3, 4};
    if (lower_burden_mode && (rated_isn == 5 || rated_isn == 1)) {
        for (int i = 5; i <= 9; ++i) points.push_back(i);
    }
    return points;
}

void compute_point_errors(PointError kind, const RatioStageData& data, RatioResults& results,
                          const RatioRating& rating, const std::vector<int>& points,
                          float test_freq) {
    struct Point {
        int sample;
        float is, va, pf;
    };
    auto point = [&](int index) {
        // Index 0 to 4 is the rated burden, 5 to 9 the lower one, and the remainder picks the
        // current. With In = 5 A, index 7 means 20 %, so 1 A, sample 8, the lower burden and power
        // factor 1. The 0 in kPointFraction is never used, because remainder 0 takes the extension
        // instead.
        const int within = index % 5;
        const double fraction = within == 0 ? rating.extension / 100 : kPointFraction[within];
        const bool rated = index < 5;
        return Point{index + 1, to_single(fraction * rating.in),
                     rated ? rating.va : rating.lower_va, rated ? rating.pf : 1.0F};
    };
    const float rct = to_single(results.rct_75);
    // Entries of points not listed keep their earlier values.
    for (int index : points) {
        const Point p = point(index);
        const auto s = static_cast<std::size_t>(p.sample);
        const auto i = static_cast<std::size_t>(index);
        if (kind == PointError::Ratio) {
            results.ratio_errors[i] = seven_digits(
                ct_ratio_error(rct, p.va, rating.in, p.is, p.pf, data.bbisndl[s], data.bbdyjsz[s],
                               data.bbisnuixwtime[s], results.turns_ratio, results.rated_ratio,
                               data.bbisndlgltime[s], test_freq));
        } else {
            results.phase_errors[i] = seven_digits(
                ct_phase_error(rct, p.va, rating.in, p.is, p.pf, data.bbisndl[s], data.bbdyjsz[s],
                               data.bbisnuixwtime[s], data.bbisndlgltime[s], test_freq));
        }
    }
}

std::string rated_ratio_text(std::string_view ipn_text, std::string_view isn_text,
                             float error_100) {
    const std::optional<double> isn = whole_number(isn_text);
    const std::string head = std::string(ipn_text) + ":";
    if (!isn) return head + "?";
    // The error scales the rated secondary current: 5 A with an error of -0.2 % gives 5 x 0.998,
    // shown as "4.9900".
    return head + vb::Format(*isn * (static_cast<double>(error_100) / 100 + 1), "#0.0000");
}

std::string ratio_error_text(float error_100) {
    return vb::Format(vb::truncate_thousandths(error_100), "#0.000");
}

}  // namespace eval
