#include "settings/restore_rules.h"

#include "settings/burden_rules.h"
#include "settings/entry_lists.h"
#include "vb/vb.h"

namespace settings {

std::optional<int> secondary_current_entry(std::string_view stored) {
    const std::optional<double> value = whole_number(stored);
    if (value == 1.0) return 1;
    if (value == 5.0) return 2;
    return std::nullopt;
}

int frequency_entry(std::string_view stored) {
    return vb::Val(stored) == 50 ? 0 : 1;
}

std::optional<int> pt_secondary_voltage_entry(std::string_view stored) {
    for (int entry = 0; entry < static_cast<int>(lists::pt_secondary_voltage.size()); ++entry) {
        const bool match = entry == lists::kPtSecondaryByNumber
                               ? vb::Val(stored) == lists::kPtSecondaryNumber
                               : stored == lists::pt_secondary_voltage[entry];
        if (match) return entry;
    }
    return std::nullopt;
}

}  // namespace settings
