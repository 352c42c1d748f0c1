/*
 * Sets up one person at a time and calls its animation steps directly: wrapping the frame
 * position, running frame actions, updating looped sounds and trail copies, and drawing. State,
 * job and animation name are written straight into the person, so no walk or work has to be played
 * through. Results are read from the person's own fields, from a fake sound device and from a
 * graphics double that records the draw calls. Looped sounds tie the steps together: a frame
 * action starts one and notes its slot, later updates fade it once the animation name has changed,
 * and the end of the person stops it. Several cases change global settings, and some put them back
 * at their end.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/Transform.h"
#include "game/app/profile/CheatMode.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/PersonFixture.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/SceneObjectFixture.h"
#include "game/world/CWalkPath.h"
#include "game/world/PlainTarget.h"
#include "platform/window/WindowConstants.h"

// The animation machinery of persons: wrapping, frame actions and their sounds, trail copies and
// the drawing of the current frame.
namespace {

// A job that hides its workers as the test says.
class Job : public PlainTarget {
public:
    Job() : PlainTarget(0, 0, "farm") {}
    // Both answers can be switched by the test, because a person's trail at work depends on
    // whether the job shows its worker.
    bool IsWorkerShownAtWork() override { return workerShown; }
    bool IsExtraWorkerShownAtWork() override { return extraShown; }
    // Keeps the place of each effect but just the latest board, which is enough to see where and
    // on what board the person asked for it.
    void SpawnWorkEffect(Lark::CBaseBoard* board, float x, float y) override {
        effects.push_back({x, y});
        effectBoard = board;
    }

    bool workerShown = true;
    bool extraShown = true;
    std::vector<CFloatPoint> effects;
    Lark::CBaseBoard* effectBoard = nullptr;
};

// Default frames without images will do, since wrapping depends on the number of frames alone.
std::vector<Lark::CImageInfo> SomeFrames(int32_t count) {
    return std::vector<Lark::CImageInfo>(static_cast<size_t>(count));
}

TEST_F(PersonTest, WrapFrameLoopsHoldsOrHandsOverAtTheEndOfASet) {
    const std::vector<Lark::CImageInfo> ten = SomeFrames(10);
    const std::vector<Lark::CImageInfo> three = SomeFrames(3);
    const std::vector<Lark::CImageInfo> none;
    struct Case {
        const char* what;
        const std::vector<Lark::CImageInfo>* frames;
        uint8_t looped;
        int32_t loopFrame;
        float position;
        bool queued;
        float expected;
        bool ended;
    };
    // Looping back to frame 3 lands exactly on 3.0 and drops the surplus of 0.4, while looping to
    // the start keeps it: 10.4 - 10 = 0.4, and 25.5 loses 10 twice to give 5.5. An unlooped set
    // stays on its last frame, 9. When a queued set takes over, the answer is false, because the
    // animation goes on with another set rather than ending.
    const std::vector<Case> cases = {
            {"inside the set", &ten, 1, 3, 9.9f, false, 9.9f, false},
            {"to the loop frame", &ten, 1, 3, 10.4f, false, 3.0f, true},
            {"round to the start", &ten, 1, 0, 10.4f, false, 10.4f - 10, true},
            {"a loop frame past the end loops to the start", &ten, 1, 12, 10.4f, false, 0, true},
            {"held at the last frame", &ten, 0, 3, 10.4f, false, 9.0f, true},
            {"twice round", &ten, 1, 0, 25.5f, false, 5.5f, true},
            {"a queued set takes over", &ten, 1, 3, 10.4f, true, 0, false},
            {"an empty looped set ends at the start", &none, 1, 0, 0, false, 0, true},
            {"an empty set ends at the start", &none, 0, 0, 0.5f, false, 0, true},
            {"a queued set takes over an empty one", &none, 1, 0, 0, true, 0, false},
    };
    const std::unique_ptr<CPerson> person = Make("worker");
    for (const Case& c : cases) {
        CFrameSequence set;
        set.SetFrames(*c.frames);
        set.looped = c.looped;
        set.loopFrame = c.loopFrame;
        CFrameSequence next;
        next.SetFrames(three);
        // The person holds plain pointers to sets that live for one turn of this loop, so the
        // current and the queued one are both given anew before WrapFrame is called.
        person->currentSet = &set;
        person->framePosition = c.position;
        person->animationName = "work";
        person->queuedSet = c.queued ? &next : nullptr;
        person->queuedAnimationName = c.queued ? "happy" : "";
        EXPECT_EQ(person->WrapFrame(), c.ended) << c.what;
        EXPECT_FLOAT_EQ(person->framePosition, c.expected) << c.what;
        EXPECT_EQ(person->currentSet, c.queued ? &next : &set) << c.what;
        EXPECT_EQ(person->animationName, c.queued ? "happy" : "work") << c.what;
        // Holds in either case: a queued set is used up by the change, and without one the queue
        // stays empty.
        EXPECT_EQ(person->queuedSet, nullptr) << c.what;
        EXPECT_TRUE(person->queuedAnimationName.empty()) << c.what;
    }
    // Even a position far beyond the end comes back into the set.
    CFrameSequence set;
    set.SetFrames(ten);
    person->currentSet = &set;
    // Taking off ten at a time would not end here: at 3e30 a float cannot show a difference of 10,
    // and infinity stays infinite. NaN fails every comparison, so it would also fail both checks
    // below if it were left in place.
    for (const float far : {3e30f, INFINITY, NAN}) {
        person->framePosition = far;
        person->WrapFrame();
        EXPECT_GE(person->framePosition, 0) << far;
        EXPECT_LT(person->framePosition, 10) << far;
    }
}

// Frame actions of the worker's rules on the frames of the building animation.
class PersonFrameActions : public PersonTest {
protected:
    PersonFrameActions() {
        sound.files = {"sounds/loop.ogg", "sounds/once.ogg", "sounds/other.ogg"};
        // A row gives the frame, the animation, the sound without its extension, an option and the
        // action. Frame 3 has two rows for the building animation and one for walking, so both the
        // frame number and the animation name have to match.
        Lark::gInteractionActions["worker"] = {
                {2, "build_building", "sounds/loop", "looped", "play_sound"},
                {3, "build_building", "sounds/once", "", "play_sound"},
                {3, "build_building", "", "", "spawn_action_particle"},
                {3, "walk", "sounds/other", "", "play_sound"},
        };
        person = Make("worker");
        person->animationName = "build_building";
        person->x = 120;
        person->y = 240;
        // The board that the person hands on to its job when a frame action spawns a work effect.
        level.sceneBoard = &levelBoard;
    }

    // Held by pointer so that a test can end the person early and look at what becomes of its
    // sounds.
    std::unique_ptr<CPerson> person;
    Lark::CBaseBoard levelBoard{"data/level.xml", false};
};

TEST_F(PersonFrameActions, ALoopedSoundStartsOnceAndAOneShotEveryTime) {
    person->RunFrameActionsAt(2);
    person->RunFrameActionsAt(2);
    // A looped sound would pile up if each pass over frame 2 started another one, so the person
    // notes it and starts it again only when it is no longer noted.
    ASSERT_EQ(person->frameSounds.size(), 1u);
    const CFrameSound& looped = person->frameSounds.front();
    EXPECT_EQ(looped.soundName, "sounds/loop");
    EXPECT_EQ(looped.animationName, "build_building");
    EXPECT_TRUE(person->IsFrameSoundPlaying("sounds/loop"));
    EXPECT_TRUE(app.IsSoundPlaying(looped.soundId));
    EXPECT_EQ(app.CountPlayingSounds("sounds/loop"), 1);

    person->RunFrameActionsAt(3);
    person->RunFrameActionsAt(3);
    // One-shots may overlap and are not noted in frameSounds, so there is nothing to fade or stop
    // later.
    EXPECT_EQ(app.CountPlayingSounds("sounds/once"), 2);
    EXPECT_EQ(person->frameSounds.size(), 1u);
    // Frame 1 and the other animation's frame 3 have nothing for this one.
    person->RunFrameActionsAt(1);
    EXPECT_EQ(app.CountPlayingSounds("sounds/other"), 0);
}

TEST_F(PersonFrameActions, AFrameActionSpawnsTheJobsWorkEffectAtThePerson) {
    Job job;
    // Without a job the particle row has nobody to ask, so this call must leave no effect; the
    // single entry checked below comes from the second call.
    person->RunFrameActionsAt(3);
    person->job = &job;
    person->RunFrameActionsAt(3);
    EXPECT_EQ(job.effects, (std::vector<CFloatPoint>{{120, 240}}));
    EXPECT_EQ(job.effectBoard, &levelBoard);
}

TEST_F(PersonFrameActions, ALoopedSoundFadesOutOnceItsAnimationIsReplaced) {
    person->RunFrameActionsAt(2);
    ASSERT_EQ(person->frameSounds.size(), 1u);
    // Kept aside because the person's own entry is gone once the fade is over.
    const int32_t slot = person->frameSounds.front().soundId;
    FakeSound* const playing = sound.find("sounds/loop.ogg");
    ASSERT_NE(playing, nullptr);
    // Nothing fades while its animation shows.
    for (int32_t update = 0; update < 10; ++update) {
        person->UpdateFrameSounds();
    }
    EXPECT_EQ(person->frameSounds.front().volume, 1.0f);

    person->animationName = "walk";
    float volume = 1.0f;
    int32_t updates = 0;
    // Repeats the fade in floats instead of assuming 1 / 0.02 = 50 updates, since a tiny remainder
    // after 50 subtractions would need one update more.
    while (volume > 0) {
        volume = std::max(volume - 0.02f, 0.0f);
        ++updates;
    }
    EXPECT_GE(updates, 50);
    // Runs one update fewer than the fade needs, so that the last one can be looked at by itself
    // below.
    for (int32_t update = 1; update < updates; ++update) {
        person->UpdateFrameSounds();
        ASSERT_EQ(person->frameSounds.size(), 1u) << update;
        // The device takes whole percent cut down from the float, so the test converts in the same
        // way.
        EXPECT_EQ(playing->volume, static_cast<int32_t>(person->frameSounds.front().volume * 100)) << update;
    }
    EXPECT_TRUE(app.IsSoundPlaying(slot));
    // The update that brings the volume to zero also stops the sound and removes its entry.
    person->UpdateFrameSounds();
    EXPECT_TRUE(person->frameSounds.empty());
    EXPECT_FALSE(app.IsSoundPlaying(slot));
    // Going back to the animation starts the sound again.
    person->animationName = "build_building";
    person->RunFrameActionsAt(2);
    EXPECT_EQ(person->frameSounds.size(), 1u);
}

TEST_F(PersonFrameActions, AFadingSoundLeavesItsSlotAloneOnceAnotherSoundPlaysThere) {
    person->RunFrameActionsAt(2);
    const int32_t slot = person->frameSounds.front().soundId;
    // The sound is stopped elsewhere, its slot freed and taken by another one.
    app.StopSound(slot);
    app.ReleaseIdleSounds();
    // Asserted because the rest of the test means something only if the new sound really got the
    // old slot number.
    ASSERT_EQ(app.PlaySound("sounds/other", true, 80, 10, nullptr), slot);
    FakeSound* const other = sound.find("sounds/other.ogg");
    ASSERT_NE(other, nullptr);
    const int32_t otherVolume = other->volume;

    person->animationName = "walk";
    // Twice the length of a fade, so the old entry has gone through its whole course while the
    // slot belonged to another sound.
    for (int32_t update = 0; update < 100; ++update) {
        person->UpdateFrameSounds();
    }
    EXPECT_TRUE(person->frameSounds.empty());
    EXPECT_TRUE(app.IsSoundPlaying(slot));
    // A slot number says nothing about who uses it now, so a person must compare the sound before
    // it changes the volume or stops it.
    EXPECT_EQ(app.GetSoundName(slot), "sounds/other");
    EXPECT_EQ(other->volume, otherVolume);

    // Nor does a person that goes away.
    person->animationName = "build_building";
    person->RunFrameActionsAt(2);
    const int32_t second = person->frameSounds.front().soundId;
    app.StopSound(second);
    app.ReleaseIdleSounds();
    ASSERT_EQ(app.PlaySound("sounds/once", true, 80, 10, nullptr), second);
    // Ending the person goes through its remaining entries as well, and the same rule holds there.
    person.reset();
    EXPECT_TRUE(app.IsSoundPlaying(second));
}

TEST_F(PersonFrameActions, APersonThatGoesAwayStopsItsLoopedSounds) {
    person->RunFrameActionsAt(2);
    const int32_t slot = person->frameSounds.front().soundId;
    ASSERT_TRUE(app.IsSoundPlaying(slot));
    person.reset();
    // A looped sound would otherwise play on with nobody left to stop it.
    EXPECT_FALSE(app.IsSoundPlaying(slot));
}

TEST_F(PersonTest, TrailCopiesAppearOnlyWhileAnAbilitySpeedsThePersonUp) {
    Frames("worker", "stay/stay_", 2);
    Frames("wolf", "stay/stay_", 2);
    Lark::gTailStartAlpha = 0.6f;
    Lark::gTailDecAlphaSpeed = 2;
    Lark::gTailAddImageDelta = 0.05f;
    // Updates from one copy to the next: the timer grows by 0.01 until it passes the delta.
    int32_t every = 0;
    // Adds 0.01 in floats as the person does, so rounding affects both alike. By plain numbers it
    // counts six updates, for the timer values 0 to 0.05.
    for (float timer = 0; timer <= Lark::gTailAddImageDelta; timer += 0.01f) {
        ++every;
    }
    Job job;
    struct Case {
        const char* what;
        const char* kind;
        CPerson::State state;
        float run;
        float work;
        bool workerShown;
        bool copies;
    };
    // Walking looks at the run factor, working and being handled at the work factor; the rows with
    // just the other factor raised show that the two are not mixed up. A hidden worker leaves no
    // copies while working, but being handled does not ask the job.
    const std::vector<Case> cases = {
            {"walking at the usual pace", "worker", CPerson::WalkToJob, 1, 2, true, false},
            {"walking fast", "worker", CPerson::WalkToJob, 2, 1, true, true},
            {"walking fast to a point", "worker", CPerson::WalkToPoint, 1.5f, 1, true, true},
            {"idle while the walking is fast", "worker", CPerson::Idle, 2, 2, true, false},
            {"working fast", "worker", CPerson::Work, 1, 2, true, true},
            {"working fast out of sight", "worker", CPerson::Work, 1, 2, false, false},
            {"handled fast", "worker", CPerson::BeingHandled, 1, 2, false, true},
            {"working at the usual pace", "worker", CPerson::Work, 2, 1, true, false},
            {"a wolf never", "wolf", CPerson::WalkToJob, 2, 2, true, false},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so that the trail and its timer start empty.
        const std::unique_ptr<CPerson> person = Make(c.kind);
        person->state = c.state;
        person->job = &job;
        job.workerShown = c.workerShown;
        level.runSpeedFactor = c.run;
        level.workSpeedFactor = c.work;
        for (int32_t update = 0; update < every * 3; ++update) {
            person->UpdateTrail();
        }
        if (!c.copies) {
            EXPECT_TRUE(person->trail.empty()) << c.what;
            // The timer must not run on while there is nothing to copy, or the first copy would
            // come too early when the person speeds up.
            EXPECT_EQ(person->trailTimer, 0) << c.what;
            continue;
        }
        ASSERT_EQ(person->trail.size(), 3u) << c.what;
        // The first copy has faded for the updates since it was made.
        float alpha = 0.6f;
        for (int32_t update = every; update < every * 3; ++update) {
            alpha -= 0.01f * 2;
        }
        EXPECT_FLOAT_EQ(person->trail.front()->alpha, alpha) << c.what;
        EXPECT_FLOAT_EQ(person->trail.back()->alpha, 0.6f) << c.what;
        std::vector<CDrawableDummy*> drawn;
        person->AppendTrail(drawn);
        EXPECT_EQ(drawn.size(), 3u);
        // One less than the person's own y, so that sorting by y puts the copies behind it.
        EXPECT_EQ(drawn.front()->GetSortY(), person->y - 1);
    }
    // Copies that have faded away are gone.
    const std::unique_ptr<CPerson> runner = Make("worker");
    runner->state = CPerson::WalkToJob;
    level.runSpeedFactor = 2;
    for (int32_t update = 0; update < 200; ++update) {
        runner->UpdateTrail();
    }
    // No new copies are made at the usual pace, but updates still fade the old ones. The newest
    // needs 0.6 / 0.02 = 30 updates, and the 31st allows for rounding.
    level.runSpeedFactor = 1;
    for (int32_t update = 0; update < 31; ++update) {
        runner->UpdateTrail();
    }
    EXPECT_TRUE(runner->trail.empty());
}

// Records the horizontal scale of each image draw, and the lines.
class ScaleRecordingGraphics : public RecordingGraphics {
public:
    void DrawImageTransform(Lark::LarkImage* image, Lark::Transform* transform, const Lark::Rect& src, float x,
                            float y) override {
        // Passes the call on first, so the usual record in calls stays complete and scales has the
        // same index.
        RecordingGraphics::DrawImageTransform(image, transform, src, x, y);
        // The sign of this entry tells whether the frame was mirrored, its size how much it was
        // scaled.
        scales.push_back(transform->GetMatrix()->m[0][0]);
    }
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override { lines.push_back({x1, y1, x2, y2}); }

    std::vector<float> scales;
    std::vector<std::vector<int32_t>> lines;
};

TEST_F(PersonTest, AFrameIsDrawnMirroredAtItsTruncatedOffsetAndShakenWithTheScreen) {
    Frames("worker", "stay/stay_", 1);
    Lark::gPersonSettings["worker"].drawShiftY = 12;
    Lark::gPersonSettings["worker"].drawScale = 2;
    const std::unique_ptr<CPerson> person = Make("worker");
    // An atlas frame, trimmed: it is drawn offset from the feet.
    std::vector<Lark::CImageInfo> frames = {person->stay.GetFrame(0)};
    frames[0].offsetX = 5;
    frames[0].offsetY = -30;
    CFrameSequence set;
    set.SetFrames(frames);
    person->currentSet = &set;
    struct Case {
        CFloatPoint at;
        float mirror;
        CFloatPoint shake;
        CFloatPoint drawn;
    };
    // The sum is made in floats and cut towards zero once at the end: -3.5 + 5 = 1.5 gives 1,
    // while cutting -3.5 first would give 2. The height is 200.9 - 12 - 30 = 158.9, drawn at 158.
    // Mirroring turns the offset round, 100.7 - 5 = 95.7, and the shake goes in before the cut,
    // 95.7 + 2.6 = 98.3. The scale of 2 does not enlarge the offset.
    const std::vector<Case> cases = {
            {{100.7f, 200.9f}, 1, {0, 0}, {105, 158}},
            {{100.7f, 200.9f}, -1, {0, 0}, {95, 158}},
            {{100.7f, 200.9f}, -1, {2.6f, -3.5f}, {98, 155}},
            {{-3.5f, 40.5f}, 1, {0, 0}, {1, -1}},
            {{-7.5f, 40.5f}, 1, {0, 0}, {-2, -1}},
    };
    for (const Case& c : cases) {
        person->x = c.at.x;
        person->y = c.at.y;
        person->mirror = c.mirror;
        Lark::gScreenShake = c.shake;
        ScaleRecordingGraphics g;
        person->Draw(&g);
        ASSERT_EQ(g.calls.size(), 1u);
        EXPECT_EQ(g.calls[0].x, c.drawn.x) << c.at.x << " " << c.mirror;
        EXPECT_EQ(g.calls[0].y, c.drawn.y) << c.at.x << " " << c.mirror;
        EXPECT_EQ(g.scales[0], 2 * c.mirror);
        EXPECT_TRUE(g.calls[0].filtering) << "scaled frames are filtered";
    }
    // The shake is global and would move the frames drawn by later tests.
    Lark::gScreenShake = {};
}

TEST_F(PersonTest, InCheatModeTheWalkPathShowsWhileF2IsHeld) {
    Frames("worker", "stay/stay_", 1);
    const std::unique_ptr<CPerson> person = Make("worker");
    person->x = 100;
    person->y = 100;
    person->WalkRouteToJob({}, nullptr, 130, 100);
    // Uses a new recorder for each call, so a count never includes lines from an earlier drawing.
    const auto lines = [&] {
        ScaleRecordingGraphics g;
        person->Draw(&g);
        return g.lines.size();
    };
    EXPECT_EQ(lines(), 0u);
    platformWindows.pressKey(platform::VK_F2);
    EXPECT_EQ(lines(), 0u) << "not without cheat mode";
    Lark::gCheatMode = true;
    // Each step of the samples as three lines.
    EXPECT_EQ(lines(), 3 * (person->walkPath->GetSamples().size() - 1));
    platformWindows.releaseKey(platform::VK_F2);
    EXPECT_EQ(lines(), 0u);
    Lark::gCheatMode = false;
}

TEST_F(PersonTest, APersonIsDrawnAtItsFeetUnlessHidden) {
    Frames("worker", "stay/stay_", 2);
    Lark::gPersonSettings["worker"].drawShiftY = 12;
    const std::unique_ptr<CPerson> person = Make("worker");
    person->x = 100.7f;
    person->y = 200.9f;
    RecordingGraphics g;
    person->Draw(&g);
    ASSERT_EQ(g.calls.size(), 1u);
    EXPECT_EQ(g.calls[0].image, person->stay.GetFrame(0).image);
    EXPECT_EQ(g.calls[0].x, 100);
    // 200.9 - 12 = 188.9, cut to 188.
    EXPECT_EQ(g.calls[0].y, 188);
    // The level is asked with the exact position, not with the 100 at which the frame is drawn.
    EXPECT_EQ(level.log.last("IsInNoPersonDrawZone")->number(0), 100.7f);

    // A highlight draws the frame a second time, added.
    person->highlight = 0.5f;
    g.calls.clear();
    person->Draw(&g);
    ASSERT_EQ(g.calls.size(), 2u);
    EXPECT_EQ(g.calls[1].mode, Lark::Graphics::DrawModeAdditive);

    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; person and level
        // come in as arguments, since one of the rows changes the level instead of the person.
        void (*hide)(CPerson&, FakeLevelContext&);
    };
    const std::vector<Case> cases = {
            {"hidden",
             [](CPerson& p, FakeLevelContext&) {
                 p.hidden = 1;
             }},
            {"not shown yet",
             [](CPerson& p, FakeLevelContext&) {
                 p.hiddenDelay = 0.2f;
             }},
            {"at home",
             [](CPerson& p, FakeLevelContext&) {
                 p.state = CPerson::InResidence;
             }},
            {"in a zone without persons",
             [](CPerson&, FakeLevelContext& l) {
                 l.noPersonDrawZone = true;
             }},
            {"past its frames",
             [](CPerson& p, FakeLevelContext&) {
                 // The two frames have the positions 0 and 1, so 2 is the first one past the end,
                 // and drawing skips it instead of reading there.
                 p.framePosition = 2;
             }},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CPerson> hidden = Make("worker");
        // The zone belongs to the level and outlives the row that switches it on. Left on, it
        // would hide the person in the next row and cover up what that row is meant to show.
        level.noPersonDrawZone = false;
        c.hide(*hidden, level);
        g.calls.clear();
        hidden->Draw(&g);
        EXPECT_TRUE(g.calls.empty()) << c.what;
    }
}

}  // namespace
