#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TownLifeFixture.h"
#include "framework/core/LarkFormat.h"
#include "game/app/rules/GameRules.h"
#include "game/scenes/CAmbientSound.h"
#include "game/scenes/CDrawableObject.h"
#include "platform/particles/ParticleEmitter.h"

// The train and the plane of the town, with the rules' defaults: a train every 50 s from level 5,
// a plane every 50 s from level 7.
namespace {

// The updates a timer set to the time takes to run out, counting down as the town does.
int32_t UpdatesOf(float seconds) {
    int32_t updates = 0;
    while (seconds > 0) {
        seconds -= 0.01f;
        ++updates;
    }
    return updates;
}

class TownLifeTrainTest : public TownLifeFixture {
protected:
    TownLifeTrainTest() {
        Image("images/buildings/plane/plane", 60, 30);
        Image("images/buildings/plane/plane_mirror", 60, 30);
        program.write("data/buildings/plane/back.xml",
                      "<layout><Object image=\"images/buildings/plane/plane\" center_pos=\"100 40\"/></layout>");
        program.write("data/buildings/plane/back_mirror.xml",
                      "<layout><Object image=\"images/buildings/plane/plane_mirror\" center_pos=\"100 40\"/></layout>");
    }
    // A town with a locomotive and a wagon, for a user at the level, with every draw answered
    // with the value.
    void OpenTrain(int32_t level, float draws) {
        if (level > 0) {
            Player(level);
        }
        WriteTown({TrainCar("locomotive", 200, 500), TrainCar("wagon", 260, 500)});
        ScriptRandomsAll(draws);
        OpenTown();
    }
    bool TrainShown() {
        for (const Lark::CDrawableObject* const object : Town()->GetTrainObjects()) {
            if (!object->IsVisible()) {
                return false;
            }
        }
        return !Town()->GetTrainObjects().empty();
    }
    // The updates of the train's and the plane's steps until the condition holds; 0 when it did
    // not within the limit.
    template <class Condition>
    int32_t RunUntil(Condition condition, int32_t limit) {
        for (int32_t update = 1; update <= limit; ++update) {
            RunTrainAndPlane(1);
            if (condition()) {
                return update;
            }
        }
        return 0;
    }
    // Two clouds of smoke the particle library knows.
    void SmokeParticles() {
        Image("images/particles/dot", 2, 2);
        // The picture an emitter's object shows in the editor.
        Image("images/ps", 8, 8);
        program.write("particles/demo.ptc",
                      "<particles><emitter name=\"train_smoke_1\" texture=\"dot.png\" rate=\"50\" loop=\"1\"/>"
                      "<emitter name=\"train_smoke_2\" texture=\"dot.png\" rate=\"50\" loop=\"1\"/></particles>");
        app.SetUpParticles(device);
    }
    static std::string Smoke(int32_t number, float x, float y) {
        return Lark::Format("<Object image=\"particles/train_smoke_%i.emt\" center_pos=\"%g %g\"/>", number,
                            static_cast<double>(x), static_cast<double>(y));
    }
    size_t SteamHeard() const { return sound.callsOn("playSample", "sounds/steam_01.ogg").size(); }
    const Lark::CAmbientSound* PlaneSound() {
        for (const std::unique_ptr<Lark::CAmbientSound>& sound : Town()->ambientSounds) {
            if (sound->path == "sounds/plane") {
                return sound.get();
            }
        }
        return nullptr;
    }
};

TEST_F(TownLifeTrainTest, TheTrainWaitsHiddenAndComesSoonWhenTheDrawAtTheStartIsAboveSixty) {
    const struct {
        float draw;
        float firstWait;
    } cases[] = {{61, 5}, {99, 5}, {60, 50.0f / 3}, {0, 50.0f / 3}};
    for (const auto& c : cases) {
        OpenTrain(5, c.draw);
        ASSERT_EQ(Board().GetTrainObjects().size(), 2u);
        EXPECT_FALSE(Board().GetTrainObjects()[0]->IsVisible());
        EXPECT_FALSE(Board().GetTrainObjects()[1]->IsVisible());
        EXPECT_EQ(RunUntil([&] { return TrainShown(); }, 3000), UpdatesOf(c.firstWait)) << c.draw;
        EXPECT_FLOAT_EQ(Board().GetTrainTimer(), 50) << c.draw;
        // The next one comes a whole period later.
        for (Lark::CDrawableObject* const object : Board().GetTrainObjects()) {
            object->HideAfter(0);
        }
        EXPECT_EQ(RunUntil([&] { return TrainShown(); }, 6000), UpdatesOf(50)) << c.draw;
    }
    EXPECT_EQ(Missing(), std::vector<std::string>{});
}

TEST_F(TownLifeTrainTest, TheTrainRunsFromItsStartLevelWithAUserButNeverAtLevelTwentyFour) {
    const struct {
        int32_t level;
        bool runs;
    } cases[] = {{0, false}, {4, false}, {5, true}, {23, true}, {24, false}, {25, true}};
    for (const auto& c : cases) {
        OpenTrain(c.level, 61);
        EXPECT_EQ(RunUntil([&] { return TrainShown(); }, 2000) != 0, c.runs) << c.level;
        EXPECT_FLOAT_EQ(Board().GetTrainTimer(), c.runs ? 50.0f : 5.0f) << c.level;
    }
}

TEST_F(TownLifeTrainTest, TheSteamPuffsWhileTheFirstCloudOfSmokeIsOnTheScreen) {
    SmokeParticles();
    const struct {
        float x;
        bool heard;
    } cases[] = {// Off the screen first: the steam, once heard, plays on in its two copies.
                 {-100, false},
                 {1100, false},
                 {300, true},
                 {1020, true}};
    for (const auto& c : cases) {
        Player(5);
        WriteTown({TrainCar("locomotive", 200, 500), Smoke(1, c.x, 300), Smoke(2, 400, 300)});
        ScriptRandomsAll(61);
        OpenTown();
        ASSERT_EQ(Board().GetTrainObjects().size(), 3u);
        const Lark::CDrawableObject* const first = Board().GetTrainObjects()[1];
        const Lark::CDrawableObject* const second = Board().GetTrainObjects()[2];
        ASSERT_NE(first->emitter, nullptr);
        ASSERT_NE(second->emitter, nullptr);
        // The first cloud keeps its own loop; the others puff once a restart.
        EXPECT_NE(first->emitter->getLoopMode(), 2);
        EXPECT_EQ(second->emitter->getLoopMode(), 2);
        EXPECT_FALSE(first->IsVisible());
        const size_t heardBefore = SteamHeard();
        EXPECT_EQ(RunUntil([&] { return TrainShown(); }, 1000), UpdatesOf(5)) << c.x;
        EXPECT_EQ(SteamHeard(), heardBefore) << c.x;
        // The steam waits 15 s (the draw kept to 10, and 5), counted from the train's start.
        const int32_t steam = RunUntil([&] { return SteamHeard() > heardBefore; }, 3000);
        EXPECT_EQ(steam, c.heard ? UpdatesOf(15) - 1 : 0) << c.x;
    }
    EXPECT_EQ(Missing(), std::vector<std::string>{});
}

TEST_F(TownLifeTrainTest, TheFirstPlaneFliesAfterAThirdOfItsPeriodAndTheNextAfterAWholeOne) {
    OpenTrain(7, 0);
    EXPECT_EQ(Board().GetPlaneScene(), nullptr);
    EXPECT_EQ(RunUntil([&] { return Board().GetPlaneScene() != nullptr; }, 3000), UpdatesOf(50.0f / 3));
    EXPECT_FLOAT_EQ(Board().GetPlaneTimer(), 50);
    // With the draws 0 the plane comes from the left at y -150.
    EXPECT_EQ(Board().GetPlaneScene()->GetPath(), "data/buildings/plane/back.xml");
    EXPECT_EQ(Board().GetPlanePosition(), (CFloatPoint{-200, -150}));
    const Lark::CDrawableObject* const plane = Board().GetPlaneScene()->objects[0];
    const int32_t flight = RunUntil([&] { return !plane->IsVisible(); }, 5000);
    // 1518 pixels at 1.5 an update.
    EXPECT_NEAR(flight, 1012, 1);
    EXPECT_EQ(Board().GetPlanePosition(), (CFloatPoint{1240, 330}));
    const int32_t wait = RunUntil([&] { return plane->IsVisible(); }, 6000);
    EXPECT_EQ(flight + wait, UpdatesOf(50));
    EXPECT_EQ(Missing(), std::vector<std::string>{});
}

TEST_F(TownLifeTrainTest, NoPlaneFliesBelowItsStartLevelOrWithoutAUser) {
    for (const int32_t level : {0, 6}) {
        OpenTrain(level, 0);
        EXPECT_EQ(RunUntil([&] { return Board().GetPlaneScene() != nullptr; }, 6000), 0) << level;
    }
}

TEST_F(TownLifeTrainTest, TheFlightEndHidesThePlaneAndFadesItsSound) {
    OpenTrain(1, 0);
    // y = 100 - 150; the draw above 50 sends the plane from the right.
    ScriptRandoms({100, 51});
    Board().StartPlaneFlight();
    ASSERT_NE(Board().GetPlaneScene(), nullptr);
    EXPECT_EQ(Board().GetPlaneScene()->GetPath(), "data/buildings/plane/back_mirror.xml");
    EXPECT_EQ(Board().GetPlanePosition(), (CFloatPoint{1050, -50}));
    EXPECT_EQ(Board().GetPlaneScene()->GetScrollOffset(), (CFloatPoint{1050, -50}));
    const Lark::CAmbientSound* sound = PlaneSound();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->fadingIn);
    EXPECT_FALSE(sound->removeWhenStopped);
    const Lark::CDrawableObject* const plane = Board().GetPlaneScene()->objects[0];
    EXPECT_TRUE(plane->IsVisible());
    int32_t updates = 0;
    while (plane->IsVisible() && updates < 2000) {
        Board().UpdatePlane();
        ++updates;
    }
    // 1391 pixels at 1.5 an update.
    EXPECT_NEAR(updates, 928, 1);
    EXPECT_EQ(Board().GetPlanePosition(), (CFloatPoint{-270, 390}));
    EXPECT_EQ(Board().GetPlaneScene()->GetScrollOffset(), (CFloatPoint{-270, 390}));
    sound = PlaneSound();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->removeWhenStopped);
    EXPECT_TRUE(sound->fadingOut || sound->finished);
    // The plane stays where it landed, hidden, until the next flight, which takes the other
    // scene.
    Board().UpdatePlane();
    EXPECT_FALSE(plane->IsVisible());
    ScriptRandoms({0, 0});
    Board().StartPlaneFlight();
    EXPECT_EQ(Board().GetPlaneScene()->GetPath(), "data/buildings/plane/back.xml");
    EXPECT_TRUE(Board().GetPlaneScene()->objects[0]->IsVisible());
}

}  // namespace
