#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "TownPlayFixture.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CDrawableObject.h"
#include "game/town/CTownBoard.h"

// The demo's town as a player who has reached the train's level meets it: the train rides through
// with its two clouds of smoke, and its whistle is heard once.
namespace {

// The first train comes at most a third of the demo's period of 40 s after the town has loaded;
// its ride lasts 10 s.
constexpr int32_t kUpdatesToTheTrain = 4000;
constexpr int32_t kUpdatesOfTheRide = 1100;

class DemoTownTrain : public TownPlay {
protected:
    bool TrainRuns() {
        Lark::CTownBoard* const town = Town();
        return town != nullptr && !town->GetTrainObjects().empty() && town->GetTrainObjects().front()->IsVisible();
    }
};

TEST_F(DemoTownTrain, ARideWhistlesOnceAndTheSmokeRidesWithTheTrain) {
    Player(5);
    OpenTown();
    ASSERT_TRUE(StepUntil([this] { return TrainRuns(); }, kUpdatesToTheTrain)) << "no train comes";
    const std::vector<Lark::CDrawableObject*> train = Town()->GetTrainObjects();
    ASSERT_EQ(train.size(), 3u) << "the train and its two clouds of smoke";
    const Lark::CDrawableObject& engine = *train.front();
    ASSERT_EQ(engine.GetName(), "train");

    // Each moves by its animation, a fraction of the screen.
    float farthest = 0;
    for (int32_t update = 0; update < kUpdatesOfTheRide && TrainRuns(); ++update) {
        ASSERT_NE(engine.GetAnimation(), nullptr);
        const CFloatPoint moved = engine.GetAnimation()->GetPosition();
        farthest = std::max(farthest, std::abs(moved.x));
        for (const Lark::CDrawableObject* const smoke : train) {
            ASSERT_NE(smoke->GetAnimation(), nullptr) << smoke->GetName();
            ASSERT_EQ(smoke->GetAnimation()->GetPosition().x, moved.x) << smoke->GetName() << " at update " << update;
            ASSERT_EQ(smoke->GetAnimation()->GetPosition().y, moved.y) << smoke->GetName() << " at update " << update;
        }
        Step();
    }
    EXPECT_FALSE(TrainRuns()) << "the ride does not end";
    EXPECT_GT(farthest, 0.5f) << "the train stands";
    EXPECT_EQ(SoundsPlayed("sounds/town/whistle"), 1u);
    ExpectNothingMissing();
}

}  // namespace
