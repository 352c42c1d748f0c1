/*
 * Converts single attributes of a rules element into typed fields for the rule readers. A missing
 * attribute leaves the field alone, so whatever the caller put there first acts as the default.
 */
#include "game/app/rules/GameRuleValues.h"

#include <vector>

#include "game/app/rules/NameTables.h"
#include "game/app/text/GameTextUtils.h"

namespace Lark {

void ReadRuleInt(const CXmlNode& node, const char* key, int32_t& field) {
    if (const CXmlAttribute* const attribute = node.FindAttribute(key)) {
        field = ReadDecimalInt(attribute->value);
    }
}

void ReadRuleFloat(const CXmlNode& node, const char* key, float& field) {
    if (const CXmlAttribute* const attribute = node.FindAttribute(key)) {
        field = ReadDecimalFloat(attribute->value);
    }
}

void ReadRuleBool(const CXmlNode& node, const char* key, bool& field) {
    if (const CXmlAttribute* const attribute = node.FindAttribute(key)) {
        // The value goes through a number, so "1" and "2" give true, while "0" and a word such as
        // "true" give false.
        field = ReadDecimalInt(attribute->value) != 0;
    }
}

void ReadRuleString(const CXmlNode& node, const char* key, std::string& field) {
    if (const CXmlAttribute* const attribute = node.FindAttribute(key)) {
        field = attribute->value;
    }
}

void ReadRuleText(const CXmlNode& node, const char* key, const GameTextSource& texts, std::u16string& field) {
    if (const CXmlAttribute* const attribute = node.FindAttribute(key)) {
        // Calling an empty std::function would throw, so without a text source the field becomes
        // empty.
        field = texts ? texts(ReadDecimalInt(attribute->value)) : std::u16string();
    }
}

void ReadRuleFloatPair(const CXmlNode& node, const char* key, float& x, float& y) {
    const CXmlAttribute* const attribute = node.FindAttribute(key);
    if (attribute == nullptr) {
        return;
    }
    std::vector<std::string> words;
    SplitWords(attribute->value, words);
    // Both fields change or neither does: "10 -5" sets x to 10 and y to -5, while "10" alone keeps
    // the old pair.
    if (words.size() == 2) {
        x = ReadDecimalFloat(words[0]);
        y = ReadDecimalFloat(words[1]);
    }
}

void ReadRuleCursor(const CXmlNode& node, const char* key, CCursorKind& field) {
    if (const CXmlAttribute* const attribute = node.FindAttribute(key)) {
        field = GetCursorKind(attribute->value);
    }
}

}  // namespace Lark
