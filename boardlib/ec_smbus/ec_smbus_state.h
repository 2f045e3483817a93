#pragma once
// The controller SMBus family's own state: the channel that mailbox transfers use. It keeps its
// value across initialisation and uninitialisation; only TaviECSetChannelDeviceID changes it.

#include <cstdint>

#include "boardlib/ec_smbus/register_block.h"

namespace boardlib::ec_smbus {

struct EcSmbusState {
    std::uint8_t ec_smbus_channel = CHANNEL_DEFAULT;
};

// Read and written with the export mutex held.
EcSmbusState& ec_smbus_state();

}  // namespace boardlib::ec_smbus
