#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OpeningBoardTest.h"
#include "demo/demogen/GameTextsFile.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/text/CGameTexts.h"
#include "game/app/widgets/CMyButton.h"
#include "game/scenes/CCutScene.h"
#include "game/scenes/CScreenFader.h"

using Lark::CCutScene;
using Lark::CCutScenePhrase;

namespace {

constexpr const char* kVoice = "sounds/voice/start_1.ogg";
constexpr const char* kFinishScene = "data/cut_scenes/finish_cut_scene/finish_cut_scene.xml";

// Cut scenes over a text table with phrases of 100 (id 700) and 400 characters (701) and the
// skip label (123), with the voice and the interface sounds present.
class CCutSceneTest : public OpeningBoardTest {
protected:
    CCutSceneTest() {
        const std::optional<std::string> texts = demogen::gameTextsFile(
                "123 Skip\n700 " + std::string(100, 'a') + "\n701 " + std::string(400, 'b') + "\n702 Short\n");
        program.write(Lark::CGameTexts::kFileName, texts.value_or(""));
        sound.files = {kVoice, "sounds/dialog_click.ogg", "sounds/button_click.ogg", "sounds/button_enter.ogg"};
        WritePicture("images/dialogs/button_skip", 110, 36);
        WritePicture("images/cut_scenes/text_back", 1024, 110);
        WritePicture("images/cut_scenes/back_skip_all", 130, 50);
        StartGame();
    }

    // A cut scene at the path whose phrases are the given elements, sized to the screen.
    std::unique_ptr<CCutScene> Scene(const std::string& phrases, const std::string& path = CCutScene::kStartCutScene) {
        program.write(path,
                      "<scene level_type=\"cut_scene\"><dialog_settings>" + phrases + "</dialog_settings></scene>");
        auto scene = std::make_unique<CCutScene>(path);
        scene->Resize(0, 0, 1024, 768);
        return scene;
    }

    size_t Plays(const std::string& file) const { return sound.callsOn("playSample", file).size(); }

    // Updates until the current phrase changes or a switch is asked for; the updates run.
    static int32_t UpdatesUntilNext(CCutScene& scene, int32_t limit = 5000) {
        const int32_t start = scene.GetCurrentPhrase();
        int32_t updates = 0;
        while (scene.GetCurrentPhrase() == start && scene.pendingBoardPath.empty() && updates < limit) {
            scene.Update();
            ++updates;
        }
        return updates;
    }
};

TEST_F(CCutSceneTest, RevealAndShowTimesFollowTheLengthOfThePhrase) {
    const auto scene = Scene(R"(<p text="700"/><p text="701"/><p text="702" show_time="6"/>)"
                             R"(<p sound_path="sounds/voice/start_1"/><p text="999"/>)");
    const std::vector<CCutScenePhrase>& phrases = scene->GetPhrases();
    ASSERT_EQ(phrases.size(), 5u);
    struct Expected {
        size_t length;
        float reveal;
        float show;
    };
    const Expected expected[] = {{100, 7, 8.75f}, {400, 10, 12.5f}, {5, 7, 6}, {0, 1, 1}, {0, 7, 8.75f}};
    for (size_t i = 0; i < phrases.size(); ++i) {
        EXPECT_EQ(phrases[i].text.size(), expected[i].length) << i;
        EXPECT_FLOAT_EQ(phrases[i].revealTime, expected[i].reveal) << i;
        EXPECT_FLOAT_EQ(phrases[i].showTime, expected[i].show) << i;
    }
    EXPECT_EQ(phrases[3].voicePath, "sounds/voice/start_1");
    EXPECT_EQ(scene->GetBoardType(), 6);
}

TEST_F(CCutSceneTest, PhrasesFollowOneAnotherAndTheLastAsksForTheFirstLevel) {
    const auto scene = Scene(R"(<p text="700"/><p text="702" show_time="0.5"/>)");
    EXPECT_EQ(scene->nextBoardPath, CCutScene::kFirstLevel);
    // 8.75 s in steps of 0.01 s.
    EXPECT_EQ(UpdatesUntilNext(*scene), 875);
    EXPECT_EQ(scene->GetCurrentPhrase(), 1);
    // The single-precision sum of 50 steps lands just below 0.5: one step more.
    EXPECT_EQ(UpdatesUntilNext(*scene), 51);
    EXPECT_EQ(scene->pendingBoardPath, CCutScene::kFirstLevel);
    EXPECT_EQ(scene->GetCurrentPhrase(), 1) << "the last phrase stays current";
}

TEST_F(CCutSceneTest, TheVoicePlaysAtThePhrasesStartAndHoldsItUntilItEnds) {
    const auto scene = Scene(R"(<p text="702" sound_path="sounds/voice/start_1" show_time="1"/><p text="700"/>)");
    scene->Update();
    EXPECT_EQ(Plays(kVoice), 1u);
    // Far past its show time, the phrase waits for its voice.
    for (int32_t i = 0; i < 300; ++i) {
        scene->Update();
    }
    EXPECT_EQ(scene->GetCurrentPhrase(), 0);
    EXPECT_EQ(Plays(kVoice), 1u) << "played once";
    sound.find(kVoice)->playing = false;
    scene->Update();
    EXPECT_EQ(scene->GetCurrentPhrase(), 1);

    // A voice shorter than the show time ends before it: the show time decides.
    const auto shortVoice = Scene(R"(<p text="702" sound_path="sounds/voice/start_1" show_time="1"/><p/>)");
    shortVoice->Update();
    sound.find(kVoice)->playing = false;
    // One second from the phrase's start: the rest of the 101 steps of 0.01 that pass 1.
    EXPECT_EQ(UpdatesUntilNext(*shortVoice), 100);
}

TEST_F(CCutSceneTest, AClickShowsTheWholePhraseWhichStillLastsItsShowTime) {
    const auto scene = Scene(R"(<p text="700"/><p text="701"/>)");
    for (int32_t i = 0; i < 10; ++i) {
        scene->Update();
    }
    scene->MouseDown(300, 300, 1);
    EXPECT_EQ(Plays("sounds/dialog_click.ogg"), 1u);
    EXPECT_FLOAT_EQ(scene->GetPhrases()[0].elapsed, 7.0f) << "revealed whole";
    // The show time counts on from the reveal time: 1.75 s more.
    EXPECT_NEAR(UpdatesUntilNext(*scene), 175, 1);
    EXPECT_EQ(scene->GetCurrentPhrase(), 1);
    // A click past the last phrase's start still reveals it; keys do nothing.
    scene->KeyDown(13);
    scene->MouseDown(300, 300, -1);
    EXPECT_FLOAT_EQ(scene->GetPhrases()[1].elapsed, 10.0f);
}

TEST_F(CCutSceneTest, PhrasesCrossFadeInHalfASecond) {
    const auto scene = Scene(R"(<p text="702" show_time="0.3"/><p text="702" show_time="5"/>)");
    const int32_t first = UpdatesUntilNext(*scene);
    // The first rose in every update but the last, in which the second became current.
    EXPECT_NEAR(scene->GetPhrases()[0].alpha, 0.02f * static_cast<float>(first - 2), 1e-4f);
    EXPECT_NEAR(scene->GetPhrases()[1].alpha, 0.02f, 1e-4f);
    for (int32_t i = 0; i < 24; ++i) {
        scene->Update();
    }
    EXPECT_NEAR(scene->GetPhrases()[1].alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(scene->GetPhrases()[0].alpha, 0.02f * static_cast<float>(first - 2) - 0.48f, 1e-4f);
    for (int32_t i = 0; i < 25; ++i) {
        scene->Update();
    }
    EXPECT_EQ(scene->GetPhrases()[0].alpha, 0.0f);
    EXPECT_NEAR(scene->GetPhrases()[1].alpha, 1.0f, 1e-4f);
    scene->Update();
    EXPECT_EQ(scene->GetPhrases()[1].alpha, 1.0f) << "clamped";
}

TEST_F(CCutSceneTest, WithoutPhrasesOnlyTheSkipButtonEndsTheScene) {
    const auto scene = Scene("");
    for (int32_t i = 0; i < 3000; ++i) {
        scene->Update();
    }
    EXPECT_TRUE(scene->pendingBoardPath.empty());
    app.GetWidgetManager()->AddWidget(scene.get());
    ASSERT_NE(scene->GetSkipButton(), nullptr);
    scene->ButtonPress(CCutScene::kSkipButtonId);
    EXPECT_EQ(scene->pendingBoardPath, CCutScene::kFirstLevel);
    app.GetWidgetManager()->RemoveWidget(scene.get());
}

TEST_F(CCutSceneTest, SkipStopsTheVoiceAndAsksOnceForTheNextBoard) {
    const auto scene = Scene(R"(<p text="700" sound_path="sounds/voice/start_1"/><p text="701"/>)");
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    widgets.AddWidget(scene.get());
    Lark::CMyButton* const skip = scene->GetSkipButton();
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->GetParent(), &widgets);
    EXPECT_EQ(skip->GetRect(), (Lark::Rect{1024 - 110 - 10, 10, 110, 36}));
    EXPECT_EQ(skip->GetLabel(), u"Skip");
    EXPECT_EQ(skip->GetGameFont(), app.GetFont(Lark::CGameApp::SimpleFont));
    scene->Update();
    ASSERT_TRUE(sound.find(kVoice)->playing);

    // Hovering sounds, unless the loading screen is shown.
    scene->ButtonMouseEnter(CCutScene::kSkipButtonId);
    EXPECT_EQ(Plays("sounds/button_enter.ogg"), 1u);
    scene->loadScreenShown = true;
    scene->ButtonMouseEnter(CCutScene::kSkipButtonId);
    scene->ButtonPress(CCutScene::kSkipButtonId);
    EXPECT_EQ(Plays("sounds/button_enter.ogg"), 1u);
    EXPECT_TRUE(scene->pendingBoardPath.empty()) << "no skip while loading";
    scene->loadScreenShown = false;

    scene->ButtonPress(CCutScene::kSkipButtonId);
    EXPECT_FALSE(sound.find(kVoice)->playing);
    EXPECT_EQ(Plays("sounds/button_click.ogg"), 1u);
    EXPECT_EQ(scene->pendingBoardPath, CCutScene::kFirstLevel);
    EXPECT_EQ(Lark::CScreenFader::Get().GetState(), Lark::CScreenFader::FadingOut);
    // The second press finds the switch pending.
    scene->ButtonPress(CCutScene::kSkipButtonId);
    EXPECT_EQ(Plays("sounds/button_click.ogg"), 1u);

    // The button leaves the manager with the board.
    widgets.RemoveWidget(scene.get());
    EXPECT_EQ(skip->GetParent(), nullptr);
}

TEST_F(CCutSceneTest, AnyOtherSceneMarksThePlayerAndLeadsToTheCredits) {
    // Without a player nothing is marked.
    EXPECT_EQ(Scene("<p/>", kFinishScene)->nextBoardPath, CCutScene::kCredits);

    Lark::CProfileManager& profiles = *app.GetProfileManager();
    profiles.CreateUser(u"Ann", false);
    Lark::CUserProfile* const ann = app.GetActiveUser();
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(Scene("<p/>")->nextBoardPath, CCutScene::kFirstLevel);
    EXPECT_EQ(ann->GetFlag(CCutScene::kSeenFlag), "") << "the start scene marks nothing";
    // The path is compared as the game compares paths: case and slashes aside.
    const auto finish = Scene("<p/>", kFinishScene);
    EXPECT_EQ(ann->GetFlag(CCutScene::kSeenFlag), "yes");
    EXPECT_EQ(Scene("<p/>", "DATA\\cut_scenes\\start_cut_scene\\START_CUT_SCENE.xml")->nextBoardPath,
              CCutScene::kFirstLevel);
    for (int32_t i = 0; i < 200; ++i) {
        finish->Update();
    }
    EXPECT_EQ(finish->pendingBoardPath, CCutScene::kCredits);
}

TEST_F(CCutSceneTest, TheBacksAreDrawnUnderTheSkipButtonAndAlongTheBottom) {
    const auto scene = Scene(R"(<p text="700"/>)");
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    widgets.AddWidget(scene.get());
    scene->Update();
    g.pictures.clear();
    scene->Draw(&g);
    ASSERT_GE(g.pictures.size(), 2u);
    EXPECT_EQ(g.pictures[0].x, 0);
    EXPECT_EQ(g.pictures[0].y, 768 - 110 + 1);
    EXPECT_EQ(g.pictures[0].alpha, 255);
    EXPECT_EQ(g.pictures[1].x, 904 - 4);
    EXPECT_EQ(g.pictures[1].y, 10 - 3);
    // The first draw measures the phrase, which then centres on its line.
    EXPECT_EQ(scene->GetPhrases()[0].lineCount, 1);
    widgets.RemoveWidget(scene.get());
}

}  // namespace
