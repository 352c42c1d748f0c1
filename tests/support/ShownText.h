#pragma once

#include <string>
#include <string_view>

// Wide text for test messages and comparisons: printable ASCII as it is, every other unit as
// \uXXXX.
std::string shownText(std::u16string_view text);
