/*
 * Draws back to front: the bar on the bottom edge, two panel images, the star count, then the
 * store items' buttons, marks and prices. A hudFade of 0 stops after the bar; any other value sets
 * the alpha of what follows. The Graphics colour and tint flag are shared by these calls, so the
 * colour is set again as the steps need it, and white without tint is put back at the end.
 */
#include "framework/core/Color.h"
#include "framework/core/LarkFormat.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/LevelHudDrawing.h"
#include "game/town/CTownBoard.h"

// The town's HUD bar at the bottom, and over it, as far as town mode shows, the store panel with
// the player's stars and the item buttons with their marks and prices.
namespace Lark {

namespace {

constexpr int32_t kTownBoardStoreHudScreenHeight = 768;
constexpr float kTownBoardStoreHudPanelTop = 56;
constexpr int32_t kStarsRight = 985;
constexpr int32_t kStarsY = 46;
// From an item button's top-left corner to its purchased mark and to its price.
constexpr int32_t kMarkX = 52;
constexpr int32_t kMarkY = 36;
constexpr int32_t kCostCentreX = 85;
constexpr int32_t kCostY = 121;
constexpr float kTownBoardStoreHudOpaque = 255;

// Turns a fade of 0 to 1 into white with an alpha of 0 to 255, dropping the fraction: 0.5 gives
// 127.
Color StoreWhite(float alpha) {
    return Color(255, 255, 255, static_cast<int32_t>(alpha * kTownBoardStoreHudOpaque));
}

// Treats x as the text's centre or its right edge: a number 40 wide at x 985 starts at 945, or at
// 965 when centred. Without a font nothing is drawn.
void DrawNumber(Graphics* g, ImageFont* font, int32_t value, int32_t x, int32_t y, bool centred) {
    if (font == nullptr) {
        return;
    }
    const std::u16string text = Format(u"%i", value);
    const int32_t textWidth = font->StringWidth(text);
    font->DrawStringG(g, centred ? x - textWidth / 2 : x - textWidth, y, text);
}

}  // namespace

void CTownBoard::DrawHud(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    g->SetColor(StoreWhite(1));
    g->SetTintImages(false);
    g->SetDrawMode(Graphics::DrawModeNormal);
    g->SetLinearFiltering(false);
    DrawHudImage(g, hudBackImage, 0, static_cast<float>(kTownBoardStoreHudScreenHeight - HudImageHeight(hudBackImage)));
    if (hudFade == 0) {
        return;
    }

    g->SetTintImages(true);
    g->SetColor(StoreWhite(hudFade));
    const float boardWidth = static_cast<float>(width);
    // The offset is cut to whole pixels. At offset 0 on a board 1024 wide, a panel 300 wide starts
    // at 725.
    DrawHudImage(g, storePanelImage,
                 static_cast<float>(static_cast<int32_t>(storePanelOffset)) + boardWidth -
                         static_cast<float>(HudImageWidth(storePanelImage)) + 1,
                 kTownBoardStoreHudPanelTop);
    DrawHudImage(g, storePanelTopImage, boardWidth - static_cast<float>(HudImageWidth(storePanelTopImage)) + 1, 0);

    if (const CUserProfile* const user = gGameApp != nullptr ? gGameApp->GetActiveUser() : nullptr) {
        DrawNumber(g, HudFontOf(nullptr, CGameApp::MainMenuFont), user->GetStars(), kStarsRight, kStarsY, false);
    }

    ImageFont* const costFont = HudFontOf(nullptr, CGameApp::SimpleFont);
    for (const CTownStoreItem& item : storeItems) {
        CMyButton& button = *item.button;
        // A button that starts at or beyond the board's right edge is skipped whole, with its mark
        // and price.
        if (button.GetRect().x >= x + width) {
            continue;
        }
        const int32_t buttonX = button.GetRect().x;
        const int32_t buttonY = button.GetRect().y;
        button.SetAlphaFactor(hudFade);
        button.DrawAtOwnPosition(g);
        if (item.purchased) {
            g->SetColor(StoreWhite(hudFade < 1 ? hudFade : 1));
            DrawHudImage(g, purchasedImage, static_cast<float>(buttonX + kMarkX), static_cast<float>(buttonY + kMarkY));
        }
        // Set after the button and the mark, which may have changed the colour the price would be
        // drawn in.
        g->SetColor(StoreWhite(hudFade));
        DrawNumber(g, costFont, item.cost, buttonX + kCostCentreX, buttonY + kCostY, true);
    }
    g->SetTintImages(false);
    g->SetColor(StoreWhite(1));
}

}  // namespace Lark
