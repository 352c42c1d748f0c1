/*
 * Assembles two small GIFs by hand, one plain and one interlaced, each with a transparent colour
 * and a comment block ahead of its image.
 */
#include "image/ImageSeeds.h"

namespace {

// A GIF with a 4-entry global table and one image whose code stream, at code size 2, holds a
// clear code before every index so that the code width never grows.
std::vector<uint8_t> gif(uint16_t width, uint16_t height, bool interlaced, const std::vector<uint8_t>& indices) {
    // Sizes go into the low byte only, so neither side may exceed 255.
    std::vector<uint8_t> out = {
            'G', 'I', 'F', '8', '9', 'a', static_cast<uint8_t>(width), 0, static_cast<uint8_t>(height), 0, 0x81, 0, 0};
    out.insert(out.end(), {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, 2, 0});
    out.insert(out.end(), {0x21, 0xFE, 3, 'a', 'b', 'c', 0});
    out.insert(out.end(), {0x2C, 0, 0, 0, 0, static_cast<uint8_t>(width), 0, static_cast<uint8_t>(height), 0,
                           static_cast<uint8_t>(interlaced ? 0x40 : 0), 2});
    std::vector<uint8_t> codes;
    uint32_t buffer = 0;
    int held = 0;
    const auto put = [&](uint32_t code) {
        // Codes are three bits wide and packed from the lowest bit up. Codes 4, 0, 4 make 260 in
        // nine bits: byte 4 is written and one bit of value 1 stays held.
        buffer |= code << held;
        held += 3;
        while (held >= 8) {
            codes.push_back(static_cast<uint8_t>(buffer));
            buffer >>= 8;
            held -= 8;
        }
    };
    for (const uint8_t index : indices) {
        put(4);
        put(index & 3);
    }
    // Code 5 ends the stream; the leftover bits are then flushed as a final byte.
    put(5);
    if (held > 0) {
        codes.push_back(static_cast<uint8_t>(buffer));
    }
    // One length byte covers all the codes, so they must fit 255 bytes. Twenty indices need 123
    // bits, or 16 bytes.
    out.push_back(static_cast<uint8_t>(codes.size()));
    out.insert(out.end(), codes.begin(), codes.end());
    out.insert(out.end(), {0, 0x3B});
    return out;
}

}  // namespace

std::vector<FuzzSeed> makeFuzzSeeds() {
    return {
            {"plain", gif(4, 3, false, {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2})},
            {"interlaced", gif(2, 10, true, {0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1, 2})},
    };
}
