#pragma once

#include <string>
#include <string_view>

namespace Lark {

// Replaces "&name;" by its character: lt, amp, gt, quot, apos; nbsp gives a blank and cr a line
// feed. An unknown name leaves the ampersand alone (the name and the semicolon are dropped). An
// ampersand with no semicolon after it is copied as it is.
std::u16string DecodeXmlEntities(std::u16string_view text);

// The reverse for text written into XML: line feed, quote, ampersand, apostrophe and angle
// brackets become entities, and in a run of blanks every blank after the first becomes "&nbsp;"
// so that the run survives a reader that collapses white space. Carriage returns stay.
std::u16string EncodeXmlEntities(std::u16string_view text);

}  // namespace Lark
