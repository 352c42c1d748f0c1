/*
 * Reads numbers, words and lines out of the game's text data. The narrow number readers widen
 * their input and go through the same scanners as wide text, and the narrow splitters share one
 * word walker, differing only in what their sink does with a word. The splitters add to the
 * caller's container without clearing it.
 */
#include "game/app/text/GameTextUtils.h"

#include <algorithm>
#include <limits>

#include "framework/core/LarkStrings.h"
#include "framework/core/ScanNumbers.h"

namespace Lark {

namespace {

// Hands each word of the text to the sink, by the rules of SplitWords.
template <class Sink>
void ForEachWord(std::string_view text, Sink&& sink) {
    std::string word;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') {
            // Only the first blank of a run ends a word, so "a  b" gives "a" and "b". The test for
            // index 0 makes " 5" give an empty word and then "5", which SplitInts turns into 0 and
            // 5.
            word.push_back(text[i]);
        } else if (i == 0 || text[i - 1] != ' ') {
            sink(word);
            word.clear();
        }
    }
    if (!word.empty()) {
        sink(word);
    }
}

}  // namespace

int32_t ReadDecimalInt(std::u16string_view text) {
    int32_t value = 0;
    ScanInt(text, value);
    return value;
}

int32_t ReadDecimalInt(std::string_view text) {
    return ReadDecimalInt(WidenString(text));
}

float ReadDecimalFloat(std::string_view text) {
    double value = 0;
    ScanFloat(WidenString(text), value);
    // A number beyond the float range saturates rather than overflow the conversion.
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

bool IsDecimalNumber(std::string_view text) {
    double value = 0;
    return ScanFloat(WidenString(text), value);
}

std::u16string GetFirstWord(std::u16string_view text) {
    // Without a blank, find returns npos, which substr takes as the rest of the text.
    return std::u16string(text.substr(0, text.find(u' ')));
}

void SplitWords(std::string_view text, std::vector<std::string>& words) {
    ForEachWord(text, [&words](const std::string& word) { words.push_back(word); });
}

void SplitWordsToSet(std::string_view text, std::set<std::string>& words) {
    ForEachWord(text, [&words](const std::string& word) { words.insert(word); });
}

void SplitInts(std::string_view text, std::vector<int32_t>& values) {
    ForEachWord(text, [&values](const std::string& word) { values.push_back(ReadDecimalInt(word)); });
}

void SplitFloats(std::string_view text, std::vector<float>& values) {
    ForEachWord(text, [&values](const std::string& word) { values.push_back(ReadDecimalFloat(word)); });
}

void SplitWideWords(std::u16string_view text, std::vector<std::u16string>& words) {
    std::u16string word;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a blank that follows a non-blank separates; others join the next word. "a  b" gives
        // "a" and " b", and a leading blank stays on the first word.
        const bool endsWord = text[i] == u' ' && i > 0 && text[i - 1] != u' ';
        if (endsWord) {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(text[i]);
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
}

std::string ReadTextLine(FILE* file) {
    std::string line;
    int c = 0;
    // The size is tested before reading, so a character beyond the cap stays in the file for the
    // next call.
    while (line.size() < kMaxTextLine && (c = std::fgetc(file)) != EOF) {
        if (c == '\n') {
            // Carriage returns are never stored, so a line holding nothing else also counts as
            // empty.
            if (!line.empty()) {
                break;
            }
        } else if (c == 'n' && !line.empty() && line.back() == '\\') {
            // The backslash is already in the line and is replaced in place; this stored line
            // break does not end the line.
            line.back() = '\n';
        } else if (c == '\t') {
            line.append(4, ' ');
        } else if (c != '\r') {
            line.push_back(static_cast<char>(c));
        }
    }
    return line;
}

}  // namespace Lark
