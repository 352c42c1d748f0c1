#pragma once

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The small text helpers shared by the readers of the game's data files. Numbers are read the way
// atoi and atof read them (leading blanks, a sign, then as much of a number as there is; no number
// reads as 0), never through the C library's locale.
namespace Lark {

int32_t ReadDecimalInt(std::string_view text);
int32_t ReadDecimalInt(std::u16string_view text);
float ReadDecimalFloat(std::string_view text);
// Whether the text holds a number where ReadDecimalFloat looks for one (rather than reading 0 for
// none, as for "nan" or "x").
bool IsDecimalNumber(std::string_view text);

// The characters before the first blank, or the whole text when it holds none.
std::u16string GetFirstWord(std::u16string_view text);

// Append the blank-separated words of the text. A run of blanks counts as one separator, a blank
// at the very start hands on an empty first word, a trailing blank adds nothing.
void SplitWords(std::string_view text, std::vector<std::string>& words);
void SplitWordsToSet(std::string_view text, std::set<std::string>& words);
void SplitInts(std::string_view text, std::vector<int32_t>& values);
void SplitFloats(std::string_view text, std::vector<float>& values);

// Splits for text layout: the extra blanks of a run stay at the front of the next word, so that
// words joined again with one blank between them give back the spacing of the source.
void SplitWideWords(std::u16string_view text, std::vector<std::u16string>& words);

// The next logical line of an 8-bit text file: empty lines are skipped, a backslash followed by n
// becomes a line break, a tab four blanks, and carriage returns are dropped. The empty text at
// the end of the file. A line longer than kMaxTextLine characters is cut there; the rest of it
// starts the next line.
std::string ReadTextLine(FILE* file);

constexpr size_t kMaxTextLine = 1 << 20;

}  // namespace Lark
