/*
 * Runs a level's life from preloading through play to teardown, and fixes the order in which the
 * other steps of the board are called. The constructor prepares names and pictures and starts
 * preloading; LevelLoaded then builds the world, each stage using what the earlier ones made;
 * Update advances it all in one sequence, cut short by guards for loading, an inactive window and
 * the options dialog. The destructor takes the world apart so that lists of plain pointers go
 * before the objects they name.
 */
#include "game/level/CGameBoard.h"

#include <algorithm>

#include "framework/app/LarkAppBase.h"
#include "framework/app/UpdateStep.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/LevelPreloadNames.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CFloatingText.h"
#include "game/level/CFlyingIcon.h"
#include "game/level/CGameDialog.h"
#include "game/persons/CAnimal.h"
#include "game/persons/CMinigamePerson.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CButterfly.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"
#include "game/world/CSortedObject.h"
#include "game/world/CSpawnedResource.h"
#include "game/world/CWayPathPreview.h"

namespace Lark {

namespace {

constexpr int32_t kGameBoardPointerCursor = 4;
constexpr int32_t kOptionsDialogId = 1;
constexpr float kPulsePeriod = 5;
constexpr float kLabelFadeSpeed = 2;
constexpr int32_t kWaterRiverFrame = 139;

}  // namespace

// The order matters: the level number must be parsed before the tip is picked, and the profile
// fetched before OptionsChanged reads the hard mode flag from it. Without an application the
// profile stays null, which gives normal mode.
CGameBoard::CGameBoard(const std::string& boardPath)
    : CBaseBoard(boardPath, true), pathFinder(std::make_unique<CPathFinder>()) {
    LoadHudImages();
    if (gGameApp != nullptr) {
        profile = gGameApp->GetActiveUser();
        hintFont = gGameApp->GetFont(CGameApp::HintFont);
    }
    ParseLevelNumber();
    const CLoadScreenTip* const tip = PickLoadScreenTip(levelNumber);
    CollectPreloadNames();
    OptionsChanged();
    // The clock panel and the medals start invisible in normal mode; hard mode keeps their default
    // alpha of 1.
    if (!hardMode) {
        timePanelAlpha = 0;
        medalAlpha = 0;
    }
    // Set once the names have been collected and before preloading starts.
    gPreloadNames = &gLevelPreloadNames;
    StartPreloading(tip);
    forceRectHits = true;
}

CGameBoard::~CGameBoard() {
    // Nothing of the world may outlive the dialog that points into it.
    gameDialog = nullptr;
    ownedGameDialog.reset();
    toMenuButton.reset();
    addWorkerButton.reset();
    removeWorkerButton.reset();
    spareButton.reset();
    buyFoodButton.reset();
    buyFood2Button.reset();
    buyFood3Button.reset();
    buyWoodButton.reset();
    buyWood2Button.reset();
    buyWood3Button.reset();
    buyWorkerButton.reset();
    skipDialogButton.reset();
    pathFinder.reset();
    wayPathPreviews.clear();
    // Persons point at buildings and way points: they go first.
    persons.clear();
    animals.clear();
    minigamePersons.clear();
    butterflies.clear();
    sortedObjects.clear();
    // Buildings hold a plain pointer to their upgrade button. It is cleared while the buildings
    // still exist, so none is left with a pointer to a deleted button.
    for (auto& [building, button] : upgradeButtons) {
        building->upgradeButton = nullptr;
    }
    upgradeButtons.clear();
    // This map holds plain pointers; producerOrder owns the producers, so the map is emptied
    // first. The same goes for buildingOrder, whose buildings are owned by the map cleared after
    // it.
    producers.clear();
    producerOrder.clear();
    buildingOrder.clear();
    buildings.clear();
    personWayPoints.clear();
    animalWayPoints.clear();
}

void CGameBoard::LoadHudImages() {
    if (gGameApp == nullptr) {
        return;
    }
    const auto image = [](const char* name) {
        return gGameApp->GetImage(name, false);
    };
    timePanelOverImage = image("images/hud/time_panel_over");
    timePanelImage = image("images/hud/time_panel");
    timePanelBackImage = image("images/hud/time_panel_back");
    timeStickImage = image("images/hud/time_stick");
    frostImage = image("images/hud/frost");
    foodCostImage = image("images/buildings/food_cost");
    woodCostImage = image("images/buildings/wood_cost");
    coalCostImage = image("images/buildings/coal_cost");
    goldCostImage = image("images/buildings/gold_cost");
    workerIconImage = image("images/buildings/worker_icon");
    mainPersonIconImage = image("images/buildings/main_person_icon");
    buyWorkerProgressBackImage = image("images/hud/buy_worker_progress_back");
    buyWorkerProgressImage = image("images/hud/buy_worker_progress");
    buyWorkerIconImage = image("images/hud/buy_worker_icon");
    checkboxOnImage = image("images/hud/checkbox_on");
    checkboxOffImage = image("images/hud/checkbox_off");
    lineLeftImage = image("images/hud/line_left");
    lineRightImage = image("images/hud/line_right");
    lineMiddleImage = image("images/hud/line_middle");
    hudImage = image("images/hud/hud");
    cuttingHudImage = image("images/hud/cutting_hud");
    resourcesPanelImage = image("images/hud/resources_panel");
}

void CGameBoard::OptionsChanged() {
    hardMode = profile != nullptr && profile->GetFlag("hard_mode") == "yes";
}

// The level file comes first because the medal update counts are fixed from the times it gives.
// Both walking graphs exist before buildings, persons and animals are made, and the goals are
// counted only after all of these, so that what the level starts with is included. OpenLevel comes
// last, on a finished world.
void CGameBoard::LevelLoaded() {
    ReadLevelXml();
    FixMedalUpdates();
    for (CDrawableObject* const object : objects) {
        object->SetCollidable(false);
        if (CAnimation* const animation = object->GetAnimation();
            animation != nullptr && animation->GetName().find("water_river_") != std::string::npos) {
            animation->SetFrame(kWaterRiverFrame);
        }
    }
    // Stays set while the world is created and is cleared once the level's effects have been
    // linked to their buildings.
    gDeferActionEmitters = true;
    CheckPathLinks();
    BuildWalkingGraph(1);
    BuildWalkingGraph(2);
    CreateBuildings();
    CheckBuildingGoalPlaces();
    CreateButterflies();
    gDeferActionEmitters = true;
    CreateProducers();
    CreateStartPersons();
    CreateLevelPersons();
    CreateAnimals();
    UpdateGoals(0, 0, false);
    SetUpLevelSpecials();
    LinkLevelEffectsToBuildings();
    gDeferActionEmitters = false;
    SortSceneObjects();
    ApplyObjectCommands();
    OpenLevel();
}

void CGameBoard::Update() {
    if (gGameApp != nullptr) {
        // The pointer is set first as the default and then replaced by the hovered object's
        // cursor. UpdateHoveredObject runs further down, so this uses the object found in an
        // earlier update.
        gGameApp->SetCursor(kGameBoardPointerCursor);
        if (hoveredObject != nullptr) {
            gGameApp->SetCursor(hoveredObject->GetCursorType());
        }
    }
    // Ahead of the guards, so the board is redrawn during loading and while the window is inactive
    // too.
    MarkDirty();
    if (loadScreenShown) {
        UpdateLoading(true);
        return;
    }
    // An inactive window halts the whole level, the clock and the base board included.
    if (!IsGameWindowActive()) {
        return;
    }
    // Runs once, in the first update after the loading screen has gone and with the window active.
    if (!soundsStarted) {
        LoadBoardSounds();
        InitMusic();
        soundsStarted = true;
    }
    UpdateRobberTutorial();
    UpdatePlane();
    UpdateButterflies();
    UpdateDialogShade();
    UpdateHoveredObject();
    UpdateFloatingTexts();
    UpdateGoalList();
    UpdateLevelCompleted();
    UpdateSteam();
    UpdateParcels();
    CBaseBoard::Update();
    WidgetManager* const widgets = gAppBase != nullptr ? gAppBase->GetWidgetManager() : nullptr;
    // The open options dialog stops everything below, such as persons, orders and the clock, while
    // the steps above, among them butterflies, floating texts and the base board, go on.
    if (widgets != nullptr && widgets->GetDialog(kOptionsDialogId) != nullptr) {
        return;
    }
    UpdateWorkerHiring();
    // UpdateGameDialog answers true once the dialog has ended and been deleted, so the plain
    // pointer must be dropped at once; later steps test it.
    if (gameDialog != nullptr && UpdateGameDialog()) {
        gameDialog = nullptr;
        // Only the dialog of the win sequence leads on to the statistics.
        if (levelNumber == 0 && levelWon && winSequenceStarted) {
            // With this flag the player is asked to create a user instead of seeing the
            // statistics.
            if (profile != nullptr && profile->GetFlag("tech_user") == "yes" && gGameApp != nullptr) {
                gGameApp->ShowCreateUserDialog(1);
            } else {
                ShowWinStatistics(2.0f);
            }
        }
    }
    UpdateIdleHint();
    UpdateMinigameHint();
    // Time counts and abilities charge only in a started level that is not yet won and has no
    // dialog open. Without a widget manager there are no widget dialogs to wait for.
    if (levelStarted && !levelWon && (widgets == nullptr || widgets->GetDialogCount() == 0) && gameDialog == nullptr) {
        UpdateTimerAndMedals();
        UpdateAbilities();
    }
    UpdateHudFades();
    UpdateMinigame();
    UpdateCommandPanels();
    UpdateButtonLabels();
    UpdatePersons();
    UpdateMinigamePersons();
    UpdatePathPreviews();
    DispatchQueuedOrders();
    UpdateSpawnedResources();
    UpdateProducers();
    UpdateBuildingsAndAssignments();
    UpdateFlyingIcons();
    PlaceUpgradeButtons();
    RefreshUpgradeButtons();
    DispatchSheriff();
    UpdateAnimals();
    if (buildingPanelDirty) {
        // Cleared before the call, so a request raised during the refresh is kept for the next
        // update.
        buildingPanelDirty = false;
        UpdateBuildingPanel(false);
    }
    // At 0.01 s per update this comes round about every 500 updates. Only buttons that are enabled
    // at that moment pulse; one that becomes ready later waits for the next round.
    pulseTimer -= kUpdateSeconds;
    if (pulseTimer <= 0) {
        pulseTimer = kPulsePeriod;
        for (const auto& [button, state] : abilities) {
            if (!button->IsDisabled()) {
                button->StartPulse(2, 2.0f, 2.0f);
            }
        }
    }
}

void CGameBoard::ButtonMouseEnter(int32_t /*id*/) {
    if (!loadScreenShown && gGameApp != nullptr) {
        PlaySoundOnce("sounds/button_enter");
    }
}

// By index, reading the size again: an update may append a person.
void CGameBoard::UpdatePersons() {
    for (size_t index = 0; index < persons.size(); ++index) {
        // When the list grows during this call only the owning pointers move; the person being
        // updated stays where it is.
        persons[index]->Update(hoveredObject);
    }
}

void CGameBoard::UpdateMinigamePersons() {
    // Unlike the persons, these are walked by iterator, so an update must not add or remove a
    // customer.
    for (const std::unique_ptr<CMinigamePerson>& customer : minigamePersons) {
        customer->Update();
    }
}

void CGameBoard::UpdateButterflies() {
    for (const std::unique_ptr<CButterfly>& butterfly : butterflies) {
        butterfly->Update();
    }
}

void CGameBoard::UpdateProducers() {
    // Walks the owning list and not the map, whose order follows object addresses and could differ
    // from run to run.
    for (const std::unique_ptr<CResourceProducer>& producer : producerOrder) {
        producer->Update();
    }
}

void CGameBoard::UpdateButtonLabels() {
    for (auto& [button, label] : buttonLabels) {
        // The label starts to rise after half a second of hovering. The step is 2 * 0.01 = 0.02
        // per update, so it is fully visible 50 updates later and fades out as fast. The clamp
        // lets the falling step run on every update without taking the alpha below 0.
        const float change =
                button->GetHoverTime() > 0.5f ? kLabelFadeSpeed * kUpdateSeconds : -kLabelFadeSpeed * kUpdateSeconds;
        label.alpha = std::clamp(label.alpha + change, 0.0f, 1.0f);
    }
}

}  // namespace Lark
