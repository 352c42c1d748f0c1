#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/KObjectBase.h"

class KTextFace;

// Called by the in-rectangle drawing around the character under the cursor: step 0 before the
// glyph is drawn, 1 after it, 2 once after the line. The cell is the cursor's box in destination
// coordinates; the glyph batch is flushed before each call. The callback may draw and lay out
// text, but must not change the drawing face's glyphs (its table, pages or size).
using KTextCursorCallback = void (*)(KTextFace* face, void* userData, int32_t step, float x1, float y1, float x2,
                                     float y2);

// Draws and measures text. Texts are zero-terminated, in the encoding given (KEngineText's codes;
// -1 is the face's own, getEncoding). Positions are pixels of the current view, y downwards, the
// given y being the top of the line. Spacing is an extra advance after every character. Glyphs are
// drawn as quads through the engine's shared glyph batch. Every operation on a face without
// glyphs draws nothing and answers 0, false or -1.
//
// The multi-line operations lay the text out with KEngineText::layoutMultiline. Styles: 0 left,
// 1 right, 2 centred, 3 justified, 4 justified with breaks between any two characters, 5 as 4
// keeping every blank. A line height below 0 stands for getHeight.
class KTextFace : public KObjectBase {
public:
    ~KTextFace() override = default;

    virtual int32_t getEncoding() const = 0;
    virtual int32_t getHeight() const = 0;
    // Sum of the characters' advances plus spacing, times scale.
    virtual float getStringWidth(const void* text, float spacing, float scale, int32_t encoding) = 0;
    // The width of the first count characters, text in the face's encoding.
    virtual float getSubstringWidth(const void* text, int32_t count, float spacing, float scale) = 0;
    virtual float getCharWidth(uint32_t codePoint, float spacing) = 0;
    // How far the glyph is shifted right of the pen when it is not the first of a string.
    virtual float getCharOffset(uint32_t codePoint) = 0;

    // Colours and alpha 0-1. setColor is setTint.
    virtual void setColor(float r, float g, float b, float a) = 0;
    virtual void setTint(float r, float g, float b, float a) = 0;
    virtual void setAlpha(float alpha) = 0;
    virtual void setBlendMode(int32_t mode) = 0;

    // Number forms draw the decimal value ("%d") through the matching string form.
    virtual void drawNumber(int32_t value, int32_t x, int32_t y, float spacing) = 0;
    virtual void drawString(const void* text, int32_t x, int32_t y, float spacing, int32_t encoding) = 0;
    virtual void drawNumberRightAligned(int32_t value, int32_t x, int32_t y, float spacing) = 0;
    // The text, in the face's encoding, ends at x.
    virtual void drawStringRightAligned(const void* text, int32_t x, int32_t y, float spacing) = 0;
    virtual void drawNumberCentered(int32_t value, int32_t x1, int32_t x2, int32_t y, float spacing) = 0;
    virtual void drawStringCentered(const void* text, int32_t x1, int32_t x2, int32_t y, float spacing) = 0;
    // One line starting at (clipX1 + xOffset, clipY1 + yOffset), cut to the clip box. The cursor is
    // a character index (the character count stands after the last one; -1 for none).
    virtual void drawStringInRect(const void* text, int32_t clipX1, int32_t clipY1, int32_t clipX2, int32_t clipY2,
                                  int32_t xOffset, int32_t yOffset, float spacing, int32_t cursor,
                                  KTextCursorCallback callback, void* userData, int32_t encoding) = 0;
    // The horizontal extent of the character at index, the line starting at x1 + xOffset; false,
    // with x1 in both outputs, when the text has no such character.
    virtual bool getCharPosition(const void* text, int32_t x1, int32_t x2, int32_t xOffset, float spacing,
                                 int32_t index, int32_t& outX1, int32_t& outX2, int32_t encoding) = 0;
    // The index of the character under pointX, or -1; clamp answers 0 left of the text and the
    // character count right of it.
    virtual int32_t getCharIndexAtPoint(const void* text, int32_t x1, int32_t x2, int32_t xOffset, float spacing,
                                        int32_t pointX, bool clamp, int32_t encoding) = 0;
    virtual void drawNumberF(int32_t value, float x, float y, float spacing, float scale) = 0;
    virtual void drawStringF(const void* text, float x, float y, float spacing, float scale, int32_t encoding) = 0;
    virtual void drawNumberRightAlignedF(int32_t value, float x, float y, float spacing) = 0;
    virtual void drawStringRightAlignedF(const void* text, float x, float y, float spacing) = 0;
    virtual void drawNumberCenteredF(int32_t value, float x1, float x2, float y, float spacing) = 0;
    virtual void drawStringCenteredF(const void* text, float x1, float x2, float y, float spacing) = 0;
    virtual void drawStringInRectF(const void* text, float clipX1, float clipY1, float clipX2, float clipY2,
                                   float xOffset, float yOffset, float spacing, int32_t cursor,
                                   KTextCursorCallback callback, void* userData, int32_t encoding) = 0;
    virtual bool getCharPositionF(const void* text, float x1, float x2, float xOffset, float spacing, int32_t index,
                                  float& outX1, float& outX2, int32_t encoding) = 0;
    virtual int32_t getCharIndexAtPointF(const void* text, float x1, float x2, float xOffset, float spacing,
                                         float pointX, bool clamp, int32_t encoding) = 0;
    virtual bool hasCharacter(uint32_t codePoint) = 0;
    virtual float getLineSpacing() const = 0;
    virtual void setLineSpacing(float lineSpacing) = 0;
    // Extra advance after every blank (32) drawn; the layout sets it to justify a line.
    virtual void setSpaceExtraWidth(float width) = 0;

    virtual void drawMultilineString(const void* text, int32_t x1, int32_t x2, int32_t y, int32_t style, float spacing,
                                     float lineHeight) = 0;
    // The widest line, truncated.
    virtual int32_t getMultilineStringWidth(const void* text, int32_t x1, int32_t x2, int32_t y, int32_t style,
                                            float spacing, float lineHeight) = 0;
    // The bottom of the text below y, truncated.
    virtual int32_t getMultilineStringHeight(const void* text, int32_t x1, int32_t x2, int32_t y, int32_t style,
                                             float spacing, float lineHeight) = 0;
    // Draws the lines that meet the box, moved by the scroll offsets and cut to the box.
    virtual void drawMultilineStringWithCursor(const void* text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                               int32_t style, int32_t scrollX, int32_t scrollY, float spacing,
                                               int32_t cursor, KTextCursorCallback callback, void* userData,
                                               float lineHeight) = 0;
    // The box of the character at index: x absolute, y relative to y1. False, with the outputs
    // untouched, when no line holds the index.
    virtual bool getMultilineCharPosition(const void* text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                          int32_t style, int32_t scrollX, int32_t scrollY, float spacing, int32_t index,
                                          int32_t& outX1, int32_t& outY1, int32_t& outX2, int32_t& outY2,
                                          float lineHeight) = 0;
    // The index of the character at the point (x absolute, y relative to y1), or -1.
    virtual int32_t getMultilineCharIndexAtPoint(const void* text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                                 int32_t style, int32_t scrollX, int32_t scrollY, float spacing,
                                                 int32_t pointX, int32_t pointY, float lineHeight) = 0;

    // Narrow, UTF-16 and UTF-32 strings (encodings 0, 2 and 5); a view ends at its size or at a
    // zero unit.
    float getStringWidth(std::string_view text, float spacing, float scale);
    float getStringWidth(std::u16string_view text, float spacing, float scale);
    float getStringWidth(std::u32string_view text, float spacing, float scale);
    void drawString(std::string_view text, int32_t x, int32_t y, float spacing);
    void drawString(std::u16string_view text, int32_t x, int32_t y, float spacing);
    void drawString(std::u32string_view text, int32_t x, int32_t y, float spacing);
    void drawStringF(std::string_view text, float x, float y, float spacing, float scale);
    void drawStringF(std::u16string_view text, float x, float y, float spacing, float scale);
    void drawStringF(std::u32string_view text, float x, float y, float spacing, float scale);
    void drawStringInRectF(std::u16string_view text, float clipX1, float clipY1, float clipX2, float clipY2,
                           float xOffset, float yOffset, float spacing, int32_t cursor, KTextCursorCallback callback,
                           void* userData);

protected:
    KTextFace() = default;
};
