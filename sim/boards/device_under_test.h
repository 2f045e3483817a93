#pragma once
// The transformer connected to the test set: a CT or a PT.

#include "sim/boards/ct_model.h"
#include "sim/boards/pt_model.h"

namespace sim {

struct DeviceUnderTest {
    enum class Type { Ct, Pt };
    Type type = Type::Ct;
    CtModel ct{};
    PtModel pt{};
    // Voltage on the primary side with no output of the set (a live or induced primary) [V].
    double primary_residual_volts = 0.0;

    Wiring wiring() const { return type == Type::Ct ? ct.wiring : pt.wiring; }
    void set_wiring(Wiring w) { (type == Type::Ct ? ct.wiring : pt.wiring) = w; }
};

}  // namespace sim
