#pragma once
// The function families' set-up, run in a fixed order when the board opens, and their release.

namespace boardlib::lifecycle {

// Runs the thirteen initialisers in order; false at the first that fails.
bool initialise_modules();

// Closes the module mutexes: core, interface, platform SMBus, watchdog, in this order.
void uninitialise_modules();

bool TaviEC_Core_Initialize();
bool TaviEC_Interface_Initialize();
bool TaviEC_SB_SMBus_Initialize();
bool TaviEC_WatchDog_Initialize();
void TaviEC_Core_UnInitialize();
void TaviEC_Interface_UnInitialize();
void TaviEC_SB_SMBus_UnInitialize();
void TaviEC_WatchDog_UnInitialize();

}  // namespace boardlib::lifecycle
