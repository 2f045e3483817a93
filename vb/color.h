#pragma once
// VB colours: plain RGB values (0x00BBGGRR) and the system colours (0x80000000 | index), which
// the front end resolves to a plain colour with system_color_to_rgb.

#include <cstdint>

namespace vb {

using Color = std::uint32_t;  // 0x00BBGGRR, or a system colour

constexpr Color RGB(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

constexpr Color kSystemColorFlag = 0x80000000u;

inline constexpr Color vbScrollBars = 0x80000000u;
inline constexpr Color vbDesktop = 0x80000001u;
inline constexpr Color vbActiveTitleBar = 0x80000002u;
inline constexpr Color vbInactiveTitleBar = 0x80000003u;
inline constexpr Color vbMenuBar = 0x80000004u;
inline constexpr Color vbWindowBackground = 0x80000005u;
inline constexpr Color vbWindowFrame = 0x80000006u;
inline constexpr Color vbMenuText = 0x80000007u;
inline constexpr Color vbWindowText = 0x80000008u;
inline constexpr Color vbTitleBarText = 0x80000009u;
inline constexpr Color vbActiveBorder = 0x8000000Au;
inline constexpr Color vbInactiveBorder = 0x8000000Bu;
inline constexpr Color vbApplicationWorkspace = 0x8000000Cu;
inline constexpr Color vbHighlight = 0x8000000Du;
inline constexpr Color vbHighlightText = 0x8000000Eu;
inline constexpr Color vbButtonFace = 0x8000000Fu;
inline constexpr Color vbButtonShadow = 0x80000010u;
inline constexpr Color vbGrayText = 0x80000011u;
inline constexpr Color vbButtonText = 0x80000012u;
inline constexpr Color vbInactiveCaptionText = 0x80000013u;
inline constexpr Color vb3DHighlight = 0x80000014u;
inline constexpr Color vb3DDKShadow = 0x80000015u;
inline constexpr Color vb3DLight = 0x80000016u;
inline constexpr Color vbInfoText = 0x80000017u;
inline constexpr Color vbInfoBackground = 0x80000018u;

constexpr bool is_system_color(Color c) {
    return (c & kSystemColorFlag) != 0;
}

// A plain colour unchanged; a system colour as the classic desktop scheme paints it
// (button face light grey, window white, texts black, highlight dark blue); an unknown
// system index gives black.
Color system_color_to_rgb(Color c);

}  // namespace vb
