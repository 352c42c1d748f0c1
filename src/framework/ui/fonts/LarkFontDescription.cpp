// The described-font XML, as LarkFont::LoadDescription reads it. Element and attribute names are
// case-sensitive; an attribute that is absent leaves its field as it was.
//
//   <ZelkaFont ascent="10" descent="3" height="16" size="12" kerning="0" name="..." style="...">
//     <ImagePlanes>
//       <Plane id="0" path="ui_0.png"/>              page 0-7; the path as written, else
//     </ImagePlanes>                                  beside the description
//     <FontTable>
//       <Char code="A" graphic_id="0" sx1="1" sy1="0" sx2="9" sy2="15"
//             advance="10" x_offset="0" y_offset="0"/>
//     </FontTable>
//   </ZelkaFont>
//
// The ascent is stored plus 2, and the leading is height - descent - ascent. A character's code is
// the first character of "code"; sx1 and sy1 are rounded down, the other numbers up, and every
// number is held to the range of its field.
#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/app/LarkAppBase.h"
#include "framework/core/LarkLog.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/ScanNumbers.h"
#include "framework/core/Truncate.h"
#include "framework/core/XMLParser.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/ImageCache.h"

namespace Lark {

namespace {

// One record per UTF-16 unit is all a table can use; longer tables are cut there.
constexpr size_t kMaxGlyphs = 65536;

const std::u16string* Attribute(const XMLElement& element, const char16_t* name) {
    const auto found = element.attributes.find(name);
    return found != element.attributes.end() ? &found->second : nullptr;
}

void ReadDescriptionInt(const XMLElement& element, const char16_t* name, int32_t& field) {
    if (const std::u16string* value = Attribute(element, name)) {
        ScanInt(*value, field);
    }
}

// The attribute's number rounded down or up and held to the field's range; 0 when it is absent
// or does not scan.
template <typename Field>
Field ReadRounded(const XMLElement& element, const char16_t* name, bool roundUp) {
    double number = 0;
    const std::u16string* value = Attribute(element, name);
    if (value == nullptr || !ScanFloat(*value, number)) {
        return 0;
    }
    const double rounded = roundUp ? std::ceil(number) : std::floor(number);
    return static_cast<Field>(
            std::clamp<double>(rounded, std::numeric_limits<Field>::min(), std::numeric_limits<Field>::max()));
}

bool IsStart(const XMLElement& element, std::u16string_view name) {
    return element.kind == XMLElement::KindStart && element.value == name;
}

bool IsEnd(const XMLElement& element, std::u16string_view name) {
    return element.kind == XMLElement::KindEnd && element.value == name;
}

}  // namespace

bool LarkFont::LoadDescription(const std::u16string& descriptionPath) {
    glyphs.clear();
    XMLParser parser;
    if (!parser.OpenFile(descriptionPath) || parser.HasFailed()) {
        return false;
    }
    XMLElement element;
    while (parser.NextElement(&element)) {
        if (IsStart(element, u"ZelkaFont")) {
            ReadFontAttributes(element);
        } else if (IsStart(element, u"ImagePlanes")) {
            while (parser.NextElement(&element) && !IsEnd(element, u"ImagePlanes")) {
                if (IsStart(element, u"Plane") && !ReadPlane(element, descriptionPath)) {
                    return false;
                }
            }
        } else if (IsStart(element, u"FontTable")) {
            while (parser.NextElement(&element) && !IsEnd(element, u"FontTable")) {
                if (IsStart(element, u"Char")) {
                    ReadChar(element);
                }
            }
        }
    }
    return true;
}

void LarkFont::ReadFontAttributes(const XMLElement& element) {
    int32_t readAscent = 0;
    if (const std::u16string* value = Attribute(element, u"ascent"); value != nullptr && ScanInt(*value, readAscent)) {
        ascent = ClampToInt(int64_t{readAscent} + 2);
    }
    ReadDescriptionInt(element, u"descent", descent);
    ReadDescriptionInt(element, u"kerning", kerning);
    ReadDescriptionInt(element, u"size", size);
    ReadDescriptionInt(element, u"height", height);
    if (const std::u16string* value = Attribute(element, u"style")) {
        style = *value;
    }
    if (const std::u16string* value = Attribute(element, u"name")) {
        name = *value;
    }
    leading = ClampToInt(int64_t{height} - descent - ascent);
}

bool LarkFont::ReadPlane(const XMLElement& element, const std::u16string& descriptionPath) {
    const std::u16string* idText = Attribute(element, u"id");
    const std::u16string* planePath = Attribute(element, u"path");
    int32_t id = -1;
    if (idText == nullptr || planePath == nullptr || !ScanInt(*idText, id) || id < 0 || id >= kPageCount) {
        return true;
    }
    ImageCache* const cache = gAppBase != nullptr ? gAppBase->GetImageCache() : nullptr;
    if (cache == nullptr) {
        return true;
    }
    ImageRef& page = pages[static_cast<size_t>(id)];
    cache->GetImage(page, *planePath, u"", true, nullptr);
    if (page.GetImage() == nullptr) {
        cache->GetImage(page, PathFolder(descriptionPath, true) + *planePath, u"", true, nullptr);
    }
    if (page.GetImage() == nullptr) {
        LogMessage("Font Loading Error: Could not load Glyph Page: %s", NarrowString(*planePath));
        return false;
    }
    return true;
}

void LarkFont::ReadChar(const XMLElement& element) {
    if (glyphs.size() >= kMaxGlyphs) {
        return;
    }
    KTextGlyph glyph;
    if (const std::u16string* code = Attribute(element, u"code"); code != nullptr && !code->empty()) {
        glyph.codePoint = code->front();
    }
    ReadDescriptionInt(element, u"graphic_id", glyph.page);
    // A record without a code would end the face's table early, and one on a page the face does
    // not have could never be drawn.
    if (glyph.codePoint == 0 || glyph.page < 0 || glyph.page >= kPageCount) {
        return;
    }
    glyph.x1 = ReadRounded<int16_t>(element, u"sx1", false);
    glyph.y1 = ReadRounded<int16_t>(element, u"sy1", false);
    glyph.x2 = ReadRounded<int16_t>(element, u"sx2", true);
    glyph.y2 = ReadRounded<int16_t>(element, u"sy2", true);
    glyph.advance = ReadRounded<int16_t>(element, u"advance", true);
    glyph.xOffset = ReadRounded<int32_t>(element, u"x_offset", true);
    glyph.yOffset = ReadRounded<int32_t>(element, u"y_offset", true);
    glyphs.push_back(glyph);
}

}  // namespace Lark
