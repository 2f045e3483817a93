#include "sim/boards/board_model.h"

#include <algorithm>

#include "link/link_word.h"
#include "sim/boards/board_timing.h"

namespace sim {

namespace {
// A block (WAVE_SETUP_BLOCK) ends at the next code; a block longer than this is cut off, so
// that a program that never sends the closing code cannot make the board collect forever.
constexpr std::size_t kMaxBlockWords = 64;
}  // namespace

BoardModel::BoardModel(zlink::Board id, Rig& rig) : id_(id), rig_(rig) {}

void BoardModel::set_faults(FaultScript faults) {
    faults_ = std::move(faults);
    alarm_fired_.assign(faults_.alarms.size(), false);
    random_.seed(faults_.seed);
}

void BoardModel::on_word(float word, std::int64_t now_ms) {
    if (faults_.silent) return;
    last_delay_.reset();
    take(word, now_ms);
    fire_alarms(word);  // after the word's own handling, so that a stop cannot drop the alarm
    if (last_delay_) add_garbage();
    last_delay_.reset();
}

void BoardModel::take(float word, std::int64_t now_ms) {
    const zlink::CodeInfo* code = zlink::find_code(id_, zlink::Direction::ToBoard, word);
    if (collecting_) {
        if (collecting_->follows == zlink::kFollowsBlock) {
            if (code == nullptr && params_.size() < kMaxBlockWords) {
                params_.push_back(word);
                return;
            }
            finish_command(now_ms);  // the block ends here; the word is read on its own below
        } else {
            // The board expects a parameter: whatever comes is taken as one.
            params_.push_back(word);
            if (params_.size() >= static_cast<std::size_t>(collecting_->follows)) {
                finish_command(now_ms);
            }
            return;
        }
    }
    if (code == nullptr) return;  // a value word nobody asked for: dropped
    if (code->follows == 0) {
        on_command(code->value, {}, now_ms);
        return;
    }
    collecting_ = *code;
    params_.clear();
}

void BoardModel::finish_command(std::int64_t now_ms) {
    const zlink::CodeInfo command = *collecting_;
    std::vector<float> params;
    params.swap(params_);
    collecting_.reset();
    on_command(command.value, params, now_ms);
}

void BoardModel::fire_alarms(float word) {
    for (std::size_t i = 0; i < faults_.alarms.size(); ++i) {
        const ScriptedAlarm& alarm = faults_.alarms[i];
        if (alarm.once && alarm_fired_[i]) continue;
        if (alarm.trigger && *alarm.trigger != word) continue;
        alarm_fired_[i] = true;
        emit(alarm.code, alarm.delay_ms);
        for (float then_word : alarm.then) emit(then_word, alarm.delay_ms);
    }
}

void BoardModel::emit(float word, std::int64_t delay_ms) {
    if (sink_ == nullptr) return;
    if (after_marker_) word = *after_marker_;
    after_marker_.reset();
    for (const ReplacedValue& r : faults_.values) {
        if (r.marker == word) after_marker_ = r.value;
    }
    delay_ms = std::max<std::int64_t>(delay_ms, 0);
    sink_->send(word, delay_ms);
    last_delay_ = std::max(last_delay_.value_or(0), delay_ms);
}

std::int64_t BoardModel::emit_sequence(std::initializer_list<float> words, std::int64_t delay_ms) {
    std::int64_t at = delay_ms;
    bool first = true;
    for (float w : words) {
        if (!first) at += kWordTimeMs;
        first = false;
        emit(w, at);
    }
    return at;
}

void BoardModel::cancel_pending() {
    if (sink_ != nullptr) sink_->cancel_pending();
}

void BoardModel::add_garbage() {
    if (sink_ == nullptr) return;
    std::int64_t at = *last_delay_;
    std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
    for (int i = 0; i < faults_.garbage_words; ++i) {
        float word = value(random_);
        if (zlink::is_code(word)) word = 0.5f;  // a garbage word must not pass as a code
        at += kWordTimeMs;
        sink_->send(word, at);
    }
    if (faults_.stray_bytes > 0) {
        const int n = std::min(faults_.stray_bytes, 3);
        std::uint8_t bytes[3];
        for (int i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(random_() & 0xFFu);
        sink_->send_bytes(std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(n)),
                          at + kWordTimeMs);
    }
}

}  // namespace sim
