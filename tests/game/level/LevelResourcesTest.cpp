/*
 * Calls the board's resource operations directly and checks the counters, texts, icons, drops and
 * sounds they leave behind. Most tests run on a demo level through the LevelResources fixture,
 * where the test drives time by single updates or frames and sets the mouse through the game's
 * globals. The pure counter arithmetic is tested on bare boards from LevelBoardTest instead.
 * Amounts are passed in the order gold, food, wood, coal throughout, and serial numbers, not
 * pointers, identify drops and icons once they may have left their lists.
 */
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelBoardFixture.h"
#include "framework/ui/fonts/ImageFont.h"
#include "game/app/profile/CheatMode.h"
#include "game/level/CFloatingText.h"
#include "game/level/CFlyingIcon.h"
#include "game/level/CGameBoard.h"
#include "game/level/DemoLevelPlayFixture.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CPulse.h"
#include "game/world/CSpawnedResource.h"
#include "game/world/PrimitiveRecorder.h"

// The resources of a level on the demo's first level, as the level's own operations change them.
namespace {

constexpr const char* kSpawnSound = "sounds/spawn_resourse/spawn_resourse_0000.ogg";
// A sound group: each pick-up plays one of its variants.
constexpr const char* kCollectSounds[] = {"sounds/collect_resourse/collect_resourse_0000.ogg",
                                          "sounds/collect_resourse/collect_resourse_0001.ogg"};

// The most a counter holds.
constexpr int32_t kMax = 999999;

// The board pointer is null until Play has run and is only borrowed from the running game, so each
// test calls Play before it touches the board.
class LevelResources : public DemoLevelPlay {
protected:
    // A failed ASSERT in here only leaves this function, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE; without it they would go on with a null board.
    void Play(int32_t number) {
        ASSERT_TRUE(PlayQuietLevel(number));
        board = Level();
    }
    // The game's next random requests are answered with these values, in order.
    void ScriptRandoms(const std::vector<float>& values) {
        // Pads the recorded list with zeros until it is longer than the current position, so that
        // the scripted values come after what was already used. With two values recorded and the
        // position at 3, two zeros are added and the first scripted value lands at index 4.
        while (static_cast<int64_t>(app.GetRecordedRandoms().GetValues().size()) <=
               app.GetRecordedRandoms().GetPosition()) {
            app.RecordRandom(0);
        }
        for (const float value : values) {
            app.RecordRandom(value);
        }
        app.SetReplaying(true);
    }
    // Sets only the mouse position; no event is sent. The collecting calls take no coordinates, so
    // the position has to be set before them.
    static void PointAt(float x, float y) {
        Lark::gMouseX = static_cast<int32_t>(x);
        Lark::gMouseY = static_cast<int32_t>(y);
    }
    CSpawnedResource& Resource(size_t index) const { return *board->spawnedResources.at(index); }
    size_t Plays(const char* path) const { return sound.callsOn("playSample", path).size(); }
    // Either variant may play for a pick-up, so only the sum of both is predictable.
    size_t CollectPlays() const { return Plays(kCollectSounds[0]) + Plays(kCollectSounds[1]); }

    Lark::CGameBoard* board = nullptr;
};

TEST_F(LevelResources, ASpendRisesAsOneTextPerResourceEachLaterThanTheOneBefore) {
    ASSERT_NO_FATAL_FAILURE(Play(1));
    // Food covers its cost of 3, while coal is one short of its cost of 2, so the spend below
    // shows both a plain subtraction and a stop at 0.
    board->food = 5;
    board->coal = 1;
    const int32_t gold = board->gold;
    board->floatingTexts.clear();
    board->SpendResources(0, 3, 0, 2, 300, 400, false);
    ASSERT_EQ(board->floatingTexts.size(), 2u);
    // Gold and wood cost 0 here and get no text, so food takes index 0 and coal index 1. Both
    // references are valid only until the list is cleared further down.
    const CFloatingText& food = *board->floatingTexts[0];
    const CFloatingText& coal = *board->floatingTexts[1];
    EXPECT_EQ(food.GetText(), u"-3 ");
    EXPECT_EQ(food.GetIcon().image, board->foodCostImage.image);
    EXPECT_EQ(food.delay, 0);
    EXPECT_EQ(coal.GetText(), u"-2 ");
    EXPECT_EQ(coal.GetIcon().image, board->coalCostImage.image);
    // Each later text of one spend waits longer, so that the texts do not rise on top of each
    // other.
    EXPECT_FLOAT_EQ(coal.delay, 0.45f);
    EXPECT_NE(food.GetIcon().image, nullptr);
    EXPECT_GT(food.width, coal.GetIcon().sourceRect.width);
    // Paid, and the coal that was not there leaves its counter at 0.
    EXPECT_EQ(board->food, 2);
    EXPECT_EQ(board->coal, 0);
    EXPECT_TRUE(board->buildingPanelDirty);
    // The coal text starts 45 updates after the food text (one more where the steps of 0.01 s
    // add up to a hair under 0.45 s).
    for (int32_t update = 0; update < 44; ++update) {
        board->UpdateFloatingTexts();
    }
    // After 44 updates, 0.44 s, the food text is already showing and the coal text is still
    // waiting.
    EXPECT_GT(food.alpha, 0);
    EXPECT_EQ(coal.alpha, 0);
    // Three more updates reach 47, which covers a start at the 45th as well as at the 46th.
    for (int32_t update = 44; update < 47; ++update) {
        board->UpdateFloatingTexts();
    }
    EXPECT_GT(coal.alpha, 0);
    EXPECT_LT(coal.y, 400);

    // Shown only: the counters and the panel stay as they were.
    board->floatingTexts.clear();
    // The first spend set this flag, so it is reset to show that a display-only spend leaves it
    // alone.
    board->buildingPanelDirty = false;
    board->SpendResources(4, 0, 0, 0, 300, 400, true);
    ASSERT_EQ(board->floatingTexts.size(), 1u);
    EXPECT_EQ(board->floatingTexts[0]->GetText(), u"-4 ");
    EXPECT_EQ(board->gold, gold);
    EXPECT_EQ(board->food, 2);
    EXPECT_FALSE(board->buildingPanelDirty);
}

TEST_F(LevelResources, ARisingTextFadesInRisesAndIsGoneAfterItsTime) {
    ASSERT_NO_FATAL_FAILURE(Play(1));
    board->floatingTexts.clear();
    board->ShowResourceText(200, 300, 7, "wood", 0);
    // An unknown resource name adds no text, which is why the list holds one entry and not two.
    board->ShowResourceText(200, 300, 7, "teddy", 0);
    ASSERT_EQ(board->floatingTexts.size(), 1u);
    const CFloatingText& text = *board->floatingTexts[0];
    EXPECT_EQ(text.GetText(), u"+7 ");
    // A gain shows its number without an icon; only a spend carries one.
    EXPECT_EQ(text.GetIcon().image, nullptr);
    int32_t updates = 0;
    float highest = 0;
    // The bound ends the loop even if the text never went away.
    while (!board->floatingTexts.empty() && updates < 1000) {
        // The alpha is read before the update because the update may remove the text and free it.
        highest = std::max(highest, board->floatingTexts[0]->alpha);
        board->UpdateFloatingTexts();
        ++updates;
    }
    EXPECT_EQ(highest, 1.0f);
    // Up to full strength and held until 1.1 s, then 34 updates down at 0.03 each.
    EXPECT_NEAR(updates, 110 + 34, 2);
}

TEST_F(LevelResources, ARandomDropIsAQuarterEachOfGoldWoodFoodAndCoalAlwaysFive) {
    ASSERT_NO_FATAL_FAILURE(Play(1));
    struct Case {
        float draw;
        const char* name;
    };
    // Both ends of each band are drawn: 0 to 24 gives gold, 25 to 49 wood, 50 to 74 food and 75 to
    // 99 coal. A border moved by one would change the result for one of these values.
    for (const Case& c : std::vector<Case>{{0, "gold"},
                                           {24, "gold"},
                                           {25, "wood"},
                                           {49, "wood"},
                                           {50, "food"},
                                           {74, "food"},
                                           {75, "coal"},
                                           {99, "coal"}}) {
        // Scripted anew in each round, as the spawn before has used up its value.
        ScriptRandoms({c.draw});
        const size_t before = board->spawnedResources.size();
        board->SpawnRandomResource(400, 500);
        ASSERT_EQ(board->spawnedResources.size(), before + 1) << c.draw;
        EXPECT_EQ(board->spawnedResources.back()->GetResourceName(), c.name) << c.draw;
        EXPECT_EQ(board->spawnedResources.back()->GetAmount(), 5) << c.draw;
        EXPECT_EQ(board->spawnedResources.back()->delay, 0) << c.draw;
    }
}

TEST_F(LevelResources, AThirdDropSoundsAndCanBeTakenOnlyAfterHalfASecond) {
    ASSERT_NO_FATAL_FAILURE(Play(1));
    const size_t soundsBefore = Plays(kSpawnSound);
    // The 3 is the drop's place in its series, and it sets the delay of 0.5 s checked below.
    const uint32_t serial = board->SpawnResource(400, 500, "gold", 5, 3, 0);
    EXPECT_NE(serial, 0u);
    // A drop counts as waiting from the moment it is spawned, even while its delay still runs and
    // the mouse cannot take it.
    EXPECT_TRUE(board->IsSpawnedResourceWaiting(serial));
    CSpawnedResource& resource = Resource(board->spawnedResources.size() - 1);
    EXPECT_FLOAT_EQ(resource.delay, 0.5f);
    EXPECT_EQ(resource.GetSceneObject()->GetName(), "gold");
    // The sound belongs to the drop's appearance, so it is silent until the delay is over.
    EXPECT_EQ(Plays(kSpawnSound), soundsBefore);
    const int32_t goldBefore = board->gold;
    // 49 updates of 0.01 s make 0.49 s, just short of the delay.
    for (int32_t update = 0; update < 49; ++update) {
        Frame();
    }
    PointAt(400, 500);
    EXPECT_FALSE(board->CollectSpawnedResourceAtClick());
    // Two frames, to 0.51 s, so that a rounding error in the summed steps cannot leave the delay a
    // hair above 0.
    Frame();
    Frame();
    EXPECT_EQ(Plays(kSpawnSound), soundsBefore + 1);
    PointAt(400, 500);
    EXPECT_TRUE(board->CollectSpawnedResourceAtClick());
    EXPECT_FALSE(board->IsSpawnedResourceWaiting(serial));
    EXPECT_EQ(board->gold, goldBefore + 5);
}

TEST_F(LevelResources, TheMouseTakesEveryResourceUnderItAndAClickOnlyTheFirst) {
    ASSERT_NO_FATAL_FAILURE(Play(1));
    board->spawnedResources.clear();
    for (const bool byClick : {false, true}) {
        SCOPED_TRACE(byClick ? "click" : "mouse move");
        // The two drops lie 5 pixels apart in each direction, and the pointer at (410, 510)
        // touches both. This makes the number taken depend only on how they are collected.
        const uint32_t first = board->SpawnResource(400, 500, "food", 10, 1, 0);
        const uint32_t second = board->SpawnResource(405, 505, "food", 10, 1, 0);
        Frame();
        const int32_t foodBefore = board->food;
        const size_t soundsBefore = CollectPlays();
        // Counted as a difference, since texts of the earlier round may still be rising.
        const size_t textsBefore = board->floatingTexts.size();
        PointAt(410, 510);
        if (byClick) {
            EXPECT_TRUE(board->CollectSpawnedResourceAtClick());
        } else {
            board->CollectSpawnedResourcesUnderCursor();
        }
        const int32_t taken = byClick ? 1 : 2;
        EXPECT_FALSE(board->IsSpawnedResourceWaiting(first));
        // By click the second drop is left waiting; by mouse move it is gone too.
        EXPECT_EQ(board->IsSpawnedResourceWaiting(second), byClick);
        // 10 more food for the click, 20 for the mouse move.
        EXPECT_EQ(board->food, foodBefore + 10 * taken);
        EXPECT_EQ(CollectPlays(), soundsBefore + static_cast<size_t>(taken));
        ASSERT_EQ(board->floatingTexts.size(), textsBefore + static_cast<size_t>(taken));
        EXPECT_EQ(board->floatingTexts.back()->GetText(), u"+10 ");
        // A resource taken no longer answers the mouse.
        if (byClick) {
            // The second click gets the drop left over by the first, and the third finds nothing,
            // although the pointer has not moved.
            EXPECT_TRUE(board->CollectSpawnedResourceAtClick());
            EXPECT_FALSE(board->CollectSpawnedResourceAtClick());
        }
        PointAt(900, 700);
        EXPECT_FALSE(board->CollectSpawnedResourceAtClick());
    }
}

TEST_F(LevelResources, AResourceGoneFromTheListIsNoLongerWaitingAndItsNumberIsNotReused) {
    ASSERT_NO_FATAL_FAILURE(Play(1));
    const int32_t wood = board->wood;
    const uint32_t first = board->SpawnResource(300, 500, "wood", 5, 1, 0);
    // Dismissed drops stop waiting at once but stay in the list for a while, so the frames below
    // have to run before the list is empty.
    board->DismissSpawnedResources();
    EXPECT_FALSE(board->IsSpawnedResourceWaiting(first));
    int32_t frames = 0;
    while (!board->spawnedResources.empty() && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_TRUE(board->spawnedResources.empty());
    // A dismissed drop pays nothing into the counter.
    EXPECT_EQ(board->wood, wood);
    // A new drop may take the old one's memory; its number tells them apart.
    const uint32_t second = board->SpawnResource(300, 500, "wood", 5, 1, 0);
    EXPECT_NE(second, first);
    EXPECT_FALSE(board->IsSpawnedResourceWaiting(first));
    EXPECT_TRUE(board->IsSpawnedResourceWaiting(second));
    // 0 never stands for a waiting drop.
    EXPECT_FALSE(board->IsSpawnedResourceWaiting(0));
}

TEST_F(LevelResources, ASpendIconFliesThreeHundredPixelsInFortyUpdates) {
    ASSERT_NO_FATAL_FAILURE(Play(1));
    // From the food counter at (425, 23) straight down.
    const std::vector<uint32_t> icons = board->CreateSpendIcons(0, 4, 0, 0, 425, 323);
    // An amount of 4 still makes a single icon: one per resource, not one per unit.
    ASSERT_EQ(icons.size(), 1u);
    ASSERT_EQ(board->flyingIcons.size(), 1u);
    // The reference is good until the 40th update, which removes the icon from the list.
    const CFlyingIcon& icon = *board->flyingIcons[0];
    EXPECT_EQ(icon.startX, 425);
    EXPECT_EQ(icon.startY, 23);
    EXPECT_NE(icon.image.image, nullptr);
    // 300 pixels from y 23 to y 323, and a fifth of that is 60.
    EXPECT_FLOAT_EQ(icon.arcHeight, 60);
    for (int32_t update = 0; update < 20; ++update) {
        board->UpdateFlyingIcons();
    }
    // Half way: the full bulge of a fifth of the distance, sideways (the framework's -90 degrees
    // turns the way down, (0, 1), to (-1, 0)).
    EXPECT_NEAR(icon.GetDrawPoint().x, 425 - 60, 1e-3f);
    // Half of the 300 pixels below the start: 23 + 150.
    EXPECT_EQ(icon.GetDrawPoint().y, 173);
    EXPECT_EQ(icon.GetScale(), 1);
    for (int32_t update = 20; update < 39; ++update) {
        board->UpdateFlyingIcons();
    }
    // One update before the end the icon still counts as flying, so a caller asking by number gets
    // true up to the landing.
    EXPECT_TRUE(board->IsIconFlying(icons[0]));
    // After 39 of 40 updates 0.025 of the way is left, and the scale is three times that. At half
    // way it was still 1, so the icon shrinks only towards the end.
    EXPECT_FLOAT_EQ(board->flyingIcons[0]->GetScale(), 0.075f);
    board->UpdateFlyingIcons();
    EXPECT_FALSE(board->IsIconFlying(icons[0]));
    EXPECT_TRUE(board->flyingIcons.empty());
    // One icon per resource spent, in the order gold, food, wood, coal.
    const std::vector<uint32_t> several = board->CreateSpendIcons(1, 0, 2, 3, 600, 400);
    // Food costs 0 and gets no icon, so the three are gold, wood and coal, each starting at the x
    // of its own counter.
    ASSERT_EQ(several.size(), 3u);
    EXPECT_EQ(board->flyingIcons[0]->startX, 501);
    EXPECT_EQ(board->flyingIcons[1]->startX, 579);
    EXPECT_EQ(board->flyingIcons[2]->startX, 345);
    EXPECT_NE(several[0], several[1]);
    EXPECT_NE(several[1], several[2]);
}

TEST_F(LevelResources, OnLevelZeroAPickedUpItemShowsNoTextAndFillsNoCounter) {
    ASSERT_NO_FATAL_FAILURE(Play(0));
    ASSERT_EQ(board->levelNumber, 0);
    board->floatingTexts.clear();
    // On this level a pick-up counts towards minigameServed instead of a resource counter.
    const int32_t served = board->minigameServed;
    const uint32_t serial = board->SpawnResource(400, 500, "food", 10, 1, 0);
    Frame();
    PointAt(400, 500);
    board->CollectSpawnedResourcesUnderCursor();
    EXPECT_FALSE(board->IsSpawnedResourceWaiting(serial));
    EXPECT_TRUE(board->floatingTexts.empty());
    EXPECT_EQ(board->food, 0);
    // The count does not have to rise with the pick-up itself, so up to 100 frames are given. The
    // loop stops at the first change, and the check after it wants exactly one more.
    for (int32_t update = 0; update < 100 && board->minigameServed == served; ++update) {
        Frame();
    }
    EXPECT_EQ(board->minigameServed, served + 1);
}

TEST_F(LevelResources, NoGainTakesACounterBeyondItsBound) {
    // The start resources as a damaged level file gives them: far above the bound.
    const std::filesystem::path levelFile = program.path() / "data/levels/level_1.xml";
    // The file is changed before Play, because the start resources are read from it when the level
    // loads.
    std::ifstream in(levelFile);
    std::string level((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* const name : {"gold=\"", "wood=\"", "food=\"", "coal=\""}) {
        const size_t start = level.find(name);
        // Without this check a missing attribute would give a position of npos, and the
        // replacement would hit an arbitrary place in the text.
        ASSERT_NE(start, std::string::npos) << name;
        const size_t value = start + std::string(name).size();
        // Replaces just the digits between the quotes: the length runs from the first digit to the
        // closing quote.
        level.replace(value, level.find('"', value) - value, "2147483647");
    }
    program.write("data/levels/level_1.xml", level);
    ASSERT_NO_FATAL_FAILURE(Play(1));
    // Captures this and not the board, so it reads the pointer that Play sets. The text names the
    // step that failed.
    const auto expectFull = [this](const char* after) {
        EXPECT_EQ(board->gold, kMax) << after;
        EXPECT_EQ(board->food, kMax) << after;
        EXPECT_EQ(board->wood, kMax) << after;
        EXPECT_EQ(board->coal, kMax) << after;
    };
    expectFull("the start");

    board->spawnedResources.clear();
    // All four drops lie at one point so that a single sweep of the mouse takes them.
    for (const char* const name : {"gold", "food", "wood", "coal"}) {
        board->SpawnResource(400, 500, name, 25, 1, 0);
    }
    Frame();
    PointAt(400, 500);
    board->CollectSpawnedResourcesUnderCursor();
    expectFull("a pick-up");

    board->AddResources(10, 10, 10, 10, 0, 0);
    expectFull("a refund");
    // 999999 + 2147483647 does not fit in 32 bits, so a plain sum would overflow before it could
    // be compared with the bound.
    board->AddResources(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 0, 0);
    expectFull("the largest refund");
    // A cost below 0 in the rules pays out.
    board->TakeResources(-10, -10, -10, -10);
    expectFull("a payment of a cost below 0");
    // The lowest int32_t has no positive counterpart in 32 bits, so this payment can neither be
    // negated nor subtracted in that width.
    board->TakeResources(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN);
    expectFull("a payment of the lowest cost");

    // The flag is global and outlives the test, so its value is kept and put back right after the
    // key.
    const bool cheats = Lark::gCheatMode;
    Lark::gCheatMode = true;
    // F2 of the debug keys.
    board->KeyDown(11);
    Lark::gCheatMode = cheats;
    expectFull("the debug key that adds resources");

    // Spending still works from the bound, and nothing spends below 0.
    board->TakeResources(kMax - 1, 0, INT32_MAX, 0);
    // 999999 - 999998 leaves 1 gold, and a wood cost far above the bound stops at 0.
    EXPECT_EQ(board->gold, 1);
    EXPECT_EQ(board->wood, 0);
}

// A level whose free workers the test chooses.
class FreeWorkersBoard : public Lark::CGameBoard {
public:
    using CGameBoard::CGameBoard;
    // Replaces the count of idle persons, so that CanAfford can be tested without placing any
    // worker on the board.
    int32_t CountFreeWorkers() override { return freeWorkers; }
    int32_t freeWorkers = 0;
};

TEST_F(LevelBoardTest, ALevelAffordsWhatEveryCounterAndItsFreeWorkersCover) {
    FreeWorkersBoard board(WriteLevel(3, ""));
    board.gold = 5;
    board.food = 3;
    board.wood = 0;
    board.coal = 2;
    board.freeWorkers = 1;
    struct Case {
        int32_t gold, food, wood, coal, workers;
        bool affordable;
    };
    // The second row costs exactly what is there and is still affordable. Each of the next five
    // rows exceeds one limit alone, so no counter can be left out of the check unnoticed; the row
    // after them fails by its workers only. A cost below 0 is covered even so.
    for (const Case& c : std::vector<Case>{{0, 0, 0, 0, 0, true},
                                           {5, 3, 0, 2, 1, true},
                                           {6, 0, 0, 0, 0, false},
                                           {0, 4, 0, 0, 0, false},
                                           {0, 0, 1, 0, 0, false},
                                           {0, 0, 0, 3, 0, false},
                                           {0, 0, 0, 0, 2, false},
                                           {5, 3, 0, 2, 2, false},
                                           {-1, 0, 0, 0, 0, true}}) {
        EXPECT_EQ(board.CanAfford(c.gold, c.food, c.wood, c.coal, c.workers), c.affordable)
                << c.gold << " " << c.food << " " << c.wood << " " << c.coal << " " << c.workers;
    }
    board.freeWorkers = 0;
    // An order that needs no worker is affordable with nobody free.
    EXPECT_TRUE(board.CanAfford(5, 3, 0, 2, 0));
    EXPECT_FALSE(board.CanAfford(0, 0, 0, 0, 1));
}

TEST_F(LevelBoardTest, RefundsAndPaymentsWithoutTextChangeOnlyTheCounters) {
    const std::unique_ptr<Lark::CGameBoard> board = Make(WriteLevel(3, ""));
    // The board is not loaded and its counters start at 0, so the refund gives them exactly these
    // values. The position 0, 0 makes no text.
    board->AddResources(1, 2, 3, 4, 0, 0);
    EXPECT_EQ(board->gold, 1);
    EXPECT_EQ(board->food, 2);
    EXPECT_EQ(board->wood, 3);
    EXPECT_EQ(board->coal, 4);
    EXPECT_TRUE(board->floatingTexts.empty());
    board->TakeResources(1, 5, 0, 1);
    EXPECT_EQ(board->gold, 0);
    // 2 food less a payment of 5 stops at 0 instead of going to -3.
    EXPECT_EQ(board->food, 0);
    EXPECT_EQ(board->wood, 3);
    EXPECT_EQ(board->coal, 3);
    EXPECT_TRUE(board->floatingTexts.empty());
    EXPECT_EQ(board->GetResourceCount("wood"), 3);
    // An unknown name counts as 0, and its counter point is the default one.
    EXPECT_EQ(board->GetResourceCount("stone"), 0);
    EXPECT_EQ(Lark::CGameBoard::GetResourceCounterPoint("coal"), (CFloatPoint{345, 23}));
    EXPECT_EQ(Lark::CGameBoard::GetResourceCounterPoint("stone"), (CFloatPoint{}));
}

}  // namespace

namespace {

TEST_F(LevelResources, TheFirstResourceOfTheTutorialOpensTheResourcePanelLessonOnce) {
    ASSERT_NO_FATAL_FAILURE(Play(1));
    board->tutorialRunning = true;
    board->tutorialBuildingStep = true;
    board->SpawnResource(400, 500, "gold", 5, 1, 0);
    // The lesson is tied to the flight of a picked-up resource, so the flight is started by hand
    // instead of through the mouse.
    board->spawnedResources.back()->StartFlight();
    EXPECT_FALSE(board->resourcePanelTutorialShown);
    // While the building step is on, the lesson is held back; the same pick-up opens it once the
    // step is over.
    board->tutorialBuildingStep = false;
    board->SpawnResource(400, 500, "gold", 5, 1, 0);
    board->spawnedResources.back()->StartFlight();
    EXPECT_TRUE(board->resourcePanelTutorialShown);
}

TEST_F(LevelResources, TheSourcesOfAMissingResourcePulseAndBuildingsAreFoundByType) {
    ASSERT_NO_FATAL_FAILURE(Play(1));
    CBuilding* const farm = board->FindBuildingByType("farm");
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(farm->baseType, "farm");
    EXPECT_EQ(board->FindBuildingByType("no_such_building"), nullptr);
    // The farm must be at rest first, or the checks below could not tell which call set it
    // pulsing.
    EXPECT_FALSE(farm->pulse->IsActive());
    // The farm is no source of coal, so this call leaves it alone; the call for food reaches it.
    board->PulseSourcesOfResource("coal");
    EXPECT_FALSE(farm->pulse->IsActive());
    board->PulseSourcesOfResource("food");
    EXPECT_TRUE(farm->pulse->IsActive());
}

}  // namespace

namespace {

TEST_F(LevelResources, ASpentTextDrawsItsIconWhereItsDigitsEndAndAFlyingIconIsDrawnSmoothly) {
    ASSERT_NO_FATAL_FAILURE(Play(1));
    board->floatingTexts.clear();
    // A negative amount makes a spend text, the kind that carries an icon.
    board->ShowResourceText(300, 400, -12, "wood", 0);
    ASSERT_EQ(board->floatingTexts.size(), 1u);
    CFloatingText& text = *board->floatingTexts[0];
    Lark::ImageFont* const font = app.GetFont(Lark::CGameApp::DigitsFont);
    ASSERT_NE(font, nullptr);
    // Measured with the trailing space, which forms the gap between the digits and the icon.
    const int32_t digits = font->StringWidth(u"-12 ");
    const int32_t iconWidth = board->woodCostImage.sourceRect.width;
    EXPECT_EQ(text.width, digits + iconWidth);
    PrimitiveRecorder waiting;
    // A text whose delay still runs must draw nothing at all.
    text.delay = 0.02f;
    text.Draw(&waiting);
    EXPECT_TRUE(waiting.calls.empty());
    // With the delay gone, one update gives the text some alpha, so that the drawing below has
    // something to show.
    text.delay = 0;
    board->UpdateFloatingTexts();
    PrimitiveRecorder recorder;
    text.Draw(&recorder);
    ASSERT_EQ(recorder.calls.size(), 1u);
    const PrimitiveRecorder::Call& icon = recorder.calls[0];
    EXPECT_EQ(icon.image, board->woodCostImage.image);
    // Digits and icon are centred together on x 300. With digits 40 wide and an icon of 20, the
    // left edge is 270, the icon starts at 310 and its middle is at 320, before the image's own
    // offset is added.
    const float left = 300 - static_cast<float>(digits + iconWidth) / 2;
    EXPECT_FLOAT_EQ(icon.x1, left + static_cast<float>(digits) + static_cast<float>(iconWidth) / 2 +
                                     static_cast<float>(board->woodCostImage.offsetX));
    EXPECT_FLOAT_EQ(icon.y1, text.y - 14 + static_cast<float>(board->woodCostImage.offsetY));
    EXPECT_TRUE(icon.tinted);
    // The conversion cuts off the fraction: an alpha of 0.5 gives 127.
    EXPECT_EQ(icon.color.alpha, static_cast<int32_t>(text.alpha * 255));

    board->CreateSpendIcons(0, 0, 1, 0, 600, 500);
    // Drawn before any update of the icons, so the icon is at the start of its flight and at full
    // alpha.
    PrimitiveRecorder flight;
    board->DrawFlyingIcons(&flight);
    ASSERT_EQ(flight.calls.size(), 1u);
    EXPECT_NE(flight.calls[0].image, nullptr);
    EXPECT_TRUE(flight.calls[0].filtering);
    EXPECT_TRUE(flight.calls[0].tinted);
    EXPECT_EQ(flight.calls[0].color.alpha, 255);
}

}  // namespace
