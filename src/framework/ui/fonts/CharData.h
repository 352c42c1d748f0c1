#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/ui/graphics/Rect.h"

namespace Lark {

// One character of one font layer: where its glyph lies in the layer's image, how it is placed
// and how far it advances, its draw order, and its kerning with the characters that follow it.
//
// Kerning is held in rows of 256 signed bytes, one row per block of 256 second characters, in a
// table made only for a character that has kerning at all.
class CharData {
public:
    using KerningRow = std::array<int8_t, 256>;
    using KerningTable = std::array<std::unique_ptr<KerningRow>, 256>;

    static constexpr size_t kRowBytes = sizeof(KerningRow);
    static constexpr size_t kTableBytes = sizeof(KerningTable);

    CharData() = default;
    // Copies the kerning rows.
    CharData(const CharData& other);
    CharData& operator=(const CharData& other);
    CharData(CharData&&) noexcept = default;
    CharData& operator=(CharData&&) noexcept = default;
    ~CharData() = default;

    // The kerning of this character followed by the second one; 0 where no row was made.
    int8_t GetKerning(char16_t second) const;
    // Makes the table and the row as needed; the bytes they took are added to allocated.
    void SetKerning(char16_t second, int8_t value, size_t& allocated);
    // Whether setting the kerning before that character would need a new table or row, and how
    // many bytes.
    size_t KerningCost(char16_t second) const;
    // The bytes held by the kerning table and its rows.
    size_t KerningBytes() const;

    Rect imageRect;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int32_t width = 0;
    int32_t order = 0;

private:
    std::unique_ptr<KerningTable> kerning;
};

}  // namespace Lark
