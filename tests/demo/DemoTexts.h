#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace demo {

// The program folder's text table by id, read by the table's rules: UTF-16 little-endian after
// FF FE; one entry a line, the id, one blank, the text; "\n" a line break and a tab four blanks;
// lines whose first word is not a number other than 0 are passed over; a later id replaces an
// earlier one. An empty table when the file is not in that form.
std::map<int32_t, std::u16string> gameTexts();

}  // namespace demo
