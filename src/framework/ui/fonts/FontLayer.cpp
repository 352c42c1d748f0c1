/*
 * Stores a layer's glyph data in 256 pages of 256 characters, each page made when GetChar first
 * needs it. GetChar also marks the page as changed. UpdateHeight measures the marked pages again
 * and reuses the stored heights of the others, so it has to run after glyph changes for height to
 * reflect them.
 */
#include "framework/ui/fonts/FontLayer.h"

#include <algorithm>

#include "framework/core/Truncate.h"

namespace Lark {

FontLayer::FontLayer(const FontLayer& other)
    : owner(other.owner),
      requiredTags(other.requiredTags),
      excludedTags(other.excludedTags),
      colorMult(other.colorMult),
      colorAdd(other.colorAdd),
      image(other.image),
      drawMode(other.drawMode),
      xOffset(other.xOffset),
      yOffset(other.yOffset),
      spacing(other.spacing),
      minPointSize(other.minPointSize),
      maxPointSize(other.maxPointSize),
      pointSize(other.pointSize),
      ascent(other.ascent),
      ascentPadding(other.ascentPadding),
      height(other.height),
      lineSpacingOffset(other.lineSpacingOffset),
      baseOrder(other.baseOrder),
      pageHeights(other.pageHeights),
      pageChanged(other.pageChanged) {
    for (size_t block = 0; block < pages.size(); ++block) {
        if (other.pages[block] != nullptr) {
            pages[block] = std::make_unique<CharPage>(*other.pages[block]);
        }
    }
}

const CharData* FontLayer::FindChar(char16_t c) const {
    // The high byte picks the page and the low byte the slot: U+2019 is slot 0x19 of page 0x20.
    const std::unique_ptr<CharPage>& page = pages[c >> 8];
    return page != nullptr ? &(*page)[c & 0xFF] : nullptr;
}

CharData& FontLayer::GetChar(char16_t c) {
    std::unique_ptr<CharPage>& page = pages[c >> 8];
    if (page == nullptr) {
        page = std::make_unique<CharPage>();
    }
    // The caller may write through the reference, so the page counts as changed even if it is only
    // read. A write through a reference kept past the next UpdateHeight stays unmeasured until the
    // page is marked again.
    pageChanged[c >> 8] = true;
    return (*page)[c & 0xFF];
}

size_t FontLayer::DataBytes() const {
    size_t bytes = 0;
    for (const std::unique_ptr<CharPage>& page : pages) {
        if (page == nullptr) {
            continue;
        }
        bytes += kPageBytes;
        for (const CharData& data : *page) {
            bytes += data.KerningBytes();
        }
    }
    return bytes;
}

void FontLayer::UpdateHeight() {
    int32_t tallest = 0;
    for (size_t block = 0; block < pages.size(); ++block) {
        if (pages[block] == nullptr) {
            continue;
        }
        if (pageChanged[block]) {
            int32_t pageTallest = 0;
            for (const CharData& data : *pages[block]) {
                // Added in 64 bits so that extreme values cannot overflow; a height of 20 with a y
                // offset of -3 gives 17.
                const int64_t bottom = int64_t{data.imageRect.height} + data.yOffset;
                pageTallest = std::max(pageTallest, ClampToInt(bottom));
            }
            pageHeights[block] = pageTallest;
            pageChanged[block] = false;
        }
        tallest = std::max(tallest, pageHeights[block]);
    }
    height = tallest;
}

}  // namespace Lark
