#pragma once

#include <cstdint>
#include <string>

#include "game/app/rules/CCursorKind.h"
#include "game/app/rules/GameRulesReader.h"
#include "game/app/xml/CXmlNode.h"

// Reading one value of the rules into its field. Each overwrites the field only when the element
// has the attribute; a number that does not start the value reads as 0.
namespace Lark {

void ReadRuleInt(const CXmlNode& node, const char* key, int32_t& field);
void ReadRuleFloat(const CXmlNode& node, const char* key, float& field);
void ReadRuleBool(const CXmlNode& node, const char* key, bool& field);
void ReadRuleString(const CXmlNode& node, const char* key, std::string& field);
// The value is a text id; the field gets its text (empty for an id the table lacks).
void ReadRuleText(const CXmlNode& node, const char* key, const GameTextSource& texts, std::u16string& field);
// Taken only when the value has exactly two blank-separated words.
void ReadRuleFloatPair(const CXmlNode& node, const char* key, float& x, float& y);
// A cursor name; a name that is no kind gives CursorPointer.
void ReadRuleCursor(const CXmlNode& node, const char* key, CCursorKind& field);

}  // namespace Lark
