#pragma once
// The platform text that the driver returns (up to 50 bytes: words separated by spaces, ended
// by a zero byte or the end of the 50 bytes): word 1 is the platform name, word 3 the BIOS
// version.

#include <array>
#include <cstdint>

namespace boardlib::boardinfo {

using PlatformText = std::array<char, 50>;

// Asks the driver under EC_MUTEX_CORE, into a buffer cleared first; false when the driver call
// fails (no device included).
bool read_platform_text(PlatformText& text);

// Both take a buffer (or null) and a pointer to its capacity in characters besides the zero
// byte. Null buffer: the word's length is stored and the call succeeds. Otherwise the word and
// a zero byte are copied when the capacity is at least the length; the length is not written
// back. False when the driver call fails, the capacity is too small or the length pointer is
// null; the name also fails when no space or zero byte ends it within the 50 bytes.
bool GetPlatformNameA(char* buffer, std::uint32_t* length);
// The BIOS version lies between the second and third space before the first zero byte; with
// fewer than three spaces it is empty (length 0).
bool GetBIOSVersionA(char* buffer, std::uint32_t* length);

}  // namespace boardlib::boardinfo
