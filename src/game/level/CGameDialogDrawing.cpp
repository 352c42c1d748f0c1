// How a running dialog looks: the speaker beside the box, the box or the letter, the phrase's text
// revealed as the speaker talks, and the caption that says a click goes on.

#include "framework/core/Color.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/CGameApp.h"
#include "game/app/text/GameJustifiedText.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameDialog.h"
#include "game/level/LevelHudDrawing.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"

using Lark::CGameApp;
using Lark::CImageInfo;
using Lark::Color;
using Lark::DrawHudImage;
using Lark::DrawJustifiedText;
using Lark::gGameApp;
using Lark::Graphics;
using Lark::gScreenSize;
using Lark::HudImageHeight;
using Lark::HudImageWidth;
using Lark::ImageFont;
using Lark::TextWidth;

namespace {

// Lines are drawn 18 apart, while the box centres its text by counting 17 for each line.
constexpr int32_t kGameDialogDrawingLineStep = 18;
constexpr int32_t kBoxTextLeft = 45;
// Margins are the total taken off the width: the box keeps 45 on both sides, the letter 45 on the
// left and 55 on the right.
constexpr int32_t kBoxTextMargins = 90;
constexpr int32_t kBoxLineHeight = 17;
constexpr int32_t kBoxTextMiddle = 85;
constexpr int32_t kLetterTextLeft = 45;
constexpr int32_t kLetterTextMargins = 100;
constexpr int32_t kLetterTextTop = 10;
constexpr int32_t kLetterCaptionRise = 90;
constexpr int32_t kCaptionBelowBox = 145;

// Expects an alpha from 0 to 1 and drops the fraction: 0.5 gives 127.
int32_t Opacity(float alpha) {
    return static_cast<int32_t>(alpha * 255);
}

ImageFont* Font(CGameApp::FontSlot slot) {
    return gGameApp != nullptr ? gGameApp->GetFont(slot) : nullptr;
}

void DrawCaptionText(Graphics* g, const std::u16string& caption, float alpha, int32_t x, int32_t y) {
    ImageFont* const font = Font(CGameApp::DialogFont);
    if (font == nullptr) {
        return;
    }
    // Tinting must be on for the colour's opacity to reach the glyph images, otherwise the caption
    // could not fade.
    g->SetTintImages(true);
    g->SetColor(Color(255, 255, 255, Opacity(alpha)));
    font->DrawStringG(g, x, y, caption);
}

}  // namespace

// Paints from back to front: speaker, skip button, box, letter, phrase text, caption. Box and
// letter are both drawn while they cross-fade, each at its own alpha.
void CGameDialog::Draw(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    if (speakerScene != nullptr) {
        speakerScene->Draw(g);
    }
    if (skipButton != nullptr) {
        skipButton->DrawAtOwnPosition(g);
    }
    // Set after the scene and button have drawn, so that no mode they used carries over to the box
    // and text.
    g->SetDrawMode(Graphics::DrawModeNormal);
    g->SetLinearFiltering(false);
    DrawPicture(g, boxImage, boxAlpha, position.x, position.y);
    const float letterX = static_cast<float>(gScreenSize[0] / 2 - HudImageWidth(letterImage) / 2);
    const float letterY = static_cast<float>(gScreenSize[1] / 2 - HudImageHeight(letterImage) / 2);
    DrawPicture(g, letterImage, letterAlpha, letterX, letterY);
    if (CDialogPhrase* const phrase = GetCurrentPhrase()) {
        DrawPhraseText(g, *phrase);
    }
    if (captionAlpha > 0) {
        // Centres the caption under the box by the box image's width; with the corner at 300, 400
        // its top is at 545.
        const int32_t x = static_cast<int32_t>(position.x) + HudImageWidth(boxImage) / 2 -
                          TextWidth(Font(CGameApp::DialogFont), caption) / 2;
        DrawCaptionText(g, caption, captionAlpha, x, static_cast<int32_t>(position.y) + kCaptionBelowBox);
    }
    // Leaves the graphics untinted and opaque white, so the last fade does not colour what is
    // drawn next.
    g->SetTintImages(false);
    g->SetColor(Color(255, 255, 255));
}

// A picture at alpha 0 is skipped, which covers the letter image that a dialog without letters
// never loads. Tinting is used only during a fade.
void CGameDialog::DrawPicture(Graphics* g, const CImageInfo& picture, float alpha, float x, float y) {
    if (alpha <= 0) {
        return;
    }
    g->SetTintImages(alpha < 1);
    g->SetColor(Color(255, 255, 255, alpha < 1 ? Opacity(alpha) : 255));
    DrawHudImage(g, picture, x, y);
}

// Each draw stores the line count that the next draw centres by, so the vertical place always
// rests on the previous pass.
void CGameDialog::DrawPhraseText(Graphics* g, CDialogPhrase& phrase) {
    g->SetTintImages(phrase.alpha < 1);
    g->SetColor(Color(0, 0, 0, phrase.alpha < 1 ? Opacity(phrase.alpha) : 255));
    if (phrase.lineCount == 0) {
        // The first pass only measures, so the text is centred from its first visible frame.
        g->SetTintImages(true);
        // Fully transparent: with no line count yet the text would show too low for one frame and
        // then jump up.
        g->SetColor(Color(255, 255, 255, 0));
    }
    // While nothing is revealed yet the text is not even measured, and a letter's caption waits
    // too, since it is drawn further down.
    const float share = phrase.GetShownShare();
    if (share <= 0 || phrase.text.empty()) {
        return;
    }
    const float percent = share * 100;
    if (!phrase.letterPhrase) {
        // With the box at y 400, three lines give 400 - 25 + 85 = 460 and four give 451, so the
        // block grows evenly around one middle.
        const int32_t top = static_cast<int32_t>(position.y) - (kBoxLineHeight * phrase.lineCount) / 2 + kBoxTextMiddle;
        phrase.lineCount = DrawJustifiedText(g, phrase.text, static_cast<int32_t>(position.x) + kBoxTextLeft, top,
                                             kGameDialogDrawingLineStep, HudImageWidth(boxImage) - kBoxTextMargins,
                                             Font(CGameApp::DialogFont), percent);
        return;
    }
    const int32_t letterWidth = HudImageWidth(letterImage);
    const int32_t letterHeight = HudImageHeight(letterImage);
    const int32_t left = gScreenSize[0] / 2 - letterWidth / 2 + kLetterTextLeft;
    // The letter is centred on the screen and ignores the dialog's position. On a screen 768 high,
    // ten lines start at 384 - 90 + 10 = 304.
    const int32_t top = gScreenSize[1] / 2 - (kGameDialogDrawingLineStep * phrase.lineCount) / 2 + kLetterTextTop;
    phrase.lineCount = DrawJustifiedText(g, phrase.text, left, top, kGameDialogDrawingLineStep,
                                         letterWidth - kLetterTextMargins, Font(CGameApp::LetterFont), percent);
    const int32_t captionX = gScreenSize[0] / 2 - TextWidth(Font(CGameApp::DialogFont), caption) / 2;
    // Uses the phrase's alpha because captionAlpha is faded down during a letter; the caption
    // comes and goes with the letter's text, 90 above the picture's lower edge.
    DrawCaptionText(g, caption, phrase.alpha, captionX, gScreenSize[1] / 2 + letterHeight / 2 - kLetterCaptionRise);
}

void CGameDialog::DrawArrow(Graphics* g) {
    const CDialogPhrase* const phrase = GetCurrentPhrase();
    if (g == nullptr || phrase == nullptr || phrase->arrow == nullptr) {
        return;
    }
    // The drawable takes its alpha on a 0 to 255 scale, and setting it on each draw keeps the
    // arrow fading together with the phrase.
    phrase->arrow->SetAlpha(phrase->alpha * 255);
    phrase->arrow->DrawDirect(g, nullptr);
}
