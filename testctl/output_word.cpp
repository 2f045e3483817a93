#include "testctl/output_word.h"

#include <mutex>

namespace testctl {

namespace {

// Shared by every writer of the process; never destroyed, as the forced end may write while
// the process runs its exit handlers.
std::timed_mutex& output_path_lock() {
    static auto* lock = new std::timed_mutex();
    return *lock;
}

// One word through the path `io_mode` names; true when the path took it (or there is none).
bool write_level(std::int16_t io_mode, const platform::OutputProviders& providers,
                 std::uint8_t level) {
    if (io_mode == IO_MODE_GPIO) {
        return providers.board->gpio_set_level(platform::kGpioBank0, platform::kGpioAllLines,
                                               level) == platform::kEApiSuccess;
    }
    if (io_mode == IO_MODE_PARPORT) {
        return providers.port->set_port_val(platform::kParallelDataPort, level, 1);
    }
    return true;
}

}  // namespace

OutputWrite write_output_word(std::int16_t io_mode, const platform::OutputProviders& providers,
                              std::uint8_t level, const std::function<bool()>& still_wanted) {
    std::unique_lock<std::timed_mutex> held(output_path_lock(), kOutputPathWait);
    if (!held.owns_lock()) return OutputWrite::Failed;
    if (still_wanted && !still_wanted()) return OutputWrite::Withheld;
    if (!write_level(io_mode, providers, level)) return OutputWrite::Failed;
    // The board library's write may have waited for its own lock (up to its bound) while the
    // word was no longer wanted: asked again right after, the word is taken back at once, with
    // the path still held, so that the output is never left as it went behind what came.
    if (still_wanted && !still_wanted()) {
        (void)write_level(io_mode, providers, OUTPUT_WORD_IDLE);
        return OutputWrite::TakenBack;
    }
    return OutputWrite::Written;
}

}  // namespace testctl
