/*
 * Turns a font descriptor's bytes into 16-bit characters, one for each call of Next. Open must
 * succeed first: it finds the file, fills the buffer and chooses the encoding from the leading
 * bytes. Next then draws one or two bytes through NextByte, which calls Fill whenever the buffer
 * is used up.
 */
#include "framework/ui/fonts/DescriptorFile.h"

#include <optional>
#include <utility>

#include "engine/core/archive/FolderPath.h"
#include "platform/system/RegularFile.h"

namespace Lark {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

}  // namespace

bool DescriptorFile::Open(const std::string& path) {
    const std::optional<std::string> found = archive::findForReading(path);
    if (!found) {
        return false;
    }
    file.reset(platform::openRegularFile(found->c_str()));
    if (file == nullptr) {
        return false;
    }
    buffer.resize(kBufferSize);
    Fill();
    if (filled >= 2 && buffer[0] == 0xFF && buffer[1] == 0xFE) {
        encoding = Encoding::Utf16LittleEndian;
        // Starts past the byte-order mark so that it is not read as a character.
        position = 2;
    } else if (filled >= 2 && buffer[0] == 0xFE && buffer[1] == 0xFF) {
        encoding = Encoding::Utf16BigEndian;
        position = 2;
    }
    return true;
}

bool DescriptorFile::Fill() {
    if (ended || file == nullptr) {
        return false;
    }
    filled = std::fread(buffer.data(), 1, buffer.size(), file.get());
    position = 0;
    if (filled == 0) {
        ended = true;
    }
    return filled > 0;
}

bool DescriptorFile::NextByte(uint8_t& byte) {
    if (position >= filled && !Fill()) {
        return false;
    }
    byte = buffer[position++];
    return true;
}

bool DescriptorFile::Next(char16_t& character) {
    uint8_t low = 0;
    if (!NextByte(low)) {
        return false;
    }
    if (encoding == Encoding::Bytes) {
        character = low;
        return true;
    }
    uint8_t high = 0;
    // A lone last byte in a two-byte encoding is dropped and ends the input.
    if (!NextByte(high)) {
        return false;
    }
    // The bytes 0x04 0x16 arrive as low 0x04 and high 0x16; swapped, they give 0x0416.
    if (encoding == Encoding::Utf16BigEndian) {
        std::swap(low, high);
    }
    character = static_cast<char16_t>(low | (high << 8));
    // This value ends the text early. Emptying the buffer and setting ended makes later calls fail
    // as well, since NextByte must then refill and Fill refuses.
    if (character == 0xFFFF) {
        ended = true;
        filled = 0;
        return false;
    }
    return true;
}

}  // namespace Lark
