#pragma once
// The names in "Autoflag.ini" of the entries this subsystem keeps.
//
// A settings pair is a value section with one key holding a control's text, plus a flag
// section (the value section's name followed by "flag", key "flag") holding "1" once the value
// was stored. Names match without regard to letter case; the writers and the start-up restore
// spell some of them differently, and both spellings are kept here as they are used.

#include <cstddef>
#include <string_view>

namespace settings {

inline constexpr std::string_view kSettingsFileName = "Autoflag.ini";
inline constexpr std::string_view kFlagKey = "flag";

struct SettingsPair {
    std::string_view flag_section;
    std::string_view value_section;
    std::string_view key;
};

// As the entry handlers write them.
namespace pairs {
inline constexpr SettingsPair ct_name{"CTNameflag", "CTname", "name"};
inline constexpr SettingsPair ct_type{"CTTypeflag", "CTtype", "type"};
inline constexpr SettingsPair ct_serial{"CTSNflag", "CTsn", "sn"};
inline constexpr SettingsPair ct_temperature{"CTTmpflag", "CTTmp", "Tmp"};
inline constexpr SettingsPair ct_conversion_temperature{"CTRctTmpflag", "CTRctTmp", "RctTmp"};
inline constexpr SettingsPair ct_ipn{"CTipnflag", "CTipn", "CTipn"};
inline constexpr SettingsPair ct_isn{"CTisnflag", "CTisn", "CTisn"};
inline constexpr SettingsPair ct_frequency{"CTFrqflag", "CTFrq", "Frq"};
inline constexpr SettingsPair ct_winding[3] = {{"CTwindflag", "CTwind", "wind"},
                                               {"CTwind1flag", "CTwind1", "wind1"},
                                               {"CTwind2flag", "CTwind2", "wind2"}};
inline constexpr SettingsPair lower_va_5a{"CTxxfh5Aflag", "CTxxfh5A", "xxfh5A"};
inline constexpr SettingsPair lower_pf_5a{"CTxxfhcos5Aflag", "CTxxfhcos5A", "xxfhcos5A"};
inline constexpr SettingsPair lower_va_1a{"CTxxfh1Aflag", "CTxxfh1A", "xxfh1A"};
inline constexpr SettingsPair lower_pf_1a{"CTxxfhcos1Aflag", "CTxxfhcos1A", "xxfhcos1A"};
inline constexpr SettingsPair pt_name{"PTNameflag", "PTname", "name"};
inline constexpr SettingsPair pt_serial{"PTSNflag", "PTsn", "sn"};
inline constexpr SettingsPair pt_type{"PTTypeflag", "PTType", "Type"};
inline constexpr SettingsPair pt_upn{"PTupnflag", "PTupn", "PTupn"};
inline constexpr SettingsPair pt_usn{"PTusnflag", "PTusn", "PTusn"};
inline constexpr SettingsPair pt_frequency{"PTFrqflag", "PTFrq", "Frq"};
}  // namespace pairs

// As the start-up restore reads them where its spelling differs from the writer's.
namespace restore_pairs {
inline constexpr SettingsPair ct_name{"CTnameflag", "CTname", "name"};
inline constexpr SettingsPair pt_name{"PTnameflag", "PTname", "name"};
inline constexpr SettingsPair pt_type{"PTTypeflag", "PTtype", "type"};
}  // namespace restore_pairs

// Flag-only sections (key "flag").
namespace flags {
inline constexpr std::string_view test_items = "Autoflag";  // gate of the test items
inline constexpr std::string_view rct = "Rctflag";
inline constexpr std::string_view excitation = "Excitationflag";
inline constexpr std::string_view demagnetization = "Demagnetizationflag";
inline constexpr std::string_view polarity = "Polarityflag";
inline constexpr std::string_view ratio = "Ratioflag";
inline constexpr std::string_view fast_ratio = "ksbbflag";
// Report contents (Check6, 7, 8, 10, 12, 14, select-all Check15) and the assessment option
// (Check17), restored at start-up (restore_check_boxes.h). Without the gate every
// report-content box is ticked, with it each box whose flag is exactly 1; the assessment box is
// ticked when its flag is not 0, unticked otherwise.
inline constexpr std::string_view report_content = "Reportflag";  // gate of the report contents
inline constexpr std::string_view rct_report = "RctReportflag";
inline constexpr std::string_view excitation_report = "ExcitationReportflag";
inline constexpr std::string_view polarity_report = "PolarityReportflag";
inline constexpr std::string_view ratio_report = "RatioReportflag";
inline constexpr std::string_view burden_report = "BurdenReportflag";
inline constexpr std::string_view fast_ratio_report = "CoarseratioReportflag";
inline constexpr std::string_view assessment = "Assessflag";
inline constexpr std::string_view rounding = "Xiuyflag";
}  // namespace flags

// Read buffers in bytes: the texts read hold at most one byte less.
inline constexpr std::size_t kFlagBuffer = 36;    // test-item and report-content flags
inline constexpr std::size_t kValueBuffer = 102;  // every other settings read

}  // namespace settings
