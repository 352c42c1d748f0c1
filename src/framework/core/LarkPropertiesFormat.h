#pragma once

#include <cstddef>
#include <cstdint>

// Constants of the binary properties form, shared by its reader and its writer. The layout is
// described beside the reader, in LarkPropertiesParserBinary.cpp.
namespace Lark::PropertiesFormat {

inline constexpr uint8_t kMagic[4] = {0x73, 0x6B, 0x62, 0x70};  // "skbp"

enum SectionType : int32_t {
    kStrings = 0,
    kBooleans = 1,
    kIntegers = 2,
    kDoubles = 3,
    kStringVectors = 4,
};

// The most UTF-16 units a string can hold: its count is a signed 16-bit value.
inline constexpr size_t kLongestString = 32767;

}  // namespace Lark::PropertiesFormat
