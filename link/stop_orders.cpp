/*
 * Picks the one stop command that fits a set of running flags. The order selects a table of rows,
 * the rows are tried from top to bottom, and the first one whose condition holds gives the
 * command. The tables are constant and nothing is kept between calls, so the sequence of the rows
 * is the whole decision: moving a row changes which test is stopped when several flags are set at
 * once.
 */
#include "link/stop_orders.h"

#include <initializer_list>
#include <span>

namespace zlink {
namespace {

// Conditions on the flags rather than single flags: several join a running flag with its pending
// start, or join the three PT tests into one.
enum class Flag {
    Auto,
    AutoOrItsStart,
    FastRatio,
    Ratio,
    ExcitationOrItsStart,
    Rct,
    Demag,
    Burden,
    BurdenOrItsStart,
    AnyPt,
    AnyPtOrItsStart,
    PtExc,
    Polarity
};

struct Row {
    Flag flag;
    StopCommand stop;
};

// The phase of the fast ratio counts at any value but 0; every other flag counts only at exactly
// 1.
bool is_set(Flag flag, const RunningFlags& f) {
    switch (flag) {
        case Flag::Auto:
            return f.auto_running == 1;
        case Flag::AutoOrItsStart:
            return f.auto_running == 1 || f.auto_start_pending == 1;
        case Flag::FastRatio:
            return f.fast_ratio_phase != 0;
        case Flag::Ratio:
            return f.ratio_running == 1;
        case Flag::ExcitationOrItsStart:
            return f.excitation_running == 1 || f.excitation_started == 1 ||
                   f.excitation_start_pending == 1;
        case Flag::Rct:
            return f.rct_running == 1;
        case Flag::Demag:
            return f.demag_running == 1;
        case Flag::Burden:
            return f.burden_running == 1;
        case Flag::BurdenOrItsStart:
            return f.burden_running == 1 || f.burden_start_pending == 1;
        case Flag::AnyPt:
            return f.pt_polarity_running == 1 || f.pt_ratio_running == 1 ||
                   f.pt_excitation_running == 1;
        case Flag::AnyPtOrItsStart:
            return is_set(Flag::AnyPt, f) || f.pt_start_pending == 1;
        case Flag::PtExc:
            return f.pt_excitation_running == 1;
        case Flag::Polarity:
            return f.polarity_running == 1;
    }
    return false;
}

using enum StopCommand;

constexpr Row kCurveEnd[] = {{Flag::Auto, C20},
                             {Flag::Ratio, C13},
                             {Flag::Rct, C14},
                             {Flag::Demag, C16},
                             {Flag::AnyPt, C24}};
// The outermost test first: the automatic sequence holds its ratio test, polarity and
// excitation run; the ratio, winding-resistance, demagnetisation and PT tests hold their
// excitation run or polarity step. A test on its own last.
constexpr Row kError[] = {{Flag::AutoOrItsStart, C20},
                          {Flag::FastRatio, C20},
                          {Flag::Ratio, C13},
                          {Flag::Rct, C14},
                          {Flag::Demag, C16},
                          {Flag::AnyPtOrItsStart, C24},
                          {Flag::ExcitationOrItsStart, C5},
                          {Flag::BurdenOrItsStart, C18},
                          {Flag::Polarity, Polarity}};
// Here Auto stands behind the single tests: with auto_running and ratio_running both 1 this table
// gives C13, where kError and kCurveEnd give C20.
constexpr Row kAlarmTail[] = {{Flag::Ratio, C13},  {Flag::Rct, C14},  {Flag::Demag, C16},
                              {Flag::Burden, C18}, {Flag::Auto, C20}, {Flag::PtExc, C24}};

constexpr Row kRatioLimit[] = {{Flag::Auto, C20}, {Flag::Ratio, C13}};

// The span points into constant tables of static storage, so it stays valid after the return.
std::span<const Row> rows_of(StopOrder order) {
    switch (order) {
        case StopOrder::CurveEnd:
            return kCurveEnd;
        case StopOrder::Error:
            return kError;
        case StopOrder::AlarmTail:
            return kAlarmTail;
        case StopOrder::RatioLimit:
            return kRatioLimit;
    }
    // Only a value outside the enumeration gets here; the empty span then makes choose_stop return
    // None.
    return {};
}

}  // namespace

StopCommand choose_stop(StopOrder order, const RunningFlags& flags) {
    for (const Row& row : rows_of(order)) {
        if (is_set(row.flag, flags)) return row.stop;
    }
    return StopCommand::None;
}

}  // namespace zlink
