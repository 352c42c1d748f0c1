#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/ui/graphics/Rect.h"
#include "game/app/xml/CXmlNode.h"

// Typed access to the first attribute of a name. Numbers are read as atoi reads them, so an
// absent or malformed number reads as 0.
namespace Lark {

bool GetBoolAttribute(const CXmlNode& node, const char* name);
int32_t GetIntAttribute(const CXmlNode& node, const char* name);
std::string GetStringAttribute(const CXmlNode& node, const char* name);
// x, y, width and height from exactly four blank-separated words; otherwise all four 0.
Rect GetRectAttribute(const CXmlNode& node, const char* name);
// The same read from an attribute's value.
Rect ReadRectWords(std::string_view value);
// Appends the attribute with the value "1" or "0".
void SetBoolAttribute(CXmlNode& node, const char* name, bool value);

}  // namespace Lark
