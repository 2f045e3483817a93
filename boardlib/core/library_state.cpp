#include "boardlib/core/library_state.h"

namespace boardlib::core {

LibraryState& state() {
    // Never destroyed: the library's unload releases nothing, so exit handlers that still call
    // an export find the state in place.
    static auto* instance = new LibraryState();
    return *instance;
}

std::uint8_t item_of_device(std::uint32_t device_id) {
    const auto& record = state().pec_ctrl;
    return record ? record->item_of(device_id) : EC_NO_ITEM;
}

bool device_present(std::uint32_t device_id) {
    return item_of_device(device_id) != EC_NO_ITEM;
}

std::optional<std::uint8_t> pin_of_device(std::uint32_t device_id) {
    const std::uint8_t item = item_of_device(device_id);
    if (item >= EC_ITEM_COUNT) return std::nullopt;
    return state().pec_ctrl->item_pin[item];
}

}  // namespace boardlib::core
