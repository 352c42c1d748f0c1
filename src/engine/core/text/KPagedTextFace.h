#pragma once

#include <cstdint>

#include "engine/core/KEngineText.h"
#include "engine/core/KTextFace.h"

class KGraphic;

// The text face whose glyphs are rectangles on up to eight picture pages: everything KText and
// KTrueText share. A face answers the glyph of a code point; this class walks texts, measures,
// draws every glyph as one quad of the shared glyph batch (flushing only when the page changes),
// clips lines to boxes, maps indexes and positions and lays out multi-line text.
class KPagedTextFace : public KTextFace {
public:
    using KTextFace::drawString;
    using KTextFace::drawStringF;
    using KTextFace::drawStringInRectF;
    using KTextFace::getStringWidth;

    float getStringWidth(const void* text, float spacing, float scale, int32_t encoding) override;
    float getSubstringWidth(const void* text, int32_t count, float spacing, float scale) override;
    float getCharWidth(uint32_t codePoint, float spacing) override;
    float getCharOffset(uint32_t codePoint) override;

    void setColor(float r, float g, float b, float a) override;
    void setTint(float r, float g, float b, float a) override;
    void setAlpha(float alpha) override;
    void setBlendMode(int32_t mode) override;

    void drawNumber(int32_t value, int32_t x, int32_t y, float spacing) override;
    void drawString(const void* text, int32_t x, int32_t y, float spacing, int32_t encoding) override;
    void drawNumberRightAligned(int32_t value, int32_t x, int32_t y, float spacing) override;
    void drawStringRightAligned(const void* text, int32_t x, int32_t y, float spacing) override;
    void drawNumberCentered(int32_t value, int32_t x1, int32_t x2, int32_t y, float spacing) override;
    void drawStringCentered(const void* text, int32_t x1, int32_t x2, int32_t y, float spacing) override;
    void drawStringInRect(const void* text, int32_t clipX1, int32_t clipY1, int32_t clipX2, int32_t clipY2,
                          int32_t xOffset, int32_t yOffset, float spacing, int32_t cursor, KTextCursorCallback callback,
                          void* userData, int32_t encoding) override;
    bool getCharPosition(const void* text, int32_t x1, int32_t x2, int32_t xOffset, float spacing, int32_t index,
                         int32_t& outX1, int32_t& outX2, int32_t encoding) override;
    int32_t getCharIndexAtPoint(const void* text, int32_t x1, int32_t x2, int32_t xOffset, float spacing,
                                int32_t pointX, bool clamp, int32_t encoding) override;
    void drawNumberF(int32_t value, float x, float y, float spacing, float scale) override;
    void drawStringF(const void* text, float x, float y, float spacing, float scale, int32_t encoding) override;
    void drawNumberRightAlignedF(int32_t value, float x, float y, float spacing) override;
    void drawStringRightAlignedF(const void* text, float x, float y, float spacing) override;
    void drawNumberCenteredF(int32_t value, float x1, float x2, float y, float spacing) override;
    void drawStringCenteredF(const void* text, float x1, float x2, float y, float spacing) override;
    void drawStringInRectF(const void* text, float clipX1, float clipY1, float clipX2, float clipY2, float xOffset,
                           float yOffset, float spacing, int32_t cursor, KTextCursorCallback callback, void* userData,
                           int32_t encoding) override;
    bool getCharPositionF(const void* text, float x1, float x2, float xOffset, float spacing, int32_t index,
                          float& outX1, float& outX2, int32_t encoding) override;
    int32_t getCharIndexAtPointF(const void* text, float x1, float x2, float xOffset, float spacing, float pointX,
                                 bool clamp, int32_t encoding) override;
    bool hasCharacter(uint32_t codePoint) override;
    float getLineSpacing() const override;
    void setLineSpacing(float lineSpacing) override;
    void setSpaceExtraWidth(float width) override;

    void drawMultilineString(const void* text, int32_t x1, int32_t x2, int32_t y, int32_t style, float spacing,
                             float lineHeight) override;
    int32_t getMultilineStringWidth(const void* text, int32_t x1, int32_t x2, int32_t y, int32_t style, float spacing,
                                    float lineHeight) override;
    int32_t getMultilineStringHeight(const void* text, int32_t x1, int32_t x2, int32_t y, int32_t style, float spacing,
                                     float lineHeight) override;
    void drawMultilineStringWithCursor(const void* text, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t style,
                                       int32_t scrollX, int32_t scrollY, float spacing, int32_t cursor,
                                       KTextCursorCallback callback, void* userData, float lineHeight) override;
    bool getMultilineCharPosition(const void* text, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t style,
                                  int32_t scrollX, int32_t scrollY, float spacing, int32_t index, int32_t& outX1,
                                  int32_t& outY1, int32_t& outX2, int32_t& outY2, float lineHeight) override;
    int32_t getMultilineCharIndexAtPoint(const void* text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                         int32_t style, int32_t scrollX, int32_t scrollY, float spacing, int32_t pointX,
                                         int32_t pointY, float lineHeight) override;

protected:
    // A glyph as drawn: source rectangle on its page (x2, y2 exclusive), all in pixels.
    struct Glyph {
        KGraphic* page = nullptr;  // none: measured, never drawn
        float sx1 = 0;
        float sy1 = 0;
        float sx2 = 0;
        float sy2 = 0;
        float advance = 0;
        float pageSpacing = 0;  // extra advance of the glyph's page
        float penOffset = 0;    // moves the pen before the glyph, from a string's second character on
        float drawOffset = 0;   // moves the quad right of the pen
        float yOffset = 0;
        float reach = 0;      // in a clip box, drawn only when glyph x + reach lies right of the box
        float cellWidth = 0;  // width of the cursor cell
    };

    // scalesGlyphs: drawStringF zooms the glyphs and their offsets by the scale (bitmap fonts);
    // otherwise it scales only the advances.
    explicit KPagedTextFace(bool scalesGlyphs);

    // Makes the glyphs ready when they must be; false when the face has none.
    virtual bool prepareGlyphs() = 0;
    // The glyph of the code point, or none; a face may build it in scratch.
    virtual const Glyph* findGlyph(uint32_t codePoint, Glyph& scratch) const = 0;
    // Page 0-7, or none.
    virtual KGraphic* getPage(int32_t index) const = 0;

    // Gives a page the face's tint and blend mode.
    void applyLook(KGraphic& page) const;

private:
    int32_t resolve(int32_t encoding) const;
    float measure(const void* text, int32_t encoding, int32_t count, float spacing, float scale);
    void drawLine(const void* text, int32_t encoding, float x, float y, float spacing, float scale, bool snapped);
    void drawRightAligned(const void* text, int32_t encoding, float x, float y, float spacing);
    void drawCentered(const void* text, int32_t encoding, int32_t x1, int32_t x2, int32_t y, float spacing);
    void drawCenteredF(const void* text, int32_t encoding, float x1, float x2, float y, float spacing);
    void drawInRect(const void* text, int32_t encoding, float clipX1, float clipY1, float clipX2, float clipY2,
                    float xOffset, float yOffset, float spacing, int32_t cursor, KTextCursorCallback callback,
                    void* userData, bool snapped);
    bool findPosition(const void* text, int32_t encoding, float x1, float xOffset, float spacing, int32_t index,
                      bool snapped, float& outX1, float& outX2);
    int32_t findIndex(const void* text, int32_t encoding, float x1, float xOffset, float spacing, float pointX,
                      bool clamp);
    // The advance after a glyph for the pen.
    float advanceOf(uint32_t codePoint, const Glyph& glyph, float spacing) const;
    // A layout of the text in the face's encoding with its line spacing.
    KEngineText::MultilineLayout makeLayout(const void* text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                            int32_t style, int32_t scrollX, int32_t scrollY, float spacing,
                                            float lineHeight, int32_t operation);

    const bool scalesGlyphs;
    float alpha = 1;
    int32_t blendMode = 1;
    float tintR = 1;
    float tintG = 1;
    float tintB = 1;
    float tintA = 1;
    float blankExtra = 0;
    float lineSpacing = 0;
};
