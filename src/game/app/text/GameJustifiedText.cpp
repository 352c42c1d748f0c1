/*
 * Breaks a text into lines that fit a width, spreads the words to fill it and draws the characters
 * up to a reveal front that fades out. DrawJustifiedText is the entry: it rebuilds the layout in
 * gJustifiedTextCache when text, font or width differ from the last call, then draws line by line.
 * The layout runs from BreakTextIntoLines through TakeLine and TakeWord to BuildJustifiedLine. The
 * percentage is not part of the cache key, so a reveal can advance without a new layout.
 */
#include "game/app/text/GameJustifiedText.h"

#include <algorithm>
#include <cmath>

#include "framework/core/Truncate.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/text/GameTextUtils.h"

namespace Lark {

// Holds a single layout, so drawing two different texts in turn lays each out again on every call.
CJustifiedTextCache gJustifiedTextCache;

namespace {

// Characters past the reveal front fade out over this many characters.
constexpr int64_t kRevealFade = 10;

int32_t Length(const std::u16string& text) {
    return static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
}

// Gives a null character outside the text, so TakeWord can look at both neighbours of a blank at
// either end.
char16_t At(const std::u16string& text, int64_t index) {
    return index >= 0 && index < static_cast<int64_t>(text.size()) ? text[static_cast<size_t>(index)] : u'\0';
}

void LayOut(const std::u16string& text, ImageFont* font, int32_t width) {
    CJustifiedTextCache& cache = gJustifiedTextCache;
    cache.lines.clear();
    cache.total = 0;
    for (const std::u16string& line : BreakTextIntoLines(text, font, width)) {
        cache.lines.push_back(BuildJustifiedLine(line, font, width));
        // Counts the same lengths that DrawJustifiedLine returns, as a closing break is replaced
        // by one blank; the reveal depends on both agreeing.
        cache.total = ClampToInt(int64_t{cache.total} + Length(line));
    }
    if (!cache.lines.empty()) {
        cache.lines.back().noSpread = true;
    }
    cache.text = text;
    cache.font = font;
    cache.width = width;
}

// The characters shown: percent of the total, held to the int range.
int32_t Revealed(int32_t total, float percent) {
    const double revealed = static_cast<double>(total) * percent / 100.0;
    // NaN is replaced first because clamp would pass it through. A total of 250 at 40 percent
    // gives 100; a negative percentage puts the front before the text.
    return TruncateToInt(std::clamp(std::isnan(revealed) ? 0.0 : revealed, -1e9, 1e9));
}

}  // namespace

// Returns the number of lines, also when g is null, so the text can be measured without drawing.
int32_t DrawJustifiedText(Graphics* g, const std::u16string& text, int32_t x, int32_t y, int32_t step, int32_t width,
                          ImageFont* font, float percent) {
    if (font == nullptr) {
        return 0;
    }
    CJustifiedTextCache& cache = gJustifiedTextCache;
    if (text != cache.text || font != cache.font || width != cache.width) {
        LayOut(text, font, width);
    }
    const int32_t revealed = Revealed(cache.total, percent);
    if (g != nullptr) {
        int64_t shown = 0;
        int64_t top = y;
        for (const CJustifiedLine& line : cache.lines) {
            // Each line gets what remains of the front: with 50 revealed and lines of 30, the
            // first gets 50, the second 20 and the third -10, so the fade runs on across line
            // ends.
            shown += DrawJustifiedLine(g, line, x, ClampToInt(top), font, ClampToInt(revealed - shown));
            top += step;
        }
    }
    return static_cast<int32_t>(cache.lines.size());
}

std::vector<std::u16string> BreakTextIntoLines(const std::u16string& text, ImageFont* font, int32_t width) {
    std::vector<std::u16string> lines;
    int64_t start = 0;
    for (std::u16string line = TakeLine(text, 0, font, width); !line.empty();
         line = TakeLine(text, ClampToInt(start), font, width)) {
        start += Length(line);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::u16string TakeLine(const std::u16string& text, int32_t start, ImageFont* font, int32_t width) {
    std::u16string line;
    if (font == nullptr) {
        return line;
    }
    while (true) {
        const std::u16string previous = line;
        // The length of the line so far doubles as the offset into the text, which is why a blank
        // is added after each word.
        const std::u16string word = TakeWord(text, ClampToInt(int64_t{start} + Length(line)));
        if (word.empty() && line.empty()) {
            return line;  // only a dropped blank is left
        }
        line += word;
        const int32_t lineWidth = font->StringWidth(line);
        // The word that overflowed is given up and the next line starts with it. The width is
        // measured before the closing blank is added, so that blank cannot push a word out.
        if (lineWidth > width) {
            return previous;
        }
        // The break stays at the end so that BuildJustifiedLine can see it and turn off spreading.
        if (line.back() == u'\n') {
            return line;
        }
        line += u' ';
        if (lineWidth == width || int64_t{start} + Length(line) >= Length(text)) {
            return line;
        }
    }
}

std::u16string TakeWord(const std::u16string& text, int32_t start) {
    std::u16string word;
    bool inWord = false;
    for (int64_t i = std::max(start, 0); i < static_cast<int64_t>(text.size()); ++i) {
        const char16_t c = text[static_cast<size_t>(i)];
        if (c == u'\n') {
            word += c;
            break;
        }
        if (inWord) {
            if (c == u' ') {
                break;
            }
            word += c;
        } else if (c == u' ') {
            const bool last = i + 1 == static_cast<int64_t>(text.size());
            // A lone blank is a plain separator and is dropped; blanks in a run are kept as part
            // of the next word, except one that ends the text. In "a  b", starting at offset 2
            // gives " b".
            if (!last && (At(text, i + 1) == u' ' || At(text, i - 1) == u' ')) {
                word += c;
            }
        } else {
            inWord = true;
            word += c;
        }
    }
    return word;
}

CJustifiedLine BuildJustifiedLine(const std::u16string& line, ImageFont* font, int32_t width) {
    CJustifiedLine built;
    built.text = line;
    built.width = static_cast<float>(width);
    if (!built.text.empty() && built.text.back() == u'\n') {
        built.text.back() = u' ';
        built.noSpread = true;
    }
    // Works on the text after the break became a blank, so no word carries a line break.
    SplitWideWords(built.text, built.words);
    int64_t total = 0;
    for (size_t i = 0; i < built.words.size(); ++i) {
        if (i + 1 < built.words.size()) {
            built.words[i] += u' ';
        }
        total += font != nullptr ? font->StringWidth(built.words[i]) : 0;
    }
    built.total = ClampToInt(total);
    if (built.words.size() >= 2) {
        // A width of 200 with words totalling 170 leaves 30, so four words get a gap of 10 each
        // between them. The test above avoids dividing by zero for a single word.
        built.gap = (built.width - static_cast<float>(built.total)) / static_cast<float>(built.words.size() - 1);
    }
    return built;
}

int32_t DrawJustifiedLine(Graphics* g, const CJustifiedLine& line, int32_t x, int32_t y, ImageFont* font,
                          int32_t left) {
    if (g == nullptr || font == nullptr) {
        // The length is returned even when nothing is drawn, so the caller's count stays right.
        return Length(line.text);
    }
    const Color color = g->GetColor();
    const int64_t alpha = color.alpha;
    const float gap = line.noSpread ? 0.0f : line.gap;
    float wordX = 0;
    int64_t drawn = 0;
    for (const std::u16string& word : line.words) {
        float charX = 0;
        for (const char16_t c : word) {
            if (drawn > left + kRevealFade) {
                break;
            }
            // With alpha 255 and left at 20, the character at index 24 loses 4 * 255 / 10 = 102
            // and is drawn at 153; at index 30 it is fully transparent.
            const int64_t fade = drawn > left ? (drawn - left) * alpha / kRevealFade : 0;
            g->SetColor(Color(color.red, color.green, color.blue, static_cast<int32_t>(alpha - fade)));
            const std::u16string glyph(1, c);
            // Drawn one character at a time, as each may have its own alpha. Positions add up as
            // floats and are cut to whole pixels only here, so fractions of the gap are not lost.
            font->DrawStringG(g, TruncateToInt(static_cast<float>(x) + wordX + charX), y, glyph);
            charX += static_cast<float>(font->StringWidth(glyph));
            ++drawn;
        }
        wordX += static_cast<float>(font->StringWidth(word)) + gap;
    }
    return Length(line.text);
}

}  // namespace Lark
