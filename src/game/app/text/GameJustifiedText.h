#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/text/CJustifiedLine.h"

namespace Lark {

class Graphics;
class ImageFont;

// Justified text revealed character by character: lines spread to the full width (except those
// closed by a line break and the last one), drawn one character at a time so that the characters
// at the reveal front fade out over ten characters.

// The text laid out by the last DrawJustifiedText, for the font and width it was laid out with.
struct CJustifiedTextCache {
    std::u16string text;
    const ImageFont* font = nullptr;
    int32_t width = 0;
    std::vector<CJustifiedLine> lines;
    // The lines' text lengths added up.
    int32_t total = 0;
};

extern CJustifiedTextCache gJustifiedTextCache;

// Draws the text's lines from (x, y), each step pixels below the one before, with percent (0 to
// 100) of its characters revealed; a null context only lays the text out. The layout is kept for
// the next call with the same text, font and width. Returns the number of lines. The context is
// left in the colour of the last character drawn.
int32_t DrawJustifiedText(Graphics* g, const std::u16string& text, int32_t x, int32_t y, int32_t step, int32_t width,
                          ImageFont* font, float percent);

// The lines of the text for the width. A first word wider than the width ends the layout: what
// follows it gets no lines.
std::vector<std::u16string> BreakTextIntoLines(const std::u16string& text, ImageFont* font, int32_t width);
// The line that starts at start: as many words as fit in the width, each followed by one blank,
// up to and including a line break. Empty when nothing fits or nothing is left.
std::u16string TakeLine(const std::u16string& text, int32_t start, ImageFont* font, int32_t width);
// The word that starts at start. Single blanks before it are dropped, runs of two or more kept
// whole; a line break ends the word and belongs to it.
std::u16string TakeWord(const std::u16string& text, int32_t start);
CJustifiedLine BuildJustifiedLine(const std::u16string& line, ImageFont* font, int32_t width);
// Draws the line's characters from (x, y) with left of them fully shown; returns the line's
// character count.
int32_t DrawJustifiedLine(Graphics* g, const CJustifiedLine& line, int32_t x, int32_t y, ImageFont* font, int32_t left);

}  // namespace Lark
