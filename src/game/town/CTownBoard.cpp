// The town board itself: its making and unmaking, the HUD buttons and what they do, the HUD fade
// between the main menu and town mode, the mouse, and the town's dialog.

#include "game/town/CTownBoard.h"

#include <algorithm>
#include <string>

#include "framework/core/LarkFormat.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/rules/GameRules.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/xml/MissingResources.h"
#include "game/level/CGameDialog.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/CTownPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/CScreenFader.h"
#include "game/scenes/CSplashScreen.h"
#include "game/town/CTownBuilding.h"
#include "game/town/TownFade.h"

namespace Lark {

// A one-time request: whoever asks for the town sets it beforehand, and the next CTownBoard
// constructor clears it and loads without the preload stage.
bool gSkipTownPreload = false;

namespace {

constexpr int32_t kMaxSplashes = 9;
constexpr float kSteamDelayRange = 10;
constexpr float kSteamDelayMin = 5;
// The change of hudFade per update, so a full fade between the main menu and town mode takes 50
// updates.
constexpr float kHudFadeStep = 0.02f;
constexpr const char* kSelectLevelBoard = "data/select_level/select_level.xml";
constexpr const char* kFirstLevelBoard = "data/levels/level_1.xml";

// One row of the HUD table. Its pointer to member names the board's owning slot, which lets the
// same loops make, look up and free the buttons without naming them one by one.
struct TownButtonPlace {
    std::unique_ptr<CMyButton> CTownBoard::*member;
    int32_t id;
    const char* image;
    // Negative: centred (x) or at the bottom edge (y) by the picture's size.
    int32_t x;
    int32_t y;
    // 0 for a button without a label.
    int32_t labelText;
    bool mainMenuFont;
    // Whether the label shifts of the row apply; the other buttons keep the button's own.
    bool shifts;
    int32_t overShift;
    int32_t downShift;
};

// The three markers have different values so that an x rule is never taken for a y rule.
// AddedToManager replaces them with real coordinates once the picture's size is known.
constexpr int32_t kTownBoardCentred = -1;
// Centres on the fixed x 512, whereas kTownBoardCentred goes by the board's width.
constexpr int32_t kPlayX = -2;
constexpr int32_t kBottom = -3;

LarkImage* TownHudImage(const std::string& name) {
    return gGameApp != nullptr ? gGameApp->GetImage(name, true).image : nullptr;
}

CImageInfo HudImageInfo(const char* name) {
    return gGameApp != nullptr ? gGameApp->GetImage(name, true) : CImageInfo{};
}

}  // namespace

// The HUD buttons in the order they join the widget tree.
struct CTownBoardHudTable {
    // The menu and select-level buttons share one place, as do the quit and back buttons.
    // UpdateHudFade keeps at most one of each pair open to the mouse, so moving one of a pair
    // means moving the other.
    static constexpr TownButtonPlace kButtons[] = {
            {&CTownBoard::profilesButton, CTownBoard::kProfilesButton, "images/town_hud/button_profiles",
             kTownBoardCentred, 0, 0, false, true, 9, 7},
            {&CTownBoard::playButton, CTownBoard::kPlayButton, "images/town_hud/button_play", kPlayX, kBottom, 0, false,
             false, 0, 0},
            {&CTownBoard::menuButton, CTownBoard::kMenuButton, "images/town_hud/button_menu", 106, 687, 9, true, true,
             -4, 2},
            {&CTownBoard::quitButton, CTownBoard::kQuitButton, "images/town_hud/button_menu", 740, 687, 6, true, true,
             -4, 2},
            {&CTownBoard::selectLevelButton, CTownBoard::kSelectLevelButton, "images/town_hud/button_menu", 106, 687, 5,
             true, true, -4, 2},
            {&CTownBoard::backButton, CTownBoard::kBackButton, "images/town_hud/button_menu", 740, 687, 4, true, true,
             -4, 2},
            {&CTownBoard::skipButton, CTownBoard::kSkipButton, "images/dialogs/button_skip", 660, 687, 123, false,
             false, 0, 0},
    };
};

// Sets up the HUD pictures and timers, then starts loading, then gathers the splashes and checks
// for the store tutorial. The HUD buttons do not exist yet; AddedToManager makes them.
CTownBoard::CTownBoard(const std::string& boardPath)
    : CBaseBoard(boardPath, true), pathFinder(std::make_unique<CPathFinder>()) {
    storePanelImage = HudImageInfo("images/town_hud/store/panel_store");
    storePanelTopImage = HudImageInfo("images/town_hud/store/panel_store_up");
    hudBackImage = HudImageInfo("images/town_hud/back_town");
    purchasedImage = HudImageInfo("images/town_hud/store/purchased");
    trainTimer = gTrainRidePeriod / 3;
    planeTimer = gPlaneFlyPeriod / 3;
    // The random part is added to a fixed minimum, so the first steam does not come at the same
    // moment on each visit.
    steamTimer = GameRandomFloat(kSteamDelayRange) + kSteamDelayMin;
    gSeasonLevelOverride = -1;

    // The town's pictures take their season's variants until the town is built.
    gUseSeasonVariants = true;
    gUseNumberedSpringBack = true;
    if (gSkipTownPreload) {
        // Cleared at once so that a later town board preloads again unless it is asked not to.
        // LevelLoaded then runs within the constructor, before the HUD buttons are made.
        gSkipTownPreload = false;
        CScreenFader::Get().StartFadeIn();
        LevelLoaded();
    } else {
        const std::set<std::string>* const previous = gPreloadNames;
        // The town's resource names are set for the length of the StartPreloading call and the
        // former pointer is put back after it, so the town's set does not stay behind in the
        // global.
        gPreloadNames = gGameApp != nullptr ? &gGameApp->GetResourceIndexes().GetTownResources() : nullptr;
        StartPreloading(nullptr);
        gPreloadNames = previous;
    }

    if (gSplashesPending && gShowSplashes && gGameApp != nullptr) {
        // The pictures end at the first one missing.
        const MissingResourceProbe probe;
        // The numbers must run without a gap: with splash_1, splash_2 and splash_4 present, just
        // the first two are shown.
        for (int32_t number = 1; number <= kMaxSplashes; ++number) {
            LarkImage* const image = gGameApp->GetImage(Format("splashes/splash_%i", number), false).image;
            if (image == nullptr) {
                break;
            }
            splashes.push_back(image);
        }
    }
    if (splashes.empty()) {
        // With no splash to uncover, the cover starts fully clear.
        splashCoverAlpha = 0;
    }

    const CUserProfile* const user = gGameApp != nullptr ? gGameApp->GetActiveUser() : nullptr;
    // For a player who has bought nothing, can pay for the cheapest item and has not had the
    // tutorial. With the cheapest item at 5 stars, 5 are enough and 4 are not. Any flag value
    // other than yes, an empty one included, counts as not had.
    if (user != nullptr && !user->HasAnyPurchase() && user->GetStars() >= GetCheapestStoreItemCost() &&
        user->GetFlag("was_buy_town_building_tutorial") != "yes") {
        // From here on IsDialogFree answers false.
        storeTutorialPending = true;
    }
    // Cleared even when no splash was found or shown, so the first town board made uses up the
    // chance.
    gSplashesPending = false;
}

CTownBoard::~CTownBoard() {
    // The constructor switched these on for the loading of the scene. A board deleted before its
    // scene is loaded has to switch them off itself, or the next board's pictures would be looked
    // up by the town's rules.
    if (!sceneLoaded) {
        gUseSeasonVariants = false;
        gUseNumberedSpringBack = false;
    }
    // The dialog points at the skip button, the persons at the way points and the route search.
    runningDialog.reset();
    pathFinder.reset();
    planeScene.reset();
    townPersons.clear();
    townBuildings.clear();
    storeItems.clear();
    storeButtons.clear();
    // Frees the buttons without taking them out of the widget tree; that is RemovedFromManager's
    // work and has to come first.
    for (const TownButtonPlace& place : CTownBoardHudTable::kButtons) {
        (this->*place.member).reset();
    }
    wayPoints1.clear();
    wayPoints2.clear();
}

// Pairs in table order. The pointers are null until AddedToManager has run, so callers test them.
std::vector<std::pair<int32_t, CMyButton*>> CTownBoard::HudButtons() const {
    std::vector<std::pair<int32_t, CMyButton*>> buttons;
    for (const TownButtonPlace& place : CTownBoardHudTable::kButtons) {
        buttons.emplace_back(place.id, (this->*place.member).get());
    }
    return buttons;
}

// Null means either an id outside the HUD table, such as a store button's, or a button not made
// yet.
CMyButton* CTownBoard::GetButton(int32_t id) const {
    for (const auto& [buttonId, button] : HudButtons()) {
        if (buttonId == id) {
            return button;
        }
    }
    return nullptr;
}

void CTownBoard::AddedToManager(WidgetManager* newManager) {
    CBaseBoard::AddedToManager(newManager);
    for (const TownButtonPlace& place : CTownBoardHudTable::kButtons) {
        std::unique_ptr<CMyButton>& slot = this->*place.member;
        // A board added again lets go of the buttons it made the first time.
        if (slot != nullptr && slot->GetParent() != nullptr) {
            slot->GetParent()->RemoveWidget(slot.get());
        }
        // The assignment frees the button of an earlier joining, which is why that one had to
        // leave its parent first.
        slot = std::make_unique<CMyButton>(place.id, this);
        const std::string name = place.image;
        LarkImage* const normal = TownHudImage(name);
        slot->SetButtonImage(normal);
        slot->SetOverImage(TownHudImage(name + "_over"));
        slot->SetDownImage(TownHudImage(name + "_down"));
        const int32_t imageWidth = normal != nullptr ? normal->GetWidth() : 0;
        const int32_t imageHeight = normal != nullptr ? normal->GetHeight() : 0;
        // For a picture 300 wide on a board 1024 wide both centring rules give 362; on a board
        // 1280 wide kTownBoardCentred would give 490 and kPlayX still 362.
        int32_t x = place.x;
        if (x == kTownBoardCentred) {
            x = (width - imageWidth) / 2;
        } else if (x == kPlayX) {
            x = 512 - imageWidth / 2;
        }
        // On a board 768 high a picture 120 high starts at 648, its lower edge on the board's.
        const int32_t y = place.y == kBottom ? height - imageHeight : place.y;
        slot->Resize(x, y, imageWidth, imageHeight);
        if (place.labelText != 0 && gGameApp != nullptr) {
            slot->SetGameFont(gGameApp->GetFont(place.mainMenuFont ? CGameApp::MainMenuFont : CGameApp::SimpleFont));
            slot->SetLabel(gGameApp->GetText(place.labelText));
        }
        if (place.shifts) {
            slot->SetLabelShifts(place.overShift, place.downShift);
        }
        if (newManager != nullptr) {
            newManager->AddWidget(slot.get());
        }
    }
    // The running dialog shows it where it wants it.
    skipButton->SetVisible(false);
    // Gives the new buttons their opacity and mouse state at once; otherwise both buttons of a
    // shared place would show in full until the next update. The call also moves a fade under way
    // one step on.
    UpdateHudFade();
}

// The buttons leave the tree but stay owned by the board. The store buttons are not in the HUD
// table and need their own loop.
void CTownBoard::RemovedFromManager(WidgetManager* oldManager) {
    CBaseBoard::RemovedFromManager(oldManager);
    if (oldManager == nullptr) {
        return;
    }
    for (const auto& [id, button] : HudButtons()) {
        if (button != nullptr) {
            oldManager->RemoveWidget(button);
        }
    }
    for (const std::unique_ptr<CMyButton>& button : storeButtons) {
        if (button != nullptr) {
            oldManager->RemoveWidget(button.get());
        }
    }
}

// Any stored result, even 0, counts as played. Without an active profile the answer is false, so
// no tutorial arrow is asked for then.
bool CTownBoard::IsLevelUnplayed(int32_t level) {
    const CUserProfile* const user = gGameApp != nullptr ? gGameApp->GetActiveUser() : nullptr;
    int32_t result = 0;
    return user != nullptr && !user->GetLevelResult(level, &result);
}

bool CTownBoard::IsFrameworkDialogOpen() const {
    const WidgetManager* const widgets = gGameApp != nullptr ? gGameApp->GetWidgetManager() : nullptr;
    return widgets != nullptr && widgets->GetDialogCount() > 0;
}

void CTownBoard::ButtonPress(int32_t id) {
    // A switch is asked for once.
    if (loadScreenShown || !pendingBoardPath.empty()) {
        return;
    }
    // Store ids are offered first; once one is taken, neither the click sound nor the switch below
    // runs for it.
    if (OnStoreButton(id)) {
        return;
    }
    PlaySoundOnce("sounds/button_click");
    switch (id) {
        case kPlayButton:
            // Just the mode changes here; UpdateHudFade then moves the buttons over step by step.
            // The test keeps a repeated press from resetting the persons' icons again.
            if (!townMode) {
                if (IsLevelUnplayed(1)) {
                    arrowPending = true;
                }
                townMode = true;
                for (const std::unique_ptr<CTownPerson>& person : townPersons) {
                    person->ResetAttentionIcon();
                }
            }
            break;
        case kSkipButton:
            if (runningDialog != nullptr) {
                // The pointer is not reset here, and IsDialogFree goes by the pointer, not by
                // whether the dialog has been told to close.
                runningDialog->Close();
            }
            break;
        case kQuitButton:
            if (gGameApp != nullptr) {
                gGameApp->RequestShutdown();
            }
            break;
        case kMenuButton:
            if (gGameApp != nullptr) {
                gGameApp->ShowOptionsDialog(true, false);
            }
            break;
        case kBackButton:
            // Undoes what the play button began: the HUD fades back, a running dialog is closed,
            // and the persons' icons and the tutorial arrow fade out.
            townMode = false;
            if (runningDialog != nullptr) {
                runningDialog->Close();
            }
            for (const std::unique_ptr<CTownPerson>& person : townPersons) {
                person->FadeAttentionIcon();
            }
            if (tutorialArrow != nullptr && tutorialArrow->IsVisible()) {
                tutorialArrow->FadeOut(2, 0);
            }
            break;
        case kSelectLevelButton:
            RequestBoard(kSelectLevelBoard, 0);
            break;
        case kProfilesButton:
            if (gGameApp != nullptr) {
                gGameApp->ShowUserManagerDialog();
            }
            break;
        default:
            break;
    }
}

void CTownBoard::ButtonMouseEnter(int32_t /*id*/) {
    if (!loadScreenShown) {
        PlaySoundOnce("sounds/button_enter");
    }
}

void CTownBoard::UpdateHudFade() {
    // hudFade is 0 in the main menu and 1 in town mode. The clamp keeps it within those ends,
    // where the exact comparisons below need it to arrive.
    hudFade = std::clamp(ApproachInSteps(hudFade, townMode ? 1.0f : 0.0f, kHudFadeStep), 0.0f, 1.0f);
    for (CMyButton* const button : {profilesButton.get(), playButton.get(), menuButton.get(), quitButton.get()}) {
        if (button != nullptr) {
            button->SetAlphaFactor(1 - hudFade);
            // The mouse counts at the very end of a fade and not before: at 0.5 both groups are
            // half visible and neither can be pressed. The skip button belongs to neither group,
            // since the dialog decides when it shows.
            button->SetMouseVisible(hudFade == 0);
        }
    }
    for (CMyButton* const button : {selectLevelButton.get(), backButton.get()}) {
        if (button != nullptr) {
            button->SetAlphaFactor(hudFade);
            button->SetMouseVisible(hudFade == 1);
        }
    }
}

// Without a profile the first level's file is used, and it passes through the same existence test
// as a profile's own.
void CTownBoard::GoToNextLevel() {
    const CUserProfile* const user = gGameApp != nullptr ? gGameApp->GetActiveUser() : nullptr;
    std::string path = user != nullptr ? user->GetCurrentLevelFile() : kFirstLevelBoard;
    // Past the last level there is no level file: the player chooses one instead.
    if (!CGameApp::ResourceFileExists(path)) {
        path = kSelectLevelBoard;
    }
    RequestBoard(path, 0);
}

// Asks the persons in list order and stops at the first that takes the click, so one press never
// sets off two of them.
bool CTownBoard::ClickTownPersons() {
    for (const std::unique_ptr<CTownPerson>& person : townPersons) {
        if (person->OnClick()) {
            return true;
        }
    }
    return false;
}

// A store tutorial still waiting counts as busy, which holds the place for it before its dialog
// exists.
bool CTownBoard::IsDialogFree() {
    return runningDialog == nullptr && !storeTutorialPending;
}

void CTownBoard::StartDialog(const std::string& path) {
    // The old dialog goes before the new one is made because both use the same skip button. With
    // the assignment alone the new dialog would be constructed first, and the old one's destructor
    // would run after it.
    runningDialog.reset();
    runningDialog = std::make_unique<CGameDialog>(path, skipButton.get(), nullptr);
}

void CTownBoard::MouseDown(int32_t x, int32_t y, int32_t /*code*/) {
    if (loadScreenShown) {
        // A click ends the hold of a splash that is fully shown, and nothing else.
        if (splashIndex < GetSplashCount() && splashCoverAlpha == 0) {
            splashHoldTimer = 10;
        }
        return;
    }
    PlaySoundOnce("sounds/dialog_click");
    // The persons test the press where it happened: the pointer may have moved to it since the
    // last update.
    gMouseX = x;
    gMouseY = y;
    // A running dialog takes the click wherever it lands, so the persons behind it do not react.
    if (runningDialog != nullptr) {
        runningDialog->HandleClick(nullptr);
    } else {
        ClickTownPersons();
    }
}

}  // namespace Lark
