/*
 * Checks how scene objects and animations find pictures and sounds by name, and when those sounds
 * start and stop. A test writes pictures or an animation into the program folder, builds the
 * object, steps it with Update and counts the calls the recording sound backend received.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameImageFiles.h"
#include "game/app/rules/CInteractionAction.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/NameTables.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CAnimationCache.h"
#include "game/scenes/CDrawableObject.h"

using Lark::CDrawableObject;

namespace {

// A started application over the test's program folder: pictures and sounds by name are real.
class SceneObjectMedia : public ::testing::Test, protected GameImageFiles {
protected:
    SceneObjectMedia() {
        CAnimationCache::Destroy();
        sound.files = {"sounds/chime.ogg", "sounds/mill.ogg", "sounds/clack.ogg"};
        Start();
    }
    // Runs before the base classes are torn down, so cached animations go first.
    ~SceneObjectMedia() override { CAnimationCache::Destroy(); }

    size_t ChimePlays() const { return sound.callsOn("playSample", "sounds/chime.ogg").size(); }
};

TEST_F(SceneObjectMedia, AnImageIsCentredByHalfItsSize) {
    Image("images/demo/plain.png", 64, 32);
    // The path is given in mixed case with its extension; the names expected below are lower case
    // and without one.
    CDrawableObject object("images/Demo/Plain.png", nullptr);
    ASSERT_NE(object.mainImage.image, nullptr);
    EXPECT_EQ(object.fileName, "plain");
    EXPECT_EQ(object.GetImagePath(), "images/demo/plain");
    EXPECT_FLOAT_EQ(object.center.x, 32);
    EXPECT_FLOAT_EQ(object.center.y, 16);
    EXPECT_TRUE(object.sequence.empty());
}

TEST_F(SceneObjectMedia, ANameBesideNumberedFramesBecomesTheirSequence) {
    for (int i = 0; i < 4; ++i) {
        Image("images/fx/smoke_000" + std::to_string(i) + ".png", 16, 16);
    }
    Image("images/fx/smoke_01.png", 16, 16);
    // The loop frame is filed under the name of the sequence's first frame, not under the name the
    // object is built with.
    Lark::gSequenceLoopFrames[Lark::NormalizePath("smoke_0000")] = 2;
    CDrawableObject object("images/fx/smoke_01.png", nullptr);
    // smoke_01 itself is not counted: the four frames are 0000 to 0003.
    EXPECT_EQ(object.sequence.size(), 4u);
    EXPECT_EQ(object.GetLastFrameIndex(), 3);
    EXPECT_EQ(object.sequenceLoopFrame, 2);

    // A name without frames 0000 beside it is no sequence.
    Image("images/fx/lone_01.png", 16, 16);
    EXPECT_TRUE(CDrawableObject("images/fx/lone_01.png", nullptr).sequence.empty());
}

TEST_F(SceneObjectMedia, FrameSoundPlaysWhenTheFrameIsEnteredNotAtTheStart) {
    program.write("data/animations/chime.anm", "2\n100\n0 0\n0 0\n0 0\n");
    // Frames 0 and 1 of the three have the sound. Construction starts on frame 0 silently, so the
    // plays go 0, 1, 1, 2 over the first three updates.
    Lark::gAnimFrameSounds["chime"] = {{"sounds/chime", 0}, {"sounds/chime", 1}};
    CAnimation animation("data/animations/chime.anm", nullptr);
    EXPECT_EQ(ChimePlays(), 0u);
    animation.Update();  // frame 1
    EXPECT_EQ(ChimePlays(), 1u);
    animation.Update();  // frame 2: nothing listed
    EXPECT_EQ(ChimePlays(), 1u);
    animation.Update();  // back to frame 0 by the loop
    EXPECT_EQ(ChimePlays(), 2u);
    animation.SetPaused(true);
    // Unpaused, this step would enter frame 1 and play a third time.
    animation.Update();
    EXPECT_EQ(ChimePlays(), 2u);
}

TEST_F(SceneObjectMedia, LoopedPlaySoundActionStartsOnceAndFadesOutWhenTheObjectHides) {
    for (int i = 0; i < 10; ++i) {
        Image("images/mill/mill_000" + std::to_string(i) + ".png", 16, 16);
    }
    // The object is given only the address of this list, so it is declared first and outlives the
    // object. The last entry shares frame 2 but is no play_sound, so it must add no sound.
    const std::vector<Lark::CInteractionAction> actions = {{2, "", "sounds/mill", "looped", "play_sound"},
                                                           {3, "", "sounds/clack", "", "play_sound"},
                                                           {2, "", "sounds/other", "", "spawn"}};
    CDrawableObject object("images/mill/mill_0000.png", nullptr);
    ASSERT_EQ(object.sequence.size(), 10u);
    object.mainImage.anim.frameDelay = 0.1f;
    object.interactionActions = &actions;
    // A frame of 0.1 lasts 10 updates, so frame 2 is left at the 30th and 35 updates take in its
    // sound but not that of frame 3.
    for (int i = 0; i < 35; ++i) {
        object.Update(false);
    }
    ASSERT_EQ(object.actionSounds.size(), 1u);
    EXPECT_TRUE(object.HasActionSound("sounds/mill"));
    EXPECT_EQ(object.actionSounds[0].animationName, "mill_0000");
    EXPECT_EQ(sound.callsOn("playSample", "sounds/mill.ogg").size(), 1u);
    // Frames sound as the sequence leaves them: frame 3 is left only at the 40th update.
    EXPECT_TRUE(sound.callsOn("playSample", "sounds/clack.ogg").empty());
    // Another 100 updates are as long as ten frames of 10 updates. They take in the end of frame
    // 3, so the clack plays, while the looped sound must not be started again.
    for (int i = 0; i < 100; ++i) {
        object.Update(false);
    }
    EXPECT_EQ(sound.callsOn("playSample", "sounds/mill.ogg").size(), 1u);
    EXPECT_FALSE(sound.callsOn("playSample", "sounds/clack.ogg").empty());

    object.HideAfter(0);
    // Hiding lowers the volume step by step before the sample is stopped, hence the many setVolume
    // calls expected; after 52 updates the object has also dropped its entry.
    for (int i = 0; i < 52; ++i) {
        object.Update(false);
    }
    EXPECT_TRUE(object.actionSounds.empty());
    EXPECT_GE(sound.callsOn("setVolume", "sounds/mill.ogg").size(), 49u);
    EXPECT_FALSE(sound.callsOn("stopSample", "sounds/mill.ogg").empty());
}

}  // namespace
