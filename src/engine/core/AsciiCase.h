#pragma once

#include <string>
#include <string_view>

// Letter case as the engine compares names (archive entries, extensions, driver names): only A-Z
// and a-z pair up, whatever the locale.
char foldAsciiCase(char c);
std::string foldAsciiCase(std::string_view text);
bool sameIgnoringAsciiCase(std::string_view a, std::string_view b);
