#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/app/UpdateStep.h"
#include "framework/core/LarkFormat.h"
#include "game/app/CGameApp.h"
#include "game/app/GameImageFiles.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/profile/GameRandomJournal.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CAnimal.h"
#include "game/persons/CPathFinder.h"
#include "game/world/CWalkPath.h"
#include "support/FakeLevelContext.h"

// Animals on a level stand-in, one fixed update at a time: their rest, their target searches,
// their hops along the animal graph and a press near them.
namespace {

using Lark::gPersonSettings;

// A level whose target searches answer the test's targets in turn (null once they are used up)
// and whose routes are searched over the way points' links.
class AnimalLevel : public FakeLevelContext {
public:
    AnimalLevel() { pathFinder = &routes; }

    CWayPoint* PickRandomAnimalTarget(float x, float y, float minimumSquaredDistance) override {
        FakeLevelContext::PickRandomAnimalTarget(x, y, minimumSquaredDistance);
        if (targets.empty()) {
            return nullptr;
        }
        CWayPoint* const next = targets.front();
        targets.erase(targets.begin());
        return next;
    }

    std::vector<CWayPoint*> targets;
    CPathFinder routes;
};

// The game's random requests answered from a list of the test's, then with 0.
class ScriptedRandoms : public Lark::GameRandomJournal {
public:
    bool IsRecording() const override { return false; }
    bool IsPlayingBack() const override { return true; }
    void RecordRandom(float /*value*/) override {}
    float NextRecordedRandom() override {
        if (values.empty()) {
            return 0;
        }
        const float next = values.front();
        values.pop_front();
        return next;
    }

    std::deque<float> values;
};

// Frogs (4 stay frames, 20 walk frames a direction, 20 frames per second, 1 pixel an update,
// resting up to 4 s), summer rabbits (8 walk frames) and herons, a kind no rule lists (4 walk
// frames), on a straight animal graph from a (100, 300) over b (300, 300) to c (600, 300).
class AnimalTest : public testing::Test, protected GameImageFiles {
protected:
    AnimalTest() : previousRandoms(Lark::SetGameRandomJournalSource(&Randoms)) {
        Start();
        Lark::SetGameRandomJournalSource(&Randoms);
        Kind("frog", 20);
        Kind("rabbit_summer", 8);
        Kind("heron", 4);
        Link(a, b);
        Link(b, c);
    }

    ~AnimalTest() override { Lark::SetGameRandomJournalSource(previousRandoms); }

    static Lark::GameRandomJournal* Randoms() { return &randoms; }

    void Kind(const std::string& kind, int32_t walkFrames) {
        Lark::CPersonSettings& settings = gPersonSettings[kind];
        settings.walkSpeed = 1;
        settings.frameRate = 20;
        settings.stayTime = 4;
        Frames(kind, "stay/stay_", 4);
        for (const char* const direction : {"up", "right_up", "right_down", "right", "down"}) {
            const std::string name = std::string("walk_") + direction;
            Frames(kind, "walk/" + name + "/" + name + "_", walkFrames);
        }
    }

    void Frames(const std::string& kind, const std::string& base, int32_t count) {
        for (int32_t index = 0; index < count; ++index) {
            Image(Lark::Format("images/animals/%s/%s%.4i.png", kind, base, index), 12, 8);
        }
    }

    CWayPoint& Point(float x, float y, int32_t id) {
        points.push_back(std::make_unique<CWayPoint>(x, y, id, nullptr));
        level.animalWayPoints.push_back(points.back().get());
        return *points.back();
    }

    static void Link(CWayPoint& from, CWayPoint& to) {
        from.AddLink(&to);
        to.AddLink(&from);
    }

    // The game's random requests are answered with these values, then with 0.
    static void ScriptRandoms(const std::vector<float>& values) { randoms.values.assign(values.begin(), values.end()); }

    // An animal of the kind at (x, y) with its base walk speed, a rest already over, and the hop
    // limit drawn from hopDraw when it walks.
    std::unique_ptr<CAnimal> Make(const std::string& kind, float x, float y, float hopDraw = 0) {
        ScriptRandoms({0, 0, hopDraw});
        return std::make_unique<CAnimal>(&level, kind, x, y);
    }

    // The updates of an animal until it rests again; the number run (limit when it never did).
    static int32_t WalkToTheEnd(CAnimal& animal, int32_t limit = 20000) {
        for (int32_t update = 1; update <= limit; ++update) {
            animal.Update();
            if (animal.state == CAnimal::Resting) {
                return update;
            }
        }
        return limit;
    }

    // Updates until the animal has a direction, at most ten.
    static void StepUntilMoved(CAnimal& animal) {
        for (int32_t update = 0; update < 10 && animal.direction == 8; ++update) {
            animal.Update();
        }
    }

    // The updates after which a set of count frames at 20 frames a second has ended loops times,
    // accumulated as the animal accumulates its frame.
    static int32_t UpdatesForLoops(int32_t count, int32_t loops) {
        float frame = 0;
        int32_t ended = 0;
        for (int32_t update = 1;; ++update) {
            frame += 20 * Lark::kUpdateSeconds;
            if (frame >= static_cast<float>(count)) {
                frame -= static_cast<float>(count);
                if (++ended == loops) {
                    return update;
                }
            }
        }
    }

    static inline ScriptedRandoms randoms;
    Lark::GameRandomJournalSource previousRandoms;
    AnimalLevel level;
    std::vector<std::unique_ptr<CWayPoint>> points;
    CWayPoint& a = Point(100, 300, 51);
    CWayPoint& b = Point(300, 300, 52);
    CWayPoint& c = Point(600, 300, 53);
};

TEST_F(AnimalTest, AHopperStopsAfterItsHopLimitShortOfTheTargetAndOtherKindsWalkToTheEnd) {
    struct Case {
        const char* what;
        const char* kind;
        float hopDraw;
        int32_t walkFrames;
        // 0 for a walk to the end.
        int32_t loops;
    };
    const std::vector<Case> cases = {
            {"a frog with a hop limit of one", "frog", 0, 20, 1},
            {"a frog with a hop limit of two", "frog", 1, 20, 2},
            {"a rabbit with a hop limit of one", "rabbit_summer", 0, 8, 1},
            {"a rabbit with a hop limit of two", "rabbit_summer", 1, 8, 2},
            {"a kind without a hop limit", "heron", 1, 4, 0},
    };
    for (const Case& test : cases) {
        const std::unique_ptr<CAnimal> animal = Make(test.kind, 100, 300, test.hopDraw);
        animal->WalkTo(&c);
        ASSERT_EQ(animal->state, CAnimal::Walking) << test.what;
        EXPECT_EQ(animal->hopLimit, test.loops == 0 ? -1 : test.loops) << test.what;
        const int32_t updates = WalkToTheEnd(*animal);
        EXPECT_EQ(animal->state, CAnimal::Resting) << test.what;
        EXPECT_EQ(animal->direction, 8) << test.what;
        EXPECT_EQ(animal->currentSet, &animal->staySet) << test.what;
        EXPECT_EQ(animal->y, 300) << test.what;
        if (test.loops == 0) {
            EXPECT_EQ(animal->x, 600) << test.what;
        } else {
            EXPECT_EQ(updates, UpdatesForLoops(test.walkFrames, test.loops)) << test.what;
            EXPECT_GT(animal->x, 100) << test.what;
            EXPECT_LT(animal->x, 400) << test.what;
        }
    }
}

TEST_F(AnimalTest, AFrogMovesOnlyInTheFirstFourteenFramesOfEachHop) {
    const std::unique_ptr<CAnimal> frog = Make("frog", 100, 300, 1);
    frog->WalkTo(&c);
    int32_t moving = 0;
    int32_t standing = 0;
    while (frog->state == CAnimal::Walking) {
        const float before = frog->pathPosition;
        frog->Update();
        if (frog->state != CAnimal::Walking) {
            break;
        }
        const bool moved = frog->pathPosition != before;
        EXPECT_EQ(moved, frog->frame < 14) << "frame " << frog->frame;
        (moved ? moving : standing)++;
    }
    // Two hops, each a jump and a longer or shorter stand; only the jumps carried the frog on.
    EXPECT_GT(moving, standing);
    EXPECT_GT(standing, 0);
    EXPECT_NEAR(frog->x - 100, static_cast<float>(moving) * frog->walkSpeed, 2);
}

TEST_F(AnimalTest, APressStrictlyWithinThirtyPixelsSendsARestingAnimalOff) {
    struct Case {
        const char* what;
        int32_t dx;
        int32_t dy;
        bool walking;
        bool startled;
    };
    const std::vector<Case> cases = {
            {"29 pixels right", 29, 0, false, true},       {"30 pixels right", 30, 0, false, false},
            {"29 pixels up", 0, -29, false, true},         {"30 pixels down", 0, 30, false, false},
            {"21 by 21 pixels away", 21, 21, false, true}, {"22 by 21 pixels away", 22, 21, false, false},
            {"on a walking animal", 0, 0, true, false},
    };
    for (const Case& test : cases) {
        const std::unique_ptr<CAnimal> animal = Make("heron", 300, 300);
        if (test.walking) {
            animal->WalkTo(&c);
        }
        level.log.clear();
        level.targets = {&a};
        Lark::gMouseX = 300 + test.dx;
        Lark::gMouseY = 300 + test.dy;
        EXPECT_EQ(animal->StartleIfUnderMouse(), test.startled) << test.what;
        EXPECT_EQ(level.log.count("PickRandomAnimalTarget"), test.startled ? 1 : 0) << test.what;
        if (!test.walking) {
            EXPECT_EQ(animal->state, test.startled ? CAnimal::Walking : CAnimal::Resting) << test.what;
        }
    }
    // Startled without anywhere to go, the animal still reports that it ran.
    const std::unique_ptr<CAnimal> stranded = Make("heron", 300, 300);
    level.targets.clear();
    Lark::gMouseX = 300;
    Lark::gMouseY = 300;
    EXPECT_TRUE(stranded->StartleIfUnderMouse());
    EXPECT_EQ(stranded->state, CAnimal::Resting);
}

TEST_F(AnimalTest, FiveFailedSearchesEachNearerAreRetriedAtTheNextLoopEnd) {
    const std::unique_ptr<CAnimal> frog = Make("frog", 100, 300);
    ASSERT_LE(frog->restTimer, 0);
    std::vector<float> expected;
    float distance = 80;
    for (int32_t attempt = 0; attempt < 5; ++attempt) {
        expected.push_back(distance * distance);
        distance /= 1.5f;
    }
    level.log.clear();
    const int32_t firstEnd = UpdatesForLoops(4, 1);
    const int32_t secondEnd = UpdatesForLoops(4, 2);
    for (int32_t update = 1; update <= secondEnd; ++update) {
        frog->Update();
        const int32_t searches = level.log.count("PickRandomAnimalTarget");
        EXPECT_EQ(searches, update < firstEnd ? 0 : update < secondEnd ? 5 : 10) << "update " << update;
        EXPECT_EQ(frog->state, CAnimal::Resting) << "update " << update;
    }
    const std::vector<RecordedCall> searches = level.log.named("PickRandomAnimalTarget");
    ASSERT_EQ(searches.size(), 10u);
    for (size_t index = 0; index < searches.size(); ++index) {
        EXPECT_EQ(searches[index].number(0), 100);
        EXPECT_EQ(searches[index].number(1), 300);
        EXPECT_FLOAT_EQ(static_cast<float>(searches[index].number(2)), expected[index % 5]) << index;
    }
    // A target at the third loop's end: the frog is off.
    level.targets = {&c};
    for (int32_t update = secondEnd + 1; update <= UpdatesForLoops(4, 3); ++update) {
        frog->Update();
    }
    EXPECT_EQ(frog->state, CAnimal::Walking);
    EXPECT_EQ(level.log.count("PickRandomAnimalTarget"), 11);
}

TEST_F(AnimalTest, AWalkWithoutLengthEndsAtOnceWhereItStarted) {
    // A second way point on top of the first, linked to it.
    CWayPoint& twin = Point(300, 300, 54);
    Link(b, twin);
    struct Case {
        const char* what;
        float x;
        CWayPoint* target;
    };
    const std::vector<Case> cases = {
            {"the target is the start way point", 290, &b},
            {"the target lies on the start way point", 300, &twin},
    };
    for (const Case& test : cases) {
        const std::unique_ptr<CAnimal> animal = Make("heron", test.x, 300);
        animal->WalkTo(test.target);
        ASSERT_NE(animal->walkPath, nullptr) << test.what;
        EXPECT_EQ(animal->walkPath->GetLength(), 0) << test.what;
        EXPECT_EQ(animal->state, CAnimal::Resting) << test.what;
        EXPECT_TRUE(std::isfinite(animal->pathStep)) << test.what;
        EXPECT_EQ(animal->x, test.x) << test.what;
        EXPECT_EQ(animal->y, 300) << test.what;
        animal->Update();
        EXPECT_EQ(animal->x, test.x) << test.what;
    }
}

TEST_F(AnimalTest, WithoutAStartPointOrARouteTheAnimalKeepsResting) {
    CWayPoint& island = Point(150, 350, 55);
    struct Case {
        const char* what;
        float x;
        CWayPoint* target;
    };
    const std::vector<Case> cases = {
            {"no way point within 150 pixels", 900, &c},
            {"no route to the target", 100, &island},
    };
    for (const Case& test : cases) {
        const std::unique_ptr<CAnimal> animal = Make("frog", test.x, 300);
        animal->WalkTo(test.target);
        EXPECT_EQ(animal->state, CAnimal::Resting) << test.what;
        EXPECT_EQ(animal->x, test.x) << test.what;
    }
}

TEST_F(AnimalTest, AWalkerShowsTheSetOfItsDirectionMirroredToTheLeft) {
    const std::unique_ptr<CAnimal> leftward = Make("heron", 600, 300);
    leftward->WalkTo(&a);
    StepUntilMoved(*leftward);
    EXPECT_EQ(leftward->direction, 2);
    EXPECT_EQ(leftward->currentSet, &leftward->walkRight);
    EXPECT_EQ(leftward->mirror, -1);
    const std::unique_ptr<CAnimal> rightward = Make("heron", 100, 300);
    rightward->WalkTo(&c);
    StepUntilMoved(*rightward);
    EXPECT_EQ(rightward->direction, 3);
    EXPECT_EQ(rightward->currentSet, &rightward->walkRight);
    EXPECT_EQ(rightward->mirror, 1);
    // The mirror outlasts the walk; only the next walk's direction sets it again.
    WalkToTheEnd(*leftward);
    EXPECT_EQ(leftward->mirror, -1);
    EXPECT_EQ(leftward->currentSet, &leftward->staySet);
}

}  // namespace
