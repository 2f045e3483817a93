#pragma once
// The program's picture resources: five JPEG wiring diagrams of 800 x 600 pixels, resource type
// "JPG", ids 1 to 5, language 2052 (Chinese, PRC).

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zsync {

// Ids of the wiring diagrams, with the tests each one serves.
inline constexpr std::int32_t PIC_CT_RATIO_WIRING = 1;       // ratio, polarity, fast ratio
inline constexpr std::int32_t PIC_CT_EXCITATION_WIRING = 2;  // excitation, resistance, demag.
inline constexpr std::int32_t PIC_BURDEN_WIRING = 3;         // burden impedance
inline constexpr std::int32_t PIC_PT_EXCITATION_WIRING = 4;  // PT excitation
inline constexpr std::int32_t PIC_PT_RATIO_WIRING = 5;       // PT ratio and polarity

// Every slideshow starts with the first picture.

inline constexpr std::int32_t kFirstPicture = PIC_CT_RATIO_WIRING;
inline constexpr std::int32_t kLastPicture = PIC_PT_RATIO_WIRING;
inline constexpr std::string_view kPictureResourceType = "JPG";
inline constexpr int kPictureLanguage = 2052;

// The bytes of resource `id` of resource type `type` (matched without regard to letter case);
// nullopt when the program has no such resource.
std::optional<std::span<const std::uint8_t>> find_resource(std::string_view type, std::int32_t id);

}  // namespace zsync
