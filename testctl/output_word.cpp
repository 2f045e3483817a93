#include "testctl/output_word.h"

#include "vb/vb.h"

namespace testctl {

namespace {

// Shared by every writer of the process; never destroyed, as the forced end may write while
// the process runs its exit handlers.
std::timed_mutex& output_path_lock() {
    static auto* lock = new std::timed_mutex();
    return *lock;
}

// One word through the path `io_mode` names; true when the path took it (or there is none).
// Lines whose direction is still owed get it first: a word on lines that are not outputs
// drives nothing, so it counts as refused while the direction is.
bool write_level(std::int16_t io_mode, const platform::OutputProviders& providers,
                 std::uint8_t level, OutputPathState* state) {
    if (io_mode == IO_MODE_GPIO) {
        if (state != nullptr && state->directions_owed()) {
            if (providers.board->gpio_set_direction(platform::kGpioBank0, platform::kGpioAllLines,
                                                    platform::kGpioAllOutputs) !=
                platform::kEApiSuccess) {
                return false;
            }
            state->set_directions_owed(false);
        }
        return providers.board->gpio_set_level(platform::kGpioBank0, platform::kGpioAllLines,
                                               level) == platform::kEApiSuccess;
    }
    if (io_mode == IO_MODE_PARPORT) {
        return providers.port->set_port_val(platform::kParallelDataPort, level, 1);
    }
    return true;
}

void note_taken(OutputPathState* state, std::uint8_t level) {
    if (state != nullptr) state->took(level);
}

}  // namespace

void OutputPathState::took(std::uint8_t level) {
    std::lock_guard<std::mutex> lock(mutex_);
    last_word_ = level;
    idle_owed_ = false;
}

bool OutputPathState::owe_idle() {
    std::lock_guard<std::mutex> lock(mutex_);
    idle_owed_ = true;
    if (retry_running_) return false;
    retry_running_ = true;
    return true;
}

bool OutputPathState::idle_owed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return idle_owed_;
}

bool OutputPathState::retry_may_end() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (idle_owed_) return false;
    retry_running_ = false;
    return true;
}

void OutputPathState::retry_stopped() {
    std::lock_guard<std::mutex> lock(mutex_);
    retry_running_ = false;
}

bool OutputPathState::idle_needed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return idle_owed_ || (last_word_.has_value() && *last_word_ != OUTPUT_WORD_IDLE);
}

std::optional<std::uint8_t> OutputPathState::last_word() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return last_word_;
}

void OutputPathState::set_directions_owed(bool owed) {
    std::lock_guard<std::mutex> lock(mutex_);
    directions_owed_ = owed;
}

bool OutputPathState::directions_owed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return directions_owed_;
}

std::unique_lock<std::timed_mutex> hold_output_path() {
    return std::unique_lock<std::timed_mutex>(output_path_lock(), kOutputPathWait);
}

OutputWrite write_output_word(std::int16_t io_mode, const platform::OutputProviders& providers,
                              std::uint8_t level, const std::function<bool()>& still_wanted,
                              OutputPathState* state) {
    const std::unique_lock<std::timed_mutex> held = hold_output_path();
    if (!held.owns_lock()) return OutputWrite::Failed;
    if (still_wanted && !still_wanted()) return OutputWrite::Withheld;
    if (!write_level(io_mode, providers, level, state)) return OutputWrite::Failed;
    // The board library's write may have waited for its own lock (up to its bound) while the
    // word was no longer wanted: asked again right after, the word is taken back at once, with
    // the path still held, so that the output is never left as it went behind what came.
    if (still_wanted && !still_wanted()) {
        if (!write_level(io_mode, providers, OUTPUT_WORD_IDLE, state)) {
            note_taken(state, level);
            return OutputWrite::TakeBackRefused;
        }
        note_taken(state, OUTPUT_WORD_IDLE);
        return OutputWrite::TakenBack;
    }
    note_taken(state, level);
    return OutputWrite::Written;
}

bool retry_owed_idle_word(std::int16_t io_mode, const platform::OutputProviders& providers,
                          OutputPathState& state) {
    try {
        const std::unique_lock<std::timed_mutex> held = hold_output_path();
        // Asked with the path held: a word that went out meanwhile settled what was owed.
        if (held.owns_lock() && state.idle_owed() &&
            write_level(io_mode, providers, OUTPUT_WORD_IDLE, &state)) {
            state.took(OUTPUT_WORD_IDLE);
        }
    } catch (const vb::RuntimeError&) {
        state.retry_stopped();
        return true;  // a path that cannot be reached at all takes no word, however often tried
    }
    return state.retry_may_end();
}

}  // namespace testctl
