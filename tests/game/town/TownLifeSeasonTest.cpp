#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TownLifeFixture.h"

// The town dressed for the season of the player's progress: summer up to level 10, autumn to 20,
// winter to 30, then spring. The town has weather for summer and winter only.
namespace {

class TownLifeSeasonTest : public TownLifeFixture {};

TEST_F(TownLifeSeasonTest, TheSeasonsWeatherIsReadAndStartsSoonAboveLevelThreeWhenTheDrawIsBelowItsChance) {
    const std::string weather =
            "<weather_summer enabled_time=\"30\" disabled_time=\"40\" work_on_start_level_prob=\"50\"/>"
            "<weather_winter enabled_time=\"20\" disabled_time=\"40\" work_on_start_level_prob=\"50\"/>";
    const struct {
        int32_t level;
        float draw;
        float enabledTime;
        float firstWait;
    } cases[] = {
            // Every draw of the weather's periods is at the top of its range: 1.1 x 40.
            {0, 0, 30, 36},
            {0, 49, 30, 44},
            {3, 49, 30, 44},
            {4, 49, 30, 5},
            {4, 50, 30, 44},
            {21, 49, 20, 5},
            {21, 50, 20, 44},
            // Autumn has no weather: the board keeps its defaults.
            {11, 49, 50, -1},
    };
    for (const auto& c : cases) {
        if (c.level > 0) {
            Player(c.level);
        }
        WriteTown({Resident("baker", 300, 340, "")}, weather);
        ScriptRandomsAll(c.draw);
        OpenTown();
        EXPECT_FLOAT_EQ(Board().enabledTime, c.enabledTime) << c.level << " " << c.draw;
        if (c.firstWait >= 0) {
            EXPECT_FLOAT_EQ(Board().inactiveTimeLeft, c.firstWait) << c.level << " " << c.draw;
        }
        // The objects of the background came with it.
        EXPECT_EQ(Board().GetTownPersons().size(), 1u);
    }
    EXPECT_EQ(Missing(), std::vector<std::string>{});
}

}  // namespace
