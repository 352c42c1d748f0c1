#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Lark {

// The shortcuts of the credits screen: a scene object named "logo" links to the web address in
// the internet-shortcut file "logo.url" of the program folder. The object's name comes from the
// screen's data, so it is checked before it makes a file name, the file must lie inside the
// program folder once every link is followed, it is read only up to a small size, and only a web
// address (ShortcutFile.h) leaves it.

// The longest object name that names a shortcut.
constexpr size_t kMaxShortcutNameLength = 64;

// One to kMaxShortcutNameLength characters, each a lower-case ASCII letter, a digit or '_'.
bool IsShortcutName(std::string_view objectName);

// The web address of "<objectName>.url" in the program folder; none when the name is not a
// shortcut name, the file is missing, is no regular file, lies outside the program folder once
// links are followed, is longer than kMaxShortcutFileSize, or holds no web address.
std::optional<std::string> FindShortcutAddress(const std::string& programFolder, std::string_view objectName);

// Hands the address of the object's shortcut to the opener; does nothing when there is none.
// True when the opener was called.
using ShortcutOpener = std::function<void(const std::string& address)>;
bool OpenShortcut(const std::string& programFolder, std::string_view objectName, const ShortcutOpener& opener);

}  // namespace Lark
