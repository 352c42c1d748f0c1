/*
 * Draws a building's worker slots, progress indicator and cheat view markings into a
 * PrimitiveRecorder and checks the recorded calls. Each test registers or looks up pictures,
 * builds a building through the fixture, sets its state and fields by hand, runs one or two draw
 * methods and compares pictures, places, colours and modes. Rules in gBuildingSettings have to be
 * changed before Build, since a building works on its own copy; later changes go to the building's
 * settings member. The level object is shared by the buildings of a test, so its busy count and
 * waiting products are set before drawing.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/rules/GameRules.h"
#include "game/app/widgets/GameProgressCircle.h"
#include "game/world/BuildingFixture.h"
#include "game/world/CBuilding.h"
#include "game/world/PrimitiveRecorder.h"

// The building's progress indicator and its row of worker slots, as drawn.
namespace {

using Lark::gBuildingSettings;

// A building at (300, 400) stands on a scene object whose top-left is (236, 336).
constexpr float kPanelsSceneLeft = 236;
// Both values are the building's place less 64, so they hold for a building put at (300, 400);
// another place needs its own pair.
constexpr float kPanelsSceneTop = 336;

// Gives the drawing tests pictures of known size and a farm layout whose worker marker is at (20,
// 16) in both the built and the unbuilt folder. The sizes matter: the 20 of "worker_inside" is the
// step between slots that the first test expects.
class CBuildingPanels : public BuildingTest {
protected:
    CBuildingPanels() {
        Image("images/buildings/worker_inside.png", 20, 24);
        Image("images/buildings/worker_empty.png", 18, 22);
        Image("images/hud/progress_full_hammer.png", 30, 30);
        Image("images/hud/progress_full_hourglass.png", 32, 32);
        Image("images/hud/progress_full_2.png", 30, 30);
        Layout("farm", "stay", Object("images/markers/worker_icon", 20, 16));
        Layout("farm", "building_place", Object("images/markers/worker_icon", 20, 16));
        // The circle pictures are global, so they are built here for each test, after the picture
        // files are registered, and released in the destructor.
        Lark::BuildProgressCircleImages();
    }
    // A derived destructor runs before those of the base and its members, so the circle pictures
    // go while the fixture's app still exists.
    ~CBuildingPanels() override { Lark::FreeProgressCircleImages(); }

    // Tests compare pictures by pointer, which works because looking up the same name again yields
    // the same picture the building draws with.
    Lark::LarkImage* Picture(const std::string& name) { return app.GetImage(name, true).image; }

    // The pictures drawn, in order, with their places.
    static std::vector<std::pair<Lark::LarkImage*, CFloatPoint>> Drawn(const PrimitiveRecorder& g) {
        // Keeps just the picture and the first point of each call. Size, colour, tint and mode are
        // dropped, so a test that cares about them has to walk g.calls itself.
        std::vector<std::pair<Lark::LarkImage*, CFloatPoint>> drawn;
        for (const PrimitiveRecorder::Call& call : g.calls) {
            drawn.push_back({call.image, {call.x1, call.y1}});
        }
        return drawn;
    }
};

TEST_F(CBuildingPanels, ALongTimeBuildingShowsASlotForEachBuilderNeededTheBusyOnesFirst) {
    // The table entry is changed before Build because the building copies its rules when it is
    // made; a change made afterwards would not reach it.
    CBuildingSettings& settings = gBuildingSettings["farm"];
    settings.longTimeBuildingProcces = true;
    settings.workersToBuildCount = 3;
    const std::unique_ptr<CBuilding> farm = Build("farm", "not_build", 300, 400, "workers_inside_icon_shift 5 -3");
    // The state is set directly, so no worker has to arrive and no time has to pass. With 3
    // builders needed and 1 busy, one slot is filled and two are empty.
    farm->state = CBuildingState::Building;
    level.busyPersons = 1;
    PrimitiveRecorder g;
    // Tinting and additive mode are switched on beforehand so that the loop at the end proves the
    // slots are drawn plain, whatever the caller left set.
    g.SetTintImages(true);
    g.SetDrawMode(Lark::Graphics::DrawModeAdditive);
    farm->DrawWorkerSlots(&g);

    // Slots stand a "worker_inside" width apart from the marker plus the shift, each centred (a
    // transformed draw is placed by the picture's middle).
    const float x = kPanelsSceneLeft + 20 + 5;
    // The first slot is at x = 236 + 20 + 5 = 261 and y = 336 + 16 - 3 = 349. The next two are at
    // 281 and 301: the step stays 20 even though the empty picture is 18 wide.
    const float y = kPanelsSceneTop + 16 - 3;
    Lark::LarkImage* const inside = Picture("images/buildings/worker_inside");
    Lark::LarkImage* const empty = Picture("images/buildings/worker_empty");
    EXPECT_EQ(Drawn(g), (std::vector<std::pair<Lark::LarkImage*, CFloatPoint>>{
                                {inside, {x, y}},
                                {empty, {x + 20, y}},
                                {empty, {x + 40, y}},
                        }));
    for (const PrimitiveRecorder::Call& call : g.calls) {
        EXPECT_FALSE(call.tinted);
        EXPECT_EQ(call.mode, Lark::Graphics::DrawModeNormal);
    }
}

// Runs each state and rule combination through DrawWorkerSlots and compares the whole list of
// pictures, so a wrong count and a wrong order both fail.
TEST_F(CBuildingPanels, SlotsAreCountedByTheBuildersNeededOrTheWorkersThatFitInside) {
    struct Case {
        const char* what;
        const char* type;
        CBuildingState state;
        // Runs on the finished building and after its state is set, so it can change the
        // building's own settings without touching the shared table.
        std::function<void(CBuilding&)> setUp;
        int32_t busy;
        int32_t inside;
        int32_t empty;
    };
    // Two builders needed means two slots while building. With 3 busy both are filled and the
    // third person is not drawn; before building starts no slot shows, even with someone busy.
    const auto longTime = [](CBuilding& b) {
        b.settings.longTimeBuildingProcces = true;
        b.settings.workersToBuildCount = 2;
    };
    const auto workerInside = [](CBuilding& b) {
        b.settings.workerPlacedInside = true;
    };
    // With the worker placed inside, the level gives the number of slots: level 2 with 1 busy
    // shows one filled and one empty. A building left at its starting level shows a single slot.
    const auto levelTwo = [](CBuilding& b) {
        b.settings.workerPlacedInside = true;
        b.level = 2;
    };
    const std::vector<Case> cases = {
            {"long-time, building", "farm", CBuildingState::Building, longTime, 0, 0, 2},
            {"long-time, busy beyond the slots", "farm", CBuildingState::Building, longTime, 3, 2, 0},
            {"long-time, not started", "farm", CBuildingState::NotBuilt, longTime, 1, 0, 0},
            {"plain building, building", "farm", CBuildingState::Building, [](CBuilding&) {}, 1, 0, 0},
            {"worker inside, idle", "farm", CBuildingState::Idle, workerInside, 0, 0, 1},
            {"worker inside, level 2, working", "farm", CBuildingState::Working, levelTwo, 1, 1, 1},
            {"worker inside, delivering", "farm", CBuildingState::Delivering, levelTwo, 2, 2, 0},
            {"worker inside, waiting for inputs", "farm", CBuildingState::WaitingForInputs, levelTwo, 0, 0, 0},
            {"worker inside, upgrading", "farm", CBuildingState::Upgrading, levelTwo, 0, 0, 0},
            {"worker inside, depleted", "farm", CBuildingState::Idle,
             [](CBuilding& b) {
                 b.settings.workerPlacedInside = true;
                 b.depleted = true;
             },
             0, 0, 0},
            {"worker inside, level 0", "farm", CBuildingState::Idle,
             [](CBuilding& b) {
                 b.settings.workerPlacedInside = true;
                 b.level = 0;
             },
             0, 0, 0},
            {"water pump", "farm", CBuildingState::Working,
             [](CBuilding& b) {
                 b.settings.workerPlacedInside = true;
                 b.isPump = true;
                 // Level 5 does not bring five slots here: one filled and one empty make two.
                 b.level = 5;
             },
             1, 1, 1},
            {"disabled", "farm", CBuildingState::Working,
             [](CBuilding& b) {
                 b.settings.workerPlacedInside = true;
                 // Disabling hides the slots even though the building is working and a person is
                 // busy.
                 b.SetEnabled(false);
             },
             1, 0, 0},
    };
    Lark::LarkImage* const inside = Picture("images/buildings/worker_inside");
    Lark::LarkImage* const empty = Picture("images/buildings/worker_empty");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<CBuilding> building = Build(c.type, "stay");
        building->state = c.state;
        c.setUp(*building);
        // The level outlives the building of each round, so the busy count is written again for
        // every case.
        level.busyPersons = c.busy;
        PrimitiveRecorder g;
        building->DrawWorkerSlots(&g);
        // The filled slots come first and the empty ones after them; a count of zero adds nothing,
        // so a case with no slots expects an empty list.
        std::vector<Lark::LarkImage*> expected(static_cast<size_t>(c.inside), inside);
        expected.insert(expected.end(), static_cast<size_t>(c.empty), empty);
        std::vector<Lark::LarkImage*> drawn;
        for (const PrimitiveRecorder::Call& call : g.calls) {
            drawn.push_back(call.image);
        }
        EXPECT_EQ(drawn, expected);
    }
}

// Follows one farm through a job, the fade after it and the start of another job. The steps depend
// on each other, because the fade shows the picture remembered from the draws before it.
TEST_F(CBuildingPanels, TheProgressIndicatorShowsTheWorkAndFadesWithItsAlpha) {
    const std::unique_ptr<CBuilding> farm = Build("farm", "not_build");
    Lark::LarkImage* const hammer = Picture("images/hud/progress_full_hammer");
    Lark::LarkImage* const hourglass = Picture("images/hud/progress_full_hourglass");
    // If both names led to one picture, the later checks of which one is shown would pass without
    // proving anything.
    ASSERT_NE(hammer, hourglass);
    // The pictures are numbered 0 to 30; the test stops here rather than index past the end of the
    // list.
    ASSERT_EQ(Lark::gProgressCircleImages.size(), 31u);
    const auto circle = [](size_t index) {
        return Lark::gProgressCircleImages[index].get();
    };
    farm->state = CBuildingState::Building;
    farm->workDuration = 4;
    // One of 4 units is done, a quarter of the way. On a scale of 30 that is 7.5, and picture 8 is
    // expected.
    farm->workElapsed = 1;
    farm->progressPosX = 310;
    farm->progressPosY = 280;

    struct Case {
        float alpha;
        bool tinted;
        int32_t shownAlpha;
    };
    // The alpha is scaled to 255 and cut to a whole number, so 0.5 gives 127.5 and then 127. At
    // full alpha no tint is used. While the work runs, alpha 0 still draws both pictures, fully
    // transparent.
    for (const Case& c : {Case{1, false, 255}, Case{0.5f, true, 127}, Case{0, true, 0}}) {
        SCOPED_TRACE(c.alpha);
        farm->progressAlpha = c.alpha;
        PrimitiveRecorder g;
        g.SetColor(Lark::Color(255, 255, 255, 255));
        g.SetDrawMode(Lark::Graphics::DrawModeAdditive);
        farm->DrawProgressBar(&g);
        EXPECT_EQ(Drawn(g), (std::vector<std::pair<Lark::LarkImage*, CFloatPoint>>{{hammer, {310, 280}},
                                                                                   {circle(8), {310, 280}}}));
        for (const PrimitiveRecorder::Call& call : g.calls) {
            EXPECT_EQ(call.what, "image full");
            EXPECT_EQ(call.tinted, c.tinted);
            EXPECT_EQ(call.color.alpha, c.shownAlpha);
            EXPECT_EQ(call.mode, Lark::Graphics::DrawModeNormal);
        }
        // Tinting has to be off again afterwards, or later drawing with the same graphics object
        // would fade too.
        EXPECT_FALSE(g.GetTintImages());
    }

    // Once the work is over, the last picture shows full while it fades out.
    farm->state = CBuildingState::Idle;
    // The current icon is changed to the hourglass on purpose: the fade must still show the hammer
    // from the finished job, together with the last circle picture, number 30.
    farm->progressIcon = app.GetImage("images/hud/progress_full_hourglass", true);
    farm->progressAlpha = 0.6f;
    PrimitiveRecorder fading;
    farm->DrawProgressBar(&fading);
    EXPECT_EQ(Drawn(fading),
              (std::vector<std::pair<Lark::LarkImage*, CFloatPoint>>{{hammer, {310, 280}}, {circle(30), {310, 280}}}));
    // With no work running, alpha 0 ends the drawing altogether, unlike the transparent draw
    // during the job.
    farm->progressAlpha = 0;
    PrimitiveRecorder gone;
    farm->DrawProgressBar(&gone);
    EXPECT_TRUE(gone.calls.empty());

    // A new job takes the current picture.
    farm->state = CBuildingState::Upgrading;
    farm->progressAlpha = 1;
    PrimitiveRecorder upgrading;
    farm->DrawProgressBar(&upgrading);
    // Checked first because front() on an empty list is undefined.
    ASSERT_FALSE(upgrading.calls.empty());
    EXPECT_EQ(upgrading.calls.front().image, hourglass);
}

// Separates the states that show the indicator from those that hide it. A worker placed inside
// hides it during work but not during construction, while a named resource concentrate hides it
// during work and repair.
TEST_F(CBuildingPanels, NoIndicatorWhileProductsWaitNorForBuildingsThatShowTheirWorkInside) {
    struct Case {
        const char* what;
        CBuildingState state;
        std::function<void(CBuilding&)> setUp;
        bool drawn;
    };
    const std::vector<Case> cases = {
            {"working", CBuildingState::Working, [](CBuilding&) {}, true},
            {"delivering", CBuildingState::Delivering, [](CBuilding&) {}, true},
            {"working, a product collected", CBuildingState::Working, [](CBuilding& b) { b.waitingProducts = {8}; },
             true},
            {"working, a product waiting", CBuildingState::Working, [](CBuilding& b) { b.waitingProducts = {7}; },
             false},
            {"worker inside, working", CBuildingState::Working,
             [](CBuilding& b) { b.settings.workerPlacedInside = true; }, false},
            {"worker inside, building", CBuildingState::Building,
             [](CBuilding& b) { b.settings.workerPlacedInside = true; }, true},
            {"concentrate, working", CBuildingState::Working,
             [](CBuilding& b) { b.settings.resourceConcentrateName = "gold"; }, false},
            {"concentrate, repairing", CBuildingState::Repairing,
             [](CBuilding& b) { b.settings.resourceConcentrateName = "gold"; }, false},
    };
    // The level reports only product 7 as still waiting. A building that lists 7 hides its
    // indicator, while one that lists 8 counts as collected and shows it.
    level.waiting = {7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<CBuilding> farm = Build("farm", "stay");
        farm->state = c.state;
        farm->progressAlpha = 1;
        c.setUp(*farm);
        PrimitiveRecorder g;
        farm->DrawProgressBar(&g);
        EXPECT_EQ(!g.calls.empty(), c.drawn);
        // Emptied before the farm is destroyed at the end of the round, so its destructor does not
        // meet these made-up products.
        farm->waitingProducts.clear();
    }
}

// The half pixel in the building's x checks that the marker lands on a whole pixel: 300.5 gives
// 295, which is 300 less 5. Its y is 336 + 112 - 2 = 446.
TEST_F(CBuildingPanels, TheCheatViewMarksTheSortKeyAndFillsTheLayoutsRectangle) {
    Image("images/test/body.png", 100, 60);
    Layout("well", "stay", Object("images/test/body", 64, 64) + Object("images/markers/y_sort_pos", 64, 112));
    const std::unique_ptr<CBuilding> well = Build("well", "stay", 300.5f, 400);
    PrimitiveRecorder g;
    // An unusual colour shows that the sort marker is filled with the colour already set on the
    // graphics object.
    g.SetColor(Lark::Color(10, 20, 30, 40));
    well->DrawSortPosMarker(&g);
    well->DrawLayoutBounds(&g);
    ASSERT_EQ(g.calls.size(), 2u);
    EXPECT_EQ(g.calls[0].what, "fill");
    EXPECT_EQ(g.calls[0].x1, 295);
    EXPECT_EQ(g.calls[0].y1, kPanelsSceneTop + 112 - 2);
    // For a fill, x2 and y2 hold the width and height, not the opposite corner.
    EXPECT_EQ(g.calls[0].x2, 4);
    EXPECT_EQ(g.calls[0].y2, 10);
    EXPECT_EQ(g.calls[0].color, Lark::Color(10, 20, 30, 40));
    const Lark::Rect bounds = well->GetLayoutBounds();
    // An empty rectangle would make the comparisons below pass without showing that the layout was
    // measured.
    ASSERT_GT(bounds.width, 0);
    EXPECT_EQ(g.calls[1].what, "fill");
    EXPECT_EQ(g.calls[1].x1, static_cast<float>(bounds.x));
    EXPECT_EQ(g.calls[1].y1, static_cast<float>(bounds.y));
    EXPECT_EQ(g.calls[1].x2, static_cast<float>(bounds.width));
    EXPECT_EQ(g.calls[1].y2, static_cast<float>(bounds.height));
}

}  // namespace
