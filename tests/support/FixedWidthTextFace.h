#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/KTextFace.h"
#include "support/CallLog.h"

// A text face without glyph pictures: every character is 10 pixels wide unless `widths` says
// otherwise, blanks (32) also get the extra width the layout sets. It records the calls that a
// layout makes in `calls`, texts as UTF-8: setSpaceExtraWidth(width), drawString(text, x, y,
// spacing, encoding), drawStringInRect(text, clip x1, y1, x2, y2, x offset, y offset, spacing,
// cursor, encoding), getCharPositionF(text, x1, x2, x offset, spacing, index) and
// getCharIndexAtPointF(text, x1, x2, x offset, spacing, point x, clamp). Measuring is not
// recorded. drawStringInRect calls the cursor callback with steps 0, 1 and 2 when the cursor lies
// on the line, with the cell of that character.
class FixedWidthTextFace : public KTextFace {
public:
    FixedWidthTextFace();

    CallLog calls{"face"};
    std::map<uint32_t, float> widths;
    std::map<uint32_t, float> offsets;
    int32_t height = 20;
    int32_t encoding = 0;
    float lineSpacing = 0;
    float spaceExtraWidth = 0;

    float widthOf(uint32_t codePoint) const;
    // A UTF-32 text as UTF-8.
    static std::string utf8(const char32_t* text);

    int32_t getEncoding() const override { return encoding; }
    int32_t getHeight() const override { return height; }
    float getStringWidth(const void* text, float spacing, float scale, int32_t encoding) override;
    float getSubstringWidth(const void* text, int32_t count, float spacing, float scale) override;
    float getCharWidth(uint32_t codePoint, float spacing) override;
    float getCharOffset(uint32_t codePoint) override;
    void setColor(float, float, float, float) override {}
    void setTint(float, float, float, float) override {}
    void setAlpha(float) override {}
    void setBlendMode(int32_t) override {}
    void drawNumber(int32_t, int32_t, int32_t, float) override {}
    void drawString(const void* text, int32_t x, int32_t y, float spacing, int32_t encoding) override;
    void drawNumberRightAligned(int32_t, int32_t, int32_t, float) override {}
    void drawStringRightAligned(const void*, int32_t, int32_t, float) override {}
    void drawNumberCentered(int32_t, int32_t, int32_t, int32_t, float) override {}
    void drawStringCentered(const void*, int32_t, int32_t, int32_t, float) override {}
    void drawStringInRect(const void* text, int32_t clipX1, int32_t clipY1, int32_t clipX2, int32_t clipY2,
                          int32_t xOffset, int32_t yOffset, float spacing, int32_t cursor, KTextCursorCallback callback,
                          void* userData, int32_t encoding) override;
    bool getCharPosition(const void*, int32_t, int32_t, int32_t, float, int32_t, int32_t&, int32_t&, int32_t) override {
        return false;
    }
    int32_t getCharIndexAtPoint(const void*, int32_t, int32_t, int32_t, float, int32_t, bool, int32_t) override {
        return -1;
    }
    void drawNumberF(int32_t, float, float, float, float) override {}
    void drawStringF(const void*, float, float, float, float, int32_t) override {}
    void drawNumberRightAlignedF(int32_t, float, float, float) override {}
    void drawStringRightAlignedF(const void*, float, float, float) override {}
    void drawNumberCenteredF(int32_t, float, float, float, float) override {}
    void drawStringCenteredF(const void*, float, float, float, float) override {}
    void drawStringInRectF(const void*, float, float, float, float, float, float, float, int32_t, KTextCursorCallback,
                           void*, int32_t) override {}
    // The character's pen position; index == length stands after the last character.
    bool getCharPositionF(const void* text, float x1, float x2, float xOffset, float spacing, int32_t index,
                          float& outX1, float& outX2, int32_t encoding) override;
    int32_t getCharIndexAtPointF(const void* text, float x1, float x2, float xOffset, float spacing, float pointX,
                                 bool clamp, int32_t encoding) override;
    bool hasCharacter(uint32_t) override { return true; }
    float getLineSpacing() const override { return lineSpacing; }
    void setLineSpacing(float value) override { lineSpacing = value; }
    void setSpaceExtraWidth(float width) override;
    void drawMultilineString(const void*, int32_t, int32_t, int32_t, int32_t, float, float) override {}
    int32_t getMultilineStringWidth(const void*, int32_t, int32_t, int32_t, int32_t, float, float) override {
        return 0;
    }
    int32_t getMultilineStringHeight(const void*, int32_t, int32_t, int32_t, int32_t, float, float) override {
        return 0;
    }
    void drawMultilineStringWithCursor(const void*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                       float, int32_t, KTextCursorCallback, void*, float) override {}
    bool getMultilineCharPosition(const void*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, float,
                                  int32_t, int32_t&, int32_t&, int32_t&, int32_t&, float) override {
        return false;
    }
    int32_t getMultilineCharIndexAtPoint(const void*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                         float, int32_t, int32_t, float) override {
        return -1;
    }

private:
    bool positionOf(const void* text, float start, float spacing, int32_t index, float& outX1, float& outX2,
                    int32_t textEncoding) const;
    // The pen advance after the character.
    float advanceOf(uint32_t codePoint, float spacing) const;
};
