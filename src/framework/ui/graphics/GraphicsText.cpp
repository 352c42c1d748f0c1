/*
 * Draws and measures single lines of text in the context's font and colour. PrepareLine makes the
 * checks shared by DrawString and DrawStringClipped and hands back a face ready to draw, or null.
 * DrawStringJustified places a part of a text, splits it at colour markup when that is on, and
 * draws each piece through DrawString. It returns the width in pixels, and with draw off it only
 * measures.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/KEngineText.h"
#include "engine/core/KTextFace.h"
#include "framework/core/Truncate.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/ColorMarkup.h"
#include "framework/ui/graphics/Graphics.h"

namespace Lark {

bool Graphics::TranslationIsFinite() const {
    return std::isfinite(translateX) && std::isfinite(translateY);
}

KTextFace* Graphics::PrepareTextFace() {
    KTextFace* const face = font != nullptr ? font->GetTextFace() : nullptr;
    if (face == nullptr) {
        return nullptr;
    }
    // The face gets the colour as it is now, so a colour change by markup shows only because each
    // piece comes through here again.
    face->setTint(Unit(color.red), Unit(color.green), Unit(color.blue), Unit(color.alpha));
    // The face's numbering is the reverse of drawMode's: it takes 0 for additive and 1 for normal
    // blending.
    face->setBlendMode(drawMode != DrawModeAdditive ? 1 : 0);
    return face;
}

KTextFace* Graphics::PrepareLine(const std::u16string& text, int32_t x, int32_t y, bool ascentHigh, Rect& box) {
    if (text.empty()) {
        return nullptr;
    }
    KTextFace* const face = PrepareTextFace();
    if (face == nullptr || !TranslationIsFinite()) {
        return nullptr;
    }
    PrepareDraw();
    const int32_t height = ascentHigh ? font->GetAscent() : font->GetHeight();
    // font cannot be null here, since PrepareTextFace would have returned null. The box is set
    // only once the earlier checks have passed.
    box = Translated(Rect{x, y, font->StringWidth(text), height}).Intersection(clipRect);
    return box.width > 0 && box.height > 0 ? face : nullptr;
}

void Graphics::DrawString(const std::u16string& text, int32_t x, int32_t y) {
    Rect box;
    if (KTextFace* const face = PrepareLine(text, x, y, false, box)) {
        face->drawStringF(text.c_str(), static_cast<float>(x) + translateX, static_cast<float>(y) + translateY, 0, 1,
                          KEngineText::kEncodingUtf16);
    }
}

void Graphics::DrawStringClipped(const std::u16string& text, int32_t x, int32_t y) {
    Rect box;
    if (KTextFace* const face = PrepareLine(text, x, y, true, box)) {
        const auto right = static_cast<float>(static_cast<double>(box.x) + box.width);
        const auto bottom = static_cast<float>(static_cast<double>(box.y) + box.height);
        // Only the right and bottom limits come from the clipped box. The start stays at the
        // unclipped position, so text that begins left of the clip is not shifted into it.
        face->drawStringInRectF(text.c_str(), static_cast<float>(x) + translateX, static_cast<float>(y) + translateY,
                                right, bottom, 0, 0, 0, -1, nullptr, nullptr, KEngineText::kEncodingUtf16);
    }
}

int32_t Graphics::DrawColorMarkupString(const std::u16string& text, int32_t x, int32_t y, uint32_t colour) {
    const bool kept = colorMarkup;
    colorMarkup = true;
    const int32_t width = DrawStringJustified(text, x, y, -1, -1, true, 0, -1, colour);
    colorMarkup = kept;
    return width;
}

int32_t Graphics::DrawStringJustified(const std::u16string& text, int32_t x, int32_t y, int32_t width,
                                      int32_t justification, bool draw, int32_t start, int32_t length,
                                      uint32_t colour) {
    if (font == nullptr) {
        return 0;
    }
    // Only the markup walk uses this value; without markup the text is drawn in the context's
    // colour.
    if (colour == kCurrentColor) {
        colour = static_cast<uint32_t>(color.ToPacked());
    }
    int64_t left = x;
    if (draw && (justification == 0 || justification == 1)) {
        // The measuring call passes justification -1 and draw false, so it goes one level deep.
        // With width 200 and text 80 wide, 120 is spare: centring moves the text by 60, right
        // alignment by 120. Text wider than width gives a negative spare and starts left of x.
        const int64_t spare = int64_t{width} - DrawStringJustified(text, x, y, width, -1, false, start, length, colour);
        left += justification == 0 ? spare / 2 : spare;
    }
    const size_t first = std::min(static_cast<size_t>(std::max(start, 0)), text.size());
    // A negative length means up to the end. For 10 units, start 4 and length 20, the part is 4 to
    // 10.
    const size_t end = length < 0 ? text.size() : std::min(text.size(), first + static_cast<size_t>(length));

    int64_t advance = 0;
    const auto piece = [&](const std::u16string& run) {
        if (draw) {
            DrawString(run, ClampToInt(left + advance), y);
        }
        advance += font->StringWidth(run);
    };
    if (!colorMarkup) {
        piece(text.substr(first, end - first));
        return ClampToInt(advance);
    }
    WalkColorMarkup(text, first, end, colour, piece, [&](uint32_t rgb) {
        // Measuring must leave the context's colour alone; when drawing, markup changes the colour
        // but keeps the alpha.
        if (draw) {
            color = Color(static_cast<int>(rgb & 0xFFFFFFu), color.alpha);
        }
    });
    return ClampToInt(advance);
}

}  // namespace Lark
