#pragma once

#include <string>
#include <string_view>

namespace platform {

// SDL speaks UTF-8; window titles and typed characters are UTF-16 here. Malformed input
// (stray continuation bytes, overlong or truncated sequences, lone surrogates) becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace platform
