#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/fonts/ActiveFontLayer.h"
#include "framework/ui/fonts/Font.h"

namespace Lark {

class FontData;
class FontLayer;
class LarkAppBase;

// A bitmap font described by a font descriptor file: layers of glyphs cut from images, drawn over
// one another. Which layers take part depends on the font's point size (each layer may have a
// range) and on its tags (a layer may require or exclude some); those that do, prepared for the
// current point size and scale, are the active layers. A change of size, scale or tags prepares
// them again at the next measure or draw; the metrics are those of the last preparation.
//
// The descriptor's data is shared by the font and its copies. A descriptor that failed to load
// leaves a font that measures 0 and draws nothing.
//
// Drawing queues one command per glyph per active layer into the process-wide pool (at most
// kFontDrawPoolSize per call; the rest of the text is dropped) and draws them by draw order, so
// every glyph of a lower order is drawn before any of a higher one, across the whole text.
class ImageFont : public Font {
public:
    // Loads the descriptor (errors are shown through the application, when there is one) and
    // prepares the font at the descriptor's default point size.
    ImageFont(LarkAppBase* application, const std::string& descriptorPath);
    // Shares the other's data; copies its size, scale, tags and, when it is prepared, its active
    // layers.
    ImageFont(const ImageFont& other);
    ~ImageFont() override;

    // The sum of each character's advance after the one before it.
    int32_t StringWidth(const std::u16string& text) override;
    int32_t CharWidth(char16_t character) override;
    // The widest active layer's glyph width, plus its spacing and kerning after the previous
    // character when there is one; 0 for a character no active layer has.
    int32_t CharWidthKern(char16_t character, char16_t previous) override;
    void DrawStringF(Graphics* g, float x, float y, const std::u16string& text, const Color& color,
                     const Rect& clip) override;
    std::unique_ptr<Font> Duplicate() override;

    virtual void GenerateActiveLayers();
    // Draws the text with its left edge at x and its baseline at y, each glyph in the layer's
    // colour multiplier times the colour plus its colour add. The clip is the drawing context's
    // own; the argument is not used. rects, when given, is emptied and receives each queued
    // glyph's {x, y, width, height}; widthOut receives the text's advance.
    virtual void DrawStringEx(Graphics* g, int32_t x, int32_t y, const std::u16string& text, const Color& color,
                              const Rect& clip, std::vector<Rect>* rects, int32_t* widthOut);
    // The same from a fractional position: only the first character's glyphs can sit between
    // pixels, the pen moves on in whole pixels.
    virtual void DrawStringExF(Graphics* g, float x, float y, const std::u16string& text, const Color& color,
                               const Rect& clip, std::vector<Rect>* rects, int32_t* widthOut);
    // DrawStringEx in the drawing context's colour: how the game draws its texts.
    virtual void DrawStringG(Graphics* g, int32_t x, int32_t y, const std::u16string& text);
    virtual void SetPointSize(int32_t newPointSize);
    virtual int32_t GetPointSize() { return pointSize; }
    virtual void SetScale(double newScale);
    virtual int32_t GetDefaultPointSize();
    // Tags are kept upper case (A-Z folded), each once. AddTag is false when the font has the tag
    // already, RemoveTag when it has not.
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag);
    // The Define's value as the descriptor wrote it ("(a, b)" for a list); empty when none.
    virtual std::u16string GetDefine(const std::string& name);
    // Generates the active layers when size, scale or tags changed since the last time.
    virtual void Prepare();

    const FontData& GetFontData() const { return *fontData; }
    const std::vector<std::unique_ptr<ActiveFontLayer>>& GetActiveLayers() const { return activeLayers; }

private:
    // Queues the text's glyphs with the pen starting at x, then draws them; Pen is int64_t for
    // DrawStringEx and float for DrawStringExF.
    template <typename Pen>
    void DrawText(Graphics* g, Pen x, Pen y, const std::u16string& text, const Color& color, std::vector<Rect>* rects,
                  int32_t* widthOut);
    template <typename Pen>
    Pen QueueGlyphs(Pen x, Pen y, const std::u16string& text, const Color& color, std::vector<Rect>* rects);
    bool TakesPart(const FontLayer& layer) const;
    // The character's advance after the previous one (0 for none) with the active layers as they
    // are.
    int64_t Advance(char16_t character, char16_t previous) const;

    FontData* fontData;
    int32_t pointSize = 0;
    std::vector<std::u16string> tags;
    bool prepared = false;
    std::vector<std::unique_ptr<ActiveFontLayer>> activeLayers;
    double scale = 1.0;
};

}  // namespace Lark
