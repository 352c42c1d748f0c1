#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Lark {

// Internet-shortcut files (".url"): INI text whose "[InternetShortcut]" section holds the address
// in its "URL=" line. Windows writes them with CRLF line ends; INI writers may put blanks around
// the '=' and write the key in lower case, and a UTF-8 editor may start the file with a byte-order
// mark. Section and key names are compared without regard to case.

// The longest shortcut file read; a longer one is refused whole.
constexpr size_t kMaxShortcutFileSize = 4096;
// The longest address taken.
constexpr size_t kMaxWebAddressLength = 2048;

// True for an "http://" or "https://" address (scheme in any case) with something after the
// scheme, at most kMaxWebAddressLength long, made only of printable ASCII without blanks: no
// control character, no space, no DEL and no byte above 127.
bool IsWebAddress(std::string_view address);

// The address of the first "URL" key of the first "[InternetShortcut]" section, when it is a web
// address; none for text longer than kMaxShortcutFileSize, without that section or key, or with
// any other address.
std::optional<std::string> ReadShortcutAddress(std::string_view text);

}  // namespace Lark
