/*
 * Checks how buildings look while they work, stop and get built, by making the look calls on small
 * layouts and comparing the named objects with expected descriptions. One fixture registers
 * similar layouts for a list of building types, the other a water pump with fires on the level
 * board. Describe turns an object's drawing state into one string that is compared whole, so an
 * unexpected flag fails a test just as a missing one does. Layouts, pictures and animations are
 * registered before a building that uses them is built. The pump tests also step a driver that
 * brings workers, so timers, fires and staffing play out in order.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/LarkFormat.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/BuildingFixture.h"
#include "game/world/BuildingWorkDriver.h"
#include "game/world/CBuilding.h"
#include "game/world/PumpWorkerLook.h"

// The looks of work by type, on layouts of named objects that the tests write: what each look
// operation does to each object, described the way a player would see it.
namespace {

using Lark::gBuildingSettings;

// How an object looks: shown or hidden, alpha, speed, fades, animation, the image when it is no
// longer the layout's own, and the drawing flags the looks set.
std::string Describe(const Lark::CDrawableObject& object) {
    // Parts at their usual value are left out, so a plain object reads "shown a=255". Visibility
    // and alpha are separate facts: a light that is on the board but fully transparent reads
    // "shown a=0", not "hidden".
    std::string text = object.IsVisible() ? "shown" : "hidden";
    text += Lark::Format(" a=%d", static_cast<int32_t>(object.GetAlpha()));
    if (object.speed != 1) {
        text += Lark::Format(" speed=%g", static_cast<double>(object.speed));
    }
    if (object.IsFadingIn()) {
        text += Lark::Format(" in=%g", static_cast<double>(object.fadeInStep));
    }
    if (object.IsFadingOut()) {
        text += Lark::Format(" out=%g", static_cast<double>(object.fadeOutStep));
        // The delay follows the step after a slash: a step of 2 that waits 1.5 reads "out=2/1.5".
        // The fade-in branch prints no delay, so a test that cares about that one has to read
        // fadeInDelay itself.
        if (object.fadeOutDelay > 0) {
            text += Lark::Format("/%g", static_cast<double>(object.fadeOutDelay));
        }
    }
    if (const CAnimation* const animation = object.GetAnimation()) {
        text += " anim=" + animation->GetName() + (animation->IsLooped() ? "(loop)" : "");
    }
    // Queued animations appear in playing order by file name with the extension, unlike the
    // running one, which shows its own name: "anim=barrow then=barrow_endwork.anm". A path without
    // a slash is kept whole, because npos + 1 wraps to 0.
    for (const Lark::CDrawableObject::QueuedAnimation& queued : object.animationQueue) {
        text += " then=" + queued.path.substr(queued.path.rfind('/') + 1);
    }
    if (object.hideWhenAnimationEnds) {
        text += " hide-at-end";
    }
    std::string image = object.GetImagePath();
    // Separators are unified first, so the prefix test below and the expected strings work with
    // forward slashes whichever kind the path was stored with.
    for (char& c : image) {
        c = c == '\\' ? '/' : c;
    }
    // rfind with position 0 can match just at the start, which makes this a starts-with test.
    // Layout pictures live under images/test/, so an image is printed once a look has swapped in
    // another one.
    if (image.rfind("images/test/", 0) != 0) {
        text += " img=" + image;
    }
    if (!object.looped) {
        text += " once";
    }
    if (object.smoothPosition) {
        text += " exact";
    }
    if (object.scale.x < 0) {
        text += " mirrored";
    }
    return text;
}

// The objects of each type's layouts: every name its looks use.
const std::vector<std::pair<std::string, std::vector<std::string>>> kTypeObjects = {
        {"sawmill_work", {"sawdust_1", "smoke_1", "wood_work", "motor_0000", "door_left", "door_right"}},
        {"gold_mine", {"mine_light", "light_upgrate", "barrow", "barrow_gold", "barrow_2", "barrow_gold_2"}},
        {"gold_mine_mirror", {"mine_light", "barrow", "barrow_gold"}},
        {"coal_mine", {"mehanizm_0000", "coal_1"}},
        {"farm", {"cabbage", "cabbage", "berry"}},
        {"pigsty", {"smoke_1", "pig_1", "pig_2", "pig_5", "pig_8"}},
        {"golden_foundry", {"golden_foundry_5", "fire_1", "smoke_2", "gold_work", "gold_work_2"}},
        {"elevator", {"elevator_bag", "elevator_smoke", "elevator_dust", "elevator_finish"}},
        {"sawmill_money", {"saw_0000", "sawmill_money_woods_1", "sawmill_money_woods_2", "stay_0000"}},
        {"indian_hut", {"stay_0000"}},
        {"well", {"bucket"}},
        {"neighbor", {"neighbor_stay_0000"}},
};

// Objects that carry an animation in the layout, as the data gives them.
bool Animated(const std::string& name) {
    // The prefixes cover numbered families: "pig_" takes pig_1 to pig_8 and "gold_work" takes
    // gold_work_2 as well. An object missed here would start without an animation, and the rows
    // that expect "anim=pop" for it would fail.
    return name == "cabbage" || name == "berry" || name.rfind("pig_", 0) == 0 || name.rfind("gold_work", 0) == 0 ||
           name == "golden_foundry_5";
}

// Gives each listed type layouts that hold the objects its looks address, and hands out buildings
// in a settled state, so that what Describe reports comes from the operation under test and not
// from loading.
class CBuildingLooks : public BuildingTest {
protected:
    CBuildingLooks() {
        WayPoint(300, 470);
        Animation("data/animations/test/pop.anm", 1);
        // These are the animations that the looks start by themselves. An animation's name is its
        // file name without the extension, which is why the tables expect "barrow_mirror" for
        // gold_mine/work/barrow_mirror.
        for (const char* name :
             {"sawmill_work/work/wood_work", "sawmill_work/work/door_left", "sawmill_work/work/door_right",
              "gold_mine/work/barrow", "gold_mine/work/barrow_mirror", "gold_mine/work/barrow_endwork",
              "gold_mine/work/barrow_mirror_endwork", "gold_mine/work/barrow_gold_produce",
              "gold_mine/work/barrow_gold_mirror_produce", "sawmill_money/sawmill_money_woods_1",
              "sawmill_money/sawmill_money_woods_2"}) {
            Animation(std::string("data/animations/buildings/") + name + ".anm", 1);
        }
        // A name listed twice, like the farm's cabbage, is added twice and gives two objects with
        // the same name in the layout.
        for (const auto& [type, names] : kTypeObjects) {
            Pictures(names);
            std::string objects = Object("images/markers/path", 64, 124);
            for (const std::string& name : names) {
                // Animated objects start with a looping "pop", so the tables can tell a look that
                // leaves it alone, "anim=pop(loop)", from one that makes it play out, "anim=pop
                // hide-at-end".
                objects += Named(
                        name, 64, 64,
                        Animated(name) ? "animation=\"data/animations/test/pop.anm\" animation_looped=\"1\"" : "");
            }
            // The four folders share the same objects, so a look finds its names in whichever of
            // these layouts the building currently shows.
            for (const char* folder : {"stay", "stay_level_2", "building_place", "building_process"}) {
                Layout(type, folder, objects);
            }
            // The work layout has just the path marker. If a type that animates its own objects
            // switched to this layout by mistake, the lookup by name would return null and the
            // test would stop there.
            Layout(type, "work", Object("images/markers/path", 64, 124));
        }
        // Pictures that the looks put in place of an object's own, for the coal mine's machine and
        // for the figures standing at the buildings. The start sequence gets two frames, the
        // others one.
        for (const char* image :
             {"images/buildings/coal_mine/work/mehanizm/start/mehanizm_0000",
              "images/buildings/coal_mine/work/mehanizm/start/mehanizm_0001",
              "images/buildings/coal_mine/work/mehanizm/work/mehanizm_0000",
              "images/buildings/coal_mine/work/mehanizm/work_stop/mehanizm_0000",
              "images/persons/carpenter/sawmill_money/sawmill_0000", "images/persons/carpenter/stay/stay_0000",
              "images/persons/indian/interaction/trade/trade_right/interaction_0000",
              "images/persons/indian/stay/stay_0000", "images/persons/neighbor/boom/boom_0000"}) {
            Image(std::string(image) + ".png", 8, 8);
        }
    }

    // The building of the type built (or upgraded) to the level, its objects settled (the fade
    // they start with over), with the workers counted as busy there.
    std::unique_ptr<CBuilding> Settled(const std::string& type, int32_t buildingLevel, int32_t workers) {
        std::unique_ptr<CBuilding> building = Build(type, "stay");
        // Without this the descriptions would carry the " in=" of the loading fade. It runs before
        // the work layers are set up, so a fade started by that call or by a later operation still
        // shows.
        for (Lark::CDrawableObject* const object : building->layoutBoard->objects) {
            object->fadingIn = false;
        }
        // The level has to be in place before the layers are set up, since the set-up depends on
        // it: barrow_gold_2 stays an ordinary shown object at level 1 and is hidden at level 2.
        building->level = buildingLevel;
        building->SetUpWorkLayers();
        // This is the count on the fixture's level, not the building's own level set above. It
        // decides how much of a look runs: at gold mine level 2, barrow_2 gets its animation with
        // two workers and stays still with one.
        level.busyPersons = workers;
        return building;
    }
};

TEST_F(CBuildingLooks, EachOperationLooksAsItsTypeSays) {
    // The order matters for reading failures, as the trace prints the number: Idle is 0 and
    // InputsLanded is 5. What calls each one stands for is spelled out in the switch below.
    enum Operation { Idle, Start, CycleEnd, StopForGood, EndThenStop, InputsLanded };
    struct Look {
        Operation operation;
        const char* object;
        const char* look;
    };
    // A building of the type at the level with that many workers counted there.
    struct Building {
        const char* type;
        int32_t level;
        int32_t workers;
    };
    // One building setup with the looks to check on it. The looks don't build on one another, so
    // they can be added, removed or reordered freely.
    struct Row {
        Building building;
        std::vector<Look> looks;
    };
    // Read a row as: this building, after this operation, has this object looking so. At gold mine
    // level 1, StopForGood right after a start lets the barrow finish and queues its end,
    // "anim=barrow then=barrow_endwork.anm". EndThenStop finds barrow_endwork already running and
    // queues nothing more. The elevator's smoke shows that a hidden object can still have a fade
    // pending: "hidden a=255 out=2.5/2".
    const std::vector<Row> rows = {
            {{"sawmill_work", 1, 1},
             {
                     {Idle, "sawdust_1", "hidden a=255"},
                     {Idle, "wood_work", "hidden a=255"},
                     {Idle, "motor_0000", "shown a=255 speed=0"},
                     {Start, "sawdust_1", "shown a=255"},
                     {Start, "motor_0000", "shown a=255"},
                     {Start, "wood_work", "shown a=255 in=4 anim=wood_work(loop) hide-at-end"},
                     {Start, "door_right", "shown a=255 speed=0 anim=door_right(loop)"},
                     {CycleEnd, "wood_work", "shown a=255 out=2.5 anim=wood_work hide-at-end"},
                     {CycleEnd, "door_left", "shown a=255 speed=0 anim=door_left"},
                     {CycleEnd, "smoke_1", "hidden a=255"},
                     {StopForGood, "wood_work", "shown a=255 in=4 anim=wood_work hide-at-end"},
             }},
            {{"gold_mine", 1, 1},
             {
                     {Idle, "mine_light", "shown a=0"},
                     {Idle, "barrow_gold", "hidden a=255 exact"},
                     {Idle, "barrow_gold_2", "shown a=255"},
                     {Start, "mine_light", "shown a=0 in=2.5"},
                     {Start, "barrow", "shown a=255 anim=barrow hide-at-end exact"},
                     {Start, "barrow_2", "shown a=255"},
                     {CycleEnd, "barrow_gold", "shown a=255 anim=barrow_gold_produce hide-at-end exact"},
                     {CycleEnd, "barrow", "shown a=255 anim=barrow_endwork hide-at-end exact"},
                     {StopForGood, "mine_light", "shown a=0 out=2.5"},
                     {StopForGood, "barrow", "shown a=255 anim=barrow then=barrow_endwork.anm hide-at-end exact"},
                     {EndThenStop, "barrow", "shown a=255 anim=barrow_endwork hide-at-end exact"},
             }},
            {{"gold_mine", 2, 1},
             {
                     {Idle, "light_upgrate", "shown a=0"},
                     {Idle, "barrow_gold_2", "hidden a=255 exact"},
                     {Start, "barrow_2", "shown a=255 exact"},
             }},
            {{"gold_mine", 2, 2},
             {
                     {Start, "barrow_2", "shown a=255 anim=barrow hide-at-end exact"},
                     {Start, "light_upgrate", "shown a=0 in=2.5"},
                     {CycleEnd, "barrow_gold_2", "shown a=255 anim=barrow_gold_produce hide-at-end exact"},
             }},
            {{"gold_mine_mirror", 1, 1},
             {
                     {Start, "barrow", "shown a=255 anim=barrow_mirror hide-at-end exact"},
                     {CycleEnd, "barrow_gold", "shown a=255 anim=barrow_gold_mirror_produce hide-at-end exact"},
                     {CycleEnd, "barrow", "shown a=255 anim=barrow_mirror_endwork hide-at-end exact"},
             }},
            {{"coal_mine", 1, 1},
             {
                     {Idle, "mehanizm_0000", "shown a=255 speed=0"},
                     {Start, "mehanizm_0000",
                      "shown a=255 img=images/buildings/coal_mine/work/mehanizm/start/mehanizm_0000"},
                     {CycleEnd, "mehanizm_0000",
                      "shown a=255 img=images/buildings/coal_mine/work/mehanizm/work_stop/mehanizm_0000 once"},
                     {StopForGood, "mehanizm_0000",
                      "shown a=255 img=images/buildings/coal_mine/work/mehanizm/start/mehanizm_0000"},
                     {EndThenStop, "mehanizm_0000",
                      "shown a=255 img=images/buildings/coal_mine/work/mehanizm/start/mehanizm_0000 once"},
             }},
            {{"farm", 1, 1},
             {
                     {Idle, "cabbage", "hidden a=255 anim=pop(loop)"},
                     {Idle, "berry", "hidden a=255 anim=pop(loop)"},
                     {CycleEnd, "cabbage", "shown a=255 anim=pop hide-at-end"},
                     {StopForGood, "berry", "hidden a=255 anim=pop(loop)"},
             }},
            {{"pigsty", 1, 1},
             {
                     {Idle, "pig_5", "hidden a=255 anim=pop(loop)"},
                     {Start, "pig_8", "shown a=255 in=10 anim=pop hide-at-end"},
                     {Start, "smoke_1", "shown a=255"},
                     {CycleEnd, "pig_1", "shown a=255 out=2.5 anim=pop hide-at-end"},
             }},
            {{"golden_foundry", 1, 0},
             {
                     {Idle, "golden_foundry_5", "shown a=255 anim=pop"},
                     {Idle, "gold_work_2", "hidden a=255 anim=pop(loop)"},
                     {InputsLanded, "golden_foundry_5", "shown a=255 anim=pop(loop)"},
                     {CycleEnd, "gold_work", "shown a=255 anim=pop hide-at-end"},
                     {StopForGood, "gold_work", "hidden a=255 anim=pop(loop)"},
             }},
            {{"elevator", 1, 0},
             {
                     {Idle, "elevator_finish", "hidden a=255"},
                     {InputsLanded, "elevator_bag", "shown a=255 in=2.5"},
                     {CycleEnd, "elevator_smoke", "hidden a=255 out=2.5/2"},
                     {CycleEnd, "elevator_finish", "shown a=255"},
                     {StopForGood, "elevator_finish", "hidden a=255"},
             }},
            {{"sawmill_money", 1, 0},
             {
                     {Idle, "saw_0000", "shown a=255 speed=0"},
                     {Idle, "sawmill_money_woods_1", "hidden a=255"},
                     {Start, "saw_0000", "shown a=255"},
                     {Start, "stay_0000", "shown a=255 img=images/persons/carpenter/sawmill_money/sawmill_0000"},
                     {Start, "sawmill_money_woods_2", "shown a=255 anim=sawmill_money_woods_2(loop)"},
                     {CycleEnd, "sawmill_money_woods_1", "shown a=255 anim=sawmill_money_woods_1 hide-at-end"},
                     {CycleEnd, "stay_0000", "shown a=255 img=images/persons/carpenter/stay/stay_0000"},
             }},
            {{"indian_hut", 1, 0},
             {
                     {Start, "stay_0000",
                      "shown a=255 img=images/persons/indian/interaction/trade/trade_right/interaction_0000"},
                     {StopForGood, "stay_0000", "shown a=255 img=images/persons/indian/stay/stay_0000"},
             }},
    };
    for (const Row& row : rows) {
        for (const Look& look : row.looks) {
            const Building& at = row.building;
            // A failure then names its row, for example "gold_mine level 2, 2 workers, operation
            // 1: barrow_2". Without it the loop would report the same source position for every
            // row.
            SCOPED_TRACE(Lark::Format("%s level %d, %d workers, operation %d: %s", at.type, at.level, at.workers,
                                      static_cast<int32_t>(look.operation), look.object));
            // A new building for each look keeps the operations apart, so no animation, queue or
            // fade is carried over from the row before.
            const std::unique_ptr<CBuilding> building = Settled(at.type, at.level, at.workers);
            CPerson worker(&level, nullptr, "worker", nullptr);
            switch (look.operation) {
                case Idle:
                    // Settled has already made this call once, before the workers were counted.
                    // The idle looks therefore also hold when the set-up is repeated on a building
                    // that is already set up.
                    building->SetUpWorkLayers();
                    break;
                case Start:
                    building->StartWorkAnimations(&worker);
                    break;
                case CycleEnd:
                    building->StartWorkAnimations(&worker);
                    // False ends a cycle and true, used below, stops the work for good. The start
                    // comes first in both cases because the ending looks continue from the running
                    // ones.
                    building->StopWorkAnimations(false, &worker);
                    break;
                case StopForGood:
                    building->StartWorkAnimations(&worker);
                    building->StopWorkAnimations(true, &worker);
                    break;
                // Covers the stop that arrives after a cycle has already ended. For the coal mine
                // it differs from a direct stop: the start sequence is shown "once" here, while
                // StopForGood leaves it repeating.
                case EndThenStop:
                    building->StartWorkAnimations(&worker);
                    building->StopWorkAnimations(false, &worker);
                    building->StopWorkAnimations(true, &worker);
                    break;
                case InputsLanded:
                    // This path gets no worker and no separate start call. The building must put
                    // itself to work, so its state is checked along with the look.
                    building->BeginConcentrateWork();
                    EXPECT_EQ(building->state, CBuildingState::Working);
                    break;
            }
            // The object is still found by its layout name after a look has changed its picture,
            // as with stay_0000 showing sawmill_0000.
            const Lark::CDrawableObject* const object = building->layoutBoard->FindObjectByName(look.object);
            // The next line dereferences the object, so a missing one ends the whole test here. A
            // wrong description is recorded and the loop goes on.
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(Describe(*object), look.look);
        }
    }
}

TEST_F(CBuildingLooks, ATypeWithoutItsOwnLookSwitchesLayouts) {
    // The level matters on the way back: both levels share the one work layout, but level 2 must
    // return to stay_level_2 and not to the first level's stay.
    for (const int32_t buildingLevel : {1, 2}) {
        const std::unique_ptr<CBuilding> well = Settled("well", buildingLevel, 1);
        CPerson worker(&level, nullptr, "worker", nullptr);
        well->StartWorkAnimations(&worker);
        EXPECT_EQ(well->layoutBoard->GetPath(), "data/buildings/well/work/back.xml");
        well->StopWorkAnimations(false, &worker);
        EXPECT_EQ(well->layoutBoard->GetPath(), buildingLevel == 1 ? "data/buildings/well/stay/back.xml"
                                                                   : "data/buildings/well/stay_level_2/back.xml");
        // Starting through landed inputs has to switch to the work layout too, here from the stay
        // layout that the stop has just restored.
        well->BeginConcentrateWork();
        EXPECT_EQ(well->layoutBoard->GetPath(), "data/buildings/well/work/back.xml");
    }
}

TEST_F(CBuildingLooks, TheSawmillPausesItsWorkerAtTheEndOfACycleAndWindsDownForGood) {
    const std::unique_ptr<CBuilding> sawmill = Settled("sawmill_work", 1, 0);
    CPerson worker(&level, nullptr, "worker", nullptr);
    level.busyList = {&worker};
    sawmill->StartWorkAnimations(&worker);
    // No worker is passed, yet the one on the busy list must end up paused, so the pause can't
    // depend on this argument.
    sawmill->StopWorkAnimations(false, nullptr);
    EXPECT_EQ(worker.paused, 1);
    EXPECT_EQ(sawmill->layoutBoard->FindObjectByName("door_left")->GetAnimation()->GetSpeed(), 1);
    // Cleared by hand so that the check after the final stop shows that stopping for good doesn't
    // pause the worker again.
    worker.paused = 0;
    sawmill->StopWorkAnimations(true, &worker);
    EXPECT_EQ(worker.paused, 0);
    // The final stop runs the door's animation at speed 3, against 1 at the end of a cycle.
    EXPECT_EQ(sawmill->layoutBoard->FindObjectByName("door_left")->GetAnimation()->GetSpeed(), 3);
}

TEST_F(CBuildingLooks, TheNeighborTurnsToItsBuilderAndGoesWhenTheWayIsFree) {
    struct Case {
        float workerX;
        float workerY;
        const char* look;
    };
    // The neighbor stands at (300, 400) and y grows downwards. A worker at (400, 400) is 100 to
    // the right, and one at (200, 400) gets the same picture mirrored. At (300, 600) the worker is
    // 200 below and gets "down", at (300, 200) "up".
    const std::vector<Case> cases = {
            {400, 400, "shown a=255 img=images/persons/neighbor/trade/right/interaction_0000"},
            {200, 400, "shown a=255 img=images/persons/neighbor/trade/right/interaction_0000 mirrored"},
            {300, 600, "shown a=255 img=images/persons/neighbor/trade/down/interaction_0000"},
            {300, 200, "shown a=255 img=images/persons/neighbor/trade/up/interaction_0000"},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CBuilding> neighbor = Build("neighbor", "not_build", 300, 400);
        CPerson worker(&level, nullptr, "worker", nullptr);
        // The position is set before building starts, since the direction the figure turns to is
        // taken from where the worker stands.
        worker.x = c.workerX;
        worker.y = c.workerY;
        neighbor->Update();
        neighbor->StartBuilding(&worker);
        EXPECT_EQ(neighbor->layoutBoard->GetPath(), "data/buildings/neighbor/building_place/back.xml");
        EXPECT_EQ(Describe(*neighbor->layoutBoard->FindObjectByName("neighbor_stay_0000")), c.look)
                << c.workerX << " " << c.workerY;
    }
    // Its way free, it walks off; on the dynamite level it blows up first.
    for (const int32_t levelNumber : {3, 10}) {
        level.levelNumber = levelNumber;
        const std::unique_ptr<CBuilding> neighbor = Build("neighbor", "not_build", 300, 400);
        neighbor->Update();
        neighbor->FinishBuildingLook();
        const Lark::CDrawableObject& figure = *neighbor->layoutBoard->FindObjectByName("neighbor_stay_0000");
        // On level 10 the explosion plays once with no fade running yet, so the description has no
        // "out=". On level 3 the figure keeps its picture and fades at once by 3.5.
        EXPECT_EQ(Describe(figure), levelNumber == 10 ? "shown a=255 img=images/persons/neighbor/boom/boom_0000 once"
                                                      : "shown a=255 out=3.5");
        // Describe doesn't print this flag. It is what makes the exploded figure go away after its
        // last frame, and it must stay off where the fade has already begun.
        EXPECT_EQ(figure.fadeOutWhenSequenceEnds, levelNumber == 10);
    }
}

TEST_F(CBuildingLooks, OnTheDynamiteLevelTheFirstBuilderLightsTheFuse) {
    Pictures({"dinamit_sort", "dinamit_02"});
    // An object's name is the last part of its image path, so these two can be found on the level
    // board as dinamit_sort and dinamit_02.
    Lark::CDrawableObject* const dynamite = new Lark::CDrawableObject("images/test/dinamit_sort", &levelBoard);
    Lark::CDrawableObject* const lit = new Lark::CDrawableObject("images/test/dinamit_02", &levelBoard);
    levelBoard.AddObject(dynamite);
    levelBoard.AddObject(lit);
    // Hidden from the start, so that being visible later can come only from the fuse being lit.
    lit->HideAfter(0);
    // Level 9 has to come first. Both passes share the two objects, and the fades started on level
    // 10 would still be there to fail the checks for level 9.
    for (const int32_t levelNumber : {9, 10}) {
        level.levelNumber = levelNumber;
        const std::unique_ptr<CBuilding> neighbor = Build("neighbor", "not_build", 300, 400);
        CPerson worker(&level, nullptr, "worker", nullptr);
        neighbor->DoWork(&worker);
        EXPECT_EQ(neighbor->state, CBuildingState::Building);
        EXPECT_EQ(dynamite->IsFadingOut(), levelNumber == 10);
        EXPECT_EQ(lit->IsVisible(), levelNumber == 10);
    }
    EXPECT_EQ(Describe(*dynamite), "shown a=255 out=2/1.5");
    EXPECT_EQ(Describe(*lit), "shown a=0 in=2");
    // Equal to the 1.5 that the other object waits before fading out, so one picture starts to
    // appear just as the other starts to go.
    EXPECT_FLOAT_EQ(lit->fadeInDelay, 1.5f);
}

// Sets up a pump with short, round timings and six fires on the level board, and brings it to the
// point where one worker is pumping. The tests then steer it through the driver and the building's
// own calls.
class CBuildingPump : public BuildingTest {
protected:
    CBuildingPump() {
        WayPoint(300, 470);
        Pictures({"levers", "water_pump_tube_1", "water_pump_tube_2", "tube_1_work_0000", "tube_2_work_0000",
                  "water_for_forest_fire_1", "water_for_forest_fire_2", "39_fire_1", "39_fire_2"});
        // Both pictures have the same file name, so their objects share the name interaction_0000.
        // The tests tell them apart by folder through IsPumpWorkerShown.
        for (const char* folder : {"one_worker", "two_workers"}) {
            Image(std::string("images/test/") + folder + "/interaction_0000.png", 8, 8);
        }
        const std::string pump = Object("images/markers/path", 64, 124) + Named("levers") + Named("water_pump_tube_1") +
                                 Named("water_pump_tube_2") + Named("tube_1_work_0000") + Named("tube_2_work_0000") +
                                 Named("one_worker/interaction_0000") + Named("two_workers/interaction_0000") +
                                 Named("water_for_forest_fire_1") + Named("water_for_forest_fire_2");
        for (const char* folder : {"building_place", "building_process", "stay"}) {
            Layout("water_pump", folder, pump);
        }
        CBuildingSettings& settings = gBuildingSettings["water_pump"];
        settings.workerPlacedInside = true;
        // Twenty divides evenly among the first variant's four fires, one for every 5 of pump
        // time, which keeps the expected moments easy to work out.
        settings.produceTime = 20;
        // Short enough for the building phase to finish within the 100 steps that BuiltPump
        // allows.
        settings.buildTime = 0.02f;
        settings.spawnResourceCountBeforeEmpty = 1;
        // Four fires for the first variant, two for the second.
        for (int32_t fire = 0; fire < 6; ++fire) {
            // The numbers run crosswise: the first variant fights the objects called 39_fire_2 and
            // the second those called 39_fire_1. They are put on the board here because a pump
            // already has its list of fires right after being built.
            auto* const object = new Lark::CDrawableObject(fire < 4 ? "images/test/39_fire_2" : "images/test/39_fire_1",
                                                           &levelBoard);
            levelBoard.AddObject(object);
            fires.push_back(object);
        }
    }

    // A pump at the height, built by a worker who then starts working inside.
    std::unique_ptr<CBuilding> BuiltPump(BuildingWorkDriver*& driverOut, float y = 400) {
        std::unique_ptr<CBuilding> pump = Build("water_pump", "not_build", 300, y);
        // The driver works on the pump object itself. Returning the unique_ptr moves just the
        // pointer, so the pump stays at the same address for the driver.
        driver = std::make_unique<BuildingWorkDriver>(*pump, level);
        driver->ArriveNew();
        driver->StepUntil([&] { return pump->IsBuilt(); }, 100);
        // The add-worker action has to be begun before the second arrival. The step after it lets
        // the new worker start, so callers get a pump that is already working.
        pump->BeginAction(ActionAddWorker);
        driver->ArriveNew();
        driver->Step();
        // A plain pointer for the caller's convenience; the fixture keeps ownership and the caller
        // must not delete it.
        driverOut = driver.get();
        return pump;
    }

    // All six in order of creation: 0 to 3 for the first variant, 4 and 5 for the second. The
    // pump's own list shrinks as fires go out, while this one keeps its size, so a test can still
    // look at those already put out.
    std::vector<Lark::CDrawableObject*> fires;
    std::unique_ptr<BuildingWorkDriver> driver;
};

TEST_F(CBuildingPump, TheVariantFollowsTheHeightAndChoosesTubeAndFires) {
    struct Case {
        float y;
        int32_t variant;
        size_t fires;
        const char* keptTube;
        const char* goneTube;
    };
    // The two heights sit on either side of the boundary: 499 still gives the first variant and
    // 500 is the first to give the second.
    for (const Case& c : std::vector<Case>{{499, 1, 4, "tube_1_work_0000", "tube_2_work_0000"},
                                           {500, 2, 2, "tube_2_work_0000", "tube_1_work_0000"}}) {
        const std::unique_ptr<CBuilding> pump = Build("water_pump", "not_build", 300, c.y);
        EXPECT_TRUE(pump->isPump);
        EXPECT_EQ(pump->GetWaterPumpVariant(), c.variant);
        EXPECT_EQ(pump->fires.size(), c.fires);
        EXPECT_EQ(pump->fireCount, static_cast<int32_t>(c.fires));
        EXPECT_EQ(pump->fires.front()->GetName(), c.variant == 1 ? "39_fire_2" : "39_fire_1");
        EXPECT_EQ(pump->GetMaxWorkers(), 2);
        // The built look shown over the place has no work objects and only its variant's tube.
        Lark::CBaseBoard& preview = *pump->builtPreview;
        // One lookup covers the one-worker and the two-worker picture, as both go by this name.
        EXPECT_EQ(preview.FindObjectByName("interaction_0000"), nullptr);
        EXPECT_EQ(preview.FindObjectByName("water_for_forest_fire_1"), nullptr);
        EXPECT_EQ(preview.FindObjectByName(c.goneTube), nullptr);
        ASSERT_NE(preview.FindObjectByName(c.keptTube), nullptr);
        // The tube that remains is a still picture in the preview; its speed becomes 1 when a
        // worker pumps.
        EXPECT_EQ(preview.FindObjectByName(c.keptTube)->speed, 0);
    }
    // A pump the level starts with built is no fire fighter.
    EXPECT_FALSE(Build("water_pump", "stay")->isPump);
}

TEST_F(CBuildingPump, FourFiresGoOutOneAfterAnotherAsThePumpTimePassesThem) {
    BuildingWorkDriver* driver = nullptr;
    const std::unique_ptr<CBuilding> pump = BuiltPump(driver);
    ASSERT_EQ(pump->state, CBuildingState::Working);
    // One worker: the water flows, the levers are in use.
    EXPECT_EQ(Describe(*pump->layoutBoard->FindObjectByName("levers")), "hidden a=255");
    EXPECT_EQ(pump->layoutBoard->FindObjectByName("tube_1_work_0000")->speed, 1);
    std::vector<float> outAt;
    // The state check ends the loop if the pump stops early, so a missing fire shows up as a wrong
    // count below and not as an endless loop.
    while (pump->state == CBuildingState::Working && outAt.size() < 4) {
        const size_t burning = pump->fires.size();
        driver->Step();
        // Comparing the list before and after a step catches the step in which a fire went out,
        // and the timer read then is the moment to compare.
        if (pump->fires.size() < burning) {
            outAt.push_back(pump->workTimer);
        }
    }
    ASSERT_EQ(outAt.size(), 4u);
    // With 20 shared by four fires, each has a span of 5 and goes out 0.75 before its span ends: 5
    // - 0.75 = 4.25, then 9.25, 14.25 and 19.25.
    const float expected[] = {4.25f, 9.25f, 14.25f, 19.25f};
    for (size_t fire = 0; fire < 4; ++fire) {
        EXPECT_GT(outAt[fire], expected[fire] - 0.001f) << fire;
        // The timer is read after the step that crossed the threshold, so it may be up to one step
        // late but not early. The extra 0.001 on both sides absorbs float rounding.
        EXPECT_LT(outAt[fire], expected[fire] + 0.011f) << fire;
        EXPECT_TRUE(fires[fire]->IsFadingOut()) << fire;
    }
    // The fifth object belongs to the other variant and must keep burning even after this pump's
    // four are out.
    EXPECT_FALSE(fires[4]->IsFadingOut());
}

TEST_F(CBuildingPump, TwoWorkersPumpTwiceAsFastAndOneLeavingSlowsItAgain) {
    BuildingWorkDriver* driver = nullptr;
    const std::unique_ptr<CBuilding> pump = BuiltPump(driver);
    CPerson& second = driver->ArriveNew();
    pump->OnWorkerArrived(&second);
    EXPECT_EQ(level.log.last("NotifyWorkerAdded")->pointer(0), pump.get());
    EXPECT_TRUE(IsPumpWorkerShown(*pump, "two_workers"));
    EXPECT_FALSE(IsPumpWorkerShown(*pump, "one_worker"));
    // The tube's picture speeds up to 1.8, which isn't the same factor as the pumping itself.
    EXPECT_FLOAT_EQ(pump->layoutBoard->FindObjectByName("tube_1_work_0000")->speed, 1.8f);
    const float before = pump->workTimer;
    driver->Step();
    // One step with two workers moves the pump timer by 0.02, measured as a difference because the
    // timer has already advanced.
    EXPECT_FLOAT_EQ(pump->workTimer - before, 0.02f);
    // The player takes one out: it leaves, the other goes on alone.
    pump->ReleaseWorker(false, 0);
    driver->Step();
    EXPECT_EQ(driver->Busy().size(), 1u);
    EXPECT_TRUE(IsPumpWorkerShown(*pump, "one_worker"));
    EXPECT_FALSE(IsPumpWorkerShown(*pump, "two_workers"));
    EXPECT_EQ(pump->state, CBuildingState::Working);
    // Only workers of the pool sent by the add-worker command are told.
    level.log.clear();
    pump->BeginAction(ActionNone);
    pump->OnWorkerArrived(&second);
    EXPECT_EQ(level.log.count("NotifyWorkerAdded"), 0);
}

TEST_F(CBuildingPump, AnInterruptedPumpGoesOnFromItsSavedTimer) {
    BuildingWorkDriver* driver = nullptr;
    const std::unique_ptr<CBuilding> pump = BuiltPump(driver);
    driver->StepUntil([&] { return pump->workTimer >= 6; });
    // At 6 the first fire, due at 4.25, is out and the second, due at 9.25, still burns, which
    // leaves three of four.
    ASSERT_EQ(pump->fires.size(), 3u);
    pump->ReleaseWorker(false, 0);
    EXPECT_TRUE(driver->Step());
    EXPECT_EQ(pump->state, CBuildingState::Idle);
    EXPECT_EQ(pump->workTimer, 0);
    EXPECT_EQ(Describe(*pump->layoutBoard->FindObjectByName("levers")), "shown a=255");
    // Copied here, before work resumes, so the later comparison is with the value at the
    // interruption.
    const float saved = pump->savedPumpTimer;
    EXPECT_GE(saved, 6);
    // An idle pump must not go on fighting fires, however many updates pass.
    for (int32_t update = 0; update < 100; ++update) {
        driver->Step();
    }
    EXPECT_EQ(pump->fires.size(), 3u);
    pump->BeginAction(ActionAddWorker);
    driver->ArriveNew();
    driver->Step();
    EXPECT_EQ(pump->state, CBuildingState::Working);
    // Compared exactly: the timer is restored as it was saved, not started over or rounded.
    EXPECT_EQ(pump->workTimer, saved);
    driver->StepUntil([&] { return pump->fires.size() == 2; });
    // The second fire goes out at the same pump time as in an uninterrupted run. A timer that
    // restarted from zero would have to pass 4.25 first.
    EXPECT_NEAR(pump->workTimer, 9.25f, 0.011f);
    EXPECT_TRUE(fires[0]->IsFadingOut());
}

TEST_F(CBuildingPump, APumpThatRunsDryReportsOneFireOut) {
    BuildingWorkDriver* driver = nullptr;
    const std::unique_ptr<CBuilding> pump = BuiltPump(driver);
    // Zero steps would mean that the pump was already dry before it ran, so the count must be
    // above zero.
    ASSERT_GT(driver->StepUntil([&] { return pump->depleted; }), 0);
    EXPECT_TRUE(pump->fires.empty());
    // Four fires went out one by one, but the level hears of it once, with the pump's own position
    // and not that of a fire.
    EXPECT_EQ(level.log.count("OnFirePutOut"), 1);
    EXPECT_EQ(level.log.last("OnFirePutOut")->text(), "OnFirePutOut(300, 400)");
    EXPECT_EQ(pump->state, CBuildingState::Idle);
    EXPECT_FALSE(pump->settings.interactipable);
    const Lark::CDrawableObject& water = *pump->layoutBoard->FindObjectByName("water_for_forest_fire_1");
    EXPECT_TRUE(water.IsFadingOut());
    EXPECT_EQ(water.fadeOutStep, 2);
    EXPECT_TRUE(driver->Busy().empty());
}

}  // namespace
