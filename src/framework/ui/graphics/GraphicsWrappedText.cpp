#include <algorithm>
#include <vector>

#include "engine/core/KEngineText.h"
#include "engine/core/KTextFace.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/Truncate.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/Graphics.h"

namespace Lark {

namespace {

// The multi-line operations of a face read text in the face's own encoding: UTF-16 text is
// handed on as it is when the face reads UTF-16, else written out in the face's encoding.
class FaceText {
public:
    FaceText(const std::u16string& text, int32_t encoding) {
        if (encoding == KEngineText::kEncodingUtf16) {
            data = text.c_str();
            return;
        }
        // Room for four units of any encoding per UTF-16 unit, and the terminator.
        converted.assign((text.size() + 1) * 4, 0);
        int32_t count = 0;
        for (int32_t position = 0; position < static_cast<int32_t>(text.size());) {
            const uint32_t codePoint = KEngineText::decodeChar(std::u16string_view(text), position, true);
            if (codePoint == 0) {
                break;
            }
            KEngineText::encodeChar(encoding, converted.data(), count, codePoint);
        }
        data = converted.data();
    }

    const void* data = nullptr;

private:
    std::vector<uint32_t> converted;
};

bool IsWrapBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The text up to the end of the word before its last one: "" when it has one word or none.
std::u16string WithoutLastWord(std::u16string_view text) {
    size_t end = text.size();
    while (end > 0 && IsWrapBlank(text[end - 1])) {
        --end;
    }
    while (end > 0 && !IsWrapBlank(text[end - 1])) {
        --end;
    }
    while (end > 0 && IsWrapBlank(text[end - 1])) {
        --end;
    }
    return std::u16string(text.substr(0, end));
}

// Layout styles of the face: 0 left, 1 right, 2 centred.
int32_t LayoutStyle(int32_t justification) {
    switch (justification) {
        case 0:
            return 2;
        case 1:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

int32_t Graphics::DrawWrappedText(const std::u16string& text, int32_t x, int32_t y, int32_t width, int32_t lineSpacing,
                                  int32_t justification, bool draw) {
    KTextFace* const face = PrepareTextFace();
    if (face == nullptr) {
        return 0;
    }
    const float savedSpacing = face->getLineSpacing();
    face->setLineSpacing(static_cast<float>(lineSpacing == -1 ? font->GetAscent() : lineSpacing));
    const int32_t style = LayoutStyle(justification);
    const FaceText faceText(text, face->getEncoding());
    const int32_t right = ClampToInt(int64_t{x} + width);
    const int32_t height = face->getMultilineStringHeight(faceText.data, x, right, y, style, 0, -1);
    const int32_t textHeight = ClampToInt(int64_t{height} + font->GetAscent());
    if (draw && TranslationIsFinite()) {
        PrepareDraw();
        // The text reaches the ascent below the layout's height (whose last line may be 0 high);
        // text wholly outside the clip is not drawn.
        const Rect box = Translated(Rect{x, y, width, textHeight}).Intersection(clipRect);
        if (box.width > 0 && box.height > 0) {
            face->drawMultilineString(faceText.data, box.x, ClampToInt(int64_t{box.x} + width), box.y, style, 0, -1);
        }
    }
    face->setLineSpacing(savedSpacing);
    return textHeight;
}

int32_t Graphics::DrawWrappedTextFit(const Rect& rect, const std::u16string& text, int32_t lineSpacing,
                                     int32_t justification, bool draw) {
    if (font == nullptr || rect.width == 0) {
        return 0;
    }
    std::u16string fitted = text;
    if (rect.height > 0) {
        std::vector<std::u16string> words;
        SplitTokens(text, words, u"");
        while (!words.empty() && GetWrappedTextHeightR(fitted, rect, lineSpacing, justification) > rect.height) {
            fitted = WithoutLastWord(fitted);
            words.pop_back();
        }
    }
    return DrawWrappedText(fitted, rect.x, rect.y, rect.width, lineSpacing, justification, draw);
}

int32_t Graphics::GetWrappedTextHeight(const std::u16string& text, int32_t width, int32_t lineSpacing,
                                       int32_t justification) {
    return DrawWrappedText(text, 0, 0, width, lineSpacing, justification, false);
}

int32_t Graphics::GetWrappedTextHeightR(const std::u16string& text, const Rect& rect, int32_t lineSpacing,
                                        int32_t justification) {
    return DrawWrappedText(text, rect.x, rect.y, rect.width, lineSpacing, justification, false);
}

}  // namespace Lark
