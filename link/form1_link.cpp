// Form1: sending link words and the common head of the three receive handlers.

#include <cstring>

#include "app/form1.h"
#include "link/link_codes.h"
#include "link/link_word.h"
#include "platform/runtime.h"
#include "vb/vb.h"

namespace app {

void Form1::bind_link_events() {
    MSComm1.OnComm = on(&Form1::MSComm1_OnComm);
    MSComm2.OnComm = on(&Form1::MSComm2_OnComm);
    MSComm4.OnComm = on(&Form1::MSComm4_OnComm);
}

void Form1::comsend(std::uint8_t comcount, float senddata) {
    const zlink::WordBytes bytes = zlink::encode_word(senddata);
    forms::SerialControl* port = nullptr;
    switch (comcount) {
        case zlink::PORT_WAVE:
            port = &MSComm1;
            break;
        case zlink::PORT_VOLT:
            port = &MSComm2;
            break;
        case zlink::PORT_CUR:
            port = &MSComm4;
            break;
        default:
            return;
    }
    port->Output(bytes);
    // Empties the transmit queue as the serial control defines it: the bytes just handed to
    // the device are kept and always sent, so the word written above is never lost here.
    port->set_OutBufferCount(0);
}

void Form1::link_gap() {
    link_pause(zlink::LINK_GAP_MS);
}

void Form1::link_pause(int ms) {
    platform::runtime().sleep(ms);
}

void Form1::send_after_gap(std::uint8_t comcount, float senddata) {
    send_after_pause(zlink::LINK_GAP_MS, comcount, senddata);
}

void Form1::send_after_pause(int ms, std::uint8_t comcount, float senddata) {
    link_pause(ms);
    comsend(comcount, senddata);
}

bool Form1::receive_head(forms::SerialControl& port, zlink::ReceivedWord& word) {
    if (port.CommEvent() != forms::SerialControl::kEventReceive) return false;
    word.bytes = port.Input();
    if (word.bytes.size() < zlink::kWordBytes) vb::raise(vb::kSubscriptOutOfRange);
    word.value = zlink::decode_word(
        std::span<const std::uint8_t, zlink::kWordBytes>(word.bytes.data(), zlink::kWordBytes));
    tell_once_if_words_lost(port);
    return true;
}

void Form1::tell_once_if_words_lost(const forms::SerialControl& port) {
    // A board that floods its line overruns the input buffer; what did not fit is gone, and
    // the operator learns it once rather than from results that quietly miss their words.
    if (port.LostBytes() == 0 || link_state.words_lost_told == 1) return;
    link_state.words_lost_told = 1;
    platform::runtime().message_box("串口接收缓冲区已满，部分数据已丢失！",
                                    platform::MsgButtons::OK, platform::MsgIcon::Critical,
                                    "异常提示");
}

}  // namespace app
