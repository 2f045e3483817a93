#include "link/stop_orders.h"

#include <initializer_list>
#include <span>

namespace zlink {
namespace {

enum class Flag {
    Auto,
    FastRatio,
    Ratio,
    Excitation,
    Rct,
    Demag,
    Burden,
    AnyPt,
    PtPolarityOrExc,
    PtExc
};

struct Row {
    Flag flag;
    StopCommand stop;
};

bool is_set(Flag flag, const RunningFlags& f) {
    switch (flag) {
        case Flag::Auto:
            return f.auto_running == 1;
        case Flag::FastRatio:
            return f.fast_ratio_phase != 0;
        case Flag::Ratio:
            return f.ratio_running == 1;
        case Flag::Excitation:
            return f.excitation_running == 1;
        case Flag::Rct:
            return f.rct_running == 1;
        case Flag::Demag:
            return f.demag_running == 1;
        case Flag::Burden:
            return f.burden_running == 1;
        case Flag::AnyPt:
            return f.pt_polarity_running == 1 || f.pt_ratio_running == 1 ||
                   f.pt_excitation_running == 1;
        case Flag::PtPolarityOrExc:
            return f.pt_polarity_running == 1 || f.pt_excitation_running == 1;
        case Flag::PtExc:
            return f.pt_excitation_running == 1;
    }
    return false;
}

using enum StopCommand;

constexpr Row kWiring[] = {{Flag::Auto, C20}, {Flag::Ratio, C13}, {Flag::Excitation, C5},
                           {Flag::Rct, C14},  {Flag::Demag, C16}, {Flag::PtPolarityOrExc, C24}};
constexpr Row kProtection[] = {{Flag::Excitation, C5}, {Flag::FastRatio, C20}, {Flag::Ratio, C13},
                               {Flag::Rct, C14},       {Flag::Demag, C16},     {Flag::Burden, C18},
                               {Flag::Auto, C20},      {Flag::AnyPt, C24}};
constexpr Row kInductance[] = {{Flag::Excitation, C5}, {Flag::Ratio, C13},  {Flag::Rct, C14},
                               {Flag::Demag, C16},     {Flag::Burden, C18}, {Flag::Auto, C20},
                               {Flag::AnyPt, C24}};
constexpr Row kCurveEnd[] = {{Flag::Auto, C20},
                             {Flag::Ratio, C13},
                             {Flag::Rct, C14},
                             {Flag::Demag, C16},
                             {Flag::AnyPt, C24}};
constexpr Row kError[] = {{Flag::Auto, C20},      {Flag::FastRatio, C20}, {Flag::Ratio, C13},
                          {Flag::Rct, C14},       {Flag::Demag, C16},     {Flag::AnyPt, C24},
                          {Flag::Excitation, C5}, {Flag::Burden, C18}};
constexpr Row kAlarmTail[] = {{Flag::Ratio, C13},  {Flag::Rct, C14},  {Flag::Demag, C16},
                              {Flag::Burden, C18}, {Flag::Auto, C20}, {Flag::PtExc, C24}};

std::span<const Row> rows_of(StopOrder order) {
    switch (order) {
        case StopOrder::Wiring:
            return kWiring;
        case StopOrder::Protection:
            return kProtection;
        case StopOrder::Inductance:
            return kInductance;
        case StopOrder::CurveEnd:
            return kCurveEnd;
        case StopOrder::Error:
            return kError;
        case StopOrder::AlarmTail:
            return kAlarmTail;
    }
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
