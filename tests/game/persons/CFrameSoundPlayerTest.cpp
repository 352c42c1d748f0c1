#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/core/SoundManager.h"
#include "game/app/GameImageFiles.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CFrameSoundPlayer.h"

// The frame sounds alone: what becomes of the last one-shot when the player stops. Frame 1 of
// "stay" rings a bell once.
namespace {

class FrameSoundPlayerTest : public testing::Test, protected GameImageFiles {
protected:
    FrameSoundPlayerTest() {
        Start();
        sound.files = {"sounds/test/bell.ogg", "sounds/test/hum.ogg"};
        Lark::gInteractionActions["test_figure"] = {{1, "stay", "sounds/test/bell", "", "play_sound"}};
    }

    size_t Rings() const { return sound.callsOn("playSample", "sounds/test/bell.ogg").size(); }
    // The slot the playing sound of that name was loaded into.
    int32_t SlotOf(const std::string& name) {
        int32_t slot = -1;
        app.IsSoundPlayingByName(name, &slot);
        return slot;
    }
};

TEST_F(FrameSoundPlayerTest, TheLastOneShotIsStoppedOnlyWhereAskedAndOnlyInItsOwnSlot) {
    struct Case {
        const char* what;
        CFrameSoundPlayer::OneShot oneShot;
        // The bell ended and its slot went to the hum before the player stopped.
        bool slotReused;
        // Whether the slot still plays once the player has gone.
        bool playsAfter;
    };
    const Case cases[] = {
            {"kept and still ringing: stopped", CFrameSoundPlayer::OneShot::Stopped, false, false},
            {"left to play on: rings on", CFrameSoundPlayer::OneShot::PlaysOn, false, true},
            {"kept, its slot now the hum's: the hum plays on", CFrameSoundPlayer::OneShot::Stopped, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto player = std::make_unique<CFrameSoundPlayer>("test_figure", c.oneShot);
        const size_t rings = Rings();
        // Another frame or another animation rings nothing.
        player->RunFrameActions(2, "stay");
        player->RunFrameActions(1, "walk");
        EXPECT_EQ(Rings(), rings);
        player->RunFrameActions(1, "stay");
        EXPECT_EQ(Rings(), rings + 1);
        const int32_t slot = SlotOf("sounds/test/bell");
        ASSERT_GE(slot, 0);
        ASSERT_TRUE(app.IsSoundPlaying(slot));
        EXPECT_TRUE(player->GetSounds().empty());
        if (c.slotReused) {
            app.StopSound(slot);
            app.GetSoundManager()->ReleaseSample(slot);
            ASSERT_EQ(app.PlaySound("sounds/test/hum", true, 100, 1, nullptr), slot);
        }
        player.reset();
        EXPECT_EQ(app.IsSoundPlaying(slot), c.playsAfter);
        app.StopSound(slot);
        app.GetSoundManager()->ReleaseSample(slot);
    }
}

}  // namespace
