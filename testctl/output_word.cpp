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

}  // namespace

OutputWrite write_output_word(std::int16_t io_mode, const platform::OutputProviders& providers,
                              std::uint8_t level, const std::function<bool()>& still_wanted) {
    std::unique_lock<std::timed_mutex> held(output_path_lock(), kOutputPathWait);
    if (!held.owns_lock()) return OutputWrite::Failed;
    if (still_wanted && !still_wanted()) return OutputWrite::Withheld;
    bool written = true;
    if (io_mode == IO_MODE_GPIO) {
        written = providers.board->gpio_set_level(platform::kGpioBank0, platform::kGpioAllLines,
                                                  level) == platform::kEApiSuccess;
    } else if (io_mode == IO_MODE_PARPORT) {
        written = providers.port->set_port_val(platform::kParallelDataPort, level, 1);
    }
    return written ? OutputWrite::Written : OutputWrite::Failed;
}

}  // namespace testctl
