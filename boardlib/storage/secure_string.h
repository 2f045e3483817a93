#pragma once
// The stored form of the storage lock's key (the secure string, EEPROM bytes 0xB8 to 0xBF):
// byte i is key[i] XOR D[i] for the key's n bytes and 0 after them, D being the SHA-1 digest of
// the 13 characters "QORV_kaltemin" and a zero byte. Eight 0xFF bytes mean that no key was
// ever stored; an unlock leaves eight zeros.

#include <array>
#include <cstdint>
#include <span>

namespace boardlib::storage {

using SecureString = std::array<std::uint8_t, 8>;

inline constexpr std::size_t KEY_MAX_LENGTH = 8;
inline constexpr std::uint8_t SECURE_STRING_ADDRESS = 0xB8;

// SHA-1 of "QORV_kaltemin\0" (a test recomputes it with a cryptographic library).
inline constexpr std::array<std::uint8_t, 20> SECURE_DIGEST{
    0x01, 0xa8, 0x8c, 0x29, 0x2a, 0xf2, 0x19, 0x0b, 0x7a, 0xdf,
    0xb0, 0x62, 0xa0, 0x5b, 0xf9, 0x21, 0x24, 0xf7, 0x88, 0x80};

// output[i] = input[i] XOR D[i] for i below the count (at most 20).
void EC_SHA_EncryptDecrypt(std::span<const std::uint8_t> input, std::span<std::uint8_t> output);

// The secure string of a key of up to 8 bytes.
SecureString secure_string_of(std::span<const std::uint8_t> key);

bool EC_IsKeyEmpty(const SecureString& stored);

// Stores or reads the secure string in the board EEPROM (checked; see board_eeprom.h).
bool EC_SetSecurityString(const SecureString& secure);
bool EC_GetSecurityString(SecureString& secure);

}  // namespace boardlib::storage
