/*
 * Translates the texts of the standard, CT class and saved secondary current into the lists,
 * switches and default entries for the settings. class_family first reduces a class text to a
 * family, and the later decisions work on that family instead of the text. The functions share no
 * state and can be called in any order. Texts must match exactly; a different case or a stray
 * blank counts as not recognised.
 */
#include "settings/class_rules.h"

#include "settings/entry_lists.h"

namespace settings {

std::optional<StandardClasses> classes_of_standard(std::string_view standard) {
    if (standard == "61869-2")
        return StandardClasses{standard, "GB20840.2", lists::classes_61869_2, 1};
    if (standard == "60044-1")
        return StandardClasses{standard, "GB1208", lists::classes_60044_1, 1};
    if (standard == "60044-6")
        return StandardClasses{standard, "GB16847", lists::classes_60044_6, 0};
    return std::nullopt;
}

// "?" gets a family of its own, apart from unknown: open sets the switches, whereas unknown leaves
// them as they are. PR is separate from P, PX and PXR because it also turns ts on.
ClassFamily class_family(std::string_view ct_class) {
    if (ct_class == "?") return ClassFamily::open;
    if (ct_class == "P" || ct_class == "PX" || ct_class == "PXR") return ClassFamily::protective;
    if (ct_class == "PR") return ClassFamily::pr;
    if (ct_class == "M") return ClassFamily::metering;
    if (ct_class == "TPX") return ClassFamily::tpx;
    if (ct_class == "TPY") return ClassFamily::tpy;
    if (ct_class == "TPZ") return ClassFamily::tpz;
    if (ct_class == "TPS") return ClassFamily::tps;
    return ClassFamily::unknown;
}

bool is_transient(ClassFamily family) {
    return family == ClassFamily::tpx || family == ClassFamily::tpy || family == ClassFamily::tpz ||
           family == ClassFamily::tps;
}

ClassAvailability class_availability(ClassFamily family, std::string_view duty_cycle) {
    constexpr Availability on = Availability::on, off = Availability::off,
                           kept = Availability::kept;
    // Everything off but the ratio grids: the protective family, the start of every column.
    ClassAvailability a{off, off, on, on, off, off, off, off, off, off, off, off, off, off, on};
    // Each case states only how it departs from the starting values. These are given by position,
    // so a change to the members of ClassAvailability must be carried into both full initialisers
    // here.
    switch (family) {
        case ClassFamily::protective:
            break;
        case ClassFamily::open:
            a.accuracy = a.limit_factor = off;
            break;
        case ClassFamily::pr:
            a.ts = on;
            // Kept rather than the starting off: these times stay in whatever state they had
            // before.
            a.first_cycle_times = a.second_cycle_times = kept;
            break;
        case ClassFamily::metering:
            a.lower_burden = a.extension = on;
            break;
        case ClassFamily::tpx:
        case ClassFamily::tpy: {
            a.accuracy = a.limit_factor = off;
            a.ktd = a.kssc = a.tp = on;
            // The one difference between TPX and TPY in this shared branch.
            a.ts = family == ClassFamily::tpy ? on : off;
            a.duty_cycle = a.duty_frame = a.first_cycle_labels = a.first_cycle_times = on;
            // Without the second cycle the times go off but the labels are merely kept, so the two
            // do not switch together.
            const bool second_cycle = duty_cycle == "C-O-C-O";
            a.second_cycle_labels = second_cycle ? on : kept;
            a.second_cycle_times = second_cycle ? on : off;
            break;
        }
        case ClassFamily::tpz:
            a.accuracy = a.limit_factor = off;
            a.ktd = a.kssc = a.ts = a.tp = on;
            // On whatever the duty cycle text says; that argument matters for TPX and TPY alone.
            a.second_cycle_times = on;
            break;
        case ClassFamily::tps:
            a.accuracy = a.limit_factor = off;
            a.kssc = a.tp = on;
            a.second_cycle_times = on;
            break;
        case ClassFamily::unknown:
            // No class branch runs for such a text: nothing is switched.
            a = ClassAvailability{kept, kept, kept, kept, kept, kept, kept, kept,
                                  kept, kept, kept, kept, kept, kept, kept};
            break;
    }
    return a;
}

ClassDefaults class_defaults(ClassFamily family) {
    if (family == ClassFamily::metering) return {1, 1, 3, 2};
    if (is_transient(family)) return {1, 1, 1, 2};
    // Also serves the open and unknown families, so a class text that is not recognised still gets
    // defaults.
    return {3, 1, 1, 2};
}

// Returns the entry's number, not the current: "5" gives 2. Other spellings such as "5.0" give
// nothing.
std::optional<int> saved_secondary_entry(std::string_view saved) {
    if (saved == "1") return 1;
    if (saved == "5") return 2;
    return std::nullopt;
}

// TPS is left out although is_transient accepts it, so that function cannot replace this test.
bool transient_method_applies(std::string_view standard, ClassFamily family) {
    return standard == "61869-2" &&
           (family == ClassFamily::tpz || family == ClassFamily::tpx || family == ClassFamily::tpy);
}

}  // namespace settings
