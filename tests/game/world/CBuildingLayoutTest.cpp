/*
 * Builds buildings from layouts, pictures and way points set up on the fixture, then compares
 * their fields, boards and logged calls with worked values. The set-up comes before Build, because
 * the building takes its layout, icon and work points while it is made. Marker places are written
 * in layout coordinates and expected in scene coordinates, shifted by the building's top-left.
 * Later steps change a building's fields directly and call its loading, rechecking or drawing
 * method again to see what follows and what is kept. The level's call log shows what the fields do
 * not, such as the radius of a way point search.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/rules/GameRules.h"
#include "game/scenes/SceneObjectFixture.h"
#include "game/world/BuildingFixture.h"
#include "game/world/CBuilding.h"
#include "game/world/CPulse.h"

// The layout boards of buildings: their markers, the work points they give, the HUD icons of each
// look, the sort key and the glow.
namespace {

using Lark::gBuildingSettings;

// The objects of the layout named by their file names, in order.
std::vector<std::string> Names(const Lark::CBaseBoard& board) {
    std::vector<std::string> names;
    for (const Lark::CDrawableObject* object : board.objects) {
        names.push_back(object->GetName());
    }
    return names;
}

// A building at (300, 400) stands on a scene object whose top-left is (236, 336).
constexpr float kLeft = 236;
// Adding kLeft and kTop turns layout coordinates into scene ones: layout (64, 64) becomes (300,
// 400), the building's own place.
constexpr float kTop = 336;

// Covers a first reading with a full set of markers and then a second layout with few, to tell
// fields that are overwritten from those that are kept or cleared.
TEST_F(BuildingTest, MarkersAreReadAndRemovedWhileSelectionAndMouseOverStayForTheBuilding) {
    Image("images/test/body.png", 128, 128);
    Layout("farm", "stay",
           Object("images/buildings/common/selection", 64, 64) + Object("images/buildings/common/mouse_over", 64, 64) +
                   Object("images/test/body", 64, 64) + Object("images/markers/path", 64, 124) +
                   Object("images/markers/queue_marker", 64, -12) + Object("images/markers/worker_icon", 20, 16) +
                   Object("images/markers/button_upgrade", 112, 12) +
                   Object("images/markers/remove_by_robber_path", 10, 20) +
                   Object("images/markers/info_panel_pos", 64, -30) +
                   Object("images/markers/interaction_dircetion_marker", 64, 80) +
                   Object("images/markers/y_sort_pos", 64, 112) + Object("images/markers/obstacle_path", 30, 40));
    // Moves the worker icon and the sort marker and leaves out the rest, so the later load
    // separates changed fields from kept ones.
    Layout("farm", "stay_level_2",
           Object("images/test/body", 64, 64) + Object("images/markers/worker_icon", 30, 30) +
                   Object("images/markers/y_sort_pos", 64, 100));
    // Lies 10 below the path marker's scene place (300, 460). With no way point in range the work
    // point would fall back to the building's own place, and the marker's place could not be seen.
    WayPoint(300, 470);
    const std::unique_ptr<CBuilding> farm = Build("farm", "stay", 300, 400);

    // Selection and mouse-over remain in the board beside the body, while the marker objects, the
    // walking path included, are taken out once read.
    EXPECT_EQ(Names(*farm->layoutBoard), (std::vector<std::string>{"selection", "mouse_over", "body"}));
    ASSERT_NE(farm->selectionLayer, nullptr);
    ASSERT_NE(farm->mouseOverLayer, nullptr);
    EXPECT_EQ(farm->selectionLayer->GetName(), "selection");
    EXPECT_EQ(farm->mouseOverLayer->GetName(), "mouse_over");
    EXPECT_TRUE(farm->selectionLayer->drawnByOwner);
    EXPECT_TRUE(farm->mouseOverLayer->drawnByOwner);
    struct Case {
        const char* what;
        float got;
        float expected;
    };
    // Each Case copies its float when the table is written, so a reload needs a new table. Exact
    // comparison works because the values are small whole numbers, which a float holds without
    // rounding.
    const auto check = [](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            EXPECT_EQ(c.got, c.expected) << c.what;
        }
    };
    check({
            {"queue marker x", farm->queueMarkerX, kLeft + 64},
            {"queue marker y", farm->queueMarkerY, kTop - 12},
            {"worker icon x", farm->workerIconX, kLeft + 20},
            {"worker icon y", farm->workerIconY, kTop + 16},
            // The upgrade button by its top-left: half the marker's 4 x 4 less.
            {"upgrade button x", farm->upgradeButtonX, kLeft + 112 - 2},
            {"upgrade button y", farm->upgradeButtonY, kTop + 12 - 2},
            {"robber exit x", farm->robberExitX, kLeft + 10},
            {"robber exit y", farm->robberExitY, kTop + 20},
            {"info panel x", farm->infoPanelX, kLeft + 64},
            {"info panel y", farm->infoPanelY, kTop - 30},
            {"face x", farm->faceX, kLeft + 64},
            {"face y", farm->faceY, kTop + 80},
            {"sort y", farm->sortY, kTop + 112},
            {"obstacle path x", farm->obstaclePathX, kLeft + 30},
            {"obstacle path y", farm->obstaclePathY, kTop + 40},
    });
    EXPECT_EQ(farm->interactionPoints, (std::vector<CFloatPoint>{{kLeft + 64, kTop + 124}}));

    // A layout without a marker leaves its field as it was.
    farm->LoadLayoutBoard(farm->LayoutPath("stay_level_2"));
    EXPECT_EQ(Names(*farm->layoutBoard), (std::vector<std::string>{"body"}));
    // Unlike the marker fields, these two pointers do not keep their old value: a layout without
    // the objects sets them to null.
    EXPECT_EQ(farm->selectionLayer, nullptr);
    EXPECT_EQ(farm->mouseOverLayer, nullptr);
    check({
            {"new worker icon x", farm->workerIconX, kLeft + 30},
            {"new worker icon y", farm->workerIconY, kTop + 30},
            {"new sort y", farm->sortY, kTop + 100},
            {"kept queue marker y", farm->queueMarkerY, kTop - 12},
            {"kept face y", farm->faceY, kTop + 80},
            {"kept info panel x", farm->infoPanelX, kLeft + 64},
    });
    // The look-up switches of the reading are off again.
    EXPECT_FALSE(Lark::gUseSeasonVariants);
    EXPECT_FALSE(Lark::gDeferActionEmitters);
}

// An unbuilt building reads building_place for itself and stay for its preview, so the two layouts
// differ here to show which one a value came from.
TEST_F(BuildingTest, TheBuiltPreviewOfAnUnbuiltBuildingShowsNoMarkers) {
    Image("images/test/body.png", 128, 128);
    Layout("farm", "building_place", Object("images/test/body", 64, 64));
    Layout("farm", "stay",
           Object("images/buildings/common/selection", 64, 64) + Object("images/test/body", 64, 64) +
                   Object("images/markers/queue_marker", 64, -12) + Object("images/markers/y_sort_pos", 64, 112) +
                   Object("images/markers/path", 64, 124));
    const std::unique_ptr<CBuilding> farm = Build("farm", "not_build", 300, 400);
    ASSERT_NE(farm->builtPreview, nullptr);
    // The walking path stays in the preview, since work points are taken from the building's own
    // layout; selection, queue and sort markers are dropped.
    EXPECT_EQ(Names(*farm->builtPreview), (std::vector<std::string>{"body", "path"}));
    EXPECT_EQ(farm->builtPreview->GetScrollOffset(), (CFloatPoint{kLeft, kTop}));
    EXPECT_FALSE(farm->builtPreview->topLevel);
    // The preview's markers are not the building's.
    EXPECT_EQ(farm->queueMarkerY, 400);
    EXPECT_EQ(farm->sortY, 400);
}

// Work points from a layout's walking-path objects (layout coordinates) and the level's way
// points (scene coordinates, blocked or not).
struct RadiusCase {
    const char* what;
    const char* state;
    // Goes into workersToBuildCount; an unbuilt building with as many places as builders searches
    // by 250.
    int32_t builders;
    std::vector<CFloatPoint> paths;
    std::vector<std::pair<CFloatPoint, bool>> wayPoints;
    // The expected work points, in scene coordinates.
    std::vector<CFloatPoint> points;
    // Indexes into the way points; -1 for none.
    std::vector<int32_t> found;
    // The radius expected in the first search the building makes.
    float radius;
};

TEST_F(BuildingTest, WorkPointsSearchTheirWayPointsByTheRadiusRules) {
    // Distances decide the outcomes. A path at (64, 124) lies at (300, 460): a way point at y 600
    // is 140 away and found within 150, one at 611 is 151 away and missed, and one at 660 is 200
    // away and needs the 250 of an unbuilt building. Several places on a built one get only 25, so
    // 200 fails for all three. With no places the search starts from (300, 400), where y 540 is
    // 140 away and y 600 is 200.
    const std::vector<RadiusCase> cases = {
            {"a builder's place each, unbuilt: 250",
             "not_build",
             3,
             {{20, 124}, {64, 124}, {108, 124}},
             {{{256, 660}, false}, {{300, 660}, false}, {{344, 660}, false}},
             {{256, 460}, {300, 460}, {344, 460}},
             {0, 1, 2},
             250},
            {"three places, built: 25, none near, so the building's own place without a way point",
             "stay",
             3,
             {{20, 124}, {64, 124}, {108, 124}},
             {{{256, 660}, false}, {{300, 660}, false}, {{344, 660}, false}},
             {{300, 400}},
             {-1},
             25},
            {"one place: 150", "stay", 1, {{64, 124}}, {{{300, 600}, false}}, {{300, 460}}, {0}, 150},
            {"one place out of 150", "stay", 1, {{64, 124}}, {{{300, 611}, false}}, {{300, 400}}, {-1}, 150},
            {"one place for the one builder of an unbuilt building: 250, the later rule",
             "not_build",
             1,
             {{64, 124}},
             {{{300, 660}, false}},
             {{300, 460}},
             {0},
             250},
            {"a blocked way point serves a single place",
             "stay",
             1,
             {{64, 124}},
             {{{300, 470}, true}},
             {{300, 460}},
             {0},
             150},
            {"a blocked way point is passed over beside another place",
             "stay",
             1,
             {{20, 124}, {108, 124}},
             {{{256, 470}, true}, {{344, 470}, false}},
             {{344, 460}},
             {1},
             25},
            {"no places: the building's own place and its way point within 150",
             "stay",
             1,
             {},
             {{{300, 600}, false}, {{300, 540}, false}},
             {{300, 400}},
             {1},
             150},
    };
    Image("images/test/body.png", 128, 128);
    for (const RadiusCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string objects = Object("images/test/body", 64, 64);
        for (const CFloatPoint& path : c.paths) {
            objects += Object("images/markers/path", path.x, path.y);
        }
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        Layout("farm", c.state == std::string("stay") ? "stay" : "building_place", objects);
        // The built look is needed in the unbuilt cases too, as their preview is loaded from it.
        Layout("farm", "stay", objects);
        // Way points of the last case must go from both lists, or they could be found by this one
        // and the indexes in found would no longer start at 0.
        level.wayPoints.clear();
        points.clear();
        for (const auto& [place, blocked] : c.wayPoints) {
            WayPoint(place.x, place.y, blocked);
        }
        gBuildingSettings["farm"].workersToBuildCount = c.builders;
        // Cleared before Build so that the first logged search belongs to this building.
        level.log.clear();
        const std::unique_ptr<CBuilding> farm = Build("farm", c.state, 300, 400);
        EXPECT_EQ(farm->interactionPoints, c.points);
        std::vector<CWayPoint*> expected;
        for (const int32_t index : c.found) {
            // Pointers are compared, so the very way point must be chosen, not merely one at the
            // same place.
            expected.push_back(index < 0 ? nullptr : points[static_cast<size_t>(index)].get());
        }
        EXPECT_EQ(farm->wayPoints, expected);
        const std::vector<RecordedCall> searches = level.log.named("FindNearestWayPoint");
        // Stops the test here if nothing was searched, since front() on an empty vector is
        // undefined.
        ASSERT_FALSE(searches.empty());
        EXPECT_EQ(searches.front().number(2), c.radius);
        // Every walking-path object has gone from the layout.
        EXPECT_FALSE(farm->layoutBoard->HasPathObjects());
    }
}

// With two places and one builder the 250 rule does not apply, so the places at (256, 460) and
// (344, 460) search within 25.
TEST_F(BuildingTest, ABlockedOnlyWayPointIsLookedForAgainFromThePlaceLayout) {
    Layout("farm", "building_place",
           Object("images/markers/path", 20, 124) + Object("images/markers/path", 108, 124) +
                   Object("images/markers/queue_marker", 64, -12));
    Layout("farm", "stay", Object("images/markers/path", 64, 124));
    gBuildingSettings["farm"].workersToBuildCount = 1;
    CWayPoint& first = WayPoint(256, 470);
    const std::unique_ptr<CBuilding> farm = Build("farm", "not_build", 300, 400);
    // Only the first place has a way point, 10 away; the second is about 89 from it and gives no
    // work point.
    ASSERT_EQ(farm->wayPoints, (std::vector<CWayPoint*>{&first}));

    // Free, it stays; blocked later by an obstacle, the places are searched again.
    farm->RecheckBlockedPlacement();
    EXPECT_EQ(farm->wayPoints, (std::vector<CWayPoint*>{&first}));
    first.blocked = 1;
    // About 45 from either path place, so out of their 25, but 50 from (300, 400), where the
    // fallback search finds it.
    CWayPoint& near = WayPoint(300, 450);
    // A false value that only a new reading of the layout can put right: the marker gives 336 - 12
    // = 324 again.
    farm->queueMarkerY = 0;
    farm->RecheckBlockedPlacement();
    EXPECT_EQ(farm->interactionPoints, (std::vector<CFloatPoint>{{300, 400}}));
    EXPECT_EQ(farm->wayPoints, (std::vector<CWayPoint*>{&near}));
    EXPECT_EQ(farm->queueMarkerY, kTop - 12);

    // Built, the layout is not read again: its walking paths are gone, so the own place serves.
    const std::unique_ptr<CBuilding> built = Build("farm", "stay", 300, 400);
    ASSERT_EQ(built->wayPoints.size(), 1u);
    // Blocks the way point at (300, 450), which the built farm took for being 10 from its path
    // place (300, 460).
    built->wayPoints.front()->blocked = 1;
    // Kept to show by its address that the recheck did not replace the board.
    const Lark::CBaseBoard* const layout = built->layoutBoard.get();
    built->RecheckBlockedPlacement();
    EXPECT_EQ(built->layoutBoard.get(), layout);
    EXPECT_EQ(built->interactionPoints, (std::vector<CFloatPoint>{{300, 400}}));
}

// No places and no way points leave one work point, the building's own, paired with a null way
// point. The recheck has to pass over that null.
TEST_F(BuildingTest, AWorkPointWithoutWayPointIsSafeToRecheck) {
    Layout("farm", "building_place", "");
    const std::unique_ptr<CBuilding> farm = Build("farm", "not_build", 300, 400);
    ASSERT_EQ(farm->wayPoints, (std::vector<CWayPoint*>{nullptr}));
    // The two lists run in parallel: entry i of one belongs to entry i of the other.
    ASSERT_EQ(farm->interactionPoints.size(), farm->wayPoints.size());
    farm->RecheckBlockedPlacement();
    EXPECT_EQ(farm->wayPoints, (std::vector<CWayPoint*>{nullptr}));
}

TEST_F(BuildingTest, TheHudIconFollowsStateLevelAndDepletion) {
    // building_place_3 is left out on purpose, and so is everything for the mill, to bring up the
    // missing-picture cases.
    for (const char* folder :
         {"building_place", "building_place_2", "broken", "stay", "stay_level_2", "empty", "empty_level_2"}) {
        Image(std::string("images/buildings/farm/") + folder + "/hud_icon.png", 48, 48);
    }
    Image("images/buildings/luggage/hud_icon.png", 48, 48);
    // Present as well, so an icon chosen by the building's own type would be a different picture
    // and fail the check.
    Image("images/buildings/luggage_02/stay/hud_icon.png", 48, 48);
    // The picture, or the stand-in of a missing one, which shows the placeholder.
    const auto icon = [this](const std::string& path) {
        return app.GetImage(path, true).image;
    };
    const auto placeholder = [this](const Lark::LarkImage* image) {
        // A missing path gets its own image object around the shared placeholder, so the contents
        // are compared and not the image pointers.
        return image != nullptr && &image->GetContents() == app.GetPlaceholderImage();
    };
    struct Case {
        CBuildingState state;
        int32_t level;
        // Counts from 0 and names the folder from the second on: 0 is building_place, 1 is
        // building_place_2, 2 is building_place_3.
        int32_t stage;
        bool depleted;
        const char* icon;
    };
    // Depletion outranks the state, as the unbuilt row with the empty icon shows. Level 2 adds its
    // suffix to the stay and empty folders but not to broken, and a building under construction
    // already shows the stay icon.
    const std::vector<Case> cases = {
            {CBuildingState::Idle, 1, 0, true, "images/buildings/farm/empty/hud_icon"},
            {CBuildingState::Idle, 2, 0, true, "images/buildings/farm/empty_level_2/hud_icon"},
            {CBuildingState::NotBuilt, 1, 0, true, "images/buildings/farm/empty/hud_icon"},
            {CBuildingState::NotBuilt, 1, 0, false, "images/buildings/farm/building_place/hud_icon"},
            {CBuildingState::NotBuilt, 1, 1, false, "images/buildings/farm/building_place_2/hud_icon"},
            {CBuildingState::Building, 1, 0, false, "images/buildings/farm/stay/hud_icon"},
            {CBuildingState::Broken, 2, 0, false, "images/buildings/farm/broken/hud_icon"},
            {CBuildingState::Working, 1, 0, false, "images/buildings/farm/stay/hud_icon"},
            {CBuildingState::Working, 2, 0, false, "images/buildings/farm/stay_level_2/hud_icon"},
            // Missing pictures give the placeholder, the built one excepted.
            {CBuildingState::NotBuilt, 1, 2, false, "images/buildings/farm/building_place_3/hud_icon"},
    };
    const std::unique_ptr<CBuilding> farm = Build("farm", "stay");
    for (const Case& c : cases) {
        farm->state = c.state;
        farm->level = c.level;
        farm->buildStage = c.stage;
        farm->depleted = c.depleted;
        farm->LoadHudIcon();
        EXPECT_EQ(farm->hudIcon, icon(c.icon)) << c.icon;
        // Without this, two nulls would count as a match above.
        EXPECT_NE(farm->hudIcon, nullptr) << c.icon;
    }
    // Luggage shows one icon whatever its type, and a missing built icon keeps the one there was.
    EXPECT_EQ(Build("luggage_02", "stay")->hudIcon, icon("images/buildings/luggage/hud_icon"));
    EXPECT_TRUE(placeholder(icon("images/buildings/farm/building_place_3/hud_icon")));
    const std::unique_ptr<CBuilding> mill = Build("mill", "not_build");
    EXPECT_EQ(mill->hudIcon, icon("images/buildings/mill/building_place/hud_icon"));
    EXPECT_TRUE(placeholder(mill->hudIcon));
    // Now the built icon is wanted and missing, so the one from building_place remains.
    mill->state = CBuildingState::Idle;
    mill->LoadHudIcon();
    EXPECT_EQ(mill->hudIcon, icon("images/buildings/mill/building_place/hud_icon"));
    // Shows that the old value is kept whatever it is: null stays null and no placeholder is put
    // in.
    mill->hudIcon = nullptr;
    mill->LoadHudIcon();
    EXPECT_EQ(mill->hudIcon, nullptr);
}

// The farm's marker gives 336 + 112 = 448, the well without one keeps its own y of 400, and the
// bridge, an obstacle, answers 0 in spite of its marker.
TEST_F(BuildingTest, TheSortKeyIsTheMarkedYOrAnObstaclesOwn) {
    Layout("farm", "stay", Object("images/markers/y_sort_pos", 64, 112));
    Layout("bridge", "stay", Object("images/markers/y_sort_pos", 64, 112));
    Layout("well", "stay", "");
    gBuildingSettings["bridge"].obstacle = true;
    struct Case {
        const char* type;
        float sortY;
    };
    for (const Case& c : {Case{"farm", kTop + 112}, Case{"well", 400}, Case{"bridge", 0}}) {
        EXPECT_EQ(Build(c.type, "stay", 300, 400)->GetSortY(), c.sortY) << c.type;
    }
}

// The highlight is the sum of pulse and hover times 255, capped at 255: 0.1 and 0.2 give 76.5,
// while 0.8 and 120/255 would give 324 and are cut.
TEST_F(BuildingTest, TheGlowAddsPulseAndHoverAndNeverPassesFullHighlight) {
    Image("images/test/body.png", 128, 128);
    Layout("farm", "stay", Object("images/test/body", 64, 64) + Object("images/markers/path", 64, 124));
    Layout("farm", "building_place", Object("images/test/body", 64, 64));
    RecordingGraphics g;
    const std::unique_ptr<CBuilding> farm = Build("farm", "stay");
    Lark::CDrawableObject* const body = farm->layoutBoard->FindObjectByName("body");
    struct Case {
        float pulse;
        float hover;
        float highlight;
    };
    for (const Case& c :
         {Case{0.1f, 0.2f, (0.1f + 0.2f) * 255.0f}, Case{0.3f, 120.0f / 255, (0.3f + 120.0f / 255) * 255},
          Case{0.8f, 120.0f / 255, 255}, Case{2, 2, 255}}) {
        farm->pulse->value = c.pulse;
        farm->hoverAlpha = c.hover;
        level.log.clear();
        farm->Draw(&g);
        // Allows for the last bits, as the sum and product may be rounded differently in the
        // building.
        EXPECT_FLOAT_EQ(body->GetHighlight(), c.highlight) << c.pulse << " " << c.hover;
        ASSERT_EQ(level.log.count("DrawMarkedHighlight"), 1);
        // The log holds an untyped address, and the CInteractionObj part of a building need not
        // start where the CBuilding does, so the cast picks the matching one.
        EXPECT_EQ(level.log.last("DrawMarkedHighlight")->pointer(1), static_cast<CInteractionObj*>(farm.get()));
    }

    // Disabled, nothing is drawn, and its glow is left alone.
    level.log.clear();
    farm->SetEnabled(false);
    farm->pulse->value = 0;
    farm->Draw(&g);
    EXPECT_EQ(level.log.count("DrawMarkedHighlight"), 0);
    EXPECT_FLOAT_EQ(body->GetHighlight(), 255);

    // The built look over an unbuilt building takes the preview alpha while it is not negative.
    const std::unique_ptr<CBuilding> place = Build("farm", "not_build");
    place->previewAlpha = 0.25f;
    place->Draw(&g);
    EXPECT_EQ(place->builtPreview->GetSceneAlpha(), 0.25f);
    // A negative alpha means leave the preview alone, so the 0.25 of the previous draw is still
    // there.
    place->previewAlpha = -1;
    place->Draw(&g);
    EXPECT_EQ(place->builtPreview->GetSceneAlpha(), 0.25f);
}

}  // namespace
