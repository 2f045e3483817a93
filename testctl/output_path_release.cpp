#include "testctl/output_path_release.h"

#include "platform/runtime.h"
#include "vb/vb.h"

namespace testctl {

namespace {

// The idle word once; false when it is still needed.
bool idle_written(std::int16_t io_mode, const platform::OutputProviders& providers,
                  OutputPathState& state) {
    try {
        (void)write_output_word(io_mode, providers, OUTPUT_WORD_IDLE, {}, &state);
    } catch (const vb::RuntimeError&) {
        return true;  // a path that cannot be reached at all takes no word, however often tried
    }
    return !state.idle_needed();
}

// Lets the board library go; true once it has (or was not open). With the idle word still
// needed once the library could have its controller, it is opened again for that word alone.
// The path is not held over an uninitialise: should one never return, the forced end's last
// word must still have the path.
bool board_released(const platform::OutputProviders& providers, OutputPathState& state) {
    const platform::EApiStatus status = providers.board->lib_uninitialize();
    if (status != platform::kEApiSuccess) return status == platform::kEApiNotInitialised;
    if (!state.idle_needed()) return true;
    bool reopened = false;
    {
        const std::unique_lock<std::timed_mutex> held = hold_output_path();
        reopened = held.owns_lock() && providers.board->lib_initialize() == platform::kEApiSuccess;
        if (reopened &&
            (!state.directions_owed() ||
             providers.board->gpio_set_direction(platform::kGpioBank0, platform::kGpioAllLines,
                                                 platform::kGpioAllOutputs) ==
                 platform::kEApiSuccess) &&
            providers.board->gpio_set_level(platform::kGpioBank0, platform::kGpioAllLines,
                                            OUTPUT_WORD_IDLE) == platform::kEApiSuccess) {
            state.took(OUTPUT_WORD_IDLE);
        }
    }
    if (reopened) (void)providers.board->lib_uninitialize();
    return true;
}

bool released(std::int16_t io_mode, const platform::OutputProviders& providers,
              OutputPathState& state) {
    if (io_mode == IO_MODE_GPIO) return board_released(providers, state);
    if (io_mode == IO_MODE_PARPORT) providers.port->shutdown();
    return true;
}

}  // namespace

void leave_idle_and_release(std::int16_t io_mode, const platform::OutputProviders& providers,
                            OutputPathState& state, int limit_ms) {
    if (io_mode == IO_MODE_NONE) return;
    platform::Runtime& rt = platform::runtime();
    const platform::Millis began = rt.now_ms();
    const auto limit_passed = [&] { return rt.now_ms() - began >= limit_ms; };
    bool idle_done = !state.idle_needed();
    for (;;) {
        if (!idle_done) idle_done = idle_written(io_mode, providers, state);
        if (idle_done || limit_passed()) {
            if (released(io_mode, providers, state) || limit_passed()) return;
        }
        rt.sleep(kIdleWordRetryMs);
    }
}

}  // namespace testctl
