/*
 * Builds the level-select widgets whenever the board joins a manager and turns button clicks into
 * requests for other boards. AddedToManager drops what an earlier joining made, then
 * CreateLevelButtons walks the levels once, making the buttons, placing the stars and adding up
 * the two counts that Draw later shows as the summary. The board owns the buttons while the widget
 * tree holds plain pointers to them; the stars are the reverse, owned by the scene and merely
 * pointed at from here. UpdateMenu and MakeBackButton are static and take the board or listener as
 * an argument, so they use no state of this class.
 */
#include "game/town/CSelectLevelMenu.h"

#include <algorithm>
#include <utility>

#include "framework/core/Color.h"
#include "framework/core/LarkFormat.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/text/NumberTemplate.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/scenes/CDrawableObject.h"
#include "game/town/CTownBoard.h"

namespace Lark {

namespace {

constexpr int32_t kSelectLevelMenuPointerCursor = 4;
constexpr int32_t kBackText = 127;
constexpr int32_t kLevelText = 116;
constexpr int32_t kSummaryText = 156;
constexpr int32_t kSelectLevelMenuScreenCentreX = 512;
constexpr int32_t kBackButtonBottom = 766;
// The level the player's progress stands at without a profile.
constexpr int32_t kSelectLevelMenuFirstLevel = 1;

// Null without the application, which is why MakeMenuButton tests the normal picture before asking
// for its size.
LarkImage* MenuImage(const std::string& name) {
    return gGameApp != nullptr ? gGameApp->GetImage(name, true).image : nullptr;
}

// The button's pictures from the stem and its "_over" and "_down" variants, with the simple font;
// sized as its normal picture (0 x 0 without one).
std::unique_ptr<CMyButton> MakeMenuButton(int32_t id, ButtonListener* listener, const std::string& stem) {
    auto button = std::make_unique<CMyButton>(id, listener);
    LarkImage* const normal = MenuImage(stem);
    button->SetButtonImage(normal);
    button->SetOverImage(MenuImage(stem + "_over"));
    button->SetDownImage(MenuImage(stem + "_down"));
    // The corner (0, 0) is provisional: callers Move the button afterwards, and MakeBackButton
    // needs the size set here to work out where to.
    button->Resize(0, 0, normal != nullptr ? normal->GetWidth() : 0, normal != nullptr ? normal->GetHeight() : 0);
    if (gGameApp != nullptr) {
        button->SetGameFont(gGameApp->GetFont(CGameApp::SimpleFont));
    }
    return button;
}

// Goes through the button's own parent, so callers need not know whether the button was made or
// ever joined a tree; a null or parentless one is left alone.
void RemoveFromTree(CMyButton* button) {
    if (button != nullptr && button->GetParent() != nullptr) {
        button->GetParent()->RemoveWidget(button);
    }
}

}  // namespace

// The buttons wait for AddedToManager, which has the widget tree they join.
CSelectLevelMenu::CSelectLevelMenu(const std::string& boardPath) : CBaseBoard(boardPath, true) {
    LoadBackgroundObjects();
    LoadBoardSounds();
    InitMusic();
}

// Runs while the scene still exists, because releasing the stars calls RemoveObject on it.
CSelectLevelMenu::~CSelectLevelMenu() {
    ReleaseButtons();
}

void CSelectLevelMenu::AddedToManager(WidgetManager* newManager) {
    CBaseBoard::AddedToManager(newManager);
    ReleaseButtons();
    backButton = MakeBackButton(this);
    if (newManager != nullptr) {
        newManager->AddWidget(backButton.get());
    }
    // Takes the manager from the board's member rather than from newManager, so the member must be
    // set by now; with a null member the buttons are made but join no tree.
    CreateLevelButtons();
}

// The buttons and stars stay alive here, and GetLevelButton still finds them; they go with the
// next AddedToManager or the destructor.
void CSelectLevelMenu::RemovedFromManager(WidgetManager* oldManager) {
    CBaseBoard::RemovedFromManager(oldManager);
    if (oldManager == nullptr) {
        return;
    }
    RemoveFromTree(backButton.get());
    for (const std::unique_ptr<CMyButton>& button : levelButtons) {
        RemoveFromTree(button.get());
    }
}

// Each button leaves the tree before it is freed, or the tree would keep a pointer to a deleted
// widget. The lists and counts must be emptied too, since CreateLevelButtons only appends and
// adds: a second joining would otherwise double them.
void CSelectLevelMenu::ReleaseButtons() {
    RemoveFromTree(backButton.get());
    backButton.reset();
    for (const std::unique_ptr<CMyButton>& button : levelButtons) {
        RemoveFromTree(button.get());
    }
    levelButtons.clear();
    for (CDrawableObject* const star : stars) {
        RemoveObject(star, false);
    }
    stars.clear();
    possibleStars = 0;
    earnedStars = 0;
}

void CSelectLevelMenu::CreateLevelButtons() {
    const CUserProfile* const user = gGameApp != nullptr ? gGameApp->GetActiveUser() : nullptr;
    const int32_t currentLevel = user != nullptr ? user->GetCurrentLevel() : kSelectLevelMenuFirstLevel;
    const std::u16string label = gGameApp != nullptr ? gGameApp->GetText(kLevelText) : std::u16string();
    WidgetManager* const widgets = manager;
    for (int32_t level = 0; level < kLevelCount; ++level) {
        // Levels run down a column before the next one starts: level 23 is column 2, row 3, so its
        // button's corner is (140 + 484, 312 + 111) = (624, 423).
        const int32_t column = level / kRowsPerColumn;
        const int32_t row = level % kRowsPerColumn;
        std::unique_ptr<CMyButton> button =
                MakeMenuButton(kFirstLevelButtonId + level, this, "images/select_level/level_icon");
        button->SetDisabledImage(MenuImage("images/select_level/level_unavailable_icon"));
        // Shown numbers start at 1 while ids and file names count from level 0: the first button
        // has id 10, reads 1 and asks for level_0.xml.
        button->SetLabel(label + FillNumberTemplate(u"%i", {level + 1}));
        button->Move(kButtonLeft + kColumnStep * column, kButtonTop + kRowStep * row);
        if (widgets != nullptr) {
            widgets->AddWidget(button.get());
        }
        int32_t result = 0;
        if (user != nullptr && user->GetLevelResult(level, &result)) {
            // A result outside 0..3 comes from a damaged players' file; it shows as the nearest.
            result = std::clamp(result, 0, kMaxStars);
            // A stored result of 0 still counts as played: results 3, 1 and 0 give 4 earned of 9
            // possible.
            possibleStars += kMaxStars;
            earnedStars += result;
            AddStars(level, result);
        } else if (currentLevel < level) {
            // Reached just for levels without a result. With the progress at 5, level 5 stays open
            // and level 6 is disabled; without a profile levels 0 and 1 stay open.
            button->SetDisabled(true);
        }
        levelButtons.push_back(std::move(button));
    }
}

// Uses the same column and row split as the buttons, so the two must change together. Star 1 of
// level 23 is at (50 + 484 + 34, 325 + 111) = (568, 436).
void CSelectLevelMenu::AddStars(int32_t level, int32_t count) {
    const int32_t column = level / kRowsPerColumn;
    const int32_t row = level % kRowsPerColumn;
    for (int32_t k = 0; k < count; ++k) {
        auto star = std::make_unique<CDrawableObject>(kStarImage, this);
        star->SetPosition(static_cast<float>(kStarLeft + kColumnStep * column + kStarStep * k),
                          static_cast<float>(kStarTop + kRowStep * row));
        star->SetRenderQueue(1);
        // The plain pointer is noted before release() empties the unique_ptr and hands the star to
        // the scene.
        stars.push_back(star.get());
        AddObject(star.release());
    }
}

CMyButton* CSelectLevelMenu::GetLevelButton(int32_t level) const {
    // The negative test comes first because the cast would turn -1 into a huge index. Before the
    // board joins a manager the list is empty, so each level gives null.
    if (level < 0 || static_cast<size_t>(level) >= levelButtons.size()) {
        return nullptr;
    }
    return levelButtons[static_cast<size_t>(level)].get();
}

std::u16string CSelectLevelMenu::GetSummaryText() const {
    const std::u16string summary = gGameApp != nullptr ? gGameApp->GetText(kSummaryText) : std::u16string();
    return FillNumberTemplate(summary, {earnedStars, possibleStars});
}

std::string CSelectLevelMenu::GetLevelPath(int32_t level) {
    return Format("data/levels/level_%i.xml", level);
}

void CSelectLevelMenu::Update() {
    UpdateMenu(*this);
}

void CSelectLevelMenu::UpdateMenu(CBaseBoard& board) {
    if (gGameApp != nullptr) {
        gGameApp->SetCursor(kSelectLevelMenuPointerCursor);
    }
    board.MarkDirty();
    // The qualified name bypasses virtual dispatch. A plain board.Update() would land in the
    // override that called UpdateMenu and recurse without end.
    board.CBaseBoard::Update();
    // A replaced board waits for its deletion.
    if (board.frozen || !IsGameWindowActive()) {
        return;
    }
    board.UpdateDialogShade();
}

std::unique_ptr<CMyButton> CSelectLevelMenu::MakeBackButton(ButtonListener* listener) {
    std::unique_ptr<CMyButton> button = MakeMenuButton(kBackButtonId, listener, "images/select_level/button_back");
    if (gGameApp != nullptr) {
        button->SetLabel(gGameApp->GetText(kBackText));
    }
    // Measured from the picture's size: a 200 x 60 picture puts the corner at (412, 706), so the
    // lower edge rests at 766.
    button->Move(kSelectLevelMenuScreenCentreX - button->GetWidth() / 2, kBackButtonBottom - button->GetHeight());
    return button;
}

void CSelectLevelMenu::Draw(Graphics* g) {
    if (frozen || g == nullptr) {
        return;
    }
    CBaseBoard::Draw(g);
    if (ImageFont* const font = gGameApp != nullptr ? gGameApp->GetFont(CGameApp::MainMenuFont) : nullptr) {
        const std::u16string summary = GetSummaryText();
        g->SetDrawMode(Graphics::DrawModeNormal);
        g->SetTintImages(false);
        g->SetColor(Color(255, 255, 255));
        font->DrawStringG(g, width / 2 - font->StringWidth(summary) / 2, kSummaryY, summary);
    }
    // Drawn last so that it also covers the summary, and outside the font test so that a missing
    // font costs just the text.
    DrawDialogShade(g);
}

void CSelectLevelMenu::ButtonClicked(int32_t id) {
    // Ids 10 to 49 are levels. Any other id except the back button's returns below before the
    // click sound.
    const bool levelButton = id >= kFirstLevelButtonId && id < kFirstLevelButtonId + kLevelCount;
    if (!pendingBoardPath.empty() || (id != kBackButtonId && !levelButton)) {
        return;
    }
    PlaySoundOnce("sounds/button_click");
    if (id == kBackButtonId) {
        // Both flags are set before the request because the next town board reads them; its
        // constructor uses up gSkipTownPreload and clears it.
        gOpenTownInTownMode = true;
        gSkipTownPreload = true;
        RequestBoard(CTownBoard::kTownBoardPath, 0);
        return;
    }
    // Id 33 is level 23 and asks for data/levels/level_23.xml.
    RequestBoard(GetLevelPath(id - kFirstLevelButtonId), 0);
}

void CSelectLevelMenu::ButtonMouseEnter(int32_t /*id*/) {
    PlaySoundOnce("sounds/button_enter");
}

}  // namespace Lark
