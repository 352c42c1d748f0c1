// Drawing an image font's text: glyphs are queued into the process-wide pool by draw order, then
// drawn order by order, all under the pool's lock.
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "framework/core/Truncate.h"
#include "framework/ui/fonts/FontData.h"
#include "framework/ui/fonts/FontDrawCommand.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"

namespace Lark {

namespace {

// Where one glyph of one layer lands relative to the pen and the baseline, and how far it
// advances the pen (its width plus, before a next character, spacing and kerning).
struct Placement {
    int64_t dx = 0;
    int64_t dy = 0;
    int64_t width = 0;
    int64_t space = 0;
};

// Glyph and layer offsets add up, and the ascent lifts the glyph above the baseline: an ascent of
// 12 with a total y offset of 2 gives dy -10, or -5 at factor 0.5. Width and space are scaled
// separately, as in ImageFont::Advance.
Placement Place(const FontLayer& layer, const CharData& glyph, double f, char16_t next) {
    const int64_t offsetX = int64_t{glyph.xOffset} + layer.xOffset;
    const int64_t offsetY = int64_t{glyph.yOffset} + layer.yOffset;
    const int64_t space = next != 0 ? int64_t{layer.spacing} + glyph.GetKerning(next) : 0;
    if (f == 1.0) {
        return {offsetX, offsetY - layer.ascent, glyph.width, space};
    }
    const auto scaled = [f](int64_t value) {
        return int64_t{TruncateToInt(f * static_cast<double>(value))};
    };
    return {scaled(offsetX), -scaled(layer.ascent - offsetY), scaled(glyph.width), scaled(space)};
}

// The layer's colour multiplier times the colour, plus its colour add, each channel held to
// 0-255.
int32_t Channel(int32_t multiplier, int32_t value, int32_t add) {
    // Multiplied in 64 bits and divided before the add: multiplier 128, value 200 and add 20 give
    // 25600 / 255 = 100, then 120. A multiplier of 255 with an add of 0 keeps a value within 0-255
    // as it is.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{multiplier} * value / 255 + add, 0, 255));
}

Color GlyphColor(const FontLayer& layer, const Color& color) {
    const Color& m = layer.colorMult;
    const Color& a = layer.colorAdd;
    return Color(Channel(m.red, color.red, a.red), Channel(m.green, color.green, a.green),
                 Channel(m.blue, color.blue, a.blue), Channel(m.alpha, color.alpha, a.alpha));
}

size_t Bucket(int64_t order) {
    // Order -128 goes to bucket 0, order 0 to 128 and order 127 to 255. Orders beyond these ends
    // share the end bucket, so 300 and 127 are drawn in the order they were queued.
    return static_cast<size_t>(std::clamp<int64_t>(order + kFontDrawOrderBias, 0, kFontDrawBucketCount - 1));
}

// The two overloads let the templates below turn either kind of pen into whole pixels by one name.
int32_t PenToInt(int64_t pen) {
    return ClampToInt(pen);
}
int32_t PenToInt(float pen) {
    return TruncateToInt(pen);
}

// A glyph rectangle of odd size is drawn one pixel wider or higher.
int32_t EvenSize(int32_t size) {
    // 7 becomes 8 and 8 stays; the largest int32_t is odd but stays too, since adding 1 would
    // overflow.
    return (size & 1) != 0 && size < std::numeric_limits<int32_t>::max() ? size + 1 : size;
}

// Only the lists are emptied. Pool commands keep their old contents until QueueGlyphs overwrites
// them, which is harmless because no list reaches them.
void ClearBuckets() {
    gFontDrawBucketHeads.fill(nullptr);
    gFontDrawBucketTails.fill(nullptr);
}

// Walks the buckets from the lowest order up, and each list in the order it was queued. The draw
// mode is put back after each command, so a command with -1 gets the mode the context had before
// the call, not that of the glyph before it. The colour is left changed for DrawText to restore.
void DrawQueued(Graphics& g, bool fractional) {
    for (const FontDrawCommand* command : gFontDrawBucketHeads) {
        for (; command != nullptr; command = command->next) {
            const int32_t mode = g.GetDrawMode();
            if (command->drawMode != -1) {
                g.SetDrawMode(command->drawMode);
            }
            g.SetColor(command->color);
            if (command->image != nullptr) {
                Rect source = command->source;
                source.width = EvenSize(source.width);
                source.height = EvenSize(source.height);
                if (fractional) {
                    g.DrawImageSrcF(command->image, command->x, command->y, source);
                } else {
                    g.DrawImageSrc(command->image, TruncateToInt(command->x), TruncateToInt(command->y), source);
                }
            }
            g.SetDrawMode(mode);
        }
    }
}

}  // namespace

// Every layer of a character is placed from the same pen position, and the layer reaching farthest
// decides where the next character starts. Needs the active layers prepared, the buckets cleared
// and the lock held.
template <typename Pen>
Pen ImageFont::QueueGlyphs(Pen x, Pen y, const std::u16string& text, const Color& color, std::vector<Rect>* rects) {
    size_t queued = 0;
    Pen pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = fontData->MapChar(text[i]);
        const char16_t next = i + 1 < text.size() ? fontData->MapChar(text[i + 1]) : char16_t{0};
        // Starting from the pen's whole part keeps negative kerning from moving the pen back past
        // it. A float pen also loses its fraction here: from 10.6, a glyph advancing by 5 ends at
        // 15.6 and the next character starts at 15.
        int64_t advance = PenToInt(pen);
        for (const std::unique_ptr<ActiveFontLayer>& active : activeLayers) {
            const FontLayer& layer = active->GetBaseLayer();
            const CharData* glyph = layer.FindChar(c);
            if (glyph == nullptr) {
                continue;
            }
            // This leaves only the layer loop. The remaining characters queue nothing and add no
            // advance, so the width handed back covers just the queued glyphs.
            if (queued == kFontDrawPoolSize) {
                break;
            }
            const Placement place = Place(layer, *glyph, active->factor, next);
            const Pen glyphX = pen + static_cast<Pen>(place.dx);
            const Pen glyphY = y + static_cast<Pen>(place.dy);
            // Dereferenced unchecked: the active layer must have a rectangle for every character
            // its base layer finds.
            const Rect& source = *active->FindRect(c);
            FontDrawCommand& command = gFontDrawPool[queued++];
            // The whole command is replaced, with next set to null; a link left from an earlier
            // call would otherwise pull old commands into this list.
            command = FontDrawCommand{active->GetImage(),
                                      static_cast<float>(glyphX),
                                      static_cast<float>(glyphY),
                                      source,
                                      layer.drawMode,
                                      GlyphColor(layer, color),
                                      nullptr};
            const size_t bucket = Bucket(int64_t{glyph->order} + layer.baseOrder);
            // A null tail means the bucket is empty, so the command becomes its head; otherwise it
            // is linked behind the last one, which keeps the queueing order.
            if (gFontDrawBucketTails[bucket] == nullptr) {
                gFontDrawBucketHeads[bucket] = &command;
            } else {
                gFontDrawBucketTails[bucket]->next = &command;
            }
            gFontDrawBucketTails[bucket] = &command;
            if (rects != nullptr) {
                // Reports the rectangle's own size, before DrawQueued rounds odd sizes up.
                rects->push_back(Rect{PenToInt(glyphX), PenToInt(glyphY), source.width, source.height});
            }
            const Pen end = pen + static_cast<Pen>(place.width + place.space);
            if (end > static_cast<Pen>(advance)) {
                advance = PenToInt(end);
            }
        }
        pen = static_cast<Pen>(advance);
    }
    return pen;
}

template <typename Pen>
void ImageFont::DrawText(Graphics* g, Pen x, Pen y, const std::u16string& text, const Color& color,
                         std::vector<Rect>* rects, int32_t* widthOut) {
    // Held until the function returns, because the pool and the buckets are shared by all image
    // fonts and must stay unchanged until the last command is drawn.
    const KEngineLock::Scope lock(gFontDrawLock);
    ClearBuckets();
    if (rects != nullptr) {
        rects->clear();
    }
    // By this point rects is already empty, and the width is set to 0, so the caller gets defined
    // results even when nothing can be drawn.
    if (!fontData->IsInitialized() || g == nullptr) {
        if (widthOut != nullptr) {
            *widthOut = 0;
        }
        return;
    }
    Prepare();
    const bool tinted = g->GetTintImages();
    g->SetTintImages(true);
    const Pen pen = QueueGlyphs(x, y, text, color, rects);
    if (widthOut != nullptr) {
        *widthOut = PenToInt(pen - x);
    }
    // DrawQueued sets a colour for each command, so the context's own is saved first and put back
    // afterwards.
    const Color remembered = g->GetColor();
    g->SetLinearFiltering(false);
    DrawQueued(*g, std::is_floating_point_v<Pen>);
    g->SetColor(remembered);
    g->SetTintImages(tinted);
}

void ImageFont::DrawStringEx(Graphics* g, int32_t x, int32_t y, const std::u16string& text, const Color& color,
                             const Rect& /*clip*/, std::vector<Rect>* rects, int32_t* widthOut) {
    // The 64-bit pen lets positions near the int32_t limits be added without overflow before
    // PenToInt clamps them.
    DrawText<int64_t>(g, x, y, text, color, rects, widthOut);
}

void ImageFont::DrawStringExF(Graphics* g, float x, float y, const std::u16string& text, const Color& color,
                              const Rect& /*clip*/, std::vector<Rect>* rects, int32_t* widthOut) {
    DrawText<float>(g, x, y, text, color, rects, widthOut);
}

void ImageFont::DrawStringF(Graphics* g, float x, float y, const std::u16string& text, const Color& color,
                            const Rect& clip) {
    DrawStringExF(g, x, y, text, color, clip, nullptr, nullptr);
}

void ImageFont::DrawStringG(Graphics* g, int32_t x, int32_t y, const std::u16string& text) {
    // Checked here because the colour and clip are read from the context before DrawText makes its
    // own null check.
    if (g != nullptr) {
        DrawStringEx(g, x, y, text, g->GetColor(), g->clipRect, nullptr, nullptr);
    }
}

}  // namespace Lark
