#include "sim/boards/test_set.h"

namespace sim {

TestSet::TestSet(TestSetConfig config) : wave_(rig_), volt_(rig_), cur_(rig_, config.current) {
    rig_.dut = config.dut;
    wave_.set_faults(config.wave_faults);
    volt_.set_faults(config.volt_faults);
    cur_.set_faults(config.cur_faults);
    rig_.sequences = config.sequences;
}

BoardModel& TestSet::board(zlink::Board which) {
    switch (which) {
        case zlink::Board::Wave:
            return wave_;
        case zlink::Board::Volt:
            return volt_;
        case zlink::Board::Cur:
            break;
    }
    return cur_;
}

}  // namespace sim
