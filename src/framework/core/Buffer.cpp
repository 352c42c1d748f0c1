/*
 * Serializes bytes, little-endian integers and counted UTF-8 strings over one vector. Integers and
 * byte runs are built on ReadByte and WriteByte, so the bounds check and the growth each sit in
 * one place. Positions are kept in bits and divided by kByte to index the vector. ReadWString
 * takes only its count through ReadByte; it then walks the vector itself with DecodeUtf8Char and
 * moves the cursor by the bytes decoded.
 */
#include "framework/core/Buffer.h"

#include <algorithm>

namespace Lark {

namespace {

constexpr int64_t kByte = 8;
// ReadWString takes the count as a signed 16-bit number: 32768 would come back as -32768 and the
// string as empty.
constexpr size_t kMaxStringUnits = 32767;

// Adding 7 before dividing lifts a partial byte to the next boundary: 9 gives 16, while 16 stays
// 16.
int64_t roundUpToByte(int64_t position) {
    return (position + kByte - 1) / kByte * kByte;
}

}  // namespace

void Buffer::Clear() {
    data.clear();
    size = 0;
    readPosition = 0;
    writePosition = 0;
}

void Buffer::SetData(const uint8_t* bytes, size_t count) {
    data.assign(bytes, bytes + count);
    size = static_cast<int64_t>(count) * kByte;
}

const uint8_t* Buffer::GetDataPtr() const {
    return data.empty() ? nullptr : data.data();
}

size_t Buffer::GetDataLen() const {
    return static_cast<size_t>((size + kByte - 1) / kByte);
}

bool Buffer::AtEnd() const {
    return readPosition >= size;
}

uint8_t Buffer::ReadByte() {
    // A full byte must lie below size, which keeps the index that follows inside the vector.
    if (readPosition + kByte > size) {
        return 0;
    }
    const uint8_t byte = data[static_cast<size_t>(readPosition / kByte)];
    readPosition += kByte;
    return byte;
}

bool Buffer::ReadBoolean() {
    return ReadByte() != 0;
}

int32_t Buffer::ReadLong() {
    uint32_t value = 0;
    // Least significant byte first: hex 10 27 00 00 gives 0x2710, or 10000. If the data ends
    // midway, the missing high bytes count as zeros.
    for (int shift = 0; shift < 32; shift += 8) {
        value |= uint32_t{ReadByte()} << shift;
    }
    return static_cast<int32_t>(value);
}

void Buffer::ReadBytes(uint8_t* destination, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        destination[i] = ReadByte();
    }
}

std::u16string Buffer::ReadWString() {
    readPosition = roundUpToByte(readPosition);
    const uint8_t low = ReadByte();
    const uint8_t high = ReadByte();
    // The signed cast makes a stored FF FF a count of -1, for which the loop below does not run
    // and the text stays empty.
    const auto count = static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
    std::u16string text;
    if (readPosition >= size) {
        return text;
    }
    const uint8_t* const start = data.data() + readPosition / kByte;
    const uint8_t* next = start;
    // Capped because DecodeUtf8Char counts the available bytes in an int32_t.
    int32_t available = static_cast<int32_t>(std::min<int64_t>((size - readPosition) / kByte, INT32_MAX));
    while (static_cast<int32_t>(text.size()) < count && available > 0) {
        char16_t character = 0;
        const int32_t used = DecodeUtf8Char(next, available, character);
        if (used == 0) {
            break;
        }
        text += character;
        available -= used;
    }
    readPosition += (next - start) * kByte;
    return text;
}

void Buffer::WriteByte(uint8_t byte) {
    data.push_back(byte);
    writePosition += kByte;
    // After SetData the write position may lie past the bytes held; size never does.
    size = std::max(size, std::min(writePosition, static_cast<int64_t>(data.size()) * kByte));
}

void Buffer::WriteBoolean(bool value) {
    WriteByte(value ? 1 : 0);
}

void Buffer::WriteLong(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        WriteByte(static_cast<uint8_t>(bits >> shift));
    }
}

void Buffer::WriteBytes(const uint8_t* source, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        WriteByte(source[i]);
    }
}

void Buffer::WriteWString(std::u16string_view text) {
    writePosition = roundUpToByte(writePosition);
    text = text.substr(0, kMaxStringUnits);
    WriteByte(static_cast<uint8_t>(text.size() & 0xFF));
    WriteByte(static_cast<uint8_t>(text.size() >> 8));
    // Each unit is encoded by itself, without joining pairs: 0x20AC takes the last branch and
    // becomes E2 82 AC.
    for (const char16_t unit : text) {
        if (unit < 0x80) {
            WriteByte(static_cast<uint8_t>(unit));
        } else if (unit < 0x800) {
            WriteByte(static_cast<uint8_t>(0xC0 | unit >> 6));
            WriteByte(static_cast<uint8_t>(0x80 | (unit & 0x3F)));
        } else {
            WriteByte(static_cast<uint8_t>(0xE0 | unit >> 12));
            WriteByte(static_cast<uint8_t>(0x80 | (unit >> 6 & 0x3F)));
            WriteByte(static_cast<uint8_t>(0x80 | (unit & 0x3F)));
        }
    }
}

int32_t DecodeUtf8Char(const uint8_t*& bytes, int32_t available, char16_t& character) {
    if (bytes == nullptr || available <= 0) {
        return 0;
    }
    const uint32_t lead = bytes[0];
    if (lead < 0x80) {
        character = static_cast<char16_t>(lead);
        bytes += 1;
        return 1;
    }
    int32_t continuations = 0;
    uint32_t value = 0;
    // The lead byte's high bits tell how many continuation bytes follow, and its low bits start
    // the value. A stray continuation byte (80 to BF) and FC to FF match no range and are refused.
    if (lead >= 0xC0 && lead <= 0xDF) {
        continuations = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF7) {
        continuations = 3;
        value = lead & 0x07;
    } else if (lead >= 0xF8 && lead <= 0xFB) {
        continuations = 4;
        value = lead & 0x03;
    } else {
        return 0;
    }
    for (int32_t k = 1; k <= continuations; ++k) {
        // The length test comes first, so a cut sequence is refused before a byte beyond the input
        // is read.
        if (k >= available || (bytes[k] & 0xC0) != 0x80) {
            return 0;
        }
        value = value << 6 | (bytes[k] & 0x3F);
    }
    const uint32_t second = bytes[1];
    // An overlong form spends more bytes than its value needs: C0 80 would be a two-byte zero.
    // After E0, F0 or F8 the second byte decides, since a low one leaves the value within reach of
    // a shorter sequence.
    const bool overlong = (continuations == 1 && lead <= 0xC1) || (lead == 0xE0 && second < 0xA0) ||
                          (lead == 0xF0 && second < 0x90) || (lead == 0xF8 && second < 0x88);
    if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF) {
        return 0;
    }
    // 0x1F600 becomes the single unit 0xF600, so ReadWString can count one unit for each character
    // decoded.
    character = static_cast<char16_t>(value & 0xFFFF);
    bytes += continuations + 1;
    return continuations + 1;
}

}  // namespace Lark
