#include "vb/color.h"

#include <array>

namespace vb {
namespace {

constexpr Color kFace = RGB(212, 208, 200);
constexpr Color kShadow = RGB(128, 128, 128);
constexpr Color kBlack = RGB(0, 0, 0);
constexpr Color kWhite = RGB(255, 255, 255);
constexpr Color kSelection = RGB(10, 36, 106);

// Indexed by the low bits of the system colours above.
constexpr std::array<Color, 25> kScheme = {
    kFace,               // scroll bars
    RGB(58, 110, 165),   // desktop
    kSelection,          // active title bar
    kShadow,             // inactive title bar
    kFace,               // menu bar
    kWhite,              // window background
    kBlack,              // window frame
    kBlack,              // menu text
    kBlack,              // window text
    kWhite,              // title bar text
    kFace,               // active border
    kFace,               // inactive border
    kShadow,             // application workspace
    kSelection,          // highlight
    kWhite,              // highlight text
    kFace,               // button face
    kShadow,             // button shadow
    kShadow,             // grey text
    kBlack,              // button text
    kFace,               // inactive caption text
    kWhite,              // 3D highlight
    RGB(64, 64, 64),     // 3D dark shadow
    kFace,               // 3D light
    kBlack,              // info text
    RGB(255, 255, 225),  // info background
};

}  // namespace

Color system_color_to_rgb(Color c) {
    if (!is_system_color(c)) return c & 0x00FFFFFFu;
    const Color index = c & ~kSystemColorFlag;
    return index < kScheme.size() ? kScheme[index] : kBlack;
}

}  // namespace vb
