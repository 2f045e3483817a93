#pragma once
// The pick lists of the nameplate entry boxes, in list order, exactly as shown.

#include <array>
#include <string_view>

namespace settings::lists {

using std::string_view;

inline constexpr std::array<string_view, 15> pt_secondary_voltage = {
    "57.74V", "33.33V", "100V",    "36.67V", "63.51V", "110V",    "38.33V", "66.40V",
    "115V",   "40V",    "69.284V", "120V",   "73.33V", "127.02V", "220V"};
// The entry of pt_secondary_voltage that is matched by its number, not by its text.
inline constexpr int kPtSecondaryByNumber = 9;
inline constexpr double kPtSecondaryNumber = 40;

inline constexpr std::array<string_view, 3> pt_primary_terminals = {"A-N", "B-N", "C-N"};
inline constexpr std::array<string_view, 4> pt_secondary_terminals = {"a-n", "b-n", "c-n", "da-dn"};
inline constexpr std::array<string_view, 2> frequency = {"50Hz", "60Hz"};
inline constexpr std::array<string_view, 3> protection_accuracy = {"?", "5P", "10P"};
inline constexpr std::array<string_view, 4> power_factor = {"?", "0.8", "0.9", "1.0"};
inline constexpr std::array<string_view, 3> secondary_current = {"?", "1", "5"};
inline constexpr std::array<string_view, 4> extension = {"120", "150", "200", "300"};
inline constexpr std::array<string_view, 2> duty_cycle = {"C-O", "C-O-C-O"};
inline constexpr std::array<string_view, 10> burden_va = {"?",  "2.5", "5",  "10", "15",
                                                          "20", "25",  "30", "40", "50"};
inline constexpr std::array<string_view, 3> lower_burden_va = {"1", "2.5", "3.75"};
inline constexpr std::array<string_view, 2> lower_burden_pf = {"0.8", "1.0"};
inline constexpr std::array<string_view, 6> tp_ms = {"20", "40", "60", "80", "100", "120"};
inline constexpr std::array<string_view, 12> kssc = {"3",    "5",  "7.5", "10", "12.5", "15",
                                                     "17.5", "20", "25",  "30", "40",   "50"};
inline constexpr std::array<string_view, 7> limit_factor = {"?",  "10", "15", "20",
                                                            "30", "40", "50"};
inline constexpr std::array<string_view, 15> primary_current = {
    "?",    "300",  "400",  "600",  "750",  "800",  "1000", "1250",
    "1500", "2000", "2500", "3000", "4000", "5000", "8000"};
inline constexpr std::array<string_view, 16> conversion_temperature = {
    "-50", "-40", "-30", "-20", "-10", "0",  "10", "20",
    "30",  "40",  "50",  "60",  "70",  "80", "90", "100"};
// Winding and terminal numbers: 1 to 9 and 11 to 19; 10 can only be typed.
inline constexpr std::array<string_view, 18> winding_number = {"1",  "2",  "3",  "4",  "5",  "6",
                                                               "7",  "8",  "9",  "11", "12", "13",
                                                               "14", "15", "16", "17", "18", "19"};
inline constexpr std::array<string_view, 5> ct_class = {"?", "P", "M", "PR", "PX"};
inline constexpr std::array<string_view, 3> standard = {"60044-1", "60044-6", "61869-2"};

// The class lists of the standards.
inline constexpr std::array<string_view, 9> classes_61869_2 = {"?",   "P",   "M",   "PR", "PX",
                                                               "PXR", "TPY", "TPX", "TPZ"};
inline constexpr std::array<string_view, 5> classes_60044_1 = {"?", "P", "M", "PR", "PX"};
inline constexpr std::array<string_view, 4> classes_60044_6 = {"TPY", "TPX", "TPZ", "TPS"};

// What a metering CT offers in place of the protective lists.
inline constexpr std::array<string_view, 9> metering_accuracy = {"?",    "0.1",  "0.2", "0.5", "1",
                                                                 "0.2S", "0.5S", "3",   "5"};
inline constexpr std::array<string_view, 3> security_factor = {"?", "5", "10"};
// How a transient CT's Ktd is given under "61869-2".
inline constexpr std::array<string_view, 2> ktd_method = {"按循环", "按Ktd"};

}  // namespace settings::lists
