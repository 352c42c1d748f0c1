#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/rules/NameTables.h"
#include "game/level/CGameBoard.h"
#include "game/level/LevelHudFixture.h"
#include "game/persons/CAnimal.h"
#include "game/scenes/CDrawableObject.h"

// The frog of the demo's level 1 as a player meets it: made from its level object, hopping over
// the animal way points on its own, drawn among the level's world and sent off by a press.
namespace {

class LevelAnimals : public LevelHud {
protected:
    // Passes until the animal is in the state, at most limit; false when it never was.
    bool PlayUntil(const CAnimal& animal, CAnimal::State state, int32_t limit = 2000) {
        for (int32_t pass = 0; pass < limit; ++pass) {
            if (animal.state == state) {
                return true;
            }
            Frame();
        }
        return animal.state == state;
    }

    // The draws of the animal's atlas picture in one pass of the level's depth-sorted world.
    std::vector<Quad> DrawnInTheWorld(const CAnimal& animal) {
        ForgetDrawn();
        board->DrawWorld(&g);
        return Drawn(animal.currentSet->GetFrame(static_cast<int32_t>(animal.frame)));
    }

    // Nearest distance from the point to one of the level's animal way points.
    float DistanceToTheGraph(float x, float y) const {
        float best = 1e9f;
        for (const std::unique_ptr<CWayPoint>& point : board->animalWayPoints) {
            best = std::min(best, std::hypot(point->x - x, point->y - y));
        }
        return best;
    }
};

TEST_F(LevelAnimals, OnLevelOneTheFrogHopsOverTheAnimalGraphOnItsOwnAndIsDrawnInTheWorld) {
    ASSERT_TRUE(Open(1));
    ASSERT_EQ(board->animals.size(), 1u);
    CAnimal& frog = *board->animals.front();
    EXPECT_EQ(frog.kind, "frog");
    EXPECT_EQ(frog.x, 140);
    EXPECT_EQ(frog.y, 560);
    EXPECT_EQ(frog.hopFrames, 14);
    EXPECT_EQ(board->animalWayPoints.size(), 3u);
    for (const Lark::CDrawableObject* const object : board->objects) {
        std::string kind;
        EXPECT_FALSE(Lark::GetAnimalKindByImage(object->GetImagePath(), kind)) << object->GetImagePath();
    }
    const std::vector<Quad> resting = DrawnInTheWorld(frog);
    ASSERT_EQ(resting.size(), 1u);
    EXPECT_NEAR((resting[0].left + resting[0].right) / 2, frog.x, 16);

    // Its rest runs out at a loop end of its stay frames and it hops off, without any press.
    ASSERT_TRUE(PlayUntil(frog, CAnimal::Walking));
    EXPECT_GE(frog.hopLimit, 1);
    EXPECT_LE(frog.hopLimit, 2);
    // Its walk frames show from its first step on.
    for (int32_t pass = 0; pass < 5 && frog.direction == 8; ++pass) {
        Frame();
    }
    EXPECT_NE(frog.currentSet, &frog.staySet);
    EXPECT_EQ(frog.currentSet->GetCount(), 20);
    const std::vector<Quad> hopping = DrawnInTheWorld(frog);
    ASSERT_EQ(hopping.size(), 1u);
    EXPECT_NEAR((hopping[0].left + hopping[0].right) / 2, frog.x, 16);
    // A leftward hop shows the rightward frames mirrored.
    EXPECT_EQ(hopping[0].left > hopping[0].right, frog.mirror < 0);

    ASSERT_TRUE(PlayUntil(frog, CAnimal::Resting));
    EXPECT_TRUE(frog.x != 140 || frog.y != 560);
    EXPECT_LT(DistanceToTheGraph(frog.x, frog.y), 150);
    // And it goes on wandering.
    ASSERT_TRUE(PlayUntil(frog, CAnimal::Walking));
}

TEST_F(LevelAnimals, APressNearRestingAnimalsSendsOnlyTheFirstOffAndAPressThirtyPixelsAwayNone) {
    ASSERT_TRUE(Open(1));
    ASSERT_EQ(board->animals.size(), 1u);
    CAnimal& frog = *board->animals.front();
    ASSERT_TRUE(PlayUntil(frog, CAnimal::Resting));
    board->animals.push_back(std::make_unique<CAnimal>(board, "frog", frog.x, frog.y));
    CAnimal& second = *board->animals.back();
    // Neither leaves by itself while the test presses.
    frog.restTimer = 100;
    second.restTimer = 100;
    const auto y = static_cast<int32_t>(frog.y);

    Click(static_cast<int32_t>(std::ceil(frog.x)) + 30, y);
    EXPECT_EQ(frog.state, CAnimal::Resting);
    EXPECT_EQ(second.state, CAnimal::Resting);

    Click(static_cast<int32_t>(frog.x) + 20, y + 20);
    EXPECT_EQ(frog.state, CAnimal::Walking);
    EXPECT_EQ(second.state, CAnimal::Resting);
}

}  // namespace
