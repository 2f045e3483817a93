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

    Wiring wiring() const { return type == Type::Ct ? ct.wiring : pt.wiring; }
    void set_wiring(Wiring w) { (type == Type::Ct ? ct.wiring : pt.wiring) = w; }
};

}  // namespace sim
