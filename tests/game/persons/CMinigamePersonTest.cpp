#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/LarkFormat.h"
#include "game/app/GameImageFiles.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CMinigamePerson.h"
#include "game/scenes/CBaseBoard.h"
#include "support/FakeLevelContext.h"

// The mini-game's customers alone, on a level stand-in that gives the slot and the face file a
// test asks for.
namespace {

class CustomerLevel : public FakeLevelContext {
public:
    int32_t FindFreeMinigameSlot() override { return freeSlot; }
    std::string PickMinigameDialog() override { return face; }

    int32_t freeSlot = 0;
    std::string face;
};

class Customer : public testing::Test, protected GameImageFiles {
protected:
    Customer() { Start(); }
    ~Customer() override { customer.reset(); }

    // count frames of images/town_persons/<name>/<folder>/<stem>NNNN.
    void Frames(const std::string& name, const std::string& folder, const std::string& stem, int32_t count) {
        for (int32_t index = 0; index < count; ++index) {
            Image(Lark::Format("images/town_persons/%s/%s/%s%.4i.png", name, folder, stem, index), 8, 12);
        }
    }
    // A customer with waiting, stay and the numbered stay folders 2 to lastStay, four frames each;
    // a mayor has no waiting frames.
    void Figure(const std::string& name, int32_t lastStay) {
        if (name != "mayor") {
            Frames(name, "waiting", "waiting_", 4);
        }
        Frames(name, "stay", "stay_", 4);
        for (int32_t number = 2; number <= lastStay; ++number) {
            Frames(name, Lark::Format("stay_%i", number), "stay_", 4);
        }
    }
    void ScriptRandoms(const std::vector<float>& values) {
        for (const float value : values) {
            app.RecordRandom(value);
        }
        app.SetReplaying(true);
    }
    void Make(const std::string& name) { customer = std::make_unique<CMinigamePerson>(&level, name); }
    // Updates until the condition holds; the number run (limit when it never did).
    template <class Condition>
    int32_t RunUntil(Condition condition, int32_t limit = 1000) {
        for (int32_t update = 1; update <= limit; ++update) {
            customer->Update();
            if (condition()) {
                return update;
            }
        }
        return limit;
    }
    int32_t SlideIn() {
        return RunUntil([this] { return customer->GetPanelX() == 0; });
    }

    CustomerLevel level;
    std::unique_ptr<CMinigamePerson> customer;
};

TEST_F(Customer, StaySetsAreNamedByTheirPlaceNotByTheirFolder) {
    struct Case {
        const char* name;
        int32_t lastStay;
        int32_t sets;
        std::vector<const char*> names;
    };
    const std::vector<Case> cases = {
            {"mayor", 1, 1, {"stay"}},
            {"mayor", 2, 2, {"stay", "stay_2"}},
            // Three waiting sets, then stay, stay_2 and stay_3.
            {"woman_3", 3, 6, {"stay", "stay_2", "stay_3", "stay_4", "stay_5", "stay_6"}},
    };
    for (const Case& c : cases) {
        Figure(c.name, c.lastStay);
        for (size_t index = 0; index < c.names.size(); ++index) {
            // The speed factor, the set (when there are two or more), the start frame.
            if (c.sets >= 2) {
                ScriptRandoms({0.1f, static_cast<float>(index), 0});
            } else {
                ScriptRandoms({0.1f, 0});
            }
            Make(c.name);
            SCOPED_TRACE(testing::Message() << c.name << " set " << index);
            EXPECT_EQ(customer->GetSetCount(), c.sets);
            EXPECT_EQ(customer->GetAnimationName(), c.names[index]);
        }
    }
}

TEST_F(Customer, AWishPanelStandsInItsSlotAndSlidesInFromTheLeft) {
    Figure("man_3", 1);
    sound.files = {"sounds/minigame/start_show_panel.ogg"};
    struct Case {
        int32_t slot;
        float y;
    };
    for (const Case c : {Case{0, 525}, Case{4, 65}, Case{9, -510}}) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot);
        Make("man_3");
        EXPECT_TRUE(customer->IsPanelOut());
        EXPECT_TRUE(customer->IsPanelHidden());
        level.freeSlot = c.slot;
        const size_t sounds = sound.callsOn("playSample", "sounds/minigame/start_show_panel.ogg").size();
        customer->ShowWish("hat");
        EXPECT_EQ(customer->slot, c.slot);
        EXPECT_EQ(customer->wish, "hat");
        EXPECT_EQ(customer->GetPanelY(), c.y);
        // Two copies at most: the earlier customers' still play.
        EXPECT_EQ(sound.callsOn("playSample", "sounds/minigame/start_show_panel.ogg").size(),
                  std::min<size_t>(sounds + 1, 2));
        customer->Update();
        // Moving: neither in nor out.
        EXPECT_FALSE(customer->IsPanelOut());
        EXPECT_FALSE(customer->IsPanelHidden());
        // 250 pixels at 5.5 a step.
        EXPECT_EQ(SlideIn(), 45);
        EXPECT_TRUE(customer->IsPanelHidden());
        EXPECT_FALSE(customer->IsPanelOut());
        EXPECT_EQ(customer->GetWishIconPosition(), (CFloatPoint{150, c.y + 60}));
    }
}

TEST_F(Customer, AServedWishHoldsThePanelForASecondAndAFifthThenSlidesItOut) {
    Figure("man_3", 1);
    Make("man_3");
    customer->ShowWish("umbrella");
    SlideIn();
    customer->Smile();
    EXPECT_TRUE(customer->wish.empty());
    const int32_t held = RunUntil([this] { return customer->GetPanelX() != 0; });
    // 1.2 s, give or take the update the sums of 0.01 land on, then the first step out.
    EXPECT_GE(held, 121);
    EXPECT_LE(held, 122);
    // With that step, 46 to go 250 pixels at 5.5 a step.
    EXPECT_EQ(RunUntil([this] { return customer->IsPanelOut(); }), 45);
    EXPECT_TRUE(customer->IsPanelHidden());
}

TEST_F(Customer, TheFaceSmilesWithTheVoiceItsFileNames) {
    program.write("data/game_dialogs/face_man_1.xml", "<panel/>");
    program.write("data/game_dialogs/face_woman_1.xml", "<panel/>");
    sound.files = {"sounds/minigame/man_smile/man_smile_0000.ogg", "sounds/minigame/woman_smile/woman_smile_0000.ogg"};
    Figure("man_3", 1);
    struct Case {
        const char* face;
        const char* voice;
    };
    for (const Case c : {Case{"data/game_dialogs/face_man_1.xml", "sounds/minigame/man_smile/man_smile_0000"},
                         Case{"data/game_dialogs/face_woman_1.xml", "sounds/minigame/woman_smile/woman_smile_0000"}}) {
        SCOPED_TRACE(c.face);
        Make("man_3");
        level.face = c.face;
        customer->ShowWish("teddy");
        ASSERT_NE(customer->GetPanelScene(), nullptr);
        EXPECT_EQ(customer->GetPanelScene()->GetPath(), c.face);
        const int32_t before = app.CountPlayingSounds(c.voice);
        customer->Smile();
        EXPECT_EQ(app.CountPlayingSounds(c.voice), before + 1);
    }
    // Without a face nobody is heard.
    Make("man_3");
    level.face.clear();
    customer->ShowWish("teddy");
    EXPECT_EQ(customer->GetPanelScene(), nullptr);
    const size_t plays = sound.callsOn("playSample", "sounds/minigame/man_smile/man_smile_0000.ogg").size() +
                         sound.callsOn("playSample", "sounds/minigame/woman_smile/woman_smile_0000.ogg").size();
    customer->Smile();
    EXPECT_EQ(sound.callsOn("playSample", "sounds/minigame/man_smile/man_smile_0000.ogg").size() +
                      sound.callsOn("playSample", "sounds/minigame/woman_smile/woman_smile_0000.ogg").size(),
              plays);
}

TEST_F(Customer, ALoopedFrameSoundFadesOnceAnotherSetNameShowsAndIsNotStartedTwice) {
    // Three waiting sets and the stay set; the second waiting set is named stay_2.
    Figure("woman_3", 1);
    sound.files = {"sounds/test/hum.ogg"};
    Lark::gInteractionActions["minigame_woman_3"] = {{1, "stay_2", "sounds/test/hum", "looped", "play_sound"}};
    // One frame an update.
    Lark::gPersonSettings["woman_3"].frameRate = 100;
    // Speed factor 1, set stay_2 at frame 0; at its end stay_2 again, then stay.
    ScriptRandoms({0.1f, 1, 0, 1, 0});
    Make("woman_3");
    ASSERT_EQ(customer->GetAnimationName(), "stay_2");
    customer->Update();
    ASSERT_EQ(customer->GetFrameSounds().size(), 1u);
    const int32_t slot = customer->GetFrameSounds().front().soundId;
    EXPECT_TRUE(app.IsSoundPlaying(slot));
    // Through the set, into the same set again and past frame 1 once more: still one sound.
    RunUntil([this] { return customer->GetAnimationName() == "stay"; });
    EXPECT_EQ(sound.callsOn("playSample", "sounds/test/hum.ogg").size(), 1u);
    ASSERT_EQ(customer->GetFrameSounds().size(), 1u);
    EXPECT_EQ(customer->GetFrameSounds().front().volume, 1.0f);
    float volume = 1.0f;
    const int32_t gone = RunUntil([&] {
        if (!customer->GetFrameSounds().empty()) {
            EXPECT_LE(customer->GetFrameSounds().front().volume, volume);
            volume = customer->GetFrameSounds().front().volume;
        }
        return customer->GetFrameSounds().empty();
    });
    // One update to notice, then 50 of fading, give or take the last sum of 0.02.
    EXPECT_GE(gone, 51);
    EXPECT_LE(gone, 52);
    EXPECT_FALSE(app.IsSoundPlaying(slot));
}

TEST_F(Customer, LeavingStopsTheLoopedSoundsItsFramesStarted) {
    Figure("woman_3", 1);
    sound.files = {"sounds/test/hum.ogg"};
    Lark::gInteractionActions["minigame_woman_3"] = {{1, "stay_2", "sounds/test/hum", "looped", "play_sound"}};
    Lark::gPersonSettings["woman_3"].frameRate = 100;
    ScriptRandoms({0.1f, 1, 0});
    Make("woman_3");
    customer->Update();
    ASSERT_EQ(customer->GetFrameSounds().size(), 1u);
    const int32_t slot = customer->GetFrameSounds().front().soundId;
    customer.reset();
    EXPECT_FALSE(app.IsSoundPlaying(slot));
}

}  // namespace
