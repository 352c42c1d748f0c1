/*
 * Checks which slot numbers the application hands out for sounds and music, and when it refuses
 * with -1. The fixture starts the application over a sound backend that records its calls, and the
 * tests compare the returned slots with those calls. Sounds take a slot for each playing copy,
 * while a music path keeps the number it got first. Time plays no part: a test ends a sound by
 * clearing its playing flag in the backend.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameImageFiles.h"

namespace {

// The application's managers over the recording sound backend: the files listed play; a sound
// plays from its play call until it is stopped or a test sets it silent.
class CGameAppSounds : public ::testing::Test, protected GameImageFiles {
protected:
    CGameAppSounds() {
        // The playable files and the group table are set up before Start, so the application has
        // both in place from its first moment.
        sound.files = {"sounds/click.ogg",     "sounds/bird_0000.ogg", "sounds/bird_0001.ogg",
                       "sounds/bird_0002.ogg", "music/a.ogg",          "music/b.ogg"};
        program.write("sound_groups.xml",
                      "<root><sound_group name=\"sounds/bird_0000\" sound_0=\"sounds/bird_0000\" "
                      "sound_1=\"sounds/bird_0001.ogg\" sound_2=\"sounds/bird_0002.ogg\"/></root>");
        Start();
    }
    // The flag is global, so a test that stops halfway would otherwise hand it on to the next one.
    ~CGameAppSounds() override { Lark::gReuseSoundOnce = false; }

    size_t StreamPlays(const std::string& path) const { return sound.callsOn("playStream", path).size(); }
};

TEST_F(CGameAppSounds, CopiesOfANameOrItsGroupAreLimited) {
    // The fourth argument limits the copies: with 2, the third call is refused, while the same
    // call with 10 still gets a slot.
    const int32_t first = app.PlaySound("sounds/click", false, 80, 2, nullptr);
    const int32_t second = app.PlaySound("sounds/click", false, 80, 2, nullptr);
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0);
    EXPECT_NE(first, second);
    // Capitals and backslashes make no difference to the name looked up.
    EXPECT_EQ(app.CountPlayingSounds("SOUNDS\\click"), 2);
    EXPECT_EQ(app.PlaySound("sounds/click", false, 80, 2, nullptr), -1);
    EXPECT_GE(app.PlaySound("sounds/click", false, 80, 10, nullptr), 0);
    EXPECT_EQ(app.GetSoundName(first), "sounds/click");

    const std::vector<std::string> variants = {"sounds/bird_0000", "sounds/bird_0001.ogg", "sounds/bird_0002.ogg"};
    // The limit counts the group as a whole: two plays use it up, whichever variants were chosen.
    for (int32_t i = 0; i < 2; ++i) {
        std::string chosen;
        EXPECT_GE(app.PlaySound("sounds/bird_0000", false, 50, 2, &chosen), 0);
        EXPECT_NE(std::find(variants.begin(), variants.end(), chosen), variants.end()) << chosen;
    }
    EXPECT_EQ(app.CountPlayingSounds("sounds/bird_0000"), 2);
    EXPECT_EQ(app.PlaySound("sounds/bird_0000", false, 50, 2, nullptr), -1);

    EXPECT_EQ(app.PlaySound("sounds/missing", false, 50, 10, nullptr), -1);
}

TEST_F(CGameAppSounds, GroupVariantsComeFromTheRecordedRandomNumbers) {
    const std::vector<std::string> variants = {"sounds/bird_0000", "sounds/bird_0001.ogg", "sounds/bird_0002.ogg"};
    app.SetRecording(true);
    std::vector<std::string> chosen(6);
    for (std::string& name : chosen) {
        EXPECT_GE(app.PlaySound("sounds/bird_0000", false, 50, 10, &name), 0);
    }
    // Each play draws one number, whose whole part is the variant's index: a value of 2 means
    // bird_0002.ogg. An index outside the list makes at() throw and the test fail.
    const std::vector<float>& values = app.GetRecordedRandoms().GetValues();
    ASSERT_EQ(values.size(), chosen.size());
    for (size_t i = 0; i < chosen.size(); ++i) {
        EXPECT_EQ(chosen[i], variants.at(static_cast<size_t>(values[i])));
    }
    // Shutdown saves a recording while one is running, so it is switched off first.
    app.SetRecording(false);
}

TEST_F(CGameAppSounds, TheReuseFlagPlaysTheLoadedSampleOnce) {
    const int32_t slot = app.PlaySound("sounds/click", true, 80, 10, nullptr);
    ASSERT_GE(slot, 0);
    // The flag serves one call, which returns the same slot and clears it; the call after that
    // takes a new slot.
    Lark::gReuseSoundOnce = true;
    EXPECT_EQ(app.PlaySound("sounds/click", true, 80, 10, nullptr), slot);
    EXPECT_FALSE(Lark::gReuseSoundOnce);
    EXPECT_NE(app.PlaySound("sounds/click", true, 80, 10, nullptr), slot);

    // Neither a slot nor the -1 of a refusal, so a result left unwritten would be noticed.
    int32_t found = -2;
    EXPECT_TRUE(app.IsSoundPlayingByName("sounds/click", &found));
    EXPECT_EQ(app.GetSoundName(found), "sounds/click");
    // PlaySound returns -1 when it refuses, so StopSound has to put up with that number.
    app.StopSound(-1);
    app.StopSound(slot);
    EXPECT_FALSE(app.IsSoundPlaying(slot));
}

TEST_F(CGameAppSounds, IdleSlotsAreReleasedWhenAllAreTaken) {
    // A limit of 10 does not hold back the eleventh copy here: all 256 plays succeed, and the next
    // fails because no slot is left.
    for (int32_t i = 0; i < 256; ++i) {
        ASSERT_GE(app.PlaySound("sounds/click", false, 80, 10, nullptr), 0) << i;
    }
    EXPECT_EQ(app.PlaySound("sounds/click", false, 80, 10, nullptr), -1);
    // Nothing calls StopSound, so the slot must be won back by the next play, which has to notice
    // that its sample is silent.
    sound.find("sounds/click.ogg")->playing = false;
    EXPECT_GE(app.PlaySound("sounds/click", false, 80, 10, nullptr), 0);
}

TEST_F(CGameAppSounds, EachMusicPathKeepsItsSlotAndAPlayingTrackGoesOn) {
    EXPECT_EQ(app.PlayMusic("Music/A.ogg", true), 0);
    EXPECT_EQ(app.GetCurrentMusicPath(), "music/a.ogg");
    EXPECT_EQ(StreamPlays("music/a.ogg"), 1u);
    // Another spelling of the same path finds the same slot, and a track still playing is not
    // started over, so the count stays at 1.
    EXPECT_EQ(app.PlayMusic("music\\a.ogg", true), 0);
    EXPECT_EQ(StreamPlays("music/a.ogg"), 1u);

    EXPECT_EQ(app.PlayMusic("music/b.ogg", false), 1);
    EXPECT_EQ(StreamPlays("music/b.ogg"), 1u);
    // A stopped track starts again.
    sound.find("music/b.ogg")->playing = false;
    EXPECT_EQ(app.PlayMusic("music/b.ogg", false), 1);
    EXPECT_EQ(StreamPlays("music/b.ogg"), 2u);

    // With the music volume at 0 a new track starts at once, looping.
    app.SetMusicVolume(0);
    // The call asks for no looping, yet the newest stream call below must carry the looping flag.
    EXPECT_EQ(app.PlayMusic("music/a.ogg", false), 0);
    const std::vector<RecordedCall> plays = sound.callsOn("playStream", "music/a.ogg");
    ASSERT_FALSE(plays.empty());
    EXPECT_TRUE(plays.back().flag(1));

    // A missing track keeps its number; numbers past 255 are refused.
    for (int32_t i = 2; i < 256; ++i) {
        // Slots 0 and 1 belong to a.ogg and b.ogg, so these 254 paths fill 2 to 255.
        EXPECT_EQ(app.PlayMusic("music/missing_" + std::to_string(i), true), i);
    }
    EXPECT_EQ(app.PlayMusic("music/one_too_many", true), -1);
}

TEST_F(CGameAppSounds, WithoutASoundDeviceNothingPlays) {
    // The device goes away after Start, so each call has to look for it anew.
    sound.device = false;
    EXPECT_EQ(app.PlaySound("sounds/click", false, 80, 10, nullptr), -1);
    EXPECT_EQ(app.CountPlayingSounds("sounds/click"), 0);
    EXPECT_FALSE(app.IsSoundPlayingByName("sounds/click", nullptr));
    EXPECT_EQ(app.PlayMusic("music/a.ogg", true), -1);
    EXPECT_EQ(app.GetSoundName(0), "");
}

}  // namespace
