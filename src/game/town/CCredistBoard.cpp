/*
 * Scrolls a repeating list of text lines up the board, with a fixed title and a button that
 * requests the town board. The constructor loads the background and collects the texts; the button
 * is built anew each time the board is added to a widget manager. Update only advances scroll, and
 * GetShownLines works out from that value which lines are on screen, so no line keeps a position
 * of its own. Clicks on background objects lead to the link opener only while gShowMoreGames is
 * set.
 */
#include "game/town/CCredistBoard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KEngineSystem.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/GameRules.h"
#include "game/app/widgets/CMyButton.h"
#include "game/scenes/CDrawableObject.h"
#include "game/town/CTownBoard.h"
#include "platform/system/ExternalLinkOpener.h"

namespace Lark {

namespace {

constexpr int32_t kCredistBoardNormalCursor = 4;
constexpr int32_t kBackLabelText = 127;
constexpr const char* kBackButtonImage = "images/credits/button_back";

LarkImage* CreditsImage(const std::string& name) {
    return gGameApp != nullptr ? gGameApp->GetImage(name, true).image : nullptr;
}

ImageFont* AppFont(CGameApp::FontSlot slot) {
    return gGameApp != nullptr ? gGameApp->GetFont(slot) : nullptr;
}

}  // namespace

CCredistBoard::CCredistBoard(const std::string& boardPath)
    : CBaseBoard(boardPath, true),
      titleFont(AppFont(CGameApp::MainMenuFont)),
      lineFont(AppFont(CGameApp::DialogFont)),
      linkOpener(&platform::openExternalLink) {
    // Objects that may link somewhere are hit by their rectangles and glow under the mouse.
    forceRectHits = gShowMoreGames;
    LoadBackgroundObjects();
    if (gShowMoreGames) {
        // Runs after LoadBackgroundObjects, so that the loop has the loaded objects to visit.
        for (CDrawableObject* const object : objects) {
            object->LoadOverImage();
        }
    }
    LoadBoardSounds();
    InitMusic();
    if (gGameApp != nullptr) {
        // The ids are read in sequence up to the first one without a text, so a gap in the
        // numbering leaves out the lines after it.
        for (int32_t id = kFirstLineText; id < kFirstLineText + kMaxLines && gGameApp->HasText(id); ++id) {
            lines.push_back(gGameApp->GetText(id));
        }
    }
}

CCredistBoard::~CCredistBoard() {
    RemoveBackButton();
}

void CCredistBoard::RemoveBackButton() {
    // The parent refers to the button by plain pointer, so the button is taken off before the
    // reset deletes it. One without a parent is simply deleted.
    if (backButton != nullptr && backButton->GetParent() != nullptr) {
        backButton->GetParent()->RemoveWidget(backButton.get());
    }
    backButton.reset();
}

void CCredistBoard::AddedToManager(WidgetManager* newManager) {
    CBaseBoard::AddedToManager(newManager);
    // A board added again lets go of the button it made the first time.
    RemoveBackButton();
    backButton = std::make_unique<CMyButton>(kBackButtonId, this);
    LarkImage* const normal = CreditsImage(kBackButtonImage);
    backButton->SetButtonImage(normal);
    backButton->SetOverImage(CreditsImage(std::string(kBackButtonImage) + "_over"));
    backButton->SetDownImage(CreditsImage(std::string(kBackButtonImage) + "_down"));
    // The button takes its size from the normal picture, and is 0 by 0 without one.
    backButton->Resize(kBackButtonX, kBackButtonY, normal != nullptr ? normal->GetWidth() : 0,
                       normal != nullptr ? normal->GetHeight() : 0);
    if (gGameApp != nullptr) {
        backButton->SetGameFont(gGameApp->GetFont(CGameApp::SimpleFont));
        backButton->SetLabel(gGameApp->GetText(kBackLabelText));
    }
    // The button is added to the manager and not to the board, which is why RemovedFromManager has
    // to take it off separately.
    if (newManager != nullptr) {
        newManager->AddWidget(backButton.get());
    }
}

void CCredistBoard::RemovedFromManager(WidgetManager* oldManager) {
    CBaseBoard::RemovedFromManager(oldManager);
    // The button is only taken off here; it is deleted when the board is added again or destroyed.
    if (backButton != nullptr && oldManager != nullptr) {
        oldManager->RemoveWidget(backButton.get());
    }
}

void CCredistBoard::Update() {
    if (frozen) {
        return;
    }
    if (gGameApp != nullptr) {
        gGameApp->SetCursor(kCredistBoardNormalCursor);
    }
    CBaseBoard::Update();
    // A frozen board has been replaced during its update.
    if (frozen || !IsGameWindowActive()) {
        return;
    }
    UpdateDialogShade();
    // Not reached while the window is inactive, so the lines stand still until the player returns.
    scroll += kScrollStep;
}

std::vector<CCredistBoard::ShownLine> CCredistBoard::GetShownLines() const {
    std::vector<ShownLine> shown;
    // This also keeps the modulo below from dividing by zero.
    if (lines.empty()) {
        return shown;
    }
    // The lines above the screen are passed over without counting each one.
    const float passed = std::floor((scroll + kTopLimit - kFirstLineY) / kLineSpacing);
    for (size_t j = passed > 0 ? static_cast<size_t>(passed) : 0;; ++j) {
        const float y = kFirstLineY + kLineSpacing * static_cast<float>(j) - scroll;
        // The lines lie further down as j grows, so the first one past the bottom limit ends the
        // loop.
        if (y > kBottomLimit) {
            break;
        }
        if (y >= kTopLimit) {
            shown.push_back({j % lines.size(), y});
        }
    }
    return shown;
}

void CCredistBoard::Draw(Graphics* g) {
    if (frozen || g == nullptr) {
        return;
    }
    CBaseBoard::Draw(g);
    g->SetDrawMode(Graphics::DrawModeNormal);
    g->SetColor(Color(255, 255, 255));
    DrawTitle(g);
    // The title is already drawn by now, so a missing line font costs only the scrolling lines.
    if (lineFont == nullptr) {
        return;
    }
    for (const ShownLine& line : GetShownLines()) {
        const std::u16string& text = lines[line.entry];
        lineFont->DrawStringG(g, kLinesCentreX - lineFont->StringWidth(text) / 2, static_cast<int32_t>(line.y), text);
    }
}

Rect CCredistBoard::TitleRow(ImageFont& font, const std::u16string& title) {
    // Five letters have four gaps. The empty title is handled apart because size() is unsigned and
    // 0 - 1 would wrap to a huge number.
    const int32_t gaps = title.empty() ? 0 : static_cast<int32_t>(title.size() - 1);
    const int32_t width = font.StringWidth(title) + kTitleLetterSpace * gaps;
    // The row's y is its top edge, so the ascent is taken off the baseline kTitleY.
    return Rect{kTitleCentreX - width / 2, kTitleY - font.GetAscent(), width, font.GetHeight()};
}

void CCredistBoard::DrawTitle(Graphics* g) {
    if (titleFont == nullptr || gGameApp == nullptr) {
        return;
    }
    const std::u16string title = gGameApp->GetText(kTitleText);
    if (title.empty()) {
        return;
    }
    int32_t x = TitleRow(*titleFont, title).x;
    char16_t previous = 0;
    for (const char16_t letter : title) {
        // Letters are drawn one at a time so that the extra letter space can go between them.
        titleFont->DrawStringG(g, x, kTitleY, std::u16string(1, letter));
        // The advances add up to the text's width, as the row's width counts it.
        x += titleFont->CharWidthKern(letter, previous) + kTitleLetterSpace;
        previous = letter;
    }
}

void CCredistBoard::MouseDown(int32_t x, int32_t y, int32_t /*code*/) {
    if (!gShowMoreGames) {
        return;
    }
    const CDrawableObject* const object = FindObjectAt(x, y);
    if (object == nullptr) {
        return;
    }
    // Any failure on the way leaves the screen as it is.
    static_cast<void>(OpenShortcut(KEngineSystem::getDataFilePath(""), object->GetName(), linkOpener));
}

void CCredistBoard::ButtonClicked(int32_t id) {
    // Once a board has been requested or the load screen is up, further clicks are ignored, so the
    // request and its sound are not repeated.
    if (id != kBackButtonId || loadScreenShown || !pendingBoardPath.empty()) {
        return;
    }
    gSkipTownPreload = true;
    PlaySoundOnce("sounds/button_click");
    RequestBoard(kTownBoardPath, 0);
}

void CCredistBoard::ButtonMouseEnter(int32_t /*id*/) {
    if (!loadScreenShown) {
        PlaySoundOnce("sounds/button_enter");
    }
}

}  // namespace Lark
