#pragma once
// For the benches: the settings file ("Autoflag.ini") as a program that has run a while keeps
// it, every entry stored as the entry handlers store it, so that a bench restores or rewrites
// a file of the size the operator's program does.

#include "settings/settings_file.h"

namespace bench {

// Stores a value for every entry the handlers keep, and ticks the excitation and ratio tests.
void store_every_entry(const settings::SettingsFile& file);

}  // namespace bench
