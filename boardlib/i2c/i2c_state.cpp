#include "boardlib/i2c/i2c_state.h"

namespace boardlib::i2c {

I2cState& i2c_state() {
    static auto* instance = new I2cState();
    return *instance;
}

}  // namespace boardlib::i2c
