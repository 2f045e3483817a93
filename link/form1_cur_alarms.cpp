// Form1: the current board's handover report and its zero-current alarm (the low-inductance
// alarm is tested with the DC check, form1_dc_stage.cpp).

#include "app/form1.h"
#include "link/link_codes.h"
#include "platform/runtime.h"

namespace app {

bool Form1::cur_handover_block() {
    if (link_state.current.value == zlink::CUR_HANDOVER) {
        // Answered only when the waveform board did not announce the handover itself first.
        if (link_state.wave_handover_seen != 1) {
            comsend(zlink::PORT_WAVE, zlink::WAVE_HANDOVER_FROM_CUR);
        }
        link_state.wave_handover_seen = 0;
    }
    return false;
}

bool Form1::cur_current_zero_block() {
    if (link_state.current.value != zlink::CUR_ALARM_CURRENT_ZERO) return false;
    // An alarm like the others: whatever runs or waits for its acknowledgement is stopped (not
    // only an excitation run), then the operator is told.
    alarm_stop_and_tell("电流采集值为0，请重新上电！", "停止输出");
    link_state.current.value = 0;
    return true;
}

}  // namespace app
