/*
 * Drops resources with scripted random numbers and steps them through waiting, flying and fading,
 * checking times, positions and credits by exact arithmetic. The random values have to be scripted
 * before a resource is created, because creation already takes one. Credit is given when a flight
 * starts, so tests count the calls in the level's log to tell a delivered resource from one that
 * just fades. A test keeps the icon in the fixture and reads its place, scale and alpha from
 * there.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameImageFiles.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CSpawnedResource.h"
#include "support/FakeLevelContext.h"

// A dropped resource on a level stand-in: it waits, is credited when its flight starts, arcs to its
// counter and fades out. Random draws come from the game's replayed sequence.
namespace {

constexpr const char* kReminderSound = "sounds/resources_waiting/resources_waiting_0000.ogg";

// The stand-in answers where the customer who wants an item shows its wish.
class CustomerLevel : public FakeLevelContext {
public:
    CFloatPoint GetCustomerPanelPos(const std::string& name) override {
        FakeLevelContext::GetCustomerPanelPos(name);
        return customerPanelPos;
    }
    CFloatPoint customerPanelPos;
};

class SpawnedResourceTest : public testing::Test, protected GameImageFiles {
protected:
    SpawnedResourceTest() {
        sound.files = {kReminderSound};
        Start();
    }
    // The game's next random requests are answered with these values, in order.
    void ScriptRandoms(const std::vector<float>& values) {
        // Values are used up in order, so a test lists one for each resource it drops, and more
        // where reminders draw again.
        for (const float value : values) {
            app.RecordRandom(value);
        }
        app.SetReplaying(true);
    }
    int64_t RandomsDrawn() const { return app.GetRecordedRandoms().GetPosition(); }
    // A resource of the name whose icon stands at (x, y).
    std::unique_ptr<CSpawnedResource> Drop(const std::string& name, float x, float y, int32_t amount = 10) {
        // The fixture keeps the icon, as the resource gets a plain pointer to it. Tests reach the
        // icon of the latest drop as objects.back().
        objects.push_back(std::make_unique<Lark::CDrawableObject>("", nullptr));
        objects.back()->name = name;
        objects.back()->SetPosition(x, y);
        return std::make_unique<CSpawnedResource>(&level, objects.back().get(), amount);
    }
    // Updates until the resource reports itself done (at most limit); the number run.
    static int32_t UpdateUntilDone(CSpawnedResource& resource, int32_t limit) {
        // The update that reports the end is counted, so a finished resource gives at least 1 and
        // the limit gives -1.
        for (int32_t update = 1; update <= limit; ++update) {
            if (resource.Update()) {
                return update;
            }
        }
        return -1;
    }
    int32_t Credits() const { return level.log.count("OnResourceDelivered"); }

    CustomerLevel level;
    std::vector<std::unique_ptr<Lark::CDrawableObject>> objects;
};

TEST_F(SpawnedResourceTest, OutsideHardModeItFliesByItselfAndHardModeOnlyRemindsThePlayer) {
    struct Case {
        bool hardMode;
        std::vector<float> draws;
        // The waits before the first and the second reminder; none outside hard mode.
        std::vector<float> reminders;
    };
    // In hard mode a wait is 8 seconds plus a draw: 8 + 2 = 10, then 8 + 4.5 = 12.5. The last draw
    // starts a third wait of 8 seconds, which would end after 30.5 and so beyond the 25 seconds
    // the loop runs. Outside hard mode the draw of 3 is made but not used, and the wait is a fixed
    // 2.5.
    for (const Case& c : std::vector<Case>{{false, {3.0f}, {}}, {true, {2.0f, 4.5f, 0.0f}, {10.0f, 12.5f}}}) {
        SCOPED_TRACE(c.hardMode ? "hard mode" : "normal mode");
        level.hardMode = c.hardMode;
        // Cleared for each case, so the credits counted below belong to this case alone.
        level.log.clear();
        const int64_t drawnBefore = RandomsDrawn();
        ScriptRandoms(c.draws);
        const std::unique_ptr<CSpawnedResource> resource = Drop("food", 300, 500);
        // One draw at creation, whichever the mode.
        EXPECT_EQ(RandomsDrawn(), drawnBefore + 1);
        EXPECT_FLOAT_EQ(resource->waitTime, c.hardMode ? 8 + c.draws[0] : 2.5f);
        std::vector<int32_t> reminders;
        int32_t flightStart = 0;
        for (int32_t update = 1; update <= 2500 && resource->IsWaiting(); ++update) {
            const float idle = resource->idleTimer;
            resource->Update();
            // The idle timer grows while the resource waits, so a fall in its value marks the
            // update on which a reminder was given.
            if (resource->IsWaiting() && resource->idleTimer < idle) {
                reminders.push_back(update);
            } else if (!resource->IsWaiting()) {
                flightStart = update;
            }
        }
        if (c.hardMode) {
            EXPECT_TRUE(resource->IsWaiting());
            EXPECT_EQ(Credits(), 0);
            ASSERT_EQ(reminders.size(), 2u);
            EXPECT_NEAR(reminders[0], c.reminders[0] * 100, 1);
            EXPECT_NEAR(reminders[1] - reminders[0], c.reminders[1] * 100, 1);
            EXPECT_EQ(sound.callsOn("playSample", kReminderSound).size(), 2u);
            // A reminder is seen as well as heard: the icon has been given an animation.
            EXPECT_NE(objects.back()->GetAnimation(), nullptr);
            continue;
        }
        EXPECT_NEAR(flightStart, 250, 1);
        EXPECT_EQ(resource->state, CSpawnedResource::Flying);
        // Credited once, as the flight starts, and never again.
        ASSERT_EQ(Credits(), 1);
        EXPECT_EQ(level.log.last("OnResourceDelivered")->pointer(0), resource.get());
        EXPECT_GT(UpdateUntilDone(*resource, 1000), 0);
        // Counted again after the landing, to show that arriving adds no second credit.
        EXPECT_EQ(Credits(), 1);
        EXPECT_EQ(objects.back()->GetAlpha(), 0);
        EXPECT_TRUE(reminders.empty());
    }
}

TEST_F(SpawnedResourceTest, AResourceWaitingWhenTheLevelIsWonFadesWithoutCredit) {
    ScriptRandoms({1.0f});
    const std::unique_ptr<CSpawnedResource> resource = Drop("gold", 300, 500);
    // Set after the drop, so the resource is already waiting when the goals turn out to be done.
    level.goalsDone = true;
    resource->Update();
    EXPECT_TRUE(resource->IsFading());
    // 255 alpha at 5 per update.
    EXPECT_EQ(UpdateUntilDone(*resource, 1000), 51);
    EXPECT_EQ(Credits(), 0);
}

TEST_F(SpawnedResourceTest, OnlyAWaitingResourceIsDismissed) {
    ScriptRandoms({1.0f, 1.0f});
    const std::unique_ptr<CSpawnedResource> waiting = Drop("gold", 300, 500);
    const std::unique_ptr<CSpawnedResource> flying = Drop("gold", 300, 500);
    flying->StartFlight();
    waiting->Dismiss();
    flying->Dismiss();
    EXPECT_EQ(waiting->state, CSpawnedResource::Fading);
    EXPECT_EQ(flying->state, CSpawnedResource::Flying);
    // The one credit is that of the flight. The dismissed resource earns none, and dismissing the
    // flying one neither stops it nor takes its credit back.
    EXPECT_EQ(Credits(), 1);
}

TEST_F(SpawnedResourceTest, EachResourceFliesToItsCounterAndAnItemToTheCustomerWhoWantsIt) {
    struct Case {
        const char* name;
        CFloatPoint target;
    };
    level.customerPanelPos = {250, 160};
    // The name decides the target. The four resources have fixed counters at the top, and any
    // other name, here "teddy", is looked up as a customer's wish and goes to the position set
    // above.
    for (const Case& c : std::vector<Case>{{"food", {433, 28}},
                                           {"gold", {510, 28}},
                                           {"wood", {590, 28}},
                                           {"coal", {360, 28}},
                                           {"teddy", {250, 160}}}) {
        ScriptRandoms({0.0f});
        const std::unique_ptr<CSpawnedResource> resource = Drop(c.name, 700, 600);
        resource->StartFlight();
        EXPECT_EQ(resource->targetX, c.target.x) << c.name;
        EXPECT_EQ(resource->targetY, c.target.y) << c.name;
        EXPECT_GT(UpdateUntilDone(*resource, 2000), 0) << c.name;
        // The flight ends on the target itself, although a step of fixed length would normally go
        // past it.
        EXPECT_FLOAT_EQ(resource->currentX, c.target.x) << c.name;
        EXPECT_FLOAT_EQ(resource->currentY, c.target.y) << c.name;
    }
}

TEST_F(SpawnedResourceTest, AShortFlightStillMovesAtTheLeastSpeedAndArrivesInTwoUpdates) {
    ScriptRandoms({0.0f});
    const std::unique_ptr<CSpawnedResource> resource = Drop("food", 433, 48);
    resource->StartFlight();
    // The counter is 20 pixels away. Twice the distance per second would be a crawl of 40, so the
    // minimum of 1024 applies: 10.24 pixels an update, with 20.48 covered after the second.
    EXPECT_EQ(resource->speed, 1024);
    int32_t updates = 0;
    while (resource->state == CSpawnedResource::Flying && updates < 10) {
        resource->Update();
        ++updates;
    }
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(resource->state, CSpawnedResource::Fading);
    // The icon shrinks during the flight and arrives at three tenths of its size.
    EXPECT_FLOAT_EQ(objects.back()->GetScale().x, 0.3f);
}

TEST_F(SpawnedResourceTest, HalfWayTheIconBulgesAFifthOfTheDistanceSidewaysAtScaleSixtyFiveHundredths) {
    ScriptRandoms({0.0f});
    // 1000 pixels straight below the food counter: 2000 pixels per second, 20 per update.
    const std::unique_ptr<CSpawnedResource> resource = Drop("food", 433, 1028);
    resource->StartFlight();
    EXPECT_EQ(resource->speed, 2000);
    EXPECT_EQ(resource->distance, 1000);
    // The arc's height is a fifth of the distance, 1000 / 5.
    EXPECT_EQ(resource->arcHeight, 200);
    // Flying up the screen, the side is to the left: the framework turns (0, -1) to (-1, 0).
    EXPECT_FLOAT_EQ(resource->normalX, -1);
    EXPECT_NEAR(resource->normalY, 0, 1e-6);
    const Lark::CDrawableObject& icon = *objects.back();
    // 25 updates of 20 pixels make 500, half of the way, where the sine of the arc is 1 and the
    // bulge is at its full 200.
    for (int32_t update = 0; update < 25; ++update) {
        resource->Update();
    }
    EXPECT_EQ(resource->currentY, 528);
    // The resource's own position stays on the straight line and just the icon is moved sideways.
    EXPECT_NEAR(icon.center.x, 433 - 200, 1e-3f);
    EXPECT_EQ(icon.center.y, 528);
    // The scale goes evenly from 1 to 0.3, so halfway it is 1 - 0.35.
    EXPECT_NEAR(icon.GetScale().x, 0.65f, 1e-6f);
    EXPECT_NEAR(icon.GetScale().y, 0.65f, 1e-6f);
    // A quarter of the way on, the bulge is back to sin(3/4 pi) of it.
    for (int32_t update = 0; update < 13; ++update) {
        resource->Update();
    }
    EXPECT_EQ(resource->currentY, 268);
    // 38 updates of 20 are 760 of the 1000 pixels, which gives the 0.76. The bulge is then about
    // 137 pixels.
    EXPECT_NEAR(433 - icon.center.x, 200 * std::sin(0.76f * 3.14159265f), 1e-3f);
}

TEST_F(SpawnedResourceTest, AFlightOfNoLengthEndsAtOnceWhereItStarted) {
    ScriptRandoms({0.0f});
    const std::unique_ptr<CSpawnedResource> resource = Drop("coal", 360, 28);
    // The start is the coal counter itself. With a distance of zero there is no direction to fly
    // in, and dividing by it would give NaN for place and scale, so the flight is over before the
    // call returns. The credit is given as usual.
    resource->StartFlight();
    EXPECT_EQ(Credits(), 1);
    EXPECT_EQ(resource->state, CSpawnedResource::Fading);
    const Lark::CDrawableObject& icon = *objects.back();
    EXPECT_EQ(icon.center.x, 360);
    EXPECT_EQ(icon.center.y, 28);
    EXPECT_FALSE(std::isnan(icon.GetScale().x));
    EXPECT_GT(UpdateUntilDone(*resource, 100), 0);
    EXPECT_EQ(icon.center.x, 360);
    EXPECT_EQ(icon.center.y, 28);
}

TEST_F(SpawnedResourceTest, ADelayedResourceWaitsHiddenWithoutCountingItsWait) {
    ScriptRandoms({0.0f});
    const std::unique_ptr<CSpawnedResource> resource = Drop("wood", 300, 400);
    // The delay is set after creation and before the first update. The 20 updates below are 0.2
    // seconds, so it has not run out when the checks are made.
    resource->delay = 0.3f;
    for (int32_t update = 0; update < 20; ++update) {
        resource->Update();
    }
    EXPECT_GT(objects.back()->showDelay, 0);
    // Time spent hidden does not count towards the wait, so the player gets the full wait once the
    // icon appears.
    EXPECT_EQ(resource->idleTimer, 0);
}

}  // namespace
