#include "reports/class_entries.h"

namespace reports {

ClassEntries entries_of_class(std::string_view ct_class, std::string_view standard) {
    const bool transient =
        ct_class == "TPY" || ct_class == "TPX" || ct_class == "TPZ" || ct_class == "TPS";
    if (!transient) return {};
    return {.accuracy = false,
            .limit_factor = false,
            .extension = standard == "61869-2" && ct_class != "TPS"};
}

}  // namespace reports
