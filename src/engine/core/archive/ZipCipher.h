#pragma once

#include <cstdint>
#include <string_view>

namespace archive {

// The traditional PKWARE zip cipher, deciphering side.
class ZipCipher {
public:
    explicit ZipCipher(std::string_view password);

    uint8_t decipher(uint8_t byte);

private:
    void update(uint8_t plain);

    uint32_t keys[3] = {0x12345678, 0x23456789, 0x34567890};
};

}  // namespace archive
