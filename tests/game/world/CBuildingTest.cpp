/*
 * Builds buildings from a type name, a start state and an optional command string, then checks the
 * fields the constructor leaves behind. One fixture prepares pictures, layouts and rules for
 * construction itself; the other gives a farm numbered costs so that options can be told from
 * defaults. Rules are read from the global gBuildingSettings when a building is made, so tests
 * change the table first and call Build afterwards. Effects outside the building are read from the
 * level's call log, the engine log and the level's board.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/rules/GameRules.h"
#include "game/persons/CPerson.h"
#include "game/world/BuildingFixture.h"
#include "game/world/CBuilding.h"

// A building's construction from its scene object, type and start state, and the options a level
// gives it.
namespace {

using Lark::gBuildingSettings;

// Supplies what the constructor looks up: icon pictures, a layout for eight types in three
// folders, and rules that differ enough between types to show which entry was used.
class CBuildingConstruction : public BuildingTest {
protected:
    CBuildingConstruction() {
        for (const char* picture : {"images/buildings/worker_icon", "images/buildings/main_person_icon",
                                    "images/hud/progress_full_hammer", "images/hud/progress_full_hourglass"}) {
            Image(std::string(picture) + ".png", 24, 24);
        }
        for (const char* type :
             {"gold_mine_mirror", "camp", "research_point", "indian_hut", "farm", "bridge", "lodge", "neighbor"}) {
            // Each type gets all three folders, so a test can use any of these start states
            // without a missing layout. "ghost" is left out on purpose and serves as the type
            // without files.
            for (const char* folder : {"stay", "building_place", "broken"}) {
                Layout(type, folder, Object("images/markers/path", 64, 124));
            }
        }
        // The rules are stored under "gold_mine" although the layouts are for "gold_mine_mirror":
        // a mirrored building finds its rules by its base type and its layout by its full name.
        CBuildingSettings& mine = gBuildingSettings["gold_mine"];
        mine.spawnShiftX = 12;
        mine.spawnShiftY = 5;
        mine.interactionName = "digg";
        CBuildingSettings& hut = gBuildingSettings["indian_hut"];
        // The hut takes its resource from this command when it is the first button. The count of
        // 20 differs from the 25 that the hut has otherwise, so the source can be told apart.
        CActionButtonSettings trade;
        trade.kind = ActionBuyFood1;
        trade.produceName = "food";
        trade.produceCount = 20;
        hut.actionButtons = {trade};
        gBuildingSettings["farm"].buildInteractionName = "farm_build";
        gBuildingSettings["bridge"].buildInteractionName = "bridge_build";
        gBuildingSettings["bridge"].obstacle = true;
    }
};

// Each row pairs a type and start state with what construction should derive from them. "ruined"
// and "not_build" both give an unbuilt farm in the same folder, but only "not_build" takes the
// farm's own build interaction.
TEST_F(CBuildingConstruction, TypeAndStartStateChooseSettingsLayoutAndInteraction) {
    struct Case {
        const char* type;
        const char* state;
        const char* baseType;
        const char* folder;
        CBuildingState built;
        const char* interaction;
        bool heroWorks;
        // Mirroring turns the sign, so the mine's 12 becomes -12; types without a shift stay at 0.
        float spawnShiftX;
        float spawnLead;
        bool residence;
        // Expected for the unbuilt rows alone: a broken bridge has no preview, just like a
        // finished building.
        bool preview;
    };
    const std::vector<Case> cases = {
            {"gold_mine_mirror", "stay", "gold_mine", "stay", CBuildingState::Idle, "digg", false, -12, 2.6f, false,
             false},
            {"camp", "stay", "camp", "stay", CBuildingState::Idle, "build_building", false, 0, 0, true, false},
            {"camp", "not_build", "camp", "building_place", CBuildingState::NotBuilt, "build_building", false, 0, 0,
             false, true},
            {"research_point", "not_build", "research_point", "building_place", CBuildingState::NotBuilt, "research",
             true, 0, 0, false, true},
            {"indian_hut", "stay", "indian_hut", "stay", CBuildingState::Idle, "trade", true, 0, 0, false, false},
            {"farm", "ruined", "farm", "building_place", CBuildingState::NotBuilt, "build_building", false, 0, 2.6f,
             false, true},
            {"farm", "not_build", "farm", "building_place", CBuildingState::NotBuilt, "farm_build", false, 0, 2.6f,
             false, true},
            {"bridge", "broken", "bridge", "broken", CBuildingState::Broken, "bridge_build", false, 0, 0, false, false},
            // No layout files: an empty layout of the same path, and the defaults of the rules.
            {"ghost", "stay", "ghost", "stay", CBuildingState::Idle, "build_building", false, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        // The type alone would not identify a row, since camp and farm appear with several states.
        SCOPED_TRACE(std::string(c.type) + " " + c.state);
        const std::unique_ptr<CBuilding> building = Build(c.type, c.state, 300, 400);
        EXPECT_EQ(building->typeName, c.type);
        EXPECT_EQ(building->baseType, c.baseType);
        // Stops the test before the path is read through a null pointer.
        ASSERT_NE(building->layoutBoard, nullptr);
        EXPECT_EQ(building->layoutBoard->GetPath(),
                  std::string("data/buildings/") + c.type + "/" + c.folder + "/back.xml");
        EXPECT_EQ(building->state, c.built);
        EXPECT_EQ(building->GetActionName(), c.interaction);
        EXPECT_EQ(building->heroWorks, c.heroWorks);
        EXPECT_EQ(building->settings.spawnShiftX, c.spawnShiftX);
        EXPECT_EQ(building->settings.spawnLead, c.spawnLead);
        EXPECT_EQ(building->IsResidence(), c.residence);
        EXPECT_EQ(building->builtPreview != nullptr, c.preview);
        // Pictures are compared by pointer, so this has to find the same loaded picture that the
        // building holds.
        const auto picture = [this](const char* name) {
            return app.GetImage(name, false).image;
        };
        // The cost icon follows who does the work: the main person's picture where heroWorks is
        // set, the worker's otherwise.
        EXPECT_EQ(building->workerCostImage.image,
                  picture(c.heroWorks ? "images/buildings/main_person_icon" : "images/buildings/worker_icon"));
        // Unbuilt and broken buildings start with the hammer, finished ones with the hourglass.
        // The copy checked next has to match from the start, because it is what a fading indicator
        // shows.
        EXPECT_EQ(building->progressIcon.image, picture(building->IsBuilt() ? "images/hud/progress_full_hourglass"
                                                                            : "images/hud/progress_full_hammer"));
        EXPECT_EQ(building->progressIconCopy.image, building->progressIcon.image);
        EXPECT_EQ(building->effectX, 300);
        EXPECT_EQ(building->effectY, 400);
        EXPECT_EQ(building->sortY, 400);
    }
    // The settings of the table stay as the rules read them: each building changes its own copy.
    EXPECT_EQ(gBuildingSettings["gold_mine"].spawnShiftX, 12);
    EXPECT_FALSE(gBuildingSettings["camp"].isResidence);
}

// Covers what the constructor adds for particular types beyond the rules table, and the conditions
// under which it does so.
TEST_F(CBuildingConstruction, TypesSetThemselvesUp) {
    const std::unique_ptr<CBuilding> camp = Build("camp", "stay");
    EXPECT_TRUE(camp->settings.isResidence);
    // A finished camp starts with one main person and one worker counted as residents, without any
    // call to SetResidentCount.
    EXPECT_EQ(camp->residentCounts, (std::map<std::string, int32_t>{{"main_person", 1}, {"worker", 1}}));

    const std::unique_ptr<CBuilding> hut = Build("indian_hut", "stay");
    EXPECT_EQ(hut->forcedDirection, "right");
    EXPECT_EQ(hut->settings.resourceName, "food");
    EXPECT_EQ(hut->settings.resourceCount, 20);
    // Without the trading command first, the hut keeps what its rules yield.
    gBuildingSettings["indian_hut"].actionButtons.insert(gBuildingSettings["indian_hut"].actionButtons.begin(),
                                                         CActionButtonSettings{});
    // The temporary building lives until the end of the statement, long enough for its count to be
    // read.
    EXPECT_EQ(Build("indian_hut", "stay")->settings.resourceCount, 25);

    const std::unique_ptr<CBuilding> research = Build("research_point", "not_build");
    EXPECT_TRUE(research->settings.isResearchPoint);
    EXPECT_TRUE(research->IsResearchPoint());

    // Two objects share one picture path, so finding both shows that the neighbor collects every
    // match and not just the first. They have to be on the board before Build.
    levelBoard.AddObject(new Lark::CDrawableObject("images/levels/border_post_sort", &levelBoard));
    levelBoard.AddObject(new Lark::CDrawableObject("images/levels/border_post_sort", &levelBoard));
    gBuildingSettings["neighbor"].obstacle = true;
    const std::unique_ptr<CBuilding> neighbor = Build("neighbor", "not_build", 200, 333);
    EXPECT_TRUE(neighbor->heroWorks);
    EXPECT_EQ(neighbor->borderPosts.size(), 2u);
    // The sort key is the building's own y, even with the obstacle rule set.
    EXPECT_EQ(neighbor->GetSortY(), 333);
}

TEST_F(CBuildingConstruction, ABuiltLodgeHasTheLevelMakeItsOwnWorker) {
    // Declared before the buildings, so it is destroyed after them and outlives any pointer they
    // keep to it.
    CPerson worker(&level, nullptr, "worker", nullptr);
    // The test level hands out this person whenever it is asked to create one.
    level.createdPerson = &worker;
    const std::unique_ptr<CBuilding> unbuilt = Build("lodge", "not_build");
    EXPECT_EQ(level.log.count("CreatePerson"), 0);
    const std::unique_ptr<CBuilding> lodge = Build("lodge", "stay");
    ASSERT_EQ(level.log.count("CreatePerson"), 1);
    // The lodge passes itself as the owner, which ties the new worker to that building and to no
    // other.
    EXPECT_EQ(level.log.last("CreatePerson")->pointer(0), lodge.get());
    EXPECT_EQ(level.log.last("CreatePerson")->string(1), "worker");
    ASSERT_EQ(level.log.count("SetLodgeWorker"), 1);
    EXPECT_EQ(level.log.last("SetLodgeWorker")->pointer(0), &worker);
    // A level that makes no worker is not asked to mark one.
    level.createdPerson = nullptr;
    const std::unique_ptr<CBuilding> second = Build("lodge", "stay");
    // The log keeps adding up over the whole test, so a count that stays at 1 means the second
    // lodge made no further call.
    EXPECT_EQ(level.log.count("SetLodgeWorker"), 1);
}

// Both buildings have the worker placed inside; only the interaction differs. Without an
// interactionName of its own the worker is not shown, and with "weeding" it is. The flag is
// settled at construction, so the rule changes between the two builds.
TEST_F(CBuildingConstruction, AWorkerInsideIsHiddenOnlyWhileItBuildsThere) {
    gBuildingSettings["farm"].workerPlacedInside = true;
    EXPECT_FALSE(Build("farm", "stay")->workerShownAtWork);
    gBuildingSettings["farm"].interactionName = "weeding";
    EXPECT_TRUE(Build("farm", "stay")->workerShownAtWork);
}

TEST_F(CBuildingConstruction, AMissingLayoutGivesAnEmptyBoardTheOwnPlaceAndOneLogLine) {
    // The only way point on the level, so the building has to pick it even though its layout names
    // no place to stand.
    WayPoint(320, 500);
    // Drops whatever the setup logged, so only messages from the build are counted.
    engineLog.clear();
    const std::unique_ptr<CBuilding> building = Build("ghost", "stay", 300, 400);
    ASSERT_NE(building->layoutBoard, nullptr);
    EXPECT_TRUE(building->layoutBoard->objects.empty());
    // With no marker in the layout, the building's own place serves as the interaction point and
    // as the x of the queue marker, while the info panel's y stays 0.
    EXPECT_EQ(building->interactionPoints, (std::vector<CFloatPoint>{{300, 400}}));
    EXPECT_EQ(building->wayPoints, (std::vector<CWayPoint*>{points.back().get()}));
    EXPECT_EQ(building->queueMarkerX, 300);
    EXPECT_EQ(building->infoPanelY, 0);
    int32_t lines = 0;
    // Counts only lines that name the layout file, so other messages do not matter, but reporting
    // the same file twice would fail.
    for (const std::string& line : engineLog.lines()) {
        lines += line.find("data/buildings/ghost/stay/back.xml") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);

    // A file that is no XML reads the same way; a readable empty layout says nothing.
    program.write("data/buildings/ghost/broken/back.xml", "<layout><Object image=");
    // "building_place" is the folder read for "not_build". An empty layout is valid, so the build
    // below has to leave the log silent.
    Layout("ghost", "building_place", "");
    Layout("ghost", "stay", "");
    engineLog.clear();
    EXPECT_TRUE(Build("ghost", "broken")->layoutBoard->objects.empty());
    EXPECT_EQ(engineLog.lines().size(), 1u);
    engineLog.clear();
    const std::unique_ptr<CBuilding> empty = Build("ghost", "not_build");
    EXPECT_TRUE(engineLog.lines().empty());
    EXPECT_TRUE(empty->layoutBoard->objects.empty());
}

TEST_F(CBuildingConstruction, TheFiveAnswersOfTheLevelStart) {
    const std::unique_ptr<CBuilding> camp = Build("camp", "stay");
    // Walks through the states by number. The camp is a residence only in state 4, which is Idle,
    // and counts as built from 4 upwards, so both answers depend on the order of the enum's
    // values.
    for (int32_t state = 0; state <= 8; ++state) {
        camp->state = static_cast<CBuildingState>(state);
        EXPECT_EQ(camp->IsResidence(), state == 4) << state;
        EXPECT_EQ(camp->IsBuilt(), state >= 4) << state;
    }
    // Only the camp is a residence by its type.
    EXPECT_FALSE(Build("farm", "stay")->IsResidence());

    EXPECT_TRUE(camp->sceneObject->collidable);
    // Disabling also takes the scene object out of collision, and enabling puts it back; the two
    // flags have to move together.
    camp->SetEnabled(false);
    EXPECT_FALSE(camp->enabled);
    EXPECT_FALSE(camp->sceneObject->collidable);
    camp->SetEnabled(true);
    EXPECT_TRUE(camp->sceneObject->collidable);

    // Replaces the farm layout from the fixture. The bounds are relative to the scene object, so
    // the corner (4, 8) moves by its top-left (236, 336) to (240, 344), while the size stays as
    // written.
    program.write("data/buildings/farm/stay/back.xml", "<layout bounds=\"4 8 120 100\"/>");
    const std::unique_ptr<CBuilding> farm = Build("farm", "stay", 300, 400);
    const Lark::Rect bounds = farm->GetLayoutBounds();
    EXPECT_EQ(bounds.x, 236 + 4);
    EXPECT_EQ(bounds.y, 336 + 8);
    EXPECT_EQ(bounds.width, 120);
    EXPECT_EQ(bounds.height, 100);

    // The mirrored name does not count as a research point, although the plain "research_point"
    // does.
    EXPECT_FALSE(Build("research_point_mirror", "stay")->IsResearchPoint());
    EXPECT_FALSE(camp->IsResearchPoint());
}

// Removing an unknown name adds no entry, and the first add creates one at 1. After that the
// counters follow every call, even below zero: main_person goes 1, 0, -1. Callers have to keep
// adds and removals in balance themselves.
TEST_F(CBuildingConstruction, ResidentCountersStartAtOneAndAreNotClamped) {
    const std::unique_ptr<CBuilding> camp = Build("camp", "stay");
    camp->RemoveIncomingResident("worker");
    camp->RemovePersonInside("worker");
    EXPECT_TRUE(camp->incomingResidents.empty());
    EXPECT_TRUE(camp->personsInside.empty());
    camp->AddIncomingResident("worker");
    camp->AddIncomingResident("worker");
    camp->AddIncomingResident("main_person");
    camp->RemoveIncomingResident("main_person");
    camp->RemoveIncomingResident("main_person");
    EXPECT_EQ(camp->incomingResidents, (std::map<std::string, int32_t>{{"main_person", -1}, {"worker", 2}}));
    camp->AddPersonInside("sheriff");
    camp->RemovePersonInside("sheriff");
    camp->AddPersonInside("worker");
    // A counter that falls back to 0 keeps its entry, so having an entry does not mean that
    // someone is inside.
    EXPECT_EQ(camp->personsInside, (std::map<std::string, int32_t>{{"sheriff", 0}, {"worker", 1}}));
    camp->SetResidentCount("worker", 7);
    // SetResidentCount overwrites the number without checking it: the worker's 1 becomes 7, and -2
    // is stored as given.
    camp->SetResidentCount("sheriff", -2);
    EXPECT_EQ(camp->residentCounts,
              (std::map<std::string, int32_t>{{"main_person", 1}, {"sheriff", -2}, {"worker", 7}}));
}

// Gives the farm costs that are all different: 1, 2, 3 and 4 for building in gold, food, wood and
// coal, and 5, 6 and 7 for repair in gold, food and wood. Any mix-up or leftover default then
// shows in the result.
class CBuildingOptions : public BuildingTest {
protected:
    CBuildingOptions() {
        Layout("farm", "stay", Object("images/markers/path", 64, 124));
        NumberedCosts("farm");
    }
};

// Each row builds a farm with one command and reads one value back. A command checked for several
// values is repeated, once per value.
TEST_F(CBuildingOptions, OptionsTakeTheirWordsAndShortOrUnknownOnesAreDropped) {
    struct Case {
        const char* command;
        std::function<double(const CBuilding&)> got;
        double expected;
    };
    // Packs three costs into one number, two digits for each of the lower two: gold 1, food 2 and
    // wood 3 give 10203. A single comparison then checks all three and shows which one is off.
    const auto buildCosts = [](const CBuilding& b) {
        return b.settings.goldBuildCost * 10000 + b.settings.foodBuildCost * 100 + b.settings.woodBuildCost;
    };
    const auto repairCosts = [](const CBuilding& b) {
        return b.settings.goldRepairCost * 10000 + b.settings.foodRepairCost * 100 + b.settings.woodRepairCost;
    };
    // Stays at -1 when no limit was given, which is how the row with the missing number shows that
    // its option was dropped.
    const auto limit = [](const CBuilding& b) {
        return b.settings.spawnResourceCountBeforeEmpty;
    };
    // An option that lacks words changes nothing, and reading goes on with the next word: after
    // "build_cost", the words "force_interaction_direction up" are too few for three costs but
    // still set the direction. Text that is no number reads as 0, so "abc 7 -2" gives 700 - 2 =
    // 698, and "12abc" reads as 12. Numbers too large stop at the greatest int or float.
    const std::vector<Case> cases = {
            {"workers_inside_icon_shift   5  -3 dialog_by_click d1",
             [](const CBuilding& b) { return b.workersIconShiftX; }, 5},
            {"workers_inside_icon_shift   5  -3 dialog_by_click d1",
             [](const CBuilding& b) { return b.workersIconShiftY; }, -3},
            {"workers_inside_icon_shift   5  -3 dialog_by_click d1",
             [](const CBuilding& b) { return b.clickDialog == "d1"; }, 1},
            {"build_cost 10 20", buildCosts, 10203},
            {"build_cost 10 20 30", buildCosts, 102030},
            {"build_cost force_interaction_direction up", buildCosts, 10203},
            {"build_cost force_interaction_direction up", [](const CBuilding& b) { return b.forcedDirection == "up"; },
             1},
            {"foo spawn_resource_count_before_empty 3", limit, 3},
            {"spawn_resource_count_before_empty", limit, -1},
            {"spawn_resource_count_before_empty 12abc", limit, 12},
            {"repair_cost abc 7 -2", repairCosts, 700 - 2},
            {"repair_cost 1 2", repairCosts, 50607},
            {"spawn_resource_unical_shift 1.5 -2.25", [](const CBuilding& b) { return b.spawnShiftX; }, 1.5},
            {"spawn_resource_unical_shift 1.5 -2.25", [](const CBuilding& b) { return b.spawnShiftY; }, -2.25},
            {" force_interaction_direction left", [](const CBuilding& b) { return b.forcedDirection == "left"; }, 1},
            {"force_interaction_direction", [](const CBuilding& b) { return b.forcedDirection.empty(); }, 1},
            {"spawn_resource_count_before_empty 99999999999", limit, 2147483647},
            {"workers_inside_icon_shift 1e39 -1e39", [](const CBuilding& b) { return b.workersIconShiftX; },
             3.4028234663852886e38},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CBuilding> building = Build("farm", "stay", 300, 400, c.command);
        // Exact comparison works here because the fractions used, such as 1.5 and -2.25, have
        // exact float values.
        EXPECT_EQ(c.got(*building), c.expected) << c.command;
        // The command is cleared from the scene object even when its options were unknown or too
        // short.
        EXPECT_TRUE(building->sceneObject->secondCommand.empty()) << c.command;
    }
}

TEST_F(CBuildingOptions, ALongTimeBuildingOwesWhatItsBuildCostsSay) {
    CBuildingSettings& fallen = gBuildingSettings["fallen_tree"];
    // Copies the farm's numbered costs. The long-time flag has to be set after this line, since
    // the copy overwrites the whole entry.
    fallen = gBuildingSettings["farm"];
    fallen.longTimeBuildingProcces = true;
    struct Case {
        const char* command;
        std::vector<int32_t> owed;
    };
    // The debt is taken after the options are read, so a full "build_cost" replaces 1, 2, 3 with
    // 10, 20, 30. Coal is not part of that option and stays 4. Two numbers are too few, and the
    // costs of the rules remain.
    const std::vector<Case> cases = {
            {"", {1, 2, 3, 4}},
            {"build_cost 10 20 30", {10, 20, 30, 4}},
            {"build_cost 10 20", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CBuilding> building = Build("fallen_tree", "not_build", 300, 400, c.command);
        EXPECT_EQ(
                (std::vector<int32_t>{building->owedGold, building->owedFood, building->owedWood, building->owedCoal}),
                c.owed)
                << c.command;
        // The undisplayed amounts start equal to the debt.
        EXPECT_EQ((std::vector<int32_t>{building->undisplayedGold, building->undisplayedFood, building->undisplayedWood,
                                        building->undisplayedCoal}),
                  c.owed)
                << c.command;
    }
    // A building built at once owes nothing.
    EXPECT_EQ(Build("farm", "not_build", 300, 400, "build_cost 10 20 30")->owedGold, 0);
}

// The icon belongs to the level rather than to one building: the first dialog adds it to the board
// and later buildings find it there by name.
TEST_F(CBuildingOptions, AClickDialogUsesTheLevelsAttentionIconOrAddsOne) {
    const std::unique_ptr<CBuilding> first = Build("farm", "stay", 300, 400, "dialog_by_click data/d1.xml");
    Lark::CDrawableObject* const icon = levelBoard.FindObjectByName("attention_icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(first->attentionIcon, icon);
    EXPECT_EQ(icon->GetImagePath(), "images/town_hud/attention_icon");
    // The icon stands 12 to the left of and 80 above the building's place: 300 - 12 = 288 and 400
    // - 80 = 320.
    EXPECT_EQ(icon->GetPosition(), (CFloatPoint{288, 320}));
    EXPECT_TRUE(icon->drawnByOwner);
    EXPECT_FALSE(icon->ownerDrawnNotHit);
    EXPECT_EQ(icon->highlightLimit, 70);
    EXPECT_EQ(levelBoard.objects.size(), 1u);

    const std::unique_ptr<CBuilding> second = Build("farm", "stay", 500, 200, "dialog_by_click data/d2.xml");
    EXPECT_EQ(second->attentionIcon, icon);
    // The board still holds one object, so the second building reused the icon instead of adding
    // its own.
    EXPECT_EQ(levelBoard.objects.size(), 1u);

    // Without a level scene the dialog is kept and no icon is made.
    level.sceneBoard = nullptr;
    const std::unique_ptr<CBuilding> lonely = Build("farm", "stay", 300, 400, "dialog_by_click data/d3.xml");
    EXPECT_EQ(lonely->clickDialog, "data/d3.xml");
    EXPECT_EQ(lonely->attentionIcon, nullptr);
}

// Mirroring changes the shift in the building's settings, while the option goes to a separate
// field of the building. An option is therefore taken as written, 3 and not -3, and the mirrored
// -7 stays beneath it.
TEST_F(CBuildingOptions, AMirroredGoldMineTurnsItsSpawnShiftAndAnOptionReplacesIt) {
    Layout("gold_mine_mirror", "stay", "");
    // Set under the base type, which is where a mirrored mine looks for its rules.
    gBuildingSettings["gold_mine"].spawnShiftX = 7;
    const std::unique_ptr<CBuilding> mirrored = Build("gold_mine_mirror", "stay");
    EXPECT_EQ(mirrored->settings.spawnShiftX, -7);
    EXPECT_TRUE(mirrored->isMirror);
    const std::unique_ptr<CBuilding> shifted =
            Build("gold_mine_mirror", "stay", 300, 400, "spawn_resource_unical_shift 3 4");
    EXPECT_EQ(shifted->spawnShiftX, 3);
    EXPECT_EQ(shifted->settings.spawnShiftX, -7);
}

}  // namespace
