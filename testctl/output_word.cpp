#include "testctl/output_word.h"

namespace testctl {

void write_output_word(std::int16_t io_mode, const platform::OutputProviders& providers,
                       std::uint8_t level) {
    if (io_mode == IO_MODE_GPIO) {
        (void)providers.board->gpio_set_level(platform::kGpioBank0, platform::kGpioAllLines, level);
    } else if (io_mode == IO_MODE_PARPORT) {
        (void)providers.port->set_port_val(platform::kParallelDataPort, level, 1);
    }
}

}  // namespace testctl
