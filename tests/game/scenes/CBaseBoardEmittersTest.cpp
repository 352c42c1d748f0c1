/*
 * Checks how a board creates, draws, moves and gives back its particle emitters, and how it thins
 * out its action objects. SpawnEmitter puts an emitter either in the free list, where it may be
 * tied to an object, or in the sorted list. UpdateEmitters then moves followers and returns
 * stopped emitters to the application's pool, and the drawing tests look at the particle draws
 * recorded by the fixture. The order of spawning matters, since tests address freeEmitters by
 * index.
 */
#include <gtest/gtest.h>

#include "game/scenes/BoardGameFixture.h"
#include "game/scenes/CDrawableObject.h"
#include "platform/particles/ParticleEmitter.h"

using Lark::CDrawableObject;
using platform::particles::EmitterState;
using platform::particles::ParticleEmitter;

namespace {

// The fixture supplies the board, the application with its emitter pool, and the graphics object
// whose particle draws are recorded.
class CBaseBoardEmitters : public BoardGameFixture {
protected:
    CDrawableObject* AddObject(float x, float y) {
        auto* const object = new CDrawableObject(std::string(), &board);
        object->SetPosition(x, y);
        board.AddObject(object);
        return object;
    }

    // Gives the emitter live particles to draw.
    static void Run(ParticleEmitter* emitter) { emitter->update(200); }
};

TEST_F(CBaseBoardEmitters, ASpawnedEmitterRunsAtItsPlaceShiftedByTheBoardOffset) {
    board.boardOffset = {10, 20};
    // The board offset is added to the given place: 100 + 10 = 110 and 50 + 20 = 70. The last
    // argument selects the sorted list over the free one.
    ParticleEmitter* const fire = board.SpawnEmitter(100, 50, "fire", true, nullptr, false);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getState(), EmitterState::Running);
    EXPECT_EQ(fire->getLoopMode(), platform::particles::kLoopRepeat);
    EXPECT_FLOAT_EQ(fire->getPosition().x, 110);
    EXPECT_FLOAT_EQ(fire->getPosition().y, 70);
    ASSERT_EQ(board.freeEmitters.size(), 1u);
    EXPECT_EQ(board.freeEmitters[0].afterObject, nullptr);

    ParticleEmitter* const smoke = board.SpawnEmitter(5, 6, "smoke", false, nullptr, true);
    ASSERT_NE(smoke, nullptr);
    EXPECT_NE(smoke->getLoopMode(), platform::particles::kLoopRepeat);
    ASSERT_EQ(board.sortedEmitters.size(), 1u);
    EXPECT_FLOAT_EQ(board.sortedEmitters[0]->x, 15);
    EXPECT_FLOAT_EQ(board.sortedEmitters[0]->GetSortY(), 26);

    // An effect name that is not known gives null and must leave neither list with an empty entry.
    EXPECT_EQ(board.SpawnEmitter(0, 0, "nothing", true, nullptr, false), nullptr);
    EXPECT_EQ(board.SpawnEmitter(0, 0, "nothing", true, nullptr, true), nullptr);
    EXPECT_EQ(board.freeEmitters.size(), 1u);
    EXPECT_EQ(board.sortedEmitters.size(), 1u);
}

TEST_F(CBaseBoardEmitters, OnlyTheFirstEmitterAttachedToAnObjectIsDrawnAfterIt) {
    // The places are far enough apart to tell the emitters by x alone: near 100 for the first
    // attached, 700 for the second attached and 400 for the free one.
    CDrawableObject* const chimney = AddObject(100, 100);
    Run(board.SpawnEmitter(100, 100, "fire", true, chimney, false));
    Run(board.SpawnEmitter(700, 700, "smoke", true, chimney, false));
    Run(board.SpawnEmitter(400, 400, "fire", true, nullptr, false));

    board.DrawAfterObject(&g, chimney);
    std::vector<DrawnCall> draws = TakeParticleDraws();
    ASSERT_FALSE(draws.empty());
    for (const DrawnCall& draw : draws) {
        EXPECT_LT(draw.x, 300) << "only the fire at (100, 100)";
    }

    // The free pass draws the emitter attached to no object, with linear filtering.
    g.SetLinearFiltering(false);
    board.DrawFreeEmitters(&g);
    draws = TakeParticleDraws();
    ASSERT_FALSE(draws.empty());
    for (const DrawnCall& draw : draws) {
        EXPECT_GT(draw.x, 300);
        EXPECT_LT(draw.x, 500);
        EXPECT_TRUE(draw.filtering);
    }
}

TEST_F(CBaseBoardEmitters, AStoppedFreeEmitterIsHandedBackWithinASecondASortedOneAtOnce) {
    ParticleEmitter* const fire = board.SpawnEmitter(0, 0, "fire", true, nullptr, false);
    ParticleEmitter* const smoke = board.SpawnEmitter(0, 0, "smoke", true, nullptr, true);
    fire->setState(EmitterState::Stopped);
    smoke->setState(EmitterState::Stopped);
    board.UpdateEmitters();
    EXPECT_TRUE(board.sortedEmitters.empty());
    EXPECT_EQ(board.freeEmitters.size(), 1u);
    // Starts at 1 for the update already made above.
    int32_t updates = 1;
    while (!board.freeEmitters.empty() && updates < 500) {
        board.UpdateEmitters();
        ++updates;
    }
    // Free emitters are looked at once a second, which is 100 updates; the two spare ones allow
    // for rounding in the summed age.
    EXPECT_GE(updates, 100);
    EXPECT_LE(updates, 102);
    EXPECT_TRUE(app.GetEmitterPool().GetActive().empty());
    EXPECT_EQ(app.GetEmitterPool().GetFree().size(), 2u);
}

TEST_F(CBaseBoardEmitters, ARunningFreeEmitterIsTestedAgainASecondLater) {
    board.SpawnEmitter(0, 0, "fire", true, nullptr, false);
    // Three seconds. An age still below 1 means the counter restarts at each test instead of
    // growing on.
    for (int32_t update = 0; update < 300; ++update) {
        board.UpdateEmitters();
    }
    ASSERT_EQ(board.freeEmitters.size(), 1u);
    EXPECT_LT(board.freeEmitters[0].age, 1.0f);
}

TEST_F(CBaseBoardEmitters, AFollowedObjectMovesItsEmitterAndLeavesNothingBehindWhenRemoved) {
    CDrawableObject* const cart = AddObject(30, 40);
    CDrawableObject* const mill = AddObject(300, 400);
    ParticleEmitter* const dust = board.SpawnEmitter(0, 0, "smoke", true, nullptr, false);
    ParticleEmitter* const sparks = board.SpawnEmitter(0, 0, "fire", true, mill, false);
    // Index 0 is the dust, spawned first. It follows the cart without being drawn after it, while
    // the sparks are tied to the mill by drawing; the two ties end differently on removal.
    board.freeEmitters[0].followedObject = cart;
    board.UpdateEmitters();
    EXPECT_FLOAT_EQ(dust->getPosition().x, 30);
    EXPECT_FLOAT_EQ(dust->getPosition().y, 40);

    board.RemoveObject(cart, false);
    board.RemoveObject(mill, false);
    ASSERT_EQ(board.freeEmitters.size(), 1u) << "the emitter drawn after the mill goes back to the pool";
    EXPECT_EQ(board.freeEmitters[0].emitter, dust);
    // The link has to be cleared with the object, because the next UpdateEmitters would otherwise
    // read the position of a removed one. The dust simply stays where it was.
    EXPECT_EQ(board.freeEmitters[0].followedObject, nullptr);
    EXPECT_EQ(sparks->getState(), EmitterState::Stopped);
    board.UpdateEmitters();
    EXPECT_FLOAT_EQ(dust->getPosition().x, 30);
}

TEST_F(CBaseBoardEmitters, OnlyTheNearestActionObjectStaysTheFirstOfEquals) {
    board.boardOffset = {100, 0};
    // This one is closest to the point but carries no action flag, so it neither wins nor is
    // removed.
    CDrawableObject* const plain = AddObject(0, 0);
    CDrawableObject* const far = AddObject(500, 0);
    CDrawableObject* const first = AddObject(0, 10);
    // Mirrors the previous object across the point's row, so their distances are equal and the
    // order in the list decides.
    CDrawableObject* const equal = AddObject(0, -10);
    for (CDrawableObject* const object : {far, first, equal}) {
        object->actionEmitter = true;
    }
    board.KeepNearestActionObject(100, 0);
    EXPECT_TRUE(board.actionObjectsResolved);
    EXPECT_EQ(board.objects, (std::vector<CDrawableObject*>{plain, first}));
}

}  // namespace
