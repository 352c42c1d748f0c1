/*
 * Advances objects by repeated Update calls and checks how their timed state develops: frame
 * sequences, cels, blinking, animations, movement, fades, scrolling, emitters and the events an
 * explosion sets off. One update stands for 0.01 s, so the expected counts follow from the delays,
 * while movement, scale and alpha speeds are amounts per update. Counts taken from accumulated
 * floats are compared with a tolerance of one, and loops waiting for an event have an upper bound,
 * so a missing event fails the test instead of hanging it.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/SceneObjectFixture.h"
#include "platform/particles/ParticleEmitter.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

using Lark::CDrawableObject;

namespace {

// Adds two helpers to the shared scene fixture: one makes an object with a frame sequence, the
// other lets time pass.
class CDrawableObjectUpdateTest : public SceneObjectTest {
protected:
    // A sequence of frames at 0.1 s each: one frame every 10 updates.
    std::unique_ptr<CDrawableObject> Sequence(int32_t frames) {
        auto object = ObjectWithPicture(10, 10);
        object->mainImage.anim.frameDelay = 0.1f;
        // Copies mainImage into every frame, so its frame delay has to be set before this line.
        // The frames look alike; the tests follow sequenceFrame alone.
        object->sequence.assign(static_cast<size_t>(frames), object->mainImage);
        object->sequenceLoopFrame = 0;
        return object;
    }

    static void Run(CDrawableObject& object, int updates) {
        for (int i = 0; i < updates; ++i) {
            object.Update(false);
        }
    }
};

TEST_F(CDrawableObjectUpdateTest, LoopedSequenceContinuesAtItsLoopFrame) {
    const auto object = Sequence(10);
    object->sequenceLoopFrame = 4;
    float highest = 0;
    // At 0.1 frame per update ten frames take about 100 updates, so 105 are enough to see one
    // wrap. The loop stops at the first drop of the frame number, before the sequence moves on
    // from its loop frame.
    for (int i = 0; i < 105; ++i) {
        object->Update(false);
        highest = std::max(highest, object->sequenceFrame);
        if (object->sequenceFrame < highest) {
            break;
        }
    }
    EXPECT_GT(highest, 9.8f);
    EXPECT_FLOAT_EQ(object->sequenceFrame, 4);

    // A loop frame from the rules beyond the frames is kept within them.
    object->sequenceLoopFrame = 50;
    // One update takes 9.95 to 10.05, past the ten frames. The loop frame of 50 is then cut to the
    // last index, 9.
    object->sequenceFrame = 9.95f;
    object->Update(false);
    EXPECT_FLOAT_EQ(object->sequenceFrame, 9);
}

TEST_F(CDrawableObjectUpdateTest, EndedSequenceStopsOnItsLastFrameAndFadesOut) {
    const auto object = Sequence(10);
    object->SetLooped(false);
    object->fadeOutWhenSequenceEnds = true;
    int updates = 0;
    while (!object->IsFadingOut() && updates < 200) {
        object->Update(false);
        ++updates;
    }
    EXPECT_NEAR(updates, 100, 1);
    EXPECT_FLOAT_EQ(object->sequenceFrame, 9);
    EXPECT_TRUE(object->IsFadingOut());
    EXPECT_FALSE(object->fadeOutWhenSequenceEnds);
    // The fade takes its first step of 2.5 in the very update that ends the sequence: 255 - 2.5 =
    // 252.5. The 200 updates that follow are more than the 101 needed to reach 0.
    EXPECT_FLOAT_EQ(object->GetAlpha(), 252.5f);
    Run(*object, 200);
    EXPECT_FALSE(object->IsVisible());
}

TEST_F(CDrawableObjectUpdateTest, MultiCelImageThatIsNotLoopedStopsOnItsLastCel) {
    const auto object = ObjectWithPicture(40, 20, 4, 2);
    object->mainImage.anim.frameDelay = 0.05f;
    object->SetLooped(false);
    // A delay of 0.05 s moves the cel by 0.2 per update, so the eight cels are through after about
    // 40 updates and the rest must leave it at 7.
    Run(*object, 100);
    EXPECT_FLOAT_EQ(object->currentCel, 7);

    // Looped, the cels start again; a frame delay of 0 from data leaves the cel alone.
    object->SetLooped(true);
    Run(*object, 5);
    EXPECT_LT(object->currentCel, 7);
    // With a delay of 0 there is no frame rate to compute, and the cel stays where it is.
    object->mainImage.anim.frameDelay = 0;
    const float cel = object->currentCel;
    Run(*object, 10);
    EXPECT_FLOAT_EQ(object->currentCel, cel);
}

TEST_F(CDrawableObjectUpdateTest, BlinkRisesHoldsFallsPausesAndRepeats) {
    const auto object = ObjectWithPicture(10, 10);
    object->SetHighlightLimit(100);
    object->StartBlink("", 2);
    std::vector<float> trace;
    for (int i = 0; i < 400; ++i) {
        object->Update(false);
        trace.push_back(object->GetHighlight());
    }
    // 34 updates of 3 reach the limit, held while the hold time is not above 0.15 s.
    EXPECT_FLOAT_EQ(trace[32], 99);
    EXPECT_FLOAT_EQ(trace[33], 100);
    // Looks for the end of the hold from the first full value on. Just over 0.15 s at 0.01 s an
    // update is about 16 updates.
    const auto firstFall = std::find_if(trace.begin() + 33, trace.end(), [](float h) { return h < 100; });
    EXPECT_NEAR(firstFall - (trace.begin() + 33), 16, 1);
    int rises = 0;
    for (size_t i = 1; i < trace.size(); ++i) {
        // Counts steps from 0 to a positive value. The trace begins after the first update, when
        // the highlight is already above 0, so the first blink has no such step.
        rises += trace[i - 1] == 0 && trace[i] > 0 ? 1 : 0;
    }
    EXPECT_EQ(rises, 1);  // the second blink; the first rose from the start
    EXPECT_FLOAT_EQ(trace.back(), 0);
    EXPECT_FALSE(object->blinkRising || object->blinkFalling);
}

TEST_F(CDrawableObjectUpdateTest, QueuedAnimationStartsAfterItsDelayOnceTheSelfRemovingOneEnded) {
    TempFolder program;
    const WorkingFolderScope working(program.path());
    program.write("short.anm", "1\n100\n0 0\n0.1 0\n");
    program.write("next.anm", "0\n15\n0 0\n");
    const auto object = ObjectWithPicture(10, 10);
    object->PlayAnimation("short.anm", false, true, false);
    // The delay of 1 s does not run while the other animation is still there. It counts from the
    // update in which that one removes itself, so the second loop below sees about 100 updates.
    object->QueueAnimation("next.anm", true, 1.0f, false);
    int updates = 0;
    while (object->GetAnimation() != nullptr && updates < 10) {
        object->Update(false);
        ++updates;
    }
    ASSERT_EQ(object->GetAnimation(), nullptr);
    int waited = 0;
    while (object->GetAnimation() == nullptr && waited < 200) {
        object->Update(false);
        ++waited;
    }
    EXPECT_NEAR(waited, 100, 1);
    ASSERT_NE(object->GetAnimation(), nullptr);
    EXPECT_EQ(object->GetAnimation()->GetName(), "next");
    EXPECT_TRUE(object->GetAnimation()->IsLooped());
}

TEST_F(CDrawableObjectUpdateTest, MovementEasingAndFades) {
    const auto object = ObjectWithPicture(10, 10);
    // The target is the object's present position, so no movement begins.
    object->MoveTo(0, 0, 1, 0);
    EXPECT_FALSE(object->IsMoving());
    object->MoveTo(10, 0, 3, 0);
    Run(*object, 3);
    EXPECT_FLOAT_EQ(object->center.x, 9);
    // The fourth step of 3 would overshoot to 12; the object lands exactly on 10 and stops.
    object->Update(false);
    EXPECT_FLOAT_EQ(object->center.x, 10);
    EXPECT_FALSE(object->IsMoving());

    // The scale grows by 0.03 per update: nine steps give 1.27, and the last one settles on the
    // target. The target then returns to -1, which stands for no scaling in progress.
    object->uniformScaleTarget = 1.3f;
    Run(*object, 9);
    EXPECT_NEAR(object->scale.x, 1.27f, 1e-5);
    Run(*object, 2);
    EXPECT_FLOAT_EQ(object->scale.y, 1.3f);
    EXPECT_FLOAT_EQ(object->uniformScaleTarget, -1);

    // The first two updates use up the delay of 0.015 s, then 100 comes off per update: 255, 155,
    // 55. The next step would go below 0, so the object is hidden with alpha 0.
    object->FadeOut(100, 0.015f);
    Run(*object, 2);
    EXPECT_FLOAT_EQ(object->GetAlpha(), 255);
    Run(*object, 2);
    EXPECT_FLOAT_EQ(object->GetAlpha(), 55);
    object->Update(false);
    EXPECT_FALSE(object->IsVisible());
    EXPECT_EQ(object->tint.alpha, 0);
}

TEST_F(CDrawableObjectUpdateTest, ScrollOffsetsWrapWithinOneWhateverTheSpeed) {
    const auto object = ObjectWithPicture(10, 10);
    for (const float speed : {0.3f, -0.7f, 1e30f, -1e30f, std::nanf("")}) {
        object->scrollSpeedU = speed;
        Run(*object, 7);
        // A scroll offset that had become NaN would fail both comparisons, so the last speed in
        // the list is caught as well. The offset carries over from one speed to the next.
        EXPECT_GE(object->scrollU, 0) << speed;
        EXPECT_LE(object->scrollU, 1) << speed;
    }
}

TEST_F(CDrawableObjectUpdateTest, DelaysSuspendTheObject) {
    const auto object = ObjectWithPicture(10, 10);
    object->MoveTo(100, 0, 1, 0);
    object->updatePause = 0.05f;
    // The pause of 0.05 s covers these five updates, and the movement does not advance during
    // them.
    Run(*object, 5);
    EXPECT_FLOAT_EQ(object->center.x, 0);
    object->HideAfter(0.03f);
    Run(*object, 10);
    EXPECT_FALSE(object->IsVisible());
    // At 1 per update the object is still far from its target of 100, so an unchanged x shows that
    // hiding stopped the movement and not that it arrived.
    const float x = object->center.x;
    Run(*object, 10);
    EXPECT_FLOAT_EQ(object->center.x, x);
}

TEST_F(CDrawableObjectUpdateTest, HiddenObjectKeepsItsEmitterStoppedOrInterrupted) {
    using platform::particles::EmitterState;
    auto definition = std::make_shared<platform::particles::EmitterDefinition>();
    definition->name = "fire";
    platform::particles::ParticleEmitter emitter(definition, platform::particles::kLoopRepeat, 7);
    const auto object = ObjectWithPicture(10, 10);
    // The object holds a plain pointer to the local emitter. The emitter is declared first and
    // therefore outlives the object.
    object->emitter = &emitter;
    emitter.setState(EmitterState::Running);
    object->HideAfter(0);
    object->Update(false);
    EXPECT_EQ(emitter.getState(), EmitterState::Stopped);
    // The hidden object's alpha still fades while it has an emitter, here by one step of 3.
    EXPECT_FLOAT_EQ(object->GetAlpha(), 252);

    object->SetEmitterStopsAtOnce(false);
    emitter.setState(EmitterState::Running);
    object->Update(false);
    EXPECT_EQ(emitter.getState(), EmitterState::Interrupted);

    // Hidden in its layer, the emitter is still rendered, and the object reports no draw.
    EXPECT_FALSE(object->Draw(&g, 1, nullptr, 1));
    EXPECT_TRUE(g.calls.empty());

    // Shown again, a stopped emitter runs.
    emitter.setState(EmitterState::Stopped);
    // Show alone does not touch the emitter; the next Update sets it running.
    object->Show();
    object->Update(false);
    EXPECT_EQ(emitter.getState(), EmitterState::Running);
    EXPECT_FALSE(object->HitTest(0, 0));
}

TEST_F(CDrawableObjectUpdateTest, ExplosionFrameStartsTheLevelsChainOfEvents) {
    TempFolder program;
    const WorkingFolderScope working(program.path());
    program.write("data/animations/level_10_shake.anm", "1\n15\n0 0\n0.01 0\n");
    Lark::CBaseBoard board("", false);
    auto* cutting = new CDrawableObject("", &board);
    cutting->name = "cutting_01";
    // Hidden first, so that becoming visible below can be put down to the explosion.
    cutting->HideAfter(0);
    auto* dynamite = new CDrawableObject("", &board);
    dynamite->name = "dinamit_02";
    board.AddObject(cutting);
    board.AddObject(dynamite);

    const auto boom = Sequence(40);
    boom->board = &board;
    // The explosion is picked by this file name, and it finds the objects to act on by their names
    // on the board it points to. It is not added to that board itself.
    boom->fileName = "boom_0000";
    // Leaving frame 28 runs its actions.
    boom->sequenceFrame = 28.95f;
    boom->Update(false);
    EXPECT_TRUE(cutting->IsVisible());
    // The object already counts as visible while its delay of 1.2 s has yet to run out.
    EXPECT_FLOAT_EQ(cutting->showDelay, 1.2f);
    EXPECT_TRUE(dynamite->IsFadingOut());
    EXPECT_FLOAT_EQ(dynamite->fadeOutStep, 3.5f);
    ASSERT_NE(board.screenAnimation, nullptr);
    EXPECT_EQ(board.screenAnimation->GetName(), "level_10_shake");
    EXPECT_FALSE(board.screenAnimation->IsLooped());
}

}  // namespace
