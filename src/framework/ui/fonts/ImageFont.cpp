/*
 * Measures text in an image font and keeps the settings that choose its layers. Changes of size,
 * scale or tags only clear the prepared flag; the measuring calls go through Prepare, which builds
 * the active layers again when the flag is clear, and then use Advance. Advance reads the active
 * layers as they are, so its caller has to prepare first. Each font retains the shared data when
 * made and releases it in its destructor.
 */
#include "framework/ui/fonts/ImageFont.h"

#include <algorithm>

#include "framework/core/LarkStrings.h"
#include "framework/core/Truncate.h"
#include "framework/ui/fonts/FontData.h"

namespace Lark {

namespace {

// Adding, removing and looking up all convert the tag here, so "bold" and "Bold" are the same tag.
std::u16string TagText(const std::string& tag) {
    return ToUpper(WidenString(tag));
}

}  // namespace

ImageFont::ImageFont(LarkAppBase* application, const std::string& descriptorPath) : fontData(new FontData()) {
    fontData->Retain();
    fontData->Load(application, descriptorPath);
    pointSize = fontData->GetDefaultPointSize();
    // Called from a constructor, this runs ImageFont's own version even when a derived class
    // overrides it.
    GenerateActiveLayers();
    prepared = true;
}

ImageFont::ImageFont(const ImageFont& other)
    : Font(other),
      fontData(other.fontData),
      pointSize(other.pointSize),
      tags(other.tags),
      prepared(other.prepared),
      scale(other.scale) {
    fontData->Retain();
    // The layers of an unprepared font may not fit its settings, so they are left out and the copy
    // builds its own at its next Prepare.
    if (prepared) {
        for (const std::unique_ptr<ActiveFontLayer>& layer : other.activeLayers) {
            activeLayers.push_back(std::make_unique<ActiveFontLayer>(*layer));
        }
    }
}

// The active layers point into the data, so they go first.
ImageFont::~ImageFont() {
    activeLayers.clear();
    fontData->Release();
}

std::unique_ptr<Font> ImageFont::Duplicate() {
    return std::make_unique<ImageFont>(*this);
}

void ImageFont::SetPointSize(int32_t newPointSize) {
    pointSize = newPointSize;
    prepared = false;
}

void ImageFont::SetScale(double newScale) {
    scale = newScale;
    prepared = false;
}

int32_t ImageFont::GetDefaultPointSize() {
    return fontData->GetDefaultPointSize();
}

void ImageFont::Prepare() {
    if (!prepared) {
        GenerateActiveLayers();
        prepared = true;
    }
}

bool ImageFont::AddTag(const std::string& tag) {
    if (HasTag(tag)) {
        return false;
    }
    tags.push_back(TagText(tag));
    prepared = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag) {
    const auto found = std::find(tags.begin(), tags.end(), TagText(tag));
    if (found == tags.end()) {
        return false;
    }
    tags.erase(found);
    prepared = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag) {
    return std::find(tags.begin(), tags.end(), TagText(tag)) != tags.end();
}

std::u16string ImageFont::GetDefine(const std::string& name) {
    const DataElement* define = fontData->FindDefine(WidenString(name));
    return define != nullptr ? DescParserW::DataElementToString(*define) : std::u16string();
}

int32_t ImageFont::StringWidth(const std::u16string& text) {
    Prepare();
    int64_t width = 0;
    // 0 stands for no previous character, so the first one gets neither spacing nor kerning.
    char16_t previous = 0;
    for (const char16_t c : text) {
        width += ClampToInt(Advance(c, previous));
        previous = c;
    }
    return ClampToInt(width);
}

int32_t ImageFont::CharWidth(char16_t character) {
    return CharWidthKern(character, 0);
}

int32_t ImageFont::CharWidthKern(char16_t character, char16_t previous) {
    Prepare();
    return ClampToInt(Advance(character, previous));
}

// Spacing and kerning count only between characters, and the widest layer decides the advance.
// At the layer's own size the factor is 1 and the values are taken as they are.
int64_t ImageFont::Advance(char16_t character, char16_t previous) const {
    const char16_t c = fontData->MapChar(character);
    const char16_t p = previous != 0 ? fontData->MapChar(previous) : char16_t{0};
    int64_t advance = 0;
    for (const std::unique_ptr<ActiveFontLayer>& active : activeLayers) {
        const FontLayer& layer = active->GetBaseLayer();
        const CharData* glyph = layer.FindChar(c);
        if (glyph == nullptr) {
            continue;
        }
        const CharData* before = p != 0 ? layer.FindChar(p) : nullptr;
        // Kerning is kept with the earlier character and keyed by the later one. A layer without a
        // page for the earlier one adds no spacing either.
        const int64_t space = before != nullptr ? int64_t{layer.spacing} + before->GetKerning(c) : 0;
        const double f = active->factor;
        if (f == 1.0) {
            advance = std::max(advance, glyph->width + space);
        } else {
            // Width and space are truncated separately: at factor 0.5 a width of 9 and a space of
            // 3 give 4 + 1 = 5, not 6.
            const int64_t width = TruncateToInt(glyph->width * f);
            advance = std::max(advance, width + (before != nullptr ? TruncateToInt(space * f) : 0));
        }
    }
    return advance;
}

}  // namespace Lark
