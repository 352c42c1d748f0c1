#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Lark {

// Colour switches inside a text: '^' and six characters naming the colour, then one more
// character that is never looked at; "^^" stands for one literal '^'.
inline constexpr size_t kMarkupSwitchLength = 8;

// The colour named by the six characters after a '^', as 0xRRGGBB (oldColor is returned whole):
// "oldclr" the colour given, another name beginning with 'o' black, else hexadecimal digits (any
// other character counts 0).
uint32_t MarkupColor(std::u16string_view name, uint32_t oldColor);

// Walks text[first, end): each run of plain text is handed to piece (possibly empty) before the
// colour switch that ends it, each switch to colour with MarkupColor's value, and the run after
// the last switch to piece. A switch with fewer than eight characters left in the range ends the
// walk there; what follows it is not handed on.
template <typename Piece, typename Switch>
void WalkColorMarkup(std::u16string_view text, size_t first, size_t end, uint32_t oldColor, Piece&& piece,
                     Switch&& colour) {
    std::u16string run;
    for (size_t i = first; i < end;) {
        if (text[i] != u'^') {
            run += text[i++];
            continue;
        }
        if (i + 1 < end && text[i + 1] == u'^') {
            run += u'^';
            i += 2;
            continue;
        }
        if (end - i < kMarkupSwitchLength) {
            break;
        }
        piece(run);
        colour(MarkupColor(text.substr(i + 1, 6), oldColor));
        run.clear();
        i += kMarkupSwitchLength;
    }
    piece(run);
}

}  // namespace Lark
