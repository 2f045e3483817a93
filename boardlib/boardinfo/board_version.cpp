/*
 * Packs a four-part version into one 32-bit number and gathers the library's and the driver's
 * parts for it.
 */
#include "boardlib/boardinfo/board_version.h"

#include "boardlib/core/library_state.h"

namespace boardlib::boardinfo {

std::uint32_t pack_version(const VersionParts& parts) {
    const std::uint32_t major = parts[0] > 255 ? 0 : parts[0];
    const std::uint32_t minor = parts[1] > 255 ? 0 : parts[1];
    // At least 12, so the unsigned subtraction below cannot wrap; all-zero parts therefore pack to
    // 0.
    const std::uint32_t build = parts[2] > 255 || parts[2] < 12 ? 12 : parts[2];
    const std::uint32_t revision = parts[3] > 65535 ? 0 : parts[3];
    // Build 14 with revision 30 gives 2 * 1200 + 30 = 2430.
    return major << 24 | minor << 16 | (((build - 12) * 1200 + revision) & 0xFFFF);
}

VersionParts ECBoardGetLibVersion() {
    return {KELVRA_VERSION_MAJOR, KELVRA_VERSION_MINOR, KELVRA_VERSION_BUILD,
            KELVRA_VERSION_REVISION};
}

VersionParts ECBoardGetDrvVersion() {
    VersionParts parts{};
    const auto& device = core::state().ex_g_hTaviEC;
    if (!device || !device->version(parts)) return {};
    return parts;
}

}  // namespace boardlib::boardinfo
