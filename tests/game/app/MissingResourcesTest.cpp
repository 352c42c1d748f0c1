/*
 * Checks which failed lookups of a running game are reported as missing resources, and under what
 * names. The fixture starts the application over a folder with one picture and one XML file, and a
 * log made inside the test then collects reports from that point on. A last table checks the
 * helper that tells names the game merely tries from names that are really missing.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameAppStarter.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CAnimationCache.h"
#include "support/AppEnvironment.h"
#include "support/MissingResourceLog.h"
#include "support/PngFixture.h"

// The resources a started game asks for and does not find, as the demo checks hear them.
class MissingResources : public testing::Test, protected AppEnvironment {
protected:
    MissingResources() {
        // Sixteen bytes of 255 are the 2 x 2 pixels at four bytes each.
        const std::vector<uint8_t> png = PngFixture{2, 2, 6, 8, false, std::vector<uint8_t>(16, 255)}.encode();
        program.write("images/here.png", std::string(png.begin(), png.end()));
        program.write("data/here.xml", "<here/>");
        EXPECT_TRUE(StartGameApp(app));
        Lark::gGameApp = &app;
        // The animation cache is shared by the process, so it is emptied here and again at the
        // end; an animation kept from another test could hide a lookup.
        CAnimationCache::Destroy();
    }
    ~MissingResources() override {
        Lark::gGameApp = nullptr;
        app.Shutdown();
        // These globals outlive the application, and the seasonal test changes them.
        Lark::gUseSeasonVariants = false;
        Lark::gSeasonLevelOverride = -1;
        CAnimationCache::Destroy();
    }

    Lark::CGameApp app;
};

TEST_F(MissingResources, EachKindOfResourceNotFoundIsHeardOnceByItsName) {
    // Made after the start, so anything reported while the application started is not in it.
    MissingResourceLog log;
    EXPECT_NE(app.GetImage("images/here", false).image, nullptr);
    // With true as the second argument the caller gets the placeholder picture, yet the miss is
    // still reported. With false, as in the seasonal test, the image is null.
    EXPECT_EQ(app.GetImage("images/gone", true).image, app.GetPlaceholderImage());
    EXPECT_NE(Lark::LoadXmlFile("data/here.xml"), nullptr);
    EXPECT_EQ(Lark::LoadXmlFile("data/gone.xml"), nullptr);
    // The returned text does not matter here, only the report it causes.
    app.GetText(987654);
    EXPECT_EQ(app.GetEmitter("no_such_effect"), nullptr);
    { const CAnimation animation("data/animations/gone.anm", nullptr); }
    app.PlayMusic("music/gone.ogg", false);
    // Entries keep the order of the requests and start with the kind of resource. The two "here"
    // files are absent, since what is found is not reported.
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"image images/gone", "xml data/gone.xml", "text 987654",
                                                       "emitter no_such_effect", "animation data/animations/gone.anm",
                                                       "music music/gone.ogg"}));
}

TEST_F(MissingResources, ASeasonalVariantTriedFirstIsNoMissingPicture) {
    MissingResourceLog log;
    // The override and the flag together make image lookups try a seasonal name first. The folder
    // holds no seasonal file, so each lookup below misses once before it reaches the plain name.
    Lark::gSeasonLevelOverride = 25;
    Lark::gUseSeasonVariants = true;
    EXPECT_NE(app.GetImage("images/here", false).image, nullptr);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(app.GetImage("images/gone", false).image, nullptr);
    // One entry, under the plain name: the seasonal attempt before it stays silent even when the
    // plain picture is missing too.
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"image images/gone"}));
}

// The decision rests on the name alone. "back_winter" is a tried variant while "back" in the same
// folder is a real miss, and a number inside a name is not enough, as level_2_story.xml shows. A
// bare path without a kind in front is accepted as well.
TEST(MissingResourceProbes, NamesProbedByDesignAreToldFromMissingOnes) {
    const std::vector<std::pair<std::string, bool>> cases = {
            {"image images/levels/level_1/back_winter", true},
            {"image images/town/back_spring_12", true},
            {"image images/hud/button_run_over", true},
            {"image images/persons/worker/stay_2/stay_2_0000", true},
            {"sound sounds/ambient/bird_0001", true},
            {"/game/images/cut_scenes/start/river_.ogv", true},
            {"emitter weather_rain_3", true},
            {"xml images_groups.xml", true},
            {"image images/levels/level_1/back", false},
            {"xml data/game_dialogs/level_2_story.xml", false},
            {"text 309", false},
    };
    for (const auto& [name, probed] : cases) {
        EXPECT_EQ(IsProbedByDesign(name), probed) << name;
    }
}
