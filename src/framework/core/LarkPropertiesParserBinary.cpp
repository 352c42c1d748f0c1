#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/KEngineLog.h"
#include "framework/core/Buffer.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkPropertiesFormat.h"
#include "framework/core/LarkPropertiesParser.h"
#include "framework/core/LarkXmlEntities.h"

// The binary form, little-endian throughout:
//
//   offset  size  field
//   0       4     "skbp"
//   4       ...   sections until the end of the file
//
// A section is a signed 32-bit type, a signed 32-bit entry count and the entries:
//
//   type  entry
//   0     id string, value string (entity-encoded)
//   1     id string, 1 byte (not 0 = true)
//   2     id string, signed 32-bit integer
//   3     id string, 8-byte IEEE 754 double
//   4     id string, signed 32-bit item count, the item strings (entity-encoded)
//
// A string is a signed 16-bit count of UTF-16 units followed by each unit in UTF-8. The
// writer encodes each unit alone, so a character above U+FFFF arrives as two three-byte
// sequences holding its surrogates; they are accepted here, as are U+FFFE and U+FFFF.
namespace Lark {

namespace {

// The fewest bytes an entry of each section type takes: an empty id and the smallest value.
constexpr size_t kSmallestEntry[] = {4, 3, 6, 10, 6};
constexpr size_t kSmallestString = 2;

// Reads the fields in order, each checked against the bytes left. After a failed read the
// problem names what was wrong and where it started.
class FieldReader {
public:
    FieldReader(const uint8_t* data, size_t size) : data(data), size(size) {}

    bool AtEnd() const { return offset >= size; }
    size_t Offset() const { return offset; }
    void Skip(size_t count) { offset += std::min(count, Left()); }
    size_t Left() const { return size - offset; }
    const std::u16string& Problem() const { return problem; }

    bool ReadBytes(uint8_t* to, size_t count) {
        if (Left() < count) {
            return Fail(u"Unexpected End of File");
        }
        std::memcpy(to, data + offset, count);
        offset += count;
        return true;
    }

    bool ReadLong(int32_t& value) {
        uint8_t bytes[4];
        if (!ReadBytes(bytes, sizeof bytes)) {
            return false;
        }
        value = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t{bytes[3]} << 24);
        return true;
    }

    bool ReadDouble(double& value) {
        uint8_t bytes[8] = {};
        if (!ReadBytes(bytes, sizeof bytes)) {
            return false;
        }
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i) {
            bits = bits << 8 | bytes[i];
        }
        value = std::bit_cast<double>(bits);
        return true;
    }

    // A count that announces more items than the bytes left could hold is out of range.
    bool ReadCount(int32_t& count, size_t smallestItem, std::u16string_view what) {
        const size_t start = offset;
        if (!ReadLong(count)) {
            return false;
        }
        if (count < 0 || static_cast<size_t>(count) > Left() / smallestItem) {
            return FailAt(start, Format(u"Invalid %s Count '%d'", what, count));
        }
        return true;
    }

    bool ReadString(std::u16string& text) {
        const size_t start = offset;
        uint8_t countBytes[2];
        if (!ReadBytes(countBytes, sizeof countBytes)) {
            return false;
        }
        const auto count = static_cast<int16_t>(countBytes[0] | countBytes[1] << 8);
        if (count < 0) {
            return FailAt(start, Format(u"Invalid String Length '%d'", count));
        }
        text.clear();
        for (int16_t i = 0; i < count; ++i) {
            if (AtEnd()) {
                return Fail(u"Unexpected End of File");
            }
            char16_t unit = 0;
            const uint8_t* next = data + offset;
            const int32_t used = DecodeUtf8Char(next, static_cast<int32_t>(std::min<size_t>(Left(), 8)), unit);
            if (used > 0) {
                offset += static_cast<size_t>(used);
            } else if (!ReadLoneUnit(unit)) {
                return Fail(u"Invalid String Character");
            }
            text += unit;
        }
        return true;
    }

    // Reports a field read whole but out of range, at the offset where it started.
    bool FailAt(size_t start, std::u16string message) {
        offset = start;
        return Fail(std::move(message));
    }

private:
    // A three-byte sequence that strict decoding refuses but the writer produces, since it
    // encodes every unit alone: a surrogate half, U+FFFE or U+FFFF.
    bool ReadLoneUnit(char16_t& unit) {
        if (Left() < 3 || (data[offset] & 0xF0) != 0xE0 || (data[offset + 1] & 0xC0) != 0x80 ||
            (data[offset + 2] & 0xC0) != 0x80) {
            return false;
        }
        const uint32_t value =
                (data[offset] & 0x0Fu) << 12 | (data[offset + 1] & 0x3Fu) << 6 | (data[offset + 2] & 0x3Fu);
        const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
        if (!surrogate && value != 0xFFFE && value != 0xFFFF) {
            return false;
        }
        unit = static_cast<char16_t>(value);
        offset += 3;
        return true;
    }

    bool Fail(std::u16string message) {
        problem = message + Format(u" at Offset %u", offset);
        return false;
    }

    const uint8_t* data;
    size_t size;
    size_t offset = 0;
    std::u16string problem;
};

bool readEntry(FieldReader& reader, int32_t type, LarkProperties& store) {
    std::u16string id;
    if (!reader.ReadString(id)) {
        return false;
    }
    switch (type) {
        case PropertiesFormat::kStrings: {
            std::u16string value;
            if (!reader.ReadString(value)) {
                return false;
            }
            store.SetString(id, DecodeXmlEntities(value));
            return true;
        }
        case PropertiesFormat::kBooleans: {
            uint8_t value = 0;
            if (!reader.ReadBytes(&value, 1)) {
                return false;
            }
            store.SetBoolean(id, value != 0);
            return true;
        }
        case PropertiesFormat::kIntegers: {
            int32_t value = 0;
            if (!reader.ReadLong(value)) {
                return false;
            }
            store.SetInteger(id, value);
            return true;
        }
        case PropertiesFormat::kDoubles: {
            double value = 0;
            if (!reader.ReadDouble(value)) {
                return false;
            }
            store.SetDouble(id, value);
            return true;
        }
        default: {
            int32_t count = 0;
            if (!reader.ReadCount(count, kSmallestString, u"Item")) {
                return false;
            }
            LarkProperties::StringVector items;
            for (int32_t i = 0; i < count; ++i) {
                std::u16string item;
                if (!reader.ReadString(item)) {
                    return false;
                }
                items.push_back(DecodeXmlEntities(item));
            }
            store.SetStringVector(id, items);
            return true;
        }
    }
}

}  // namespace

bool LarkPropertiesParser::ParsePropertiesFileBinary(std::u16string_view path) {
    if (properties == nullptr) {
        KEngineLog::log("%s", Format("ParsePropertiesFileBinary :Warning: Attempting to Parse Properties File \"%s\" "
                                     "with NULL Properties Pointer.",
                                     path)
                                      .c_str());
    }
    Buffer buffer;
    if (!ReadFileToBuffer(path, buffer)) {
        return false;
    }
    return ParsePropertiesBinary(buffer, path);
}

bool LarkPropertiesParser::ParsePropertiesBinary(const Buffer& buffer, std::u16string_view path) {
    if (buffer.GetDataLen() < sizeof PropertiesFormat::kMagic ||
        std::memcmp(buffer.GetDataPtr(), PropertiesFormat::kMagic, sizeof PropertiesFormat::kMagic) != 0) {
        KEngineLog::log("%s", Format("ParsePropertiesFileBinary :Error: Failed to Parse Binary Properties File \"%s\" "
                                     "with Bad Header.",
                                     path)
                                      .c_str());
        return false;
    }
    // Without a store the entries are checked and dropped.
    LarkProperties unused;
    LarkProperties& store = properties != nullptr ? *properties : unused;
    FieldReader reader(buffer.GetDataPtr(), buffer.GetDataLen());
    reader.Skip(sizeof PropertiesFormat::kMagic);
    const auto fail = [&] {
        return Fail(reader.Problem() + Format(u" in File '%s'", path));
    };
    while (!reader.AtEnd()) {
        const size_t start = reader.Offset();
        int32_t type = 0;
        if (!reader.ReadLong(type)) {
            return fail();
        }
        if (type < PropertiesFormat::kStrings || type > PropertiesFormat::kStringVectors) {
            reader.FailAt(start, Format(u"Invalid Section '%d'", type));
            return fail();
        }
        int32_t count = 0;
        if (!reader.ReadCount(count, kSmallestEntry[type], u"Entry")) {
            return fail();
        }
        for (int32_t i = 0; i < count; ++i) {
            if (!readEntry(reader, type, store)) {
                return fail();
            }
        }
    }
    return true;
}

}  // namespace Lark
