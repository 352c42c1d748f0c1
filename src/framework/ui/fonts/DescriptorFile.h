#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Lark {

// A font descriptor file read one character at a time through a buffer. The first two bytes
// choose the encoding: FF FE is UTF-16 little-endian, FE FF big-endian (both skipped);
// otherwise each byte is the character of the same value. In UTF-16 the character 0xFFFF ends
// the file, and an odd last byte is ignored.
class DescriptorFile {
public:
    // The path may use '\' as a separator; a name missing as written is matched without regard
    // to the case of A-Z. Only a regular file opens (a folder or a pipe does not).
    [[nodiscard]] bool Open(const std::string& path);
    // False at the end of the file.
    bool Next(char16_t& character);

private:
    bool Fill();
    bool NextByte(uint8_t& byte);

    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    enum class Encoding { Bytes, Utf16LittleEndian, Utf16BigEndian };

    std::unique_ptr<std::FILE, Closer> file;
    std::vector<uint8_t> buffer;
    size_t position = 0;
    size_t filled = 0;
    Encoding encoding = Encoding::Bytes;
    bool ended = false;
};

}  // namespace Lark
