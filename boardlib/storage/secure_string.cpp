/*
 * Turns a key into its stored form by XOR with a fixed digest, and keeps that form in the board
 * EEPROM. The same XOR applied again would give the key bytes back.
 */
#include "boardlib/storage/secure_string.h"

#include <algorithm>

#include "boardlib/storage/board_eeprom.h"

namespace boardlib::storage {

void EC_SHA_EncryptDecrypt(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    const std::size_t count = std::min({input.size(), output.size(), SECURE_DIGEST.size()});
    for (std::size_t i = 0; i < count; ++i) {
        output[i] = static_cast<std::uint8_t>(input[i] ^ SECURE_DIGEST[i]);
    }
}

SecureString secure_string_of(std::span<const std::uint8_t> key) {
    SecureString secure{};
    const auto used = key.first(std::min(key.size(), KEY_MAX_LENGTH));
    std::copy(used.begin(), used.end(), secure.begin());
    // Works in place over the key's own length only, so the tail stays 0: the one-byte key 0x31
    // becomes 0x30 (0x31 XOR 0x01) and seven zeros.
    EC_SHA_EncryptDecrypt(std::span<const std::uint8_t>(secure.data(), used.size()), secure);
    return secure;
}

bool EC_IsKeyEmpty(const SecureString& stored) {
    return std::all_of(stored.begin(), stored.end(), [](std::uint8_t b) { return b == 0xFF; });
}

bool EC_SetSecurityString(const SecureString& secure) {
    return write_board_eeprom(SECURE_STRING_ADDRESS, secure);
}

bool EC_GetSecurityString(SecureString& secure) {
    SecureString read{};
    if (!read_board_eeprom(SECURE_STRING_ADDRESS, read)) return false;
    secure = read;
    return true;
}

}  // namespace boardlib::storage
