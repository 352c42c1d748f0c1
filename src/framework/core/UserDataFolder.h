#pragma once

#include <string>

namespace Lark {

// The names the per-user folder is made from. A derived application assigns its own product name
// before the per-user folder is first used.
extern const std::u16string gCompanyName;
extern std::u16string gProductName;

// The per-user folder <application-data folder>/<gCompanyName>/<gProductName>/, made on first
// use and then kept; it always ends in '/'. "" when the system names no application-data
// folder: files named from it then land in the working folder, and the next call tries again.
std::u16string GetUserDataFolder();

// The kept per-user folder; "" until first computed. Tests set it to a folder of their own.
extern std::u16string gUserDataFolder;

}  // namespace Lark
