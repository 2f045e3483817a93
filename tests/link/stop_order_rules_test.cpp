// The stop orders: which stop command each caller reaches for which running tests.

#include <gtest/gtest.h>

#include <string_view>

#include "link/stop_orders.h"

namespace {

// The stop command's handler name, for the failure messages.
std::string_view stop_command_name(zlink::StopCommand command) {
    using enum zlink::StopCommand;
    switch (command) {
        case None:
            return "none";
        case C5:
            return "Command5_Click";
        case C13:
            return "Command13_Click";
        case C14:
            return "Command14_Click";
        case C16:
            return "Command16_Click";
        case C18:
            return "Command18_Click";
        case C20:
            return "Command20_Click";
        case C24:
            return "Command24_Click";
        case Polarity:
            return "the polarity stop";
    }
    return "none";
}

using zlink::RunningFlags;
using zlink::StopCommand;
using zlink::StopOrder;
using enum StopCommand;

// Flags by letter: A auto, F fast ratio (phase 2), R ratio, E excitation, T winding resistance,
// D demagnetisation, B burden, P PT polarity, Q PT ratio, X PT excitation; the starts that wait
// for their acknowledgement: a automatic, e excitation run, b burden, p PT polarity-ratio; s the
// excitation run started and not stopped, o a polarity pulse.
RunningFlags flags(const char* set) {
    RunningFlags f;
    for (const char* c = set; *c != 0; ++c) {
        switch (*c) {
            case 'A':
                f.auto_running = 1;
                break;
            case 'F':
                f.fast_ratio_phase = 2;
                break;
            case 'R':
                f.ratio_running = 1;
                break;
            case 'E':
                f.excitation_running = 1;
                break;
            case 'T':
                f.rct_running = 1;
                break;
            case 'D':
                f.demag_running = 1;
                break;
            case 'B':
                f.burden_running = 1;
                break;
            case 'P':
                f.pt_polarity_running = 1;
                break;
            case 'Q':
                f.pt_ratio_running = 1;
                break;
            case 'X':
                f.pt_excitation_running = 1;
                break;
            case 'a':
                f.auto_start_pending = 1;
                break;
            case 'e':
                f.excitation_start_pending = 1;
                break;
            case 's':
                f.excitation_started = 1;
                break;
            case 'b':
                f.burden_start_pending = 1;
                break;
            case 'p':
                f.pt_start_pending = 1;
                break;
            case 'o':
                f.polarity_running = 1;
                break;
            default:
                ADD_FAILURE() << *c;
        }
    }
    return f;
}

struct Case {
    StopOrder order;
    const char* running;
    StopCommand expected;
};

TEST(StopOrders, FirstSetFlagInTheCallersOrderWins) {
    const Case cases[] = {
        // Curve end: the excitation run has ended already.
        {StopOrder::CurveEnd, "E", None},
        {StopOrder::CurveEnd, "AR", C20},
        {StopOrder::CurveEnd, "RT", C13},
        {StopOrder::CurveEnd, "B", None},
        {StopOrder::CurveEnd, "Q", C24},
        // Every abnormal end (alarms, errors, failed readings, shutdown): the outermost test
        // first, a start that waits for its acknowledgement counted as its test, the polarity
        // pulse on its own last.
        {StopOrder::Error, "ARE", C20},
        {StopOrder::Error, "aR", C20},
        {StopOrder::Error, "a", C20},
        {StopOrder::Error, "AE", C20},
        {StopOrder::Error, "FR", C20},
        {StopOrder::Error, "Rse", C13},
        {StopOrder::Error, "Tse", C14},
        {StopOrder::Error, "Dse", C16},
        {StopOrder::Error, "PQp", C24},
        {StopOrder::Error, "Xse", C24},
        {StopOrder::Error, "p", C24},
        {StopOrder::Error, "se", C5},
        {StopOrder::Error, "s", C5},
        {StopOrder::Error, "e", C5},
        {StopOrder::Error, "b", C18},
        {StopOrder::Error, "o", Polarity},
        {StopOrder::Error, "Ao", C20},
        {StopOrder::Error, "Po", C24},
        {StopOrder::Error, "F", C20},
        {StopOrder::Error, "RE", C13},
        {StopOrder::Error, "TD", C14},
        {StopOrder::Error, "DB", C16},
        {StopOrder::Error, "PE", C24},
        {StopOrder::Error, "EB", C5},
        {StopOrder::Error, "B", C18},
        {StopOrder::Error, "", None},
        // Alarm tail of the excitation stop: only the PT excitation among the PT tests.
        {StopOrder::AlarmTail, "RT", C13},
        {StopOrder::AlarmTail, "TD", C14},
        {StopOrder::AlarmTail, "DB", C16},
        {StopOrder::AlarmTail, "BA", C18},
        {StopOrder::AlarmTail, "AX", C20},
        {StopOrder::AlarmTail, "X", C24},
        {StopOrder::AlarmTail, "PQ", None},
        {StopOrder::AlarmTail, "EF", None},
        // The ratio evaluation's plausibility limit: the sequence, else the ratio test; the
        // polarity step the sequence keeps open is its stop's to end.
        {StopOrder::RatioLimit, "ARo", C20},
        {StopOrder::RatioLimit, "R", C13},
        {StopOrder::RatioLimit, "FT", None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zlink::choose_stop(c.order, flags(c.running)), c.expected)
            << "order " << static_cast<int>(c.order) << " running \"" << c.running
            << "\": expected " << stop_command_name(c.expected) << ", got "
            << stop_command_name(zlink::choose_stop(c.order, flags(c.running)));
    }
}

TEST(StopOrders, OnlyValuesOneCountAsRunningExceptTheFastRatioPhase) {
    RunningFlags f;
    f.ratio_running = 2;  // not a running value
    EXPECT_EQ(zlink::choose_stop(StopOrder::Error, f), None);
    f.fast_ratio_phase = 1;
    EXPECT_EQ(zlink::choose_stop(StopOrder::Error, f), C20);
    f.fast_ratio_phase = -1;
    EXPECT_EQ(zlink::choose_stop(StopOrder::Error, f), C20);
}

}  // namespace
