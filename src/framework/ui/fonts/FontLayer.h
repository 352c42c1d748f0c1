#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Color.h"
#include "framework/ui/fonts/CharData.h"

namespace Lark {

class FontData;
class LarkImage;

// One layer of an image font: its glyphs (characters in pages of 256, made for the blocks of
// codes the descriptor uses), the image they are cut from, and how the layer is placed, coloured
// and ordered when drawn. The font descriptor's layer commands set it up; image fonts only read it.
class FontLayer {
public:
    using CharPage = std::array<CharData, 256>;
    static constexpr size_t kPageBytes = sizeof(CharPage);

    explicit FontLayer(FontData* owner) : owner(owner) {}
    // Every field; the pages and the kerning rows are copied, the image is shared.
    FontLayer(const FontLayer& other);
    FontLayer& operator=(const FontLayer&) = delete;

    // The page of the block of 256 codes that holds the character; null when there is none.
    const CharPage* GetPage(size_t block) const { return pages[block].get(); }
    bool HasPage(char16_t c) const { return pages[c >> 8] != nullptr; }
    // The character's data; null when its block has no page.
    const CharData* FindChar(char16_t c) const;
    // The character's data for changing, its page made (all zero) when missing.
    CharData& GetChar(char16_t c);
    // The bytes the pages and the kerning rows hold.
    size_t DataBytes() const;
    // height becomes the largest image rectangle height plus y offset over the characters of
    // every page, at least 0.
    void UpdateHeight();

    FontData* owner = nullptr;
    // Upper case; a layer takes part only while the font has every required tag and none of the
    // excluded ones.
    std::vector<std::u16string> requiredTags;
    std::vector<std::u16string> excludedTags;
    Color colorMult{255, 255, 255, 255};
    Color colorAdd{0, 0, 0, 0};
    // Owned by the FontData's image map.
    LarkImage* image = nullptr;
    // 0 normal, 1 additive, -1 keeps the drawing context's mode.
    int32_t drawMode = -1;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int32_t spacing = 0;
    // -1 leaves the range open at that end.
    int32_t minPointSize = -1;
    int32_t maxPointSize = -1;
    // The point size the glyphs were made for; 0 when they do not scale with the font's.
    int32_t pointSize = 0;
    int32_t ascent = 0;
    int32_t ascentPadding = 0;
    int32_t height = 0;
    int32_t lineSpacingOffset = 0;
    int32_t baseOrder = 0;

private:
    std::array<std::unique_ptr<CharPage>, 256> pages;
    // The largest height plus y offset of each page, recomputed for the pages changed since.
    std::array<int32_t, 256> pageHeights{};
    std::array<bool, 256> pageChanged{};
};

}  // namespace Lark
