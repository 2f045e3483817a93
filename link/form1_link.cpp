// Form1: sending link words and the common head of the three receive handlers.

#include <cstring>
#include <optional>

#include "app/form1.h"
#include "link/link_codes.h"
#include "link/link_word.h"
#include "link/send_rules.h"
#include "platform/handler_cut.h"
#include "platform/runtime.h"
#include "testctl/output_word.h"
#include "vb/vb.h"

namespace app {

void Form1::bind_link_events() {
    MSComm1.OnComm = on(&Form1::MSComm1_OnComm);
    MSComm2.OnComm = on(&Form1::MSComm2_OnComm);
    MSComm4.OnComm = on(&Form1::MSComm4_OnComm);
}

void Form1::comsend(std::uint8_t comcount, float senddata) {
    send_word(comcount, senddata, std::nullopt);
}

void Form1::send_words(std::span<const zlink::TimedWord> words) {
    // A message is begun only when all of its values may go: a refused value fails the handler
    // before its code, so no board is ever left waiting for a value.
    if (zlink::first_refused(link_state.wave_out, link_state.volt_out, link_state.cur_out, words)) {
        vb::raise(vb::kOverflow);
    }
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (words[k].pause_ms > 0) link_pause(words[k].pause_ms);
        send_word(words[k].port, words[k].word, zlink::block_values(words, k));
    }
}

void Form1::send_word(std::uint8_t comcount, float senddata, std::optional<int> values_in_call) {
    forms::SerialControl* port = nullptr;
    zlink::OutgoingWords* line = nullptr;
    switch (comcount) {
        case zlink::PORT_WAVE:
            port = &MSComm1;
            line = &link_state.wave_out;
            break;
        case zlink::PORT_VOLT:
            port = &MSComm2;
            line = &link_state.volt_out;
            break;
        case zlink::PORT_CUR:
            port = &MSComm4;
            line = &link_state.cur_out;
            break;
        default:
            return;
    }
    const zlink::Board board = line->board();
    // A handler whose test has ended (stopped, alarmed, cut in a pause) drives nothing more;
    // only the words that end a board's work still go out.
    if (dialogue_ended_in_this_handler() && !zlink::ends_board_work(board, senddata)) return;
    const bool value_was_owed = line->owes_values();
    // A stop came inside a message: the output is already idle, and only the values the boards
    // wait for still go out; the handler is cut once the last message is whole.
    if (link_state.cut_at_message_end && !value_was_owed) return;
    // Whatever computed it, a word the board cannot take now is never written: the handler
    // fails with an overflow, and its error path stops the test. A set-up code with values
    // goes out only with them (send_words), and never to a board that waits for a value.
    const zlink::CodeInfo* code = zlink::find_code(board, zlink::Direction::ToBoard, senddata);
    const bool message_alone = code != nullptr && code->follows != 0 && !values_in_call;
    if (!line->admits(senddata) || message_alone) vb::raise(vb::kOverflow);
    port->Output(zlink::encode_word(senddata));
    line->sent(senddata, values_in_call.value_or(0));
    // Empties the transmit queue as the serial control defines it: the bytes just handed to
    // the device are kept and always sent, so the word written above is never lost here.
    port->set_OutBufferCount(0);
    // A stop or alarm that came inside a message cuts the handler as soon as the last message
    // is whole, before any further word.
    if (value_was_owed && !message_open() &&
        (link_state.cut_at_message_end || (pause_is_watched() && stop_or_alarm_waiting()))) {
        cut_handler();
    }
}

void Form1::link_gap() {
    link_pause(zlink::LINK_GAP_MS);
}

void Form1::link_pause(int ms) {
    platform::Runtime& rt = platform::runtime();
    const auto stop_waits = [this] { return stop_or_alarm_waiting(); };
    if (pause_is_watched()) {
        if (rt.sleep_unless(ms, stop_waits)) cut_handler();
        return;
    }
    if (!run_pause_watched() || link_state.cut_at_message_end) {
        rt.sleep(ms);
        return;
    }
    // Inside a message the board waits for its values, which still go out; but a stop, an
    // alarm or the program's end switches the output off at once: the output word goes to the
    // output port, not to a board, so it splits no message.
    const platform::Millis began = rt.now_ms();
    if (!rt.sleep_unless(ms, stop_waits)) return;
    write_output_word(testctl::OUTPUT_WORD_IDLE);
    link_state.cut_at_message_end = true;
    const platform::Millis left = ms - (rt.now_ms() - began);
    if (left > 0) rt.sleep(left);
}

bool Form1::run_pause_watched() const {
    // Only a running test's pause is cut short: the pauses of a stop (its dialogue has ended
    // before its words go out) and of the start-up always run to their end.
    return test_in_progress() && !dialogue_ended_in_this_handler();
}

bool Form1::pause_is_watched() const {
    // A pause inside a message, while a board waits for the values of a set-up code, is not
    // cut: a cut there would leave the board taking the stop's words, or the next run's, for
    // those values (link_pause switches the output off there and lets the values out).
    return run_pause_watched() && !message_open();
}

bool Form1::message_open() const {
    return link_state.wave_out.owes_values() || link_state.volt_out.owes_values() ||
           link_state.cur_out.owes_values();
}

bool Form1::test_in_progress() const {
    const zlink::RunningFlags f = running_flags();
    // The automatic start counts from its first pause on: its stop button is live before the
    // sequence's first item has been started.
    const bool flag_set = f.auto_running != 0 || f.auto_start_pending != 0 ||
                          f.fast_ratio_phase != 0 || f.ratio_running != 0 ||
                          f.excitation_running != 0 || f.rct_running != 0 || f.demag_running != 0 ||
                          f.burden_running != 0 || f.pt_polarity_running != 0 ||
                          f.pt_ratio_running != 0 || f.pt_excitation_running != 0;
    return link_state.step != zlink::Step::Idle || flag_set;
}

void Form1::cut_handler() {
    // The operator's stop or a board's alarm is waiting: the output goes off now, not after the
    // rest of this handler's words, and the dialogue ends so that nothing more is driven. The
    // waiting stop or alarm then runs as its own event and does the rest of the ending.
    write_output_word(testctl::OUTPUT_WORD_IDLE);
    end_dialogue();
    throw platform::HandlerCut{};
}

void Form1::note_dialogue_ended() {
    if (platform::has_runtime()) {
        link_state.dialogue_ended_in_event = platform::runtime().gate().current_event();
    }
}

void Form1::open_new_run() {
    link_state.dialogue_ended_in_event = 0;
}

bool Form1::dialogue_ended_in_this_handler() const {
    if (link_state.step != zlink::Step::Idle || !platform::has_runtime()) return false;
    const std::uint64_t event = platform::runtime().gate().current_event();
    return event != 0 && link_state.dialogue_ended_in_event == event;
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
