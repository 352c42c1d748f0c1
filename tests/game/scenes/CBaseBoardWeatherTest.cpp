/*
 * Checks how a board reads a weather element and then runs it in alternating quiet and active
 * periods. Reading turns the matching emitters, and the pictures of an optional after-effect file,
 * into hidden objects that sit in both the board's object list and its weather list. Updating
 * counts the periods down, shows and hides those objects with staggered delays, and moves the
 * darkness of the screen. Period lengths depend on random numbers, so the tests script the randoms
 * before the call that draws them.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/app/xml/CXmlNode.h"
#include "game/scenes/BoardGameFixture.h"
#include "game/scenes/CDrawableObject.h"
#include "platform/particles/ParticleEmitter.h"

using Lark::CDrawableObject;
using Lark::CXmlNode;
using platform::particles::EmitterState;

namespace {

class CBaseBoardWeather : public BoardGameFixture {
protected:
    // A weather element; the first periods last exactly their mean lengths.
    void ReadWeather(const std::string& name, float enabled, float disabled, const char* needDark = nullptr,
                     const std::string& after = std::string()) {
        CXmlNode element("weather");
        element.SetAttribute("name", name);
        element.SetAttribute("enabled_time", std::to_string(enabled));
        element.SetAttribute("disabled_time", std::to_string(disabled));
        element.SetAttribute("work_on_start_level_prob", "40");
        // A null pointer leaves the attribute out altogether, which is how the default, darkening
        // on, gets tested.
        if (needDark != nullptr) {
            element.SetAttribute("need_dark_color", needDark);
        }
        if (!after.empty()) {
            element.SetAttribute("after_weather_effect", after);
        }
        ScriptRandoms({0.1f, 0.1f});
        board.ReadWeather(element);
    }

    // Updates until the weather changes between active and quiet; the number of updates.
    int32_t RunUntilChange() {
        // The update that makes the change is counted too. The cap keeps weather that does not
        // change from hanging the test.
        const bool active = board.weatherActive;
        int32_t updates = 0;
        while (board.weatherActive == active && updates < 100000) {
            board.UpdateWeather();
            ++updates;
        }
        return updates;
    }
};

TEST_F(CBaseBoardWeather, TheWeatherEmittersBecomeHiddenOwnerDrawnObjectsAboveTheScreen) {
    ReadWeather("rain", 1, 2);
    EXPECT_FLOAT_EQ(board.enabledTime, 1);
    EXPECT_FLOAT_EQ(board.disabledTime, 2);
    EXPECT_FLOAT_EQ(board.startProbability, 40);
    EXPECT_FLOAT_EQ(board.inactiveTimeLeft, 2);
    EXPECT_FLOAT_EQ(board.activeTimeLeft, 1);
    EXPECT_FALSE(board.weatherActive);
    EXPECT_TRUE(board.needDarkColor);
    EXPECT_EQ(board.weatherName, "rain");
    EXPECT_EQ(board.weatherSound, "") << "no sounds/weather/rain.ogg";
    ASSERT_EQ(board.weatherObjects.size(), 2u);
    // Both lists hold the same pointers, in the same order.
    EXPECT_EQ(board.objects, board.weatherObjects);
    for (CDrawableObject* const object : board.weatherObjects) {
        ASSERT_NE(object->emitter, nullptr);
        EXPECT_EQ(object->emitter->getState(), EmitterState::Stopped);
        EXPECT_TRUE(object->drawnByOwner);
        EXPECT_FALSE(object->IsVisible());
        EXPECT_FALSE(object->emitterStopsAtOnce);
        // The centre is the middle of a screen 1024 wide and 50 above its top edge.
        EXPECT_FLOAT_EQ(object->center.x, 512);
        EXPECT_FLOAT_EQ(object->center.y, -50);
    }
    EXPECT_EQ(board.weatherObjects[0]->emitter->getName(), "weather_rain_1");
    // The probes that found the names went back to the pool: only the objects hold emitters.
    EXPECT_EQ(app.GetEmitterPool().GetActive().size(), 2u);
}

TEST_F(CBaseBoardWeather, AWeatherSoundIsUsedWhenItsFileExists) {
    // The content is not sound data: at this point it matters just that the file exists. The
    // stored path leaves out the extension.
    program.write("sounds/weather/rain.ogg", "not played here");
    ReadWeather("rain", 1, 1);
    EXPECT_EQ(board.weatherSound, "sounds/weather/rain");
}

TEST_F(CBaseBoardWeather, ANameWithoutEmittersAndNoAfterEffectNeverRuns) {
    ReadWeather("hail", 0.1f, 0.1f);
    EXPECT_TRUE(board.weatherObjects.empty());
    // These updates cover 10 s, many times the 0.1 s periods, so weather with nothing to show had
    // ample chance to start.
    for (int32_t update = 0; update < 1000; ++update) {
        board.UpdateWeather();
    }
    EXPECT_FALSE(board.weatherActive);
    EXPECT_FLOAT_EQ(board.darkness, 0);
}

TEST_F(CBaseBoardWeather, PeriodsAlternateAndTheScreenDarkensWhileActive) {
    program.write("data/after_rain.xml", "<objects><Object image=\"images/rainbow\"/><Other/></objects>");
    ReadWeather("rain", 5, 1, "1", "data/after_rain.xml");
    // Two emitters and the one Object of the file; its Other element adds nothing.
    ASSERT_EQ(board.weatherObjects.size(), 3u);
    CDrawableObject* const rainbow = board.weatherObjects[2];
    EXPECT_EQ(rainbow->emitter, nullptr);
    EXPECT_FALSE(rainbow->IsVisible());
    EXPECT_TRUE(rainbow->drawnByOwner);

    // Quiet for a second, then active: the emitters restart 2.5 s apart.
    ScriptRandoms({0.1f, 0.1f});
    const int32_t quiet = RunUntilChange();
    // One second is 100 updates of 0.01 s, or 101 when the single-precision sum falls just short.
    EXPECT_GE(quiet, 100);
    EXPECT_LE(quiet, 101);
    EXPECT_FLOAT_EQ(board.darkness, 0);
    EXPECT_FLOAT_EQ(board.activeTimeLeft, 5);
    EXPECT_EQ(board.weatherObjects[0]->emitter->getState(), EmitterState::Running);
    EXPECT_TRUE(board.weatherObjects[0]->IsVisible());
    EXPECT_FLOAT_EQ(board.weatherObjects[0]->showDelay, 2.3f);
    EXPECT_FLOAT_EQ(board.weatherObjects[1]->showDelay, 4.8f);
    EXPECT_FALSE(rainbow->IsVisible()) << "pictures wait for the end of the weather";

    // Five seconds of weather: the darkness rises by 0.05 a second up to 0.15.
    for (int32_t update = 0; update < 200; ++update) {
        board.UpdateWeather();
    }
    // Two seconds at 0.05 a second give 0.1. The limit of 0.15 is reached after three of the five
    // seconds and holds from there.
    EXPECT_NEAR(board.darkness, 0.1f, 0.001f);
    // The 200 updates already run belong to the same active period, so they are added back.
    const int32_t active = RunUntilChange() + 200;
    EXPECT_GE(active, 500);
    EXPECT_LE(active, 501);
    EXPECT_FLOAT_EQ(board.darkness, 0.15f);
    // The emitters stop the first last; the picture comes 2.5 s after the last emitter's index.
    EXPECT_FLOAT_EQ(board.weatherObjects[0]->hideCountdown, 7.5f);
    EXPECT_FLOAT_EQ(board.weatherObjects[1]->hideCountdown, 5.0f);
    EXPECT_TRUE(rainbow->IsVisible());
    EXPECT_FLOAT_EQ(rainbow->showDelay, 4.5f);
    EXPECT_TRUE(rainbow->hideWhenAnimationEnds);

    // Quiet again: the darkness falls by 0.1 a second.
    for (int32_t update = 0; update < 50; ++update) {
        board.UpdateWeather();
    }
    // Half a second at 0.1 a second takes 0.05 off the 0.15.
    EXPECT_NEAR(board.darkness, 0.1f, 0.001f);
}

TEST_F(CBaseBoardWeather, WithoutDarkColourTheDarknessNeverRisesButStillFalls) {
    ReadWeather("rain", 1, 0.5f, "0");
    EXPECT_FALSE(board.needDarkColor);
    // Set by hand, because without the dark colour the weather does not raise it. The quiet half
    // second lowers it, and the active second that follows leaves it where it is.
    board.darkness = 0.05f;
    ScriptRandoms({0.1f, 0.1f});
    RunUntilChange();
    EXPECT_TRUE(board.weatherActive);
    const float atStart = board.darkness;
    EXPECT_LT(atStart, 0.05f);
    RunUntilChange();
    EXPECT_FLOAT_EQ(board.darkness, atStart);
}

TEST_F(CBaseBoardWeather, RemovedWeatherObjectsLeaveTheWeather) {
    ReadWeather("rain", 1, 1);
    CDrawableObject* const first = board.weatherObjects[0];
    // The object is deleted here, so a pointer left in the weather list would be used by the next
    // weather update after it was freed.
    board.RemoveObject(first, false);
    ASSERT_EQ(board.weatherObjects.size(), 1u);
    EXPECT_NE(board.weatherObjects[0], first);
}

}  // namespace
