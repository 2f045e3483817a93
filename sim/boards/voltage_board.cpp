#include "sim/boards/voltage_board.h"

#include <algorithm>
#include <cmath>

#include "sim/boards/board_timing.h"

namespace sim {

using namespace zlink;

VoltageBoard::VoltageBoard(Rig& rig) : BoardModel(Board::Volt, rig) {}

void VoltageBoard::on_command(float code, std::span<const float>, std::int64_t) {
    if (code == VOLT_MEASURE_RATIO_SECONDARY) {
        answer(VOLT_MARK_RATIO_SECONDARY, secondary_volts());
    } else if (code == VOLT_MEASURE_RATIO_PRIMARY) {
        answer(VOLT_MARK_RATIO_PRIMARY, primary_volts());
    } else if (code == VOLT_MEASURE_SENSE) {
        answer(VOLT_MARK_SENSE_VOLTAGE,
               rig().pt_primary_drive > 0.0 ? pt_secondary_volts() : primary_volts());
    } else if (code == VOLT_MEASURE_LOAD) {
        answer(VOLT_MARK_LOAD_VOLTAGE,
               rig().burden_current > 0.0 ? burden_volts() : secondary_volts());
    } else if (code == VOLT_TRIGGER && rig().dc_current > 0.0) {
        // The DC stage: the voltage across the winding, then (on request) across the loop.
        answer(VOLT_MARK_RCT_VOLTAGE, static_cast<float>(rig().dc_current * winding_ohm()));
    } else if (code == VOLT_CONTINUE_DC && rig().dc_current > 0.0) {
        answer(VOLT_MARK_TOTAL_VOLTAGE,
               static_cast<float>(rig().dc_current * (winding_ohm() + rig().dc_lead_ohm)));
    }
}

float VoltageBoard::secondary_volts() const {
    return rig().output_on ? static_cast<float>(rig().amplitude) : kNoSignalVolts;
}

float VoltageBoard::burden_volts() const {
    const double v = rig().burden_current * rig().dut.ct.burden_ohm;
    return v > kNoSignalVolts ? static_cast<float>(v) : kNoSignalVolts;
}

float VoltageBoard::pt_secondary_volts() const {
    // The set drives the PT primary; the secondary reads it divided by the ratio (rms, no sign).
    const double v = std::abs(rig().dut.pt.secondary_voltage(rig().pt_primary_drive));
    return v > kNoSignalVolts ? static_cast<float>(v) : kNoSignalVolts;
}

float VoltageBoard::primary_volts() const {
    // The output drives the secondary winding; the primary sees it divided by the ratio. The
    // board measures rms values: no sign. With no output only what the primary carries itself
    // (a live or induced voltage) is seen.
    if (!rig().output_on) {
        return std::max(kNoSignalVolts, static_cast<float>(rig().dut.primary_residual_volts));
    }
    const DeviceUnderTest& dut = rig().dut;
    double v = 0.0;
    if (dut.type == DeviceUnderTest::Type::Ct) {
        v = dut.ct.turns_ratio > 0.0 ? rig().amplitude / dut.ct.turns_ratio : 0.0;
        v *= std::abs(wiring_sign(dut.ct.wiring));
    } else {
        v = std::abs(dut.pt.primary_voltage(rig().amplitude));
    }
    return v > kNoSignalVolts ? static_cast<float>(v) : kNoSignalVolts;
}

double VoltageBoard::winding_ohm() const {
    const DeviceUnderTest& dut = rig().dut;
    return dut.type == DeviceUnderTest::Type::Ct ? dut.ct.winding_resistance
                                                 : dut.pt.secondary_resistance;
}

void VoltageBoard::answer(float marker, float value) {
    emit_sequence({marker, value}, kVoltageMeasureMs);
}

}  // namespace sim
