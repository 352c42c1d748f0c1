#pragma once

#include <string>

namespace Lark {

// The per-user folder <application-data folder>/<gCompanyName>/<gProductName>/, made on first
// use and then kept; it always ends in '/'. "" when the system names no application-data
// folder: files named from it then land in the working folder, and the next call tries again.
std::u16string GetUserDataFolder();

// The kept per-user folder; "" until first computed. Tests set it to a folder of their own.
extern std::u16string gUserDataFolder;

}  // namespace Lark
