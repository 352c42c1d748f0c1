/*
 * Runs the whole application for the level tests and gives them short ways into the loaded board.
 * Construction starts a seeded game, and destruction shuts it down and resets the globals, so that
 * tests in one process do not see each other's state. A test writes a profile, loads a board and
 * calls PlayUntilLoaded; after that the lookups read persons, buildings and objects from whatever
 * board Level returns. The lookups do not test for a missing board, so they must come after a
 * successful load.
 */
#include "game/level/DemoLevelPlayFixture.h"

#include <string>

#include "framework/core/LarkFormat.h"
#include "game/app/GameAppStarter.h"
#include "game/app/LevelPreloadNames.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/scenes/CAnimationCache.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/CScreenFader.h"
#include "game/world/CBuilding.h"
#include "support/MainLoopPlay.h"
#include "support/SeededGameStart.h"

DemoLevelPlay::DemoLevelPlay() {
    // The fader and the animation cache outlive a single application object, so both are dropped
    // before the game starts as well as after it ends.
    Lark::CScreenFader::Destroy();
    CAnimationCache::Destroy();
    StartSeededDemoGame(VELLMARSH_DEMO_GAME, *this, app, device);
}

DemoLevelPlay::~DemoLevelPlay() {
    // The application goes first, while the globals reset below still hold the values it ran with.
    ShutDownGame(app);
    Lark::gPreloadNames = nullptr;
    Lark::gLevelPreloadNames.clear();
    Lark::gSeasonLevelOverride = -1;
    Lark::gDeferActionEmitters = false;
    Lark::CScreenFader::Destroy();
    CAnimationCache::Destroy();
}

void DemoLevelPlay::QuietProfile(int32_t level) {
    // The user stands at level 40 whichever level is played. For level 0 the two result calls
    // write the same entry.
    Lark::CUserProfile& user = MakeAnnAtLevel(app, 40);
    user.SetLevelResult(0, 3);
    user.SetLevelResult(level, 3);
    user.SetFlag("game_tutor_completed", "yes");
}

void DemoLevelPlay::Frame() {
    PlayMainLoopPass(app);
}

void DemoLevelPlay::Step() {
    // The step count lives in the fixture, so the rhythm of drawn frames carries on from one
    // polling loop to the next.
    StepMainLoop(app, steps);
}

Lark::CGameBoard* DemoLevelPlay::Level() {
    // Gives null while the application shows a board of another class.
    return dynamic_cast<Lark::CGameBoard*>(app.GetBoard());
}

void DemoLevelPlay::Click(int32_t x, int32_t y) {
    ClickAt(app, x, y);
}

bool DemoLevelPlay::PlayUntilLoaded(int32_t limit) {
    for (int32_t pass = 0; pass < limit; ++pass) {
        // The loading screen is drawn on every tenth pass only: the fades and the loading run on
        // the updates, and drawing its tip on every pass made up most of a level test's time.
        if (pass % 10 == 0) {
            Frame();
        } else {
            PlayMainLoopUpdate(app);
        }
        // One click only, after pass 0, which is a drawn one since 0 % 10 is 0.
        if (pass == 0) {
            Click();
        }
        if (Level() != nullptr && !Level()->IsLoading()) {
            // The first update of the level itself.
            Frame();
            return true;
        }
    }
    // The details need a level board; without one the false result is the only sign of the
    // failure.
    if (Level() != nullptr) {
        ADD_FAILURE() << "still loading: " << Level()->loadingDone << " " << Level()->waitingForEnd << " "
                      << Lark::CScreenFader::Get().GetState() << " " << Level()->namePosition << "/"
                      << Level()->preloadNames.size() << " " << (Level()->loadScreenTip != nullptr);
    }
    return false;
}

CWayPoint* DemoLevelPlay::OpenWayToFarTree() {
    Lark::CGameBoard& board = *Level();
    const Lark::CDrawableObject* farTree = nullptr;
    for (const Lark::CDrawableObject* const object : board.objects) {
        if (object->GetName() == "pine_tree" &&
            (farTree == nullptr || object->GetPosition().x > farTree->GetPosition().x)) {
            farTree = object;
        }
    }
    if (farTree == nullptr) {
        return nullptr;
    }
    for (CBuilding* const building : board.buildingOrder) {
        if (building->blockedWayPoint != nullptr) {
            building->blockedWayPoint->blocked = 0;
        }
    }
    // The wolf guards the road to the tree: it leaves its post for a spot below the road, further
    // than a worker's fear and a hero's reach from it, so that the crew walks by undisturbed.
    if (CPerson* const wolf = FirstOfKind(&CPerson::isWolf)) {
        wolf->atPost = 0;
        wolf->SetPosition(kWolfAsideX, kWolfAsideY);
    }
    return board.FindNearestWayPoint(farTree->GetPosition().x, farTree->GetPosition().y, 150, nullptr);
}

CPerson* DemoLevelPlay::FirstOfKind(uint8_t CPerson::*kind) {
    // The board owns its persons; the pointer handed out dies with the board at the next switch.
    for (const std::unique_ptr<CPerson>& person : Level()->persons) {
        if ((*person).*kind != 0) {
            return person.get();
        }
    }
    return nullptr;
}

std::vector<CPerson*> DemoLevelPlay::PoolWorkers() {
    std::vector<CPerson*> workers;
    for (const std::unique_ptr<CPerson>& person : Level()->persons) {
        if (person->isWorker != 0 && person->lodgeWorker == 0) {
            workers.push_back(person.get());
        }
    }
    return workers;
}

CBuilding* DemoLevelPlay::BuildingOfType(const std::string& type) {
    for (CBuilding* const building : Level()->buildingOrder) {
        if (building->typeName == type) {
            return building;
        }
    }
    return nullptr;
}

bool DemoLevelPlay::PlayQuietLevel(int32_t level) {
    // The profile has to be in place before the load, since the level reads its results and flags.
    QuietProfile(level);
    app.LoadBoard(Lark::Format("data/levels/level_%i.xml", level));
    return PlayUntilLoaded();
}
