#pragma once
// Bringing the board up and down: open the driver device, identify the controller and its
// firmware generation, build the item tables, set up the families; and undo all of it.

#include <cstdint>

#include "boardlib/core/named_mutex.h"

namespace boardlib::lifecycle {

// dynamic_table from the firmware version: 1 from version 0x11.06 on.
std::uint32_t dynamic_table_for(std::uint32_t firmware_version);

// Creates or opens TAVI_MUTEX_EC into the state and hands the handle back; false when neither
// works.
bool EC_CreateGlobalMutex(core::NamedMutex*& handle);

// Opens the device and brings every family up; true at once when the device is already open.
bool TaviEC_DllOpenBoard();

// Closes the module mutexes, frees the tables and closes the device. Always true.
bool TaviEC_DllCloseBoard();

}  // namespace boardlib::lifecycle
