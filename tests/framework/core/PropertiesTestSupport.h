#pragma once

#include <string>
#include <vector>

#include "framework/core/LarkProperties.h"

namespace propertiestest {

// Every entry of a store as a readable line, table by table: "I id=5", "B id=1", "D id=0.25",
// "S id=text", "V id=[a|b]". Characters outside printable ASCII show as \uXXXX.
std::vector<std::string> dump(const Lark::LarkProperties& store);

// A store that holds every kind of value, with texts and numbers that survive both forms exactly.
Lark::LarkProperties everyType();

}  // namespace propertiestest
