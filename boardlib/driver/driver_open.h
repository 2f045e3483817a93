#pragma once
// Opening and closing the driver device. The simulated controller is used when KELVRA_EC_SIM
// is set, else the device node; when neither can be opened the open fails and nothing else
// happens (no service is stopped or removed, nothing is installed).

namespace boardlib::driver {

// Opens the device into the library state; true on success.
bool ECLib_LoadTaviECDrv();
bool ECLib_InitDrvLayer();

// Closes the device and clears the handle.
void close_device();

}  // namespace boardlib::driver
