#pragma once
// Which wiring picture a click on the status bar's wiring panel shows: by the open tab page
// and, on the automatic page, by the ticked test items; and what the chooser window offers.

#include <array>
#include <cstdint>
#include <string_view>

namespace zsync {

// Pages of the main window's tab control.
inline constexpr int kPageCtSettings = 0;
inline constexpr int kPageCtExcitation = 1;
inline constexpr int kPageCtRatio = 2;
inline constexpr int kPageCtResistance = 3;  // resistance, polarity, demagnetisation, burden
inline constexpr int kPageCtAuto = 4;
inline constexpr int kPagePt = 5;
inline constexpr int kPageReport = 6;
inline constexpr int kPageAssessment = 7;

enum class WiringAction {
    kNothing,
    kSlideshow,
    kPicture,
    kChooserCt,
    kChooserPt,
    kAskForTestItems,  // the automatic page without a test item that has a picture
};

struct WiringDecision {
    WiringAction action = WiringAction::kNothing;
    std::int32_t picture = 0;  // for kPicture
    bool operator==(const WiringDecision&) const = default;
};

// Values of the automatic page's check boxes (1 ticked).
struct TestItems {
    int resistance = 0;  // Check1
    int polarity = 0;    // Check2
    int ratio = 0;       // Check3
    int fast_ratio = 0;  // Check13
    int select_all = 0;  // Check11
};

// `test_running`: status-bar panel 2 is not empty.
WiringDecision wiring_decision(bool test_running, int page, const TestItems& items);

// The chooser's four buttons: caption, or empty for a hidden button.
using ChooserCaptions = std::array<std::string_view, 4>;
// CT captions "CT极性测试接线图" ... from the picture box or its label, "极性测试接线图" ... from
// the status-bar panel; the PT layout shows only buttons 2 and 3.
ChooserCaptions chooser_captions(bool pt_layout, bool ct_prefix);

// The picture of chooser button 1 to 4 on `page` (3 or 5); 0 for none.
std::int32_t chooser_picture(int button, int page);

// The message of the automatic page without test items.
inline constexpr std::string_view kChooseTestItemsText = "请选择试验项目！";
inline constexpr std::string_view kChooseTestItemsTitle = "警告";

}  // namespace zsync
