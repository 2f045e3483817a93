#include "tests/gui/set_up_message_watch.h"

#include <cstdlib>
#include <utility>

#include "tests/support/link_word_roles.h"
#include "tests/support/virtual_serial_port.h"

namespace gui_test {

namespace {

using zlink::Board;

// The current board acknowledges the start pair: the burden test and the excitation run wait
// for it before they set anything up.
const BoardAnswer kStartAcknowledged = {Board::Cur,
                                        zlink::CUR_INTERFERENCE_START_2,
                                        Board::Cur,
                                        {zlink::CUR_INTERFERENCE_DONE, 0.0f, 0.0f}};

const BoardAnswer kAcknowledgedStart[] = {kStartAcknowledged};

// The demagnetisation is set up only once the excitation run's DC stage has found that the core
// may be demagnetised: 1 A through a winding of 2 ohm (2.2 ohm with the leads), and a check
// current of a twentieth of it (the load is inductive enough).
const BoardAnswer kDcStageForDemagnetisation[] = {
    kStartAcknowledged,
    {Board::Wave,
     zlink::WAVE_START_EXCITATION_RUN,
     Board::Cur,
     {zlink::CUR_MARK_DC_CURRENT, 1.0f, zlink::CUR_RELAY_TO_VOLT}},
    {Board::Volt, zlink::VOLT_TRIGGER, Board::Volt, {zlink::VOLT_MARK_RCT_VOLTAGE, 2.0f}},
    {Board::Volt, zlink::VOLT_CONTINUE_DC, Board::Volt, {zlink::VOLT_MARK_TOTAL_VOLTAGE, 2.2f}},
    {Board::Wave, zlink::WAVE_DC_STAGE_DONE, Board::Cur, {zlink::CUR_MARK_DC_CHECK_CURRENT, 0.05f}},
};

const SetUpMessage kSetUpMessages[] = {
    {"burden_set_up", "ct_burden", zlink::WAVE_SETUP_BURDEN, 500, kAcknowledgedStart},
    {"excitation_block", "ct_excitation", zlink::WAVE_SETUP_BLOCK, 800, kAcknowledgedStart},
    // Ten values for a winding of 2 ohm (none of them slower than the others).
    {"demagnetisation_block", "ct_demagnetisation", zlink::WAVE_SETUP_BLOCK, 1000,
     kDcStageForDemagnetisation},
    // The same block's pause before its last value, where the message closes.
    {"demagnetisation_block_last_pause", "ct_demagnetisation", zlink::WAVE_SETUP_BLOCK, 1000,
     kDcStageForDemagnetisation, 900},
    // The fast ratio's frequency message to the waveform and voltage boards.
    {"fast_ratio_frequency", "ct_fast_ratio", zlink::WAVE_SET_FREQUENCY, 100, {}},
};

constexpr Board kBoards[] = {Board::Wave, Board::Volt, Board::Cur};

std::size_t index_of(Board board) {
    return static_cast<std::size_t>(board);
}

}  // namespace

std::span<const SetUpMessage> set_up_messages() {
    return kSetUpMessages;
}

int stop_offset_ms(const SetUpMessage& message, int offset_index) {
    const int span = message.length_ms - message.stops_from_ms;
    return message.stops_from_ms + span * (2 * offset_index + 1) / (2 * kStopOffsets);
}

int stop_tries_per_offset(int by_default) {
    const char* set = std::getenv("ZEM_STOP_TRIES");
    const int n = set != nullptr ? std::atoi(set) : 0;
    return n > 0 ? n : by_default;
}

void PrintTo(const MessageStop& stop, std::ostream* out) {
    *out << stop.message->name << (stop.by_key ? " by F3" : " by the stop button");
}

std::vector<MessageStop> message_stops() {
    std::vector<MessageStop> stops;
    for (const SetUpMessage& message : set_up_messages()) {
        for (bool by_key : {true, false}) stops.push_back({&message, by_key});
    }
    return stops;
}

std::string message_stop_name(const ::testing::TestParamInfo<MessageStop>& param) {
    return std::string(param.param.message->name) +
           (param.param.by_key ? "_by_f3" : "_by_stop_button");
}

SetUpMessageWatch::SetUpMessageWatch(ProgramOnLines& program, const SetUpMessage& message,
                                     int offset_ms, std::function<void()> stop)
    : program_(program),
      message_(message),
      offset_(offset_ms),
      stop_(std::move(stop)),
      heard_{program.heard(Board::Wave).size(), program.heard(Board::Volt).size(),
             program.heard(Board::Cur).size()} {
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start();
}

bool SetUpMessageWatch::play_answers() {
    while (next_answer_ < message_.answers.size()) {
        const BoardAnswer& answer = message_.answers[next_answer_];
        const std::vector<float>& words = program_.heard(answer.cue_on);
        std::size_t& heard = heard_[index_of(answer.cue_on)];
        bool cue_came = false;
        for (; heard < words.size() && !cue_came; ++heard) cue_came = words[heard] == answer.cue;
        if (!cue_came) return false;
        if (!program_.line(answer.from).write(test_support::words_to_bytes(answer.words))) {
            answer_lost_ = true;
        }
        ++next_answer_;
        if (next_answer_ == message_.answers.size()) {
            // What the waveform board heard so far came before the last answer was read.
            heard_[index_of(Board::Wave)] = program_.heard(Board::Wave).size();
        }
    }
    return true;
}

void SetUpMessageWatch::tick() {
    if (stopped_at_ || !play_answers()) return;
    if (!code_at_) {
        const std::vector<float>& words = program_.heard(Board::Wave);
        std::size_t& heard = heard_[index_of(Board::Wave)];
        for (; heard < words.size() && !code_at_; ++heard) {
            if (words[heard] == message_.code) code_at_ = Clock::now();
        }
        if (!code_at_) return;
    }
    if (Clock::now() - *code_at_ < offset_) return;
    stopped_at_ = Clock::now();
    for (Board board : kBoards) heard_at_stop_[index_of(board)] = program_.heard(board).size();
    boxes_at_stop_ = program_.boxes.size();
    stop_();
}

bool SetUpMessageWatch::stop_over() {
    if (!stopped_at_ || program_.boxes.size() == boxes_at_stop_) return false;
    for (Board board : kBoards) {
        const std::vector<float>& words = program_.heard(board);
        for (std::size_t k = heard_at_stop_[index_of(board)]; k < words.size(); ++k) {
            if (test_support::role_of(board, words[k]) == test_support::LinkWordRole::EndsOutput) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace gui_test
