/*
 * Builds persons of each kind from frame files and settings prepared beforehand, then looks at the
 * fields the constructor leaves behind. The kind name decides the flags, how many way points are
 * accepted, how many random numbers are drawn and which folders are read. Frame files, loop
 * frames, speeds and the level number must be in place before Make, because the constructor reads
 * them at once. The frame counts differ from folder to folder, so a count tells which folder a set
 * came from.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameNumberedFrames.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/PersonFixture.h"

// A person's construction by kind: its flags, way points, the random numbers it draws and the
// frame sets it loads.
namespace {

using Lark::gPersonSettings;

TEST_F(PersonTest, OnlyTheExactKindNamesMakeTheirKind) {
    // The two speeds differ, so the speed check in the loop can tell that each person took the
    // record of its own kind.
    gPersonSettings["worker"].walkSpeed = 1.4f;
    gPersonSettings["sheriff"].walkSpeed = 1.5f;
    level.workers = 4;
    struct Case {
        const char* kind;
        std::vector<uint8_t> flags;
        float idleFactor;
        float celebrationDelay;
    };
    // Flags: main person, sheriff, worker, bear, robber, wolf.
    const std::vector<Case> cases = {
            {"main_person", {1, 0, 0, 0, 0, 0}, 1, 0.2f}, {"sheriff", {0, 1, 0, 0, 0, 0}, 0.55f, 0.2f},
            {"worker", {0, 0, 1, 0, 0, 0}, 1, 2.0f},      {"bear", {0, 0, 0, 1, 0, 0}, 1, 0.2f},
            {"robber", {0, 0, 0, 0, 1, 0}, 1, 0.2f},      {"wolf", {0, 0, 0, 0, 0, 1}, 1, 0.2f},
            {"Worker", {0, 0, 0, 0, 0, 0}, 1, 0.2f},      {"worker ", {0, 0, 0, 0, 0, 0}, 1, 0.2f},
            {"villager", {0, 0, 0, 0, 0, 0}, 1, 0.2f},
    };
    // The near misses matter most: "Worker" with a capital and "worker " with a trailing space set
    // no flag at all, just like the unknown "villager", and such a person is still built with the
    // default values.
    for (const Case& c : cases) {
        const std::unique_ptr<CPerson> person = Make(c.kind);
        EXPECT_EQ((std::vector<uint8_t>{person->isMainPerson, person->isSheriff, person->isWorker, person->isBear,
                                        person->isRobber, person->isWolf}),
                  c.flags)
                << c.kind;
        EXPECT_EQ(person->kindName, c.kind);
        EXPECT_EQ(person->idleAnimationFactor, c.idleFactor) << c.kind;
        EXPECT_EQ(person->celebrationDelay, c.celebrationDelay) << c.kind;
        EXPECT_EQ(person->settings, &gPersonSettings[c.kind]) << c.kind;
        EXPECT_EQ(person->speed, gPersonSettings[c.kind].walkSpeed) << c.kind;
        EXPECT_EQ(person->state, CPerson::Idle);
        // The person points at its own stay member, so currentSet is tied to that person's
        // address.
        EXPECT_EQ(person->currentSet, &person->stay);
        EXPECT_EQ(person->animationName, "stay");
    }
    // Every kind asked for has a record of its own in the table, at an address that stays.
    EXPECT_EQ(gPersonSettings.count("villager"), 1u);
}

TEST_F(PersonTest, ABearTakesExactlyTwoWayPointsAndAWolfExactlyOne) {
    struct Case {
        const char* kind;
        std::vector<int32_t> ids;
        std::vector<size_t> kept;
    };
    // Ids count from 1 and the kept indices from 0, so {2, 1} becomes {1, 0} in the order given.
    // The number of ids is checked before they are looked up: {3, 9} passes as two, then the
    // unknown 9 is dropped and one point is left, while {1} and {1, 2, 3} are refused whole.
    const std::vector<Case> cases = {
            {"bear", {2, 1}, {1, 0}}, {"bear", {1}, {}},    {"bear", {3, 9}, {2}},       {"bear", {1, 2, 3}, {}},
            {"wolf", {3}, {2}},       {"wolf", {1, 2}, {}}, {"wolf", {9}, {}},           {"worker", {1}, {}},
            {"robber", {1, 2}, {}},   {"bear", {}, {}},     {"main_person", {1, 2}, {}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CPerson> person = Make(c.kind, &c.ids);
        std::vector<CWayPoint*> expected;
        for (const size_t index : c.kept) {
            expected.push_back(points[index].get());
        }
        EXPECT_EQ(person->wayPoints, expected) << c.kind << " " << c.ids.size();
    }
    // A null list is accepted and counts as no way points.
    EXPECT_TRUE(Make("bear", nullptr)->wayPoints.empty());
}

TEST_F(PersonTest, ConstructionDrawsItsRandomNumbersInTheirCountAndOrder) {
    // The wolf needs its standing frames before it is built, as one of its three random numbers
    // picks the frame it starts on.
    Frames("wolf", "stay/stay_", 4);
    Lark::gRobberCoolDownTime = 50;
    struct Case {
        const char* kind;
        size_t draws;
    };
    app.SetRecording(true);
    for (const Case& c : {Case{"worker", 1}, Case{"main_person", 1}, Case{"sheriff", 1}, Case{"bear", 1},
                          Case{"robber", 2}, Case{"wolf", 3}, Case{"villager", 1}}) {
        // The record grows over the whole loop, so each case counts from the size it had before
        // its own person was made.
        const size_t before = app.GetRecordedRandoms().GetValues().size();
        const std::unique_ptr<CPerson> person = Make(c.kind);
        const std::vector<float>& values = app.GetRecordedRandoms().GetValues();
        ASSERT_EQ(values.size() - before, c.draws) << c.kind;
        // The first number a person draws is its happy time, on top of a fixed 2.
        EXPECT_EQ(person->happyTime, 2 + values[before]) << c.kind;
    }
}

TEST_F(PersonTest, ConstructionDrawsHappyTimeThenRestOrStartFrameAndSpeed) {
    Frames("wolf", "stay/stay_", 4);
    Lark::gRobberCoolDownTime = 50;
    // The numbers are handed out in this order over both persons: the robber takes 1.5 and 20, and
    // the wolf takes 0.25, 2.5 and 0.05. An added, dropped or moved draw shifts all later values,
    // which is what this test guards.
    ScriptRandoms({1.5f, 20, 0.25f, 2.5f, 0.05f});
    const std::unique_ptr<CPerson> robber = Make("robber");
    EXPECT_EQ(robber->happyTime, 3.5f);
    // The drawn 20 less the cool-down of 50 gives -30, so gRobberCoolDownTime has to be set before
    // the robber is made.
    EXPECT_EQ(robber->idleTimer, -30.0f);
    const std::unique_ptr<CPerson> wolf = Make("wolf");
    EXPECT_EQ(wolf->happyTime, 2.25f);
    EXPECT_EQ(wolf->framePosition, 2.5f);
    EXPECT_FLOAT_EQ(wolf->animationSpeed, 0.95f);
}

TEST_F(PersonTest, AWorkerLoadsItsSetsFromItsFolders) {
    const std::vector<std::string> directions = {"up", "right_up", "right_down", "right", "down"};
    Frames("worker", "stay/stay_", 4);
    for (const std::string& direction : directions) {
        Frames("worker", "walk/walk_" + direction + "/walk_" + direction + "_", 2);
        Frames("worker", "run_fright/walk_" + direction + "/walk_" + direction + "_", 3);
        Frames("worker", "fright/fright_" + direction + "/fright_", 1);
        Frames("worker", "interaction/build_building/" + direction + "/interaction_", 3);
    }
    Frames("worker", "happy/happy_1/happy_", 2);
    Frames("worker", "happy/happy_2/happy_", 5);
    Frames("worker", "interaction/found_empty/interaction_", 1);
    Frames("worker", "interaction/attention/interaction_", 2);
    // The key is the path of the first frame of the sequence, number 0000, without an extension.
    Lark::gSequenceLoopFrames["images/persons/worker/stay/stay_0000"] = 2;
    Lark::gSequenceLoopFrames["images/persons/worker/walk/walk_up/walk_up_0000"] = 1;
    gPersonSettings["worker"].walkSpeed = 1.25f;
    gPersonSettings["worker"].runSpeed = 3;

    // The level number decides about foundEmpty: the frame exists on disk, yet on level 1 the set
    // stays empty, and on level 0 it is loaded.
    level.levelNumber = 1;
    const std::unique_ptr<CPerson> worker = Make("worker");
    EXPECT_EQ(worker->stay.GetCount(), 4);
    EXPECT_EQ(worker->stay.loopFrame, 2);
    // The walk sets of "walk" come last, after those of the fleeing run.
    EXPECT_EQ(worker->walkUp.GetCount(), 2);
    EXPECT_EQ(worker->walkUp.loopFrame, 1);
    EXPECT_EQ(worker->walkRightDown.GetCount(), 2);
    // Loading a walk set also sets the speed. Ending with "walk" leaves the worker at 1.25; had
    // "run_fright" come last it would start at 3 with the three-frame sets.
    EXPECT_EQ(worker->speed, 1.25f);
    EXPECT_EQ(worker->frightRightUp.GetCount(), 1);
    EXPECT_EQ(worker->happy1.GetCount(), 2);
    EXPECT_EQ(worker->happy2.GetCount(), 5);
    EXPECT_EQ(worker->attention.GetCount(), 2);
    EXPECT_TRUE(worker->foundEmpty.IsEmpty());
    EXPECT_TRUE(worker->stay2.IsEmpty());
    EXPECT_EQ(worker->interactionSets.size(), 10u);
    const CPersonInteractionSet& build = worker->interactionSets.at("build_building");
    EXPECT_EQ(build.rightDown.GetCount(), 3);
    EXPECT_EQ(build.up.looped, 1);
    // Missing folders give empty sets, never an error.
    EXPECT_TRUE(worker->interactionSets.at("digg_shovel").down.IsEmpty());

    level.levelNumber = 0;
    EXPECT_EQ(Make("worker")->foundEmpty.GetCount(), 1);

    // Loading a walk set replaces the walk frames in place and takes the speed that goes with the
    // name, here runSpeed.
    worker->LoadWalkSet("run_fright");
    EXPECT_EQ(worker->walkUp.GetCount(), 3);
    EXPECT_EQ(worker->speed, 3);
    worker->LoadWalkSet("sneak");
    EXPECT_TRUE(worker->walkUp.IsEmpty());
    // An unknown name empties the walk sets but leaves the speed of the previous load, so a caller
    // cannot count on a reset.
    EXPECT_EQ(worker->speed, 3);
}

TEST_F(PersonTest, OtherKindsLoadTheirOwnSets) {
    // Both bear folders are filled with different counts, and the 3 expected below shows that the
    // bear reads stay_down and passes over the plain stay folder.
    Frames("bear", "stay/stay_down/stay_down_", 3);
    Frames("bear", "stay/stay_", 5);
    Frames("main_person", "stay/up/stay_up_", 2);
    Frames("wolf", "stay_2/stay_", 3);
    Frames("sheriff", "stay_2/stay_2_", 4);
    for (const char* direction : {"down", "up", "right"}) {
        Frames("robber", std::string("interaction/arrest/") + direction + "/interaction_", 6);
    }
    EXPECT_EQ(Make("bear")->stay.GetCount(), 3);
    EXPECT_EQ(Make("main_person")->stayUp.GetCount(), 2);
    EXPECT_EQ(Make("wolf")->stay2.GetCount(), 3);
    const std::unique_ptr<CPerson> robber = Make("robber");
    EXPECT_EQ(robber->interactionSets.size(), 3u);
    // An arrest plays once while the robber's fright repeats, so looped differs between sets of
    // the same person.
    EXPECT_EQ(robber->interactionSets.at("arrest").right.looped, 0);
    EXPECT_EQ(robber->interactionSets.at("fright").right.looped, 1);
    const std::unique_ptr<CPerson> sheriff = Make("sheriff");
    // A sheriff has only stay_2 frames here, so it stands with an empty set until UseStay2AsStay
    // is called.
    EXPECT_TRUE(sheriff->stay.IsEmpty());
    sheriff->UseStay2AsStay();
    EXPECT_EQ(sheriff->stay.GetCount(), 4);
    EXPECT_EQ(Make("main_person")->interactionSets.size(), 4u);
}

TEST_F(PersonTest, InteractionSetsCopyASingleDirectionAndNeedRightUpForRightDown) {
    for (const char* direction : {"down", "up", "right", "right_down"}) {
        Frames("worker", std::string("interaction/fishing/") + direction + "/interaction_", 3);
    }
    // Weeding has down and up but no right, so it is not taken as a set of several directions. The
    // seven up frames go unused, and the two down frames stand in for up and right as well.
    Frames("worker", "interaction/weeding/down/interaction_", 2);
    Frames("worker", "interaction/weeding/up/interaction_", 7);
    Lark::gSequenceLoopFrames["images/persons/worker/interaction/weeding/down/interaction_0000"] = 1;
    const std::unique_ptr<CPerson> worker = Make("worker");

    const CPersonInteractionSet& weeding = worker->interactionSets.at("weeding");
    EXPECT_EQ(weeding.down.GetCount(), 2);
    EXPECT_EQ(weeding.down.loopFrame, 1);
    for (const CFrameSequence* copy : {&weeding.up, &weeding.right}) {
        EXPECT_EQ(copy->frames, weeding.down.frames);
        EXPECT_EQ(copy->loopFrame, 1);
    }
    // The copy stops at the straight directions; the diagonal ones stay empty.
    EXPECT_TRUE(weeding.rightUp.IsEmpty());
    EXPECT_TRUE(weeding.rightDown.IsEmpty());

    // Without right_up, right_down is not looked for: the set is used four ways.
    const CPersonInteractionSet& fishing = worker->interactionSets.at("fishing");
    EXPECT_EQ(fishing.right.GetCount(), 3);
    EXPECT_TRUE(fishing.rightUp.IsEmpty());
    EXPECT_TRUE(fishing.rightDown.IsEmpty());
    // Multi-way sets take no loop frame.
    EXPECT_EQ(fishing.down.loopFrame, 0);

    // A name loaded again keeps the first set.
    worker->LoadInteractionSet("weeding", false, false);
    // The second call passes other arguments, yet both the frames and the looped value of the
    // first load remain.
    EXPECT_EQ(worker->interactionSets.at("weeding").up.GetCount(), 2);
    EXPECT_EQ(worker->interactionSets.at("weeding").up.looped, 1);
}

TEST_F(PersonTest, EveryWorkerAfterTheFirstTakesItsFramesFromTheCache) {
    Frames("worker", "stay/stay_", 4);
    Frames("worker", "walk/walk_down/walk_down_", 4);
    const std::unique_ptr<CPerson> first = Make("worker");
    // Both counts are taken after the first worker has filled the cache and before the second is
    // made. The second may add neither an entry nor an image load, and that includes the folders
    // that do not exist.
    const size_t cached = Lark::gNumberedFramesCache.size();
    const int64_t loads = app.GetImageLoadCount();
    const std::unique_ptr<CPerson> second = Make("worker");
    EXPECT_EQ(Lark::gNumberedFramesCache.size(), cached);
    EXPECT_EQ(app.GetImageLoadCount(), loads);
    EXPECT_EQ(second->stay.frames, first->stay.frames);
    // The same image pointer shows that the picture is shared and not loaded as an equal copy.
    EXPECT_EQ(second->walkDown.GetFrame(3).image, first->walkDown.GetFrame(3).image);
}

}  // namespace
