/*
 * Plays the goals of a level on a loaded board: what each goal type counts, when a goal and the
 * level are won, and how the goal list shows it. A test opens the board, adds goals by hand,
 * changes stocks or buildings, and calls UpdateGoals, which sets progress, text and done and
 * starts an effect for a goal just reached. UpdateGoalList then moves that effect and the strike,
 * sound and tick that follow it. Open has to come first, because it clears the win that a level
 * start without goals brings, and a won board counts nothing more.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelBoardFixture.h"
#include "ScriptedBoard.h"
#include "framework/ui/fonts/ImageFont.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"

using Lark::CGameBoard;
using Lark::CLevelGoal;

namespace {

// Two farms, a research point and a gold mine, all built, beside the camp.
constexpr const char* kGoalObjects =
        "<Object image=\"images/buildings/camp/stay/camp\" center_pos=\"200 300\"/>"
        "<Object image=\"images/buildings/farm/stay/farm_stay\" center_pos=\"400 300\"/>"
        "<Object image=\"images/buildings/farm/stay/farm_stay\" center_pos=\"600 300\"/>"
        "<Object image=\"images/buildings/research_point/building_place/building_place\" center_pos=\"800 300\"/>"
        "<Object image=\"images/buildings/gold_mine/stay/gold_mine_stay\" center_pos=\"800 500\"/>";

// The helpers find buildings by their place in buildingOrder, which follows kGoalObjects: camp 0,
// farms 1 and 2, research point 3, gold mine 4. Adding or moving an object there means changing
// the helpers and the count that Open checks.
class LevelGoalsTest : public LevelBoardTest {
protected:
    // The level of that number with the buildings above, started and without goals yet: the
    // level start won it, which the test takes back.
    void Open(int32_t number = 3) {
        WriteObjects("data/levels/objects.xml", kGoalObjects);
        board = std::make_unique<ScriptedBoard>(WriteLevel(
                number, "background=\"data/levels/objects.xml\" gold=\"0\" food=\"0\" wood=\"0\" coal=\"0\""));
        ASSERT_TRUE(LoadThrough(*board));
        ASSERT_EQ(board->buildingOrder.size(), 5u);
        ASSERT_TRUE(board->levelWon);
        // While levelWon is set, UpdateGoals leaves progress and done alone, so goals added later
        // would never count.
        board->levelWon = false;
        // AddGoal hands out references that must outlive the next goal.
        board->goals.reserve(8);
        // The research point is placed with its building_place image, unlike the others, so it is
        // put into a built state by hand before the check below.
        ResearchPoint()->state = CBuildingState::Idle;
        for (CBuilding* const building : board->buildingOrder) {
            ASSERT_TRUE(building->IsBuilt()) << building->baseType;
        }
    }
    // The index is 0 or 1, counted past the camp. An index of 2 would give the research point
    // without any error, as at() checks just the end of the list.
    CBuilding* Farm(size_t index) const { return board->buildingOrder.at(1 + index); }
    CBuilding* ResearchPoint() const { return board->buildingOrder.at(3); }
    CBuilding* GoldMine() const { return board->buildingOrder.at(4); }
    // The reference points into board->goals, so it holds until the vector grows past the eight
    // goals reserved in Open or the board is destroyed. needUpgradeLevel keeps its default unless
    // the test sets it on the result.
    CLevelGoal& AddGoal(CLevelGoal::Type type, int32_t needCount, const std::string& needName,
                        const std::u16string& text) {
        CLevelGoal goal;
        goal.type = type;
        goal.needCount = needCount;
        goal.needName = needName;
        goal.textTemplate = text;
        board->goals.push_back(std::move(goal));
        return board->goals.back();
    }
    // Counts the plays logged so far, so a new play shows as a difference between two calls.
    size_t Plays(const std::string& name) const { return sound.callsOn("playSample", name + ".ogg").size(); }

    std::unique_ptr<ScriptedBoard> board;
};

TEST_F(LevelGoalsTest, EachGoalTypeCountsWhatItNamesAndShowsItsLine) {
    // The last three fields are what the goal must hold after a single UpdateGoals: its count,
    // whether it is done, and its line with the numbers filled in.
    struct Case {
        std::string label;
        CLevelGoal::Type type;
        int32_t needCount;
        std::string needName;
        int32_t needUpgradeLevel;
        std::u16string text;
        // Run after Open, so a lambda that captures this reaches the board of its own case,
        // although the table is built before any board exists.
        std::function<void()> setUp;
        int32_t progress;
        bool done;
        std::u16string shown;
    };
    const auto none = [] {
    };
    // The placeholders take the need, the progress and the need again: need 2 with one farm left
    // gives "Build 2 farms: 1/2". Progress is not capped at the need, so 31 wood shows as 31/30. A
    // building at or above the needed upgrade level counts, and a disabled farm does not, while a
    // disabled research point does. The line of PutOutForest keeps its "%i" unfilled.
    const std::vector<Case> cases = {
            {"two farms built", CLevelGoal::BuildBuildings, 2, "farm", 1, u"Build %i farms: %i/%i", none, 2, true,
             u"Build 2 farms: 2/2"},
            {"a disabled farm is left out", CLevelGoal::BuildBuildings, 2, "farm", 1, u"Build %i farms: %i/%i",
             [this] { Farm(0)->enabled = false; }, 1, false, u"Build 2 farms: 1/2"},
            {"an unbuilt farm is left out", CLevelGoal::BuildBuildings, 2, "farm", 1, u"Build %i farms: %i/%i",
             [this] { Farm(1)->state = CBuildingState::NotBuilt; }, 1, false, u"Build 2 farms: 1/2"},
            {"farms below the upgrade level are left out", CLevelGoal::BuildBuildings, 1, "farm", 2,
             u"Upgrade %i farm: %i/%i", none, 0, false, u"Upgrade 1 farm: 0/1"},
            {"a farm at the upgrade level counts", CLevelGoal::BuildBuildings, 1, "farm", 2, u"Upgrade %i farm: %i/%i",
             [this] { Farm(1)->level = 2; }, 1, true, u"Upgrade 1 farm: 1/1"},
            {"a farm above the upgrade level counts", CLevelGoal::BuildBuildings, 2, "farm", 2,
             u"Upgrade %i farms: %i/%i", [this] { Farm(0)->level = 3; }, 1, false, u"Upgrade 2 farms: 1/2"},
            {"a researched point counts while disabled", CLevelGoal::BuildBuildings, 1, "research_point", 1,
             u"Research %i/%i", [this] { ResearchPoint()->enabled = false; }, 1, true, u"Research 1/1"},
            {"an unresearched point does not count", CLevelGoal::BuildBuildings, 1, "research_point", 1,
             u"Research %i/%i", [this] { ResearchPoint()->state = CBuildingState::NotBuilt; }, 0, false,
             u"Research 0/1"},
            {"wood", CLevelGoal::CollectResources, 30, "wood", 1, u"Collect %i wood: %i/%i",
             [this] { board->wood = 31; }, 31, true, u"Collect 30 wood: 31/30"},
            {"gold short", CLevelGoal::CollectResources, 30, "gold", 1, u"Collect %i gold: %i/%i",
             [this] { board->gold = 29; }, 29, false, u"Collect 30 gold: 29/30"},
            {"food", CLevelGoal::CollectResources, 5, "food", 1, u"%i food (%i/%i)", [this] { board->food = 5; }, 5,
             true, u"5 food (5/5)"},
            {"coal", CLevelGoal::CollectResources, 5, "coal", 1, u"%i coal (%i/%i)", [this] { board->coal = 7; }, 7,
             true, u"5 coal (7/5)"},
            {"an unknown resource never counts", CLevelGoal::CollectResources, 1, "stone", 1, u"%i stone (%i/%i)",
             [this] { board->gold = board->food = board->wood = board->coal = 99; }, 0, false, u"1 stone (0/1)"},
            {"workers", CLevelGoal::BuyWorkers, 3, "", 1, u"Hire %i workers: %i/%i", [this] { board->workerCount = 3; },
             3, true, u"Hire 3 workers: 3/3"},
            {"customers served", CLevelGoal::CompleteMinigame, 3, "", 1, u"Served %i of %i",
             [this] { board->minigameServed = 2; }, 2, false, u"Served 2 of 3"},
            {"fires put out keep their line as written", CLevelGoal::PutOutForest, 2, "", 1, u"Put out %i fires",
             [this] { board->firesPutOut = 2; }, 2, true, u"Put out %i fires"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Open();
        CLevelGoal& goal = AddGoal(c.type, c.needCount, c.needName, c.text);
        // Must be set before UpdateGoals, which compares the building levels with it.
        goal.needUpgradeLevel = c.needUpgradeLevel;
        c.setUp();
        board->UpdateGoals(100, 100, false);
        EXPECT_EQ(goal.progress, c.progress);
        EXPECT_EQ(goal.done, c.done);
        EXPECT_EQ(goal.shownText, c.shown);
        // The goal is the only one on the board, so the level is won exactly when it is done.
        EXPECT_EQ(board->levelWon, c.done);
        // An effect is started for a goal that was reached, and an open goal has none.
        EXPECT_EQ(goal.effect != nullptr, c.done);
        Lark::ImageFont* const font = app.GetFont(Lark::CGameApp::HudFont);
        ASSERT_NE(font, nullptr);
        // The strike is to run 20 pixels past the width of the filled-in line, so it depends on
        // the shown text and not on the template.
        EXPECT_EQ(goal.strikeTarget, static_cast<float>(font->StringWidth(c.shown)) + 20);
        // Frees this board before the next Open constructs another; a plain assignment would build
        // the new one while the old still lived. The goal reference ends here too.
        board.reset();
    }
}

TEST_F(LevelGoalsTest, AReachedGoalStaysDoneAndKeepsItsLineWhenTheCountFallsAgain) {
    Open();
    // Still valid after the next AddGoal, thanks to the room reserved in Open.
    CLevelGoal& wood = AddGoal(CLevelGoal::CollectResources, 30, "wood", u"%i wood: %i/%i");
    AddGoal(CLevelGoal::CollectResources, 30, "gold", u"%i gold: %i/%i");
    board->wood = 30;
    board->UpdateGoals(0, 0, false);
    ASSERT_TRUE(wood.done);
    EXPECT_FALSE(board->levelWon);
    // The stock drops from 30 to 4, as it does when wood is spent. A done goal is no longer
    // counted, so progress and text stay at 30.
    board->wood = 4;
    board->UpdateGoals(0, 0, false);
    EXPECT_TRUE(wood.done);
    EXPECT_EQ(wood.progress, 30);
    EXPECT_EQ(wood.shownText, u"30 wood: 30/30");
    // The win needs only the open goal now.
    board->gold = 30;
    board->UpdateGoals(0, 0, false);
    // Won although just 4 wood are left: the wood goal stands by its done flag, not by the present
    // stock.
    EXPECT_TRUE(board->levelWon);
}

TEST_F(LevelGoalsTest, ALevelWithoutGoalsIsWonByTheLevelStart) {
    WriteObjects("data/levels/objects.xml", kGoalObjects);
    // No goals element is written, so nothing is open when the level start makes its first count,
    // and the level is won there.
    const std::unique_ptr<CGameBoard> empty = Make(WriteLevel(3, "background=\"data/levels/objects.xml\""));
    ASSERT_TRUE(LoadThrough(*empty));
    EXPECT_TRUE(empty->levelWon);
    // The same level with one goal and a starting stock of 0 wood against a need of 5, so the
    // start's count must leave it open.
    const std::unique_ptr<CGameBoard> withGoal =
            Make(WriteLevel(4, "background=\"data/levels/objects.xml\" wood=\"0\"",
                            "<goals><a type=\"collect_n_resources\" need_count=\"5\" need_name=\"wood\"/></goals>"));
    ASSERT_TRUE(LoadThrough(*withGoal));
    EXPECT_FALSE(withGoal->levelWon);
    ASSERT_EQ(withGoal->goals.size(), 1u);
    EXPECT_FALSE(withGoal->goals[0].done);
}

TEST_F(LevelGoalsTest, AForcedUpdateWinsAtOnceAndLaterUpdatesCountNothing) {
    Open();
    CLevelGoal& wood = AddGoal(CLevelGoal::CollectResources, 30, "wood", u"%i wood: %i/%i");
    board->UpdateGoals(0, 0, false);
    ASSERT_FALSE(board->levelWon);
    // The third argument forces the win whatever the goals say. It touches the level alone: the
    // wood goal is not marked done and gets no effect.
    board->UpdateGoals(0, 0, true);
    EXPECT_TRUE(board->levelWon);
    EXPECT_FALSE(wood.done);
    EXPECT_EQ(wood.effect, nullptr);
    board->wood = 50;
    board->UpdateGoals(0, 0, false);
    // 50 wood would meet the need of 30, but the level is already won, so the progress stays at
    // the 0 counted before the win.
    EXPECT_EQ(wood.progress, 0);
    EXPECT_FALSE(wood.done);
    EXPECT_EQ(wood.shownText, u"30 wood: 0/30");
}

TEST_F(LevelGoalsTest, TwoGoalsReachedInOneUpdateEachFlyToTheirOwnLine) {
    Open();
    // The first goal stays open on purpose, so the two that are reached belong to the second and
    // third lines.
    AddGoal(CLevelGoal::CollectResources, 30, "gold", u"a");
    AddGoal(CLevelGoal::CollectResources, 10, "wood", u"b");
    AddGoal(CLevelGoal::CollectResources, 10, "food", u"c");
    board->wood = 10;
    board->food = 10;
    board->UpdateGoals(340, 297, false);
    ASSERT_EQ(board->goals[0].effect, nullptr);
    // Lines are 20 pixels apart from y 697: goal 1 goes to 697 + 20 = 717 and goal 2 to 737. The
    // row comes from the goal's index, not from the order in which goals are reached.
    const std::vector<CFloatPoint> targets = {{40, 717}, {40, 737}};
    for (size_t line = 1; line < 3; ++line) {
        const Lark::CDrawableObject* const effect = board->goals[line].effect.get();
        ASSERT_NE(effect, nullptr) << line;
        EXPECT_EQ(effect->center, (CFloatPoint{340, 297})) << line;
        EXPECT_EQ(effect->moveTarget, targets[line - 1]) << line;
        EXPECT_EQ(effect->moveSpeed, 5) << line;
        // The trail's amplitude is a fifth of the flight's length. For goal 1 the way is (-300,
        // 420), about 516 pixels long, which gives about 103.
        const CFloatPoint way{targets[line - 1].x - 340, targets[line - 1].y - 297};
        EXPECT_FLOAT_EQ(effect->trailAmplitude, way.GetLength() / 5) << line;
    }
    EXPECT_NE(board->goals[1].effect, board->goals[2].effect);
    // Reached later, the first goal flies to the first line.
    board->gold = 30;
    board->UpdateGoals(0, 0, false);
    ASSERT_NE(board->goals[0].effect, nullptr);
    EXPECT_EQ(board->goals[0].effect->moveTarget, (CFloatPoint{40, 697}));
    // The two earlier goals are done already, so the gold goal completes the level.
    EXPECT_TRUE(board->levelWon);
}

TEST_F(LevelGoalsTest, TheGoalListStrikesThenSoundsOnceThenTicks) {
    program.write("sounds/crossing_task.ogg", "");
    // The sample is also entered in the sound fixture's list of files, under the name that Plays
    // looks for.
    sound.files.insert("sounds/crossing_task.ogg");
    Open();
    CLevelGoal& goal = AddGoal(CLevelGoal::CollectResources, 10, "wood", u"Collect %i wood: %i/%i");
    board->wood = 10;
    // Starts level with the first line and 100 pixels to the right of its target at (40, 697), so
    // the flight time is easy to work out.
    board->UpdateGoals(140, 697, false);
    ASSERT_NE(goal.effect, nullptr);
    // The test's HUD font has no glyph widths: a line of 100 pixels.
    goal.strikeTarget = 120;
    // Each holds the update in which its step was first seen; -1 means not yet, which also lets
    // the checks below record the first time only.
    int32_t arrivedAt = -1;
    int32_t crossedAt = -1;
    int32_t soundAt = -1;
    int32_t fullStrikeAt = -1;
    int32_t tickAt = -1;
    // Runs until the tick is fully shown. The limit of 1000 ends the loop if some step never
    // finishes, and the checks after it then fail.
    for (int32_t update = 0; update < 1000 && goal.checkAlpha < 1; ++update) {
        // Taken before the update, so that the change from flying to crossing is seen in the one
        // update where it happens.
        const bool flying = goal.effectState == CLevelGoal::EffectFlying;
        const size_t playsBefore = Plays("sounds/crossing_task");
        board->UpdateGoalList();
        if (flying && goal.effectState == CLevelGoal::EffectCrossing) {
            arrivedAt = update;
            ASSERT_NE(goal.effect, nullptr);
            EXPECT_EQ(goal.effect->center, (CFloatPoint{40, 697}));
            // The effect that arrived is used again to draw the strike: it now travels along the
            // line from x 40 to 40 + 120 = 160, without the sideways swing of the flight.
            EXPECT_EQ(goal.effect->moveTarget, (CFloatPoint{40 + goal.strikeTarget, 697}));
            EXPECT_EQ(goal.effect->trailAmplitude, 0);
        }
        if (crossedAt < 0 && goal.effect == nullptr) {
            crossedAt = update;
        }
        if (Plays("sounds/crossing_task") > playsBefore) {
            EXPECT_EQ(soundAt, -1) << "a second crossing sound";
            soundAt = update;
            // The sound belongs to the moment the strike is fully faded in, before the strike
            // starts to grow.
            EXPECT_EQ(goal.strikeAlpha, 1);
            EXPECT_TRUE(goal.crossSoundPlayed);
        }
        // During the flight and the fade the strike has no length yet.
        if (goal.effectState == CLevelGoal::EffectFlying || goal.strikeAlpha < 1) {
            EXPECT_EQ(goal.strikeLength, 0) << update;
        }
        if (fullStrikeAt < 0 && goal.strikeLength == goal.strikeTarget) {
            fullStrikeAt = update;
        }
        if (tickAt < 0 && goal.checkAlpha > 0) {
            tickAt = update;
        }
        // The tick must wait for the whole strike.
        if (goal.strikeLength < goal.strikeTarget) {
            EXPECT_EQ(goal.checkAlpha, 0) << update;
        }
    }
    // 100 pixels at 5 per update; the strike fades in over 50 updates, grows 2.5 pixels an update.
    EXPECT_EQ(arrivedAt, 19);
    // With arrival at update 19 and a fade of 50 updates the sound is due around update 69, and
    // one update either side is accepted.
    EXPECT_GE(soundAt, arrivedAt + 49);
    EXPECT_LE(soundAt, arrivedAt + 51);
    EXPECT_GT(fullStrikeAt, soundAt);
    // The tick may begin in the very update that completes the strike, while the strike itself has
    // to end later than the sound.
    EXPECT_GE(tickAt, fullStrikeAt);
    EXPECT_EQ(goal.checkAlpha, 1);
    EXPECT_GE(crossedAt, arrivedAt);
    EXPECT_EQ(Plays("sounds/crossing_task"), 1u);
    // One more update with everything finished: crossSoundPlayed is set, and the sound must not
    // start again.
    board->UpdateGoalList();
    EXPECT_EQ(Plays("sounds/crossing_task"), 1u);
}

}  // namespace
