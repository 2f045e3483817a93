#pragma once
// EAPI status codes: the 32-bit result of every export. Internal operations return 1 or 0
// (true/false) and the exports map them to these values.

#include <cstdint>

namespace boardlib::core {

inline constexpr std::uint32_t EAPI_STATUS_SUCCESS = 0;
inline constexpr std::uint32_t EAPI_STATUS_NOT_INITIALIZED = 0xFFFFFFFF;
inline constexpr std::uint32_t EAPI_STATUS_INITIALIZED = 0xFFFFFFFE;
inline constexpr std::uint32_t EAPI_STATUS_INVALID_PARAMETER = 0xFFFFFEFF;
inline constexpr std::uint32_t EAPI_STATUS_INVALID_BLOCK_LENGTH = 0xFFFFFEFD;
inline constexpr std::uint32_t EAPI_STATUS_UNSUPPORTED = 0xFFFFFCFF;
inline constexpr std::uint32_t EAPI_STATUS_NOT_FOUND = 0xFFFFFBFF;
inline constexpr std::uint32_t EAPI_STATUS_READ_ERROR = 0xFFFFFAFF;
inline constexpr std::uint32_t EAPI_STATUS_WRITE_ERROR = 0xFFFFFAFE;
inline constexpr std::uint32_t EAPI_STATUS_MORE_DATA = 0xFFFFF9FF;
// The driver reported an error during the platform SMBus device scan.
inline constexpr std::uint32_t KELVRA_STATUS_SMBUS_SCAN_ERROR = 0xFFFFF1FE;
inline constexpr std::uint32_t EAPI_STATUS_ERROR = 0xFFFFF0FF;

}  // namespace boardlib::core
