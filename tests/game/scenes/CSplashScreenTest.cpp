#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OpeningBoardTest.h"
#include "framework/core/LarkFormat.h"
#include "game/scenes/CScreenFader.h"
#include "game/scenes/CSplashScreen.h"
#include "support/CapturingLogSink.h"
#include "support/MissingResourceLog.h"

using Lark::CScreenFader;
using Lark::CSplashScreen;

namespace {

// A splash screen that keeps its requests instead of switching, so the test sees every one.
class RequestLoggingSplash : public CSplashScreen {
public:
    using CSplashScreen::CSplashScreen;

    void RequestBoard(const std::string& path, float /*delay*/) override { requests.push_back(path); }

    std::vector<std::string> requests;
};

class CSplashScreenTest : public OpeningBoardTest {
protected:
    CSplashScreenTest() { StartGame(); }

    void WriteSplashes(int32_t count) {
        for (int32_t number = 1; number <= count; ++number) {
            WritePicture(Lark::Format("splashes/splash_%d", number), 4, 3);
        }
    }

    // The splash board, after the screen fader's own fade-in.
    std::unique_ptr<RequestLoggingSplash> MakeSplash() {
        auto splash = std::make_unique<RequestLoggingSplash>("data/splashes/splashes.xml");
        FramesUntil(*splash, [] { return CScreenFader::Get().IsIdle(); });
        return splash;
    }

    int32_t FramesUntilRequested(RequestLoggingSplash& splash) {
        return FramesUntil(splash, [&] { return !splash.requests.empty(); });
    }

    // The first frame waits for the first picture only: the others are loaded while it stands
    // still, once it has faded in and before it fades out. The frames that took.
    int32_t FramesUntilTheOthersAreLoaded(RequestLoggingSplash& splash, int64_t loadsBefore) {
        EXPECT_EQ(app.GetImageLoadCount(), loadsBefore + 1) << "the first picture fading in";
        const int32_t frames = FramesUntil(splash, [&] { return app.GetImageLoadCount() == loadsBefore + 3; });
        EXPECT_EQ(splash.GetCurrentSplash(), 0);
        EXPECT_EQ(splash.GetSplashCount(), 3u);
        return frames;
    }
};

// Each change of the picture shown or of its phase is one line of the log, written by the update
// that makes it: the first picture stands at full colour from the update that finds the screen
// fader idle, through its fade and hold, and fades out 402 updates later; the next picture comes
// after the fade-out's 101, fades in over 101 and holds; the cut scene asked for fades it out.
TEST_F(CSplashScreenTest, EachChangeOfThePictureOrItsPhaseIsOneLineOfTheLogFromTheUpdateThatMakesIt) {
    WriteSplashes(2);
    const CapturingLogSink log;
    RequestLoggingSplash splash("data/splashes/splashes.xml");
    // Each line of the splash (without its clocks) and the update that wrote it.
    std::vector<std::string> said;
    std::vector<int32_t> updates;
    for (int32_t update = 0; update < 1200; ++update) {
        const size_t before = log.lines().size();
        Frame(splash);
        const std::vector<std::string> lines = log.lines();
        for (size_t at = before; at < lines.size(); ++at) {
            if (lines[at].rfind("Splash: ", 0) == 0) {
                said.push_back(lines[at].substr(0, lines[at].find(" at update ")));
                updates.push_back(update);
                if (said.back() == "Splash: picture 1 at full colour") {
                    EXPECT_TRUE(CScreenFader::Get().IsIdle());
                }
                if (said.back().find("at full colour") != std::string::npos) {
                    EXPECT_EQ(splash.GetShade(), 0.0f) << said.back();
                }
            }
        }
    }
    ASSERT_EQ(said, (std::vector<std::string>{"Splash: picture 1 fading in", "Splash: picture 1 at full colour",
                                              "Splash: picture 1 fading out", "Splash: picture 2 fading in",
                                              "Splash: picture 2 at full colour", "Splash: picture 2 fading out"}));
    EXPECT_EQ(updates[0], 0);
    EXPECT_EQ(updates[2] - updates[1], 101 + 301);
    EXPECT_EQ(updates[3] - updates[2], 101);
    EXPECT_LE(updates[4] - updates[3], 101);
    EXPECT_EQ(updates[5] - updates[3], 101 + 301 + 1);
    EXPECT_EQ(splash.requests, std::vector<std::string>{CSplashScreen::kStartCutScene});
}

TEST_F(CSplashScreenTest, WithoutPicturesOneFadeAndOneHoldPassOverBlackThenTheCutSceneIsAsked) {
    Lark::gSplashesPending = true;
    const auto splash = MakeSplash();
    EXPECT_FALSE(Lark::gSplashesPending);
    EXPECT_EQ(splash->GetSplashCount(), 0u);
    EXPECT_EQ(splash->GetHoldTime(), 0.0f) << "nothing moves during the fader's fade-in";
    const int32_t frames = FramesUntilRequested(*splash);
    // 1 s of fade and 3 s of hold in steps of 0.01 s (the sums of the single-precision steps
    // land just below 1 and 3, and the last step clamps), then the update that asks.
    EXPECT_EQ(frames, 101 + 301 + 1);
    EXPECT_EQ(splash->requests, std::vector<std::string>{CSplashScreen::kStartCutScene});
    EXPECT_EQ(splash->GetShade(), 0.0f);
}

TEST_F(CSplashScreenTest, TheFirstTenPicturesShowInOrderEachFadingThroughBlack) {
    WriteSplashes(11);
    const auto splash = MakeSplash();
    ASSERT_EQ(splash->GetSplashCount(), 10u);
    // The first picture shows through the fader's fade-in: its own fade-in stays clear.
    FramesUntil(*splash, [&] { return splash->GetHoldTime() > 0; });
    EXPECT_EQ(splash->GetShade(), 0.0f);
    ASSERT_EQ(g.pictures.size(), 1u) << "the picture, and no shade at 0";
    EXPECT_EQ(g.pictures[0].x, 0);
    EXPECT_EQ(g.pictures[0].y, 0);
    Lark::LarkImage* const first = g.pictures[0].image;

    // The hold, then the fade-out to black.
    // The rest of the hold's 301 steps, then the update that starts the fade-out.
    const int32_t hold = FramesUntil(*splash, [&] { return splash->GetFadeProgress() < 1; });
    EXPECT_EQ(hold, 300 + 1);
    FramesUntil(*splash, [&] { return splash->GetShade() >= 0.5f; });
    ASSERT_EQ(g.pictures.size(), 2u);
    EXPECT_EQ(g.pictures[0].image, first);
    EXPECT_EQ(g.pictures[1].alpha, static_cast<int32_t>(splash->GetShade() * 255))
            << "black over the picture at the shade";
    EXPECT_NEAR(g.pictures[1].alpha, 128, 3);
    const int32_t fadeOut = FramesUntil(*splash, [&] { return splash->GetCurrentSplash() == 1; });
    EXPECT_GT(fadeOut, 45);
    EXPECT_EQ(splash->GetShade(), 1.0f);
    ASSERT_FALSE(g.pictures.empty());
    EXPECT_NE(g.pictures[0].image, first);
    // The next one fades in from black.
    FramesUntil(*splash, [&] { return splash->GetHoldTime() > 0; });
    EXPECT_LT(splash->GetShade(), 0.02f);

    // Every picture in turn, then one request.
    int32_t shown = 2;
    int32_t last = 1;
    FramesUntil(
            *splash,
            [&] {
                if (splash->GetCurrentSplash() != last) {
                    last = splash->GetCurrentSplash();
                    ++shown;
                }
                return !splash->requests.empty();
            },
            20000);
    EXPECT_EQ(shown, 10);
    EXPECT_EQ(splash->requests.size(), 1u);
}

// The pictures are looked for up to the first that is not there; that one is not missing.
TEST_F(CSplashScreenTest, ThePictureAfterTheLastIsLookedForWithoutBeingReportedMissing) {
    WriteSplashes(2);
    const MissingResourceLog missing;
    const auto splash = MakeSplash();
    EXPECT_EQ(splash->GetSplashCount(), 2u);
    // (The fixture writes no board file for the splashes.)
    std::vector<std::string> pictures;
    for (const std::string& entry : missing.entries()) {
        if (entry.rfind("image ", 0) == 0) {
            pictures.push_back(entry);
        }
    }
    EXPECT_EQ(pictures, std::vector<std::string>{});
}

TEST_F(CSplashScreenTest, AClickDuringAFadeInTurnsItIntoAFadeOutFromThatShade) {
    WriteSplashes(3);
    const auto splash = MakeSplash();
    FramesUntil(*splash, [&] { return splash->GetCurrentSplash() == 1; });
    for (int32_t i = 0; i < 30; ++i) {
        Frame(*splash);
    }
    const float shade = splash->GetShade();
    EXPECT_NEAR(shade, 0.7f, 0.011f);
    splash->MouseDown(10, 10, 1);
    Frame(*splash);
    EXPECT_EQ(splash->GetShade(), shade) << "the fade-out starts at the next update";
    EXPECT_EQ(splash->GetFadeProgress(), 0.0f);
    Frame(*splash);
    EXPECT_NEAR(splash->GetShade(), shade + 0.01f, 1e-5f);
    const int32_t frames = FramesUntil(*splash, [&] { return splash->GetCurrentSplash() == 2; });
    EXPECT_EQ(frames, 100) << "a whole fade, though black comes after 30 updates";
    EXPECT_TRUE(splash->requests.empty());
}

// Clicks during a fade-out change nothing: it darkens to black without a step back and the next
// picture comes after its whole fade, however often the player clicks.
TEST_F(CSplashScreenTest, ClicksDuringAFadeOutLeaveItRunningToTheNextPicture) {
    WriteSplashes(3);
    // Updates between clicks; 0 for none.
    const int32_t periods[] = {0, 1, 7, 30};
    int32_t unclicked = 0;
    for (const int32_t every : periods) {
        SCOPED_TRACE(every);
        const auto splash = MakeSplash();
        // The first picture's fade-in ended at once: the fade-out starts at the next update.
        splash->MouseDown(10, 10, 1);
        Frame(*splash);
        ASSERT_TRUE(splash->IsFadingOut());
        int32_t frames = 0;
        float shade = splash->GetShade();
        while (splash->GetCurrentSplash() == 0 && frames < 1000) {
            if (every > 0 && frames % every == 0) {
                splash->MouseDown(10, 10, 1);
            }
            Frame(*splash);
            ++frames;
            if (splash->GetCurrentSplash() == 0) {
                EXPECT_GE(splash->GetShade(), shade) << "after " << frames << " updates";
                shade = splash->GetShade();
            }
        }
        EXPECT_EQ(splash->GetShade(), 1.0f);
        if (every == 0) {
            unclicked = frames;
            EXPECT_EQ(frames, 101);
        } else {
            EXPECT_EQ(frames, unclicked);
        }
    }
}

TEST_F(CSplashScreenTest, AClickOnTheLastPictureAsksForTheCutSceneOnceAtTheNextUpdate) {
    WriteSplashes(1);
    const auto splash = MakeSplash();
    Frame(*splash);
    splash->MouseDown(500, 400, 1);
    EXPECT_TRUE(splash->requests.empty());
    Frame(*splash);
    EXPECT_EQ(splash->requests, std::vector<std::string>{CSplashScreen::kStartCutScene});
    EXPECT_TRUE(splash->IsNextRequested());
    for (int32_t i = 0; i < 500; ++i) {
        splash->MouseDown(500, 400, i % 2 == 0 ? 1 : -1);
        Frame(*splash);
    }
    EXPECT_EQ(splash->requests.size(), 1u);
    // Keys do nothing.
    splash->KeyDown(13);
    EXPECT_EQ(splash->GetBoardType(), 7);
}

TEST_F(CSplashScreenTest, AClickWhileTheFaderFadesInEndsTheHoldOnceTheFaderIsIdle) {
    WriteSplashes(1);
    RequestLoggingSplash splash("data/splashes/splashes.xml");
    Frame(splash);
    splash.MouseDown(1, 1, 1);
    Frame(splash);
    EXPECT_TRUE(splash.requests.empty()) << "the fader's fade-in comes first";
    FramesUntil(splash, [] { return CScreenFader::Get().IsIdle(); });
    Frame(splash);
    EXPECT_EQ(splash.requests.size(), 1u);
}

}  // namespace

TEST_F(CSplashScreenTest, OnlyTheFirstPictureIsLoadedBeforeItHasFadedIn) {
    WriteSplashes(3);
    const int64_t before = app.GetImageLoadCount();
    RequestLoggingSplash splash("data/splashes/splashes.xml");
    EXPECT_EQ(app.GetImageLoadCount(), before + 1) << "the board's construction";
    FramesUntil(splash, [] { return CScreenFader::Get().IsIdle(); });
    FramesUntil(splash, [&] { return splash.GetFadeProgress() > 0.5f; });
    const int32_t frames = FramesUntilTheOthersAreLoaded(splash, before);
    EXPECT_LE(frames, 51) << "loaded as the fade-in ends";
    EXPECT_EQ(splash.GetShade(), 0.0f);
    FramesUntil(
            splash, [&] { return splash.GetCurrentSplash() == 2; }, 20000);
    EXPECT_EQ(app.GetImageLoadCount(), before + 3) << "nothing loaded again";
}

// A click during the first picture's fade-in ends it at once: the next update finds the others
// and moves on to the second picture rather than to the cut scene.
TEST_F(CSplashScreenTest, AClickBeforeThePicturesAfterTheFirstAreLoadedMovesOnToTheSecond) {
    WriteSplashes(3);
    const int64_t before = app.GetImageLoadCount();
    RequestLoggingSplash splash("data/splashes/splashes.xml");
    FramesUntil(splash, [] { return CScreenFader::Get().IsIdle(); });
    splash.MouseDown(10, 10, 1);
    EXPECT_EQ(FramesUntilTheOthersAreLoaded(splash, before), 1);
    FramesUntil(splash, [&] { return splash.GetCurrentSplash() == 1 || !splash.requests.empty(); });
    EXPECT_EQ(splash.GetCurrentSplash(), 1);
    EXPECT_TRUE(splash.requests.empty());
}
