/*
 * Adapts string views to the virtual operations that take a zero-terminated pointer. Each overload
 * makes a terminated copy and passes it on with the encoding code that matches its unit type.
 */
#include "engine/core/KTextFace.h"

#include <string>

#include "engine/core/KEngineText.h"

namespace {

// The view up to its first zero unit, terminated.
template <class Char>
std::basic_string<Char> terminated(std::basic_string_view<Char> text) {
    // Without a zero unit find answers npos, and substr then takes the whole view. Five units
    // "ab", zero, "cd" give "ab". The copy is needed because a view need not be followed by a
    // zero.
    return std::basic_string<Char>(text.substr(0, text.find(Char{0})));
}

}  // namespace

float KTextFace::getStringWidth(std::string_view text, float spacing, float scale) {
    // The encoding argument selects the virtual form, as the view forms have one parameter fewer;
    // without it the call could not reach the pointer version. The temporary string lives until
    // the call returns, so an implementation must not keep the pointer.
    return getStringWidth(terminated(text).c_str(), spacing, scale, KEngineText::kEncoding8Bit);
}

float KTextFace::getStringWidth(std::u16string_view text, float spacing, float scale) {
    return getStringWidth(terminated(text).c_str(), spacing, scale, KEngineText::kEncodingUtf16);
}

float KTextFace::getStringWidth(std::u32string_view text, float spacing, float scale) {
    return getStringWidth(terminated(text).c_str(), spacing, scale, KEngineText::kEncodingUtf32);
}

void KTextFace::drawString(std::string_view text, int32_t x, int32_t y, float spacing) {
    drawString(terminated(text).c_str(), x, y, spacing, KEngineText::kEncoding8Bit);
}

void KTextFace::drawString(std::u16string_view text, int32_t x, int32_t y, float spacing) {
    drawString(terminated(text).c_str(), x, y, spacing, KEngineText::kEncodingUtf16);
}

void KTextFace::drawString(std::u32string_view text, int32_t x, int32_t y, float spacing) {
    drawString(terminated(text).c_str(), x, y, spacing, KEngineText::kEncodingUtf32);
}

void KTextFace::drawStringF(std::string_view text, float x, float y, float spacing, float scale) {
    drawStringF(terminated(text).c_str(), x, y, spacing, scale, KEngineText::kEncoding8Bit);
}

void KTextFace::drawStringF(std::u16string_view text, float x, float y, float spacing, float scale) {
    drawStringF(terminated(text).c_str(), x, y, spacing, scale, KEngineText::kEncodingUtf16);
}

void KTextFace::drawStringF(std::u32string_view text, float x, float y, float spacing, float scale) {
    drawStringF(terminated(text).c_str(), x, y, spacing, scale, KEngineText::kEncodingUtf32);
}

void KTextFace::drawStringInRectF(std::u16string_view text, float clipX1, float clipY1, float clipX2, float clipY2,
                                  float xOffset, float yOffset, float spacing, int32_t cursor,
                                  KTextCursorCallback callback, void* userData) {
    // The cursor is passed on unchanged and counts from the start of the shortened copy. The copy
    // outlives every callback made during the drawing.
    drawStringInRectF(terminated(text).c_str(), clipX1, clipY1, clipX2, clipY2, xOffset, yOffset, spacing, cursor,
                      callback, userData, KEngineText::kEncodingUtf16);
}
