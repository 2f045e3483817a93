/*
 * Holds the family's shared state in one object, created on first use and never destroyed.
 */
#include "boardlib/ec_smbus/ec_smbus_state.h"

namespace boardlib::ec_smbus {

EcSmbusState& ec_smbus_state() {
    static auto* instance = new EcSmbusState();
    return *instance;
}

}  // namespace boardlib::ec_smbus
