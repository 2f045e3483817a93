#include "sync/wiring_choice.h"

#include "sync/picture_resources.h"

namespace zsync {

WiringDecision wiring_decision(bool test_running, int page, const TestItems& items) {
    if (test_running) return {};
    switch (page) {
        case kPageCtSettings:
        case kPageReport:
        case kPageAssessment:
            return {WiringAction::kSlideshow};
        case kPageCtExcitation:
            return {WiringAction::kPicture, PIC_CT_EXCITATION_WIRING};
        case kPageCtRatio:
            return {WiringAction::kPicture, PIC_CT_RATIO_WIRING};
        case kPageCtResistance:
            return {WiringAction::kChooserCt};
        case kPagePt:
            return {WiringAction::kChooserPt};
        case kPageCtAuto:
            if (items.fast_ratio == 1 || items.ratio == 1 || items.polarity == 1)
                return {WiringAction::kPicture, PIC_CT_RATIO_WIRING};
            if (items.resistance == 1) return {WiringAction::kPicture, PIC_CT_EXCITATION_WIRING};
            if (items.select_all == 0) return {WiringAction::kAskForTestItems};
            return {};
        default:
            return {};
    }
}

ChooserCaptions chooser_captions(bool pt_layout, bool ct_prefix) {
    if (pt_layout) return {"", "PT试验(变比&极性)", "PT试验(励磁特性)", ""};
    if (ct_prefix)
        return {"CT极性测试接线图", "CT直阻测试接线图", "CT退磁接线图", "负载阻抗测试接线图"};
    return {"极性测试接线图", "直阻测试接线图", "退磁接线图", "负载阻抗测试接线图"};
}

std::int32_t chooser_picture(int button, int page) {
    constexpr std::array<std::int32_t, 4> kCtPage{PIC_CT_RATIO_WIRING, PIC_CT_EXCITATION_WIRING,
                                                  PIC_CT_EXCITATION_WIRING, PIC_BURDEN_WIRING};
    constexpr std::array<std::int32_t, 4> kPtPage{0, PIC_PT_RATIO_WIRING, PIC_PT_EXCITATION_WIRING,
                                                  0};
    if (button < 1 || button > 4) return 0;
    const auto index = static_cast<std::size_t>(button - 1);
    if (page == kPageCtResistance) return kCtPage[index];
    if (page == kPagePt) return kPtPage[index];
    return 0;
}

}  // namespace zsync
