#pragma once

#include <string>
#include <string_view>

namespace platform {

// The system's desktop services speak UTF-8; the engine's 8-bit texts are Latin-1.
std::string latin1ToUtf8(std::string_view latin1);
// Code points above 255 and malformed sequences become '?'.
std::string utf8ToLatin1(std::string_view utf8);

}  // namespace platform
