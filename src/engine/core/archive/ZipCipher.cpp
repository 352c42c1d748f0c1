/*
 * Keeps three running keys that the password seeds and each deciphered byte changes. Bytes must
 * therefore pass through in order from the first, with a new object for each entry.
 */
#include "engine/core/archive/ZipCipher.h"

#include <zlib.h>

namespace archive {

namespace {

uint32_t crcStep(uint32_t crc, uint8_t byte) {
    static const z_crc_t* const table = get_crc_table();
    return static_cast<uint32_t>(table[(crc ^ byte) & 0xFF]) ^ (crc >> 8);
}

}  // namespace

ZipCipher::ZipCipher(std::string_view password) {
    for (const char c : password) {
        update(static_cast<uint8_t>(c));
    }
}

void ZipCipher::update(uint8_t plain) {
    keys[0] = crcStep(keys[0], plain);
    keys[1] = (keys[1] + (keys[0] & 0xFF)) * 134775813u + 1;
    keys[2] = crcStep(keys[2], static_cast<uint8_t>(keys[1] >> 24));
}

uint8_t ZipCipher::decipher(uint8_t byte) {
    const uint32_t temp = (keys[2] & 0xFFFF) | 2;
    const auto plain = static_cast<uint8_t>(byte ^ static_cast<uint8_t>((temp * (temp ^ 1)) >> 8));
    // The keys absorb the plain byte, so one wrong byte upsets those after it.
    update(plain);
    return plain;
}

}  // namespace archive
