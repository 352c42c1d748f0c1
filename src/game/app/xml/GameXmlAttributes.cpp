/*
 * Each typed read looks the attribute up by name, then parses its value or falls back to zero or
 * empty text, so a caller cannot tell an absent attribute from one holding 0.
 */
#include "game/app/xml/GameXmlAttributes.h"

#include <vector>

#include "game/app/text/GameTextUtils.h"

namespace Lark {

bool GetBoolAttribute(const CXmlNode& node, const char* name) {
    // Any non-zero number counts as true, so "2" does; the word "true" reads as 0 and gives false.
    return GetIntAttribute(node, name) != 0;
}

int32_t GetIntAttribute(const CXmlNode& node, const char* name) {
    const CXmlAttribute* const attribute = node.FindAttribute(name);
    return attribute != nullptr ? ReadDecimalInt(attribute->value) : 0;
}

std::string GetStringAttribute(const CXmlNode& node, const char* name) {
    const CXmlAttribute* const attribute = node.FindAttribute(name);
    return attribute != nullptr ? attribute->value : std::string();
}

Rect GetRectAttribute(const CXmlNode& node, const char* name) {
    const CXmlAttribute* const attribute = node.FindAttribute(name);
    return attribute != nullptr ? ReadRectWords(attribute->value) : Rect{};
}

Rect ReadRectWords(std::string_view value) {
    std::vector<std::string> words;
    SplitWords(value, words);
    // Three or five words give the zero rectangle, not a partly filled one.
    if (words.size() != 4) {
        return Rect{};
    }
    return Rect{ReadDecimalInt(words[0]), ReadDecimalInt(words[1]), ReadDecimalInt(words[2]), ReadDecimalInt(words[3])};
}

void SetBoolAttribute(CXmlNode& node, const char* name, bool value) {
    node.SetAttribute(name, value ? "1" : "0");
}

}  // namespace Lark
