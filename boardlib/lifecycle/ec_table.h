#pragma once
// The EC control record: the controller's item tables (device id, hardware pin, polarity of up
// to 32 items) and the map from device id to item.

namespace boardlib::lifecycle {

// Allocates the five tables with their empty values (map and pins 0xFF).
void Alloc_EC_Table_Map();
void Delete_Alloc_EC_Table_Map();

// Builds the record from the controller: mailbox tables when dynamic_table is 1, index-port item
// commands otherwise. False when any part of the table cannot be read (only the pin 0xFF ends
// it), so that the initialisation fails and can be tried again.
bool TaviEC_Open();

}  // namespace boardlib::lifecycle
