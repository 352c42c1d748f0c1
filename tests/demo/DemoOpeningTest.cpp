/*
 * Builds the demo's splash screen and two cut scenes from a fresh copy of the program folder and
 * checks what their data loaded into. The fixture copies the folder, registers its sound names,
 * starts an app and publishes it as the global game app. Each test then constructs one board and
 * inspects its phrases, objects and next board. The sound and box recorders inherited from
 * AppEnvironment show what the board played or reported. App, folder copy and recorders are new
 * for each test, while the screen fader is process-wide and so is destroyed at both ends.
 */
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/CGameApp.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CCutScene.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/CParticleDevice.h"
#include "game/scenes/CScreenFader.h"
#include "game/scenes/CSplashScreen.h"
#include "support/AppEnvironment.h"
#include "support/DemoProgramFolder.h"
#include "support/RecordingGraphic.h"

// The demo's opening boards built by the game's own code on a copy of the program folder: every
// file they name is read back by the readers the game uses (pictures, atlas and cel descriptions,
// animations, the video, particle files, sounds and texts).
namespace {

using Lark::CDrawableObject;

// AppEnvironment is a base, so it is built before the members below and destroyed after them: the
// program folder outlives the app.
class DemoOpening : public testing::Test, protected AppEnvironment {
protected:
    DemoOpening() {
        DemoProgramFolder::CopyInto(VELLMARSH_DEMO_GAME, program.path());
        // Every sound file of the copy loads.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(program.path())) {
            // Under the name as the data spells it and as the game normalises it.
            std::string relative = std::filesystem::relative(entry.path(), program.path()).string();
            if (entry.path().extension() == ".ogg") {
                // A file at sounds/voice/start_1.ogg is entered twice, as sounds/voice/start_1.ogg
                // and as sounds\voice\start_1.ogg.
                sound.files.insert(relative);
                std::replace(relative.begin(), relative.end(), '/', '\\');
                sound.files.insert(relative);
            }
        }
        // The counter separates fixtures within a process and the process id separates test
        // processes running side by side, so no two live apps share a title. The third fixture of
        // process 4711 gets DemoOpening-4711-3.
        static int32_t started = 0;
        app.SetTitle(Lark::WidenString(Lark::Format("DemoOpening-%d-%d", getpid(), ++started)));
        // A constructor cannot use ASSERT_TRUE, which returns from its function, so a failed Init
        // is recorded and the test body still runs.
        EXPECT_TRUE(app.Init());
        Lark::gGameApp = &app;
        app.SetUpParticles(device);
        Lark::CScreenFader::Destroy();
    }
    ~DemoOpening() override {
        // Cleared before the shutdown, so that the global never points at an app that is shut down
        // or gone.
        Lark::gGameApp = nullptr;
        app.Shutdown();
        Lark::CScreenFader::Destroy();
    }

    // The objects of the scene of that name: the file name of the medium without its extension.
    static std::vector<CDrawableObject*> Objects(Lark::CBaseBoard& board, const std::string& name) {
        // Keeps the board's order and all duplicates, so a caller can tell none, one and several
        // apart. The pointers are the board's own and are valid while it holds the objects.
        std::vector<CDrawableObject*> found;
        for (CDrawableObject* object : board.objects) {
            if (object->GetName() == name) {
                found.push_back(object);
            }
        }
        return found;
    }

    RecordingGraphic::RealSizes realSizes;
    Lark::CGameApp app;
    // Declared after app because it takes its address: app is already built here and is destroyed
    // later.
    Lark::CParticleDevice device{1024, 768, &app};
};

TEST_F(DemoOpening, TheSplashScreenShowsItsPicturesAtTheScreensSize) {
    const Lark::CSplashScreen splash("data/splashes/splashes.xml");
    ASSERT_EQ(splash.GetSplashCount(), 2u);
    for (const char* name : {"splashes/splash_1", "splashes/splash_2"}) {
        const Lark::CImageInfo info = app.GetImage(name, false);
        // Fatal, since the size checks below dereference the image.
        ASSERT_NE(info.image, nullptr) << name;
        EXPECT_EQ(info.image->GetWidth(), 1024) << name;
        EXPECT_EQ(info.image->GetHeight(), 768) << name;
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DemoOpening, TheStartCutSceneHasEveryKindOfMediumAndSpeaksItsFirstPhrase) {
    Lark::CCutScene scene(Lark::CCutScene::kStartCutScene);
    EXPECT_EQ(scene.nextBoardPath, Lark::CCutScene::kFirstLevel);
    // Fatal, since the first phrase is indexed below.
    ASSERT_GE(scene.GetPhrases().size(), 3u);
    for (const Lark::CCutScenePhrase& phrase : scene.GetPhrases()) {
        EXPECT_FALSE(phrase.text.empty());
    }
    EXPECT_EQ(scene.GetPhrases()[0].voicePath, "sounds/voice/start_1");
    EXPECT_FALSE(scene.musicPlaylist.empty());
    EXPECT_FALSE(scene.ambientSounds.empty()) << "the wind";

    std::vector<std::string> missing;
    const auto one = [&](const std::string& image) -> CDrawableObject* {
        const std::vector<CDrawableObject*> found = Objects(scene, image);
        // No match and several matches both count as missing. The null result skips that object's
        // checks, and the names gathered are reported together at the end.
        if (found.size() != 1) {
            missing.push_back(image);
            return nullptr;
        }
        return found[0];
    };
    if (CDrawableObject* back = one("back")) {
        EXPECT_EQ(back->GetCurrentImage().image->GetWidth(), 1024);
    }
    if (CDrawableObject* video = one("river")) {
        EXPECT_NE(video->video, nullptr) << "the clip opens";
    }
    if (CDrawableObject* banner = one("banner")) {
        ASSERT_NE(banner->GetAnimation(), nullptr);
        EXPECT_TRUE(banner->GetAnimation()->HasMesh());
    }
    if (CDrawableObject* smoke = one("smoke_0000")) {
        // The index counts from zero, so eight frames end at 7.
        EXPECT_EQ(smoke->GetLastFrameIndex(), 7) << "a sequence of eight files";
    }
    if (CDrawableObject* flag = one("flag")) {
        EXPECT_EQ(flag->mainImage.columns, 4) << "cels from the description file";
    }
    if (CDrawableObject* lantern = one("lantern")) {
        EXPECT_FALSE(lantern->mainImage.wholeImage) << "an atlas entry";
        EXPECT_EQ(lantern->mainImage.columns, 2);
    }
    if (CDrawableObject* smoke = one("chimney_smoke")) {
        EXPECT_NE(smoke->emitter, nullptr);
    }
    std::string names;
    for (CDrawableObject* object : scene.objects) {
        names += object->mainImage.name + " / " + object->GetName() + "\n";
    }
    EXPECT_TRUE(missing.empty()) << "no single object for: " << testing::PrintToString(missing) << " in\n" << names;
    // The seven different names looked up above account for all seven objects, so an unexpected
    // extra one fails here.
    EXPECT_EQ(scene.objects.size(), 7u) << names;

    // The voice plays at the first phrase's start.
    Lark::CScreenFader::Get().SetAlpha(0);
    Lark::CScreenFader::Get().Update();
    scene.Update();
    // The phrase's voicePath has no extension, but the recorded call carries .ogg. Exactly one
    // call is expected after a single Update, so a voice started twice fails too.
    EXPECT_EQ(sound.callsOn("playSample", "sounds/voice/start_1.ogg").size(), 1u);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DemoOpening, TheFinishCutSceneLeadsToTheCreditsWithFireworks) {
    Lark::CCutScene scene("data/cut_scenes/finish_cut_scene/finish_cut_scene.xml");
    EXPECT_EQ(scene.nextBoardPath, Lark::CCutScene::kCredits);
    EXPECT_EQ(scene.GetPhrases().size(), 2u);
    size_t emitters = 0;
    for (CDrawableObject* object : scene.objects) {
        // Counts objects that carry an emitter; other objects in the scene are allowed and not
        // counted.
        emitters += object->emitter != nullptr ? 1 : 0;
    }
    EXPECT_EQ(emitters, 2u);
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
