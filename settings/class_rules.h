#pragma once
// What the standard and the CT class decide on the CT settings page: the classes a standard
// offers, the class family, which entries apply to a class, and the lists and default entries
// the class handler fills in.

#include <optional>
#include <span>
#include <string_view>

namespace settings {

// A standard of the standard list, with the class list it offers.
struct StandardClasses {
    std::string_view standard;
    std::string_view tool_tip;
    std::span<const std::string_view> classes;
    int selected;  // entry of `classes` selected after the fill
};

// The standard's entry, or nothing for a text that is not one of the three standards.
std::optional<StandardClasses> classes_of_standard(std::string_view standard);

enum class ClassFamily {
    open,        // "?": completed by the evaluation
    protective,  // "P", "PX", "PXR"
    pr,          // "PR"
    metering,    // "M"
    tpx,
    tpy,
    tpz,
    tps,
    unknown,  // any other text: only the head of the class handler applies
};

ClassFamily class_family(std::string_view ct_class);

bool is_transient(ClassFamily family);

// The state a class gives one group of entries.
enum class Availability { on, off, kept };

// The entry groups of the CT settings page that the class switches, by what they hold.
struct ClassAvailability {
    Availability lower_burden;         // Combo14(0), Combo14(1), Label18(1)
    Availability extension;            // Label16, Combo2
    Availability accuracy;             // Label22, Combo3
    Availability limit_factor;         // Label27, Combo5
    Availability ktd;                  // Label24, Text68
    Availability kssc;                 // Label23, Combo12
    Availability ts;                   // Label26, Text69
    Availability tp;                   // Label25, Combo11
    Availability duty_cycle;           // Label60, Combo15
    Availability duty_frame;           // Frame10
    Availability first_cycle_labels;   // Label51(0), Label51(1)
    Availability first_cycle_times;    // Text19, Text58
    Availability second_cycle_labels;  // Label51(2) to Label51(4)
    Availability second_cycle_times;   // Text59 to Text61
    Availability ratio_grids;          // MSFlexGrid2, MSFlexGrid1, Frame13, Frame12
};

// The groups as the class leaves them (before the transient method of "61869-2" changes some).
// For "TPX" and "TPY" the second cycle follows the duty cycle: "C-O-C-O" switches its labels
// and times on; any other cycle switches the times off and keeps the labels.
ClassAvailability class_availability(ClassFamily family, std::string_view duty_cycle);

// The default entries the class handler selects, each in its list as it stands then.
struct ClassDefaults {
    int limit_factor;  // Combo5
    int power_factor;  // Combo4
    int accuracy;      // Combo3
    int burden;        // Combo1
};

ClassDefaults class_defaults(ClassFamily family);

// The secondary-current entry (Combo7) of a saved text: "1" entry 1, "5" entry 2, else none.
std::optional<int> saved_secondary_entry(std::string_view saved);

// Whether the transient method list ("按循环", "按Ktd") replaces the extension list.
bool transient_method_applies(std::string_view standard, ClassFamily family);

}  // namespace settings
