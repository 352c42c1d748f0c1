#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Lark {

// One line of a justified text, laid out for a width: its words, each but the last with its
// trailing blank, and the gap added after each word so that the words fill the width.
struct CJustifiedLine {
    // The line as taken from the text (a closing line break turned into a blank).
    std::u16string text;
    // The words' widths added up.
    int32_t total = 0;
    std::vector<std::u16string> words;
    float gap = 0;
    float width = 0;
    // A line that closed with a line break, and the text's last line, keep single spacing.
    bool noSpread = false;
};

}  // namespace Lark
