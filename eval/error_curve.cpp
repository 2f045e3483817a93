#include "eval/error_curve.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "eval/akima.h"
#include "eval/single.h"
#include "vb/vb.h"

namespace eval {

namespace {

constexpr int kTablePoints = 101;
constexpr float kExtendUpToAmps = 20.0F;

struct Grid {
    double first;
    double step;
    int count;
};

struct CurveRule {
    double k_m;
    double share;  // D: the secondary current is D times the exciting current
    Grid grid;
};

bool curve_rule(ErrorLimit limit, double rated_secondary, CurveRule& rule) {
    const bool one_amp = rated_secondary == 1;
    if (!one_amp && rated_secondary != 5) return false;  // no grid for other currents
    if (limit == ErrorLimit::ten_percent) {
        rule = {one_amp ? 10.0 : 2.0, 9.0, one_amp ? Grid{0.1, 0.2, 100} : Grid{0.25, 0.5, 40}};
    } else {
        rule = {one_amp ? 20.0 : 4.0, 19.0, one_amp ? Grid{0.05, 0.2, 100} : Grid{0.125, 0.25, 80}};
    }
    return true;
}

// Current and voltage of the curve in ascending order, with room for the extension.
struct Table {
    std::array<float, kTablePoints> amps{};
    std::array<float, kTablePoints> volts{};
    int points_used = 0;  // how many points the interpolation reads
};

// The table holds the points with a positive current and voltage, lowest first; a point with
// a zero or negative value (a reading lost on the way) is left out, and so is a point at the
// current of the one below it. `last` becomes the index of
// the last point kept. False when the columns do not hold uin points, when a value is not a
// number, or when fewer than two points remain.
bool fill_table(const ErrorCurveInput& in, Table& t, int& last) {
    const int u = in.uin;
    if (u < 1 || u >= kTablePoints || static_cast<std::size_t>(u) >= in.current.size() ||
        static_cast<std::size_t>(u) >= in.urms.size())
        return false;
    std::size_t to = 0;
    for (int i = 0; i <= u; ++i) {
        const auto from = static_cast<std::size_t>(u - i);
        const float amps = in.current[from];
        const float volts = in.urms[from];
        if (!std::isfinite(amps) || !std::isfinite(volts)) return false;
        if (!(amps > 0) || !(volts > 0)) continue;
        // One point per current: the interpolation cannot read two (eval/ascending_curve.h).
        if (to > 0 && amps == t.amps[to - 1]) continue;
        t.amps[to] = amps;
        t.volts[to] = volts;
        ++to;
    }
    last = static_cast<int>(to) - 1;
    return last >= 1;
}

// Mean growth factor of the last three steps, kept as a single.
float growth(const std::array<float, kTablePoints>& v, int u) {
    const auto at = [&](int i) { return static_cast<double>(v[static_cast<std::size_t>(i)]); };
    return to_single((vb::checked_div(at(u - 2), at(u - 3)) +
                      vb::checked_div(at(u - 1), at(u - 2)) + vb::checked_div(at(u), at(u - 1))) /
                     3);
}

// Grows the table until its current passes 20 A or the table is full (index 100, whatever the
// growth factor). False when a grown current does not rise above the one before it (a growth
// factor of 1 or below), which leaves no curve to read. Raises run-time error 6 when a grown
// value leaves the single range.
bool extend(Table& t, int u, int& added) {
    const float rx = growth(t.amps, u);
    const float ry = growth(t.volts, u);
    added = 0;
    while (t.amps[static_cast<std::size_t>(u + added)] <= kExtendUpToAmps &&
           u + added + 1 < kTablePoints) {
        const auto next = static_cast<std::size_t>(u + added + 1);
        // The products are kept as singles; one beyond their range is a run-time error.
        t.amps[next] = to_single(static_cast<double>(rx) * t.amps[next - 1]);
        t.volts[next] = to_single(static_cast<double>(ry) * t.volts[next - 1]);
        if (!(t.amps[next] > t.amps[next - 1])) return false;
        ++added;
    }
    return true;
}

}  // namespace

ErrorCurve error_curve(ErrorLimit limit, const ErrorCurveInput& input) {
    CurveRule rule{};
    Table table;
    int u = 0;
    if (!curve_rule(limit, input.rated_secondary, rule) || !fill_table(input, table, u)) return {};

    try {
        if (u >= 3 && input.extend) {
            int added = 0;
            if (!extend(table, u, added)) return {};
            table.points_used = u + added - 1;
        } else {
            table.points_used = u < 3 ? u : u - 1;
        }
        const double r75 = vb::checked_div(input.rct_measured * 309.5, input.temperature + 234.5);

        std::array<double, kTablePoints> amps{};
        std::array<double, kTablePoints> volts{};
        for (std::size_t i = 0; i < kTablePoints; ++i) {
            amps[i] = table.amps[i];
            volts[i] = table.volts[i];
        }
        AkimaTable volts_at(amps, volts, table.points_used);

        ErrorCurve curve;
        std::size_t index = 0;
        for (int i = 0; i < rule.grid.count; ++i) {
            const double ie = i == 0 ? rule.grid.first : rule.grid.step * i;
            const double emf = volts_at(ie) - r75 * ie;
            double zl = emf / (rule.share * ie) - r75;
            double m = rule.k_m * ie;
            if (input.zero_non_positive && zl <= 0) zl = m = 0;
            if (index == curve.entries.size()) curve.entries.emplace_back();
            curve.entries[index] = {m, zl};
            if (zl >= 0 && m >= 0.4) ++index;
        }
        curve.last = index > 0 ? static_cast<int>(index) - 1 : 0;
        return curve;
    } catch (const vb::RuntimeError&) {
        return {};  // an arithmetic fault: the curve cannot be read
    }
}

}  // namespace eval
