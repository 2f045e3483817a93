#pragma once
// Version values of the library and the driver: major in bits 31-24, minor in 23-16 and
// (build - 12) x 1200 + revision in 15-0.

#include <array>
#include <cstdint>

namespace boardlib::boardinfo {

using VersionParts = std::array<std::uint32_t, 4>;  // major, minor, build, revision

// A major or minor above 255 counts as 0, a build above 255 or below 12 as 12, a revision above
// 65535 as 0; the low 16 bits are cut.
std::uint32_t pack_version(const VersionParts& parts);

// The library's own build version.
VersionParts ECBoardGetLibVersion();
// The open driver's version; all zeros when there is none or it cannot be read.
VersionParts ECBoardGetDrvVersion();

}  // namespace boardlib::boardinfo
