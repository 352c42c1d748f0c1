/*
 * Measures and paints a dialog's contents from top to bottom: header, wrapped body lines, footer.
 * GetPreferredHeight adds up the same sections without painting, and also reserves room for the
 * buttons, which Draw leaves out because they paint themselves. Both wrap the body through
 * LinesWidth and LinesSpacing, so the measured line breaks match the drawn ones as long as the
 * dialog gets the width that was measured.
 */
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/Dialog.h"

namespace Lark {

namespace {

// Gap above the footer and above the buttons.
constexpr int32_t kSectionGap = 8;

// A missing font measures nothing.
int32_t HeightOf(LarkFont* font) {
    return font != nullptr ? font->GetHeight() : 0;
}

int32_t LeadingOf(LarkFont* font) {
    return font != nullptr ? font->GetLeading() : 0;
}

int32_t LineSpacingOf(LarkFont* font) {
    return font != nullptr ? font->GetLineSpacing() : 0;
}

}  // namespace

int32_t Dialog::LinesWidth(int32_t dialogWidth) const {
    return dialogWidth - contentInsets.right - contentInsets.left - backgroundInsets.right - backgroundInsets.left - 4;
}

int32_t Dialog::LinesSpacing() {
    return LineSpacingOf(linesFont.Get()) + lineSpacingOffset;
}

int32_t Dialog::GetPreferredHeight(int32_t preferredWidth) {
    EnsureFonts();
    int32_t total = contentInsets.bottom + contentInsets.top + backgroundInsets.bottom + backgroundInsets.top;
    // Tracks whether something stands above the next section, so that a gap is added only between
    // sections.
    bool placed = false;
    if (!header.empty()) {
        total += HeightOf(headerFont.Get()) - LeadingOf(headerFont.Get());
        placed = true;
    }
    if (!lines.empty()) {
        if (placed) {
            total += headerSpacing;
        }
        // This Graphics has no image behind it and serves only to measure text.
        Graphics measure(nullptr);
        measure.SetFont(linesFont.Get());
        total += measure.GetWrappedTextHeight(lines, LinesWidth(preferredWidth), LinesSpacing(), -1);
        placed = true;
    }
    // In mode 3 the footer text is the button's label, so it takes no line of its own here or in
    // Draw.
    if (!footer.empty() && buttonMode != 3) {
        if (placed) {
            total += kSectionGap;
        }
        total += LineSpacingOf(headerFont.Get());
        placed = true;
    }
    if (yesButton == nullptr) {
        return total;
    }
    if (placed) {
        total += kSectionGap;
    }
    // With insets of 48 in total, a header of 14, a spacing of 10, lines of 30 and buttons 24
    // high, the sum is 48 + 14 + 10 + 30 + 8 + 24 + 8 = 142.
    return total + buttonHeight + kSectionGap;
}

void Dialog::Draw(Graphics* g) {
    EnsureFonts();
    const Insets& bg = backgroundInsets;
    const Insets& ct = contentInsets;
    if (componentImage != nullptr) {
        g->DrawNineSliceImageFull(Rect{bg.left, bg.top, width - bg.left - bg.right, height - bg.top - bg.bottom},
                                  componentImage);
    } else {
        g->SetColor(GetColorOr(6, Color(255, 255, 255)));
        g->DrawRect(12, 12, width - 25, height - 25);
        g->SetColor(GetColorOr(5, Color(80, 80, 80)));
        g->FillRect(13, 13, width - 26, height - 26);
        // A shadow to the right and below.
        g->SetColor(Color(0, 0, 0, 128));
        // The two strips meet without overlapping, as a shared corner would be darkened twice. At
        // 200 by 100 this one covers y 24 to 87 and the lower one y 88 to 99.
        g->FillRect(width - 12, 24, 12, height - 36);
        g->FillRect(24, height - 12, width - 24, 12);
    }
    int32_t top = ct.top + bg.top;
    LarkFont* const headerFace = headerFont.Get();
    if (!header.empty()) {
        g->SetFont(headerFace);
        g->SetColor(GetColor(0));
        g->DrawStringJustified(header, 0, top, width, 0, true, 0, -1, Graphics::kCurrentColor);
        top += HeightOf(headerFace) + headerSpacing;
    }
    g->SetFont(linesFont.Get());
    g->SetColor(GetColor(1));
    // The rectangle's height is zero because the text decides it; the returned height moves top
    // down to where the footer is placed.
    top += g->DrawWrappedTextFit(Rect{bg.left + ct.left + 2, top, LinesWidth(width), 0}, lines, LinesSpacing(),
                                 linesJustification, true);
    if (!footer.empty() && buttonMode != 3) {
        g->SetFont(headerFace);
        g->SetColor(GetColor(2));
        g->DrawStringJustified(footer, 0, top + LineSpacingOf(headerFace) + kSectionGap, width, 0, true, 0, -1,
                               Graphics::kCurrentColor);
    }
}

}  // namespace Lark
