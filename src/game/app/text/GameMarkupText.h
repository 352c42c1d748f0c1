#pragma once

#include <cstdint>
#include <string>

#include "framework/ui/graphics/Rect.h"

namespace Lark {

class Graphics;
class ImageFont;

// The game's longer texts, drawn with its image fonts: colour switches inside a line, and lines
// wrapped to a rectangle. A colour switch is '^' and six hexadecimal digits RRGGBB plus one more
// character (following characters in that colour, the alpha kept), "^oldclr" plus one character
// (back to the default colour), or "^^" (one literal '^'). Colours are packed 0xAARRGGBB; -1
// stands for the drawing context's current colour. A null font or context draws and measures
// nothing.

// The width in pixels of text[start, start + length) without its colour switches (a negative
// length runs to the end), drawn when draw is set with its left edge at x and its baseline at y:
// justification 0 centres the range in width, 1 aligns it right, anything else leaves it at x.
// The context keeps the colour of the last switch drawn; callers set the colour they want.
int32_t DrawMarkupString(ImageFont* font, Graphics* g, const std::u16string& text, int32_t x, int32_t y, int32_t width,
                         int32_t justification, bool draw, int32_t start, int32_t length, int32_t defaultColor);
// As DrawMarkupString for the part of the range below limit; -1 and nothing drawn when none of
// it is.
int32_t DrawMarkupStringLimited(ImageFont* font, Graphics* g, const std::u16string& text, int32_t x, int32_t y,
                                int32_t width, int32_t justification, bool draw, int32_t start, int32_t length,
                                int32_t defaultColor, int32_t limit);

// Draws the text wrapped to the rectangle's width, line after line from its top: lines break at
// blanks, at line breaks and, inside a word longer than the width, at the character that
// overflows (a line holds at least one character). Only the first limit characters are drawn
// (all of them for a negative limit). Lines that end at a blank and lie outside the context's
// clip are skipped. lineSpacing -1 takes the font's. maxWidth, when given, receives the widest
// line; lastWidth, when given, is where the first line starts (its x offset) and receives the
// last line's width, so that a following text can continue on that line. The context's colour is
// restored. Returns the height the text takes.
int32_t DrawWordWrappedText(ImageFont* font, Graphics* g, const Rect& rect, const std::u16string& text,
                            int32_t lineSpacing, int32_t justification, int32_t* maxWidth, int32_t limit,
                            int32_t* lastWidth);

}  // namespace Lark
