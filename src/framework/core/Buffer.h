#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Lark {

// A growable byte store with separate read and write cursors: a whole file read into memory,
// or a file built before it is written in one piece. A buffer is either read or written, not
// both. Multi-byte integers are little-endian; a string is a 16-bit count of UTF-16 units
// followed by each unit in UTF-8 (one to three bytes).
class Buffer {
public:
    Buffer() = default;
    virtual ~Buffer() = default;

    void Clear();
    // Replaces the data with a copy of the bytes; the cursors are left alone. The length and the
    // reads never reach past the bytes held, whatever the cursors say.
    void SetData(const uint8_t* bytes, size_t count);
    // Null when the buffer is empty.
    const uint8_t* GetDataPtr() const;
    size_t GetDataLen() const;
    bool AtEnd() const;

    // Reads past the end give zeros (and do not move the read cursor) or a shortened string.
    uint8_t ReadByte();
    bool ReadBoolean();
    int32_t ReadLong();
    void ReadBytes(uint8_t* destination, int32_t count);
    // A character that is not valid UTF-8 ends the string early; the next read starts there.
    std::u16string ReadWString();

    // Writes append at the end of the data.
    void WriteByte(uint8_t byte);
    void WriteBoolean(bool value);
    void WriteLong(int32_t value);
    void WriteBytes(const uint8_t* source, int32_t count);
    // Strings longer than 32767 units, which the count cannot hold, are written up to that length.
    void WriteWString(std::u16string_view text);

private:
    std::vector<uint8_t> data;
    // In bits, as the format counts them; every operation moves them by whole bytes.
    int64_t size = 0;
    int64_t readPosition = 0;
    int64_t writePosition = 0;
};

// Loads a whole file through the engine's file registry; the buffer is left alone on failure.
bool ReadFileToBuffer(std::u16string_view path, Buffer& buffer);
// Writes the buffer to a new file beside the path, then renames it over the path, making the
// folders on the way: a failed write leaves the old file as it was.
bool WriteBufferToFile(std::u16string_view path, const Buffer& buffer);

// Decodes one UTF-8 character of at most 4 continuation bytes from the bytes available: the
// number of bytes used, moving the pointer past them, or 0 (pointer unmoved) for an invalid,
// overlong or cut sequence, a surrogate, U+FFFE or U+FFFF. A value above U+FFFF keeps its low
// 16 bits.
int32_t DecodeUtf8Char(const uint8_t*& bytes, int32_t available, char16_t& character);

}  // namespace Lark
