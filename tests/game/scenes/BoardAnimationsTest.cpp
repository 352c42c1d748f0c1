/*
 * Checks the functions that switch all animated objects of a board between standing and talking,
 * by file names such as mayor_stay.anm and mayor_talk.anm. Starting either one lets the current
 * animation run out and queues its twin, looped, behind it; resuming empties the queue and loops
 * the current one again. The fixture writes the animation files into a temporary working folder as
 * objects are added, and the tests read the state of the objects afterwards.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/scenes/BoardAnimations.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CAnimationCache.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

using Lark::CBaseBoard;
using Lark::CDrawableObject;

namespace {

// A board of scene objects playing animations of a folder of .anm files.
class BoardAnimations : public testing::Test {
protected:
    // The animation cache is shared by the whole process, so it is emptied before and after each
    // test; otherwise files of an earlier temporary folder could still be found in it.
    BoardAnimations() { CAnimationCache::Destroy(); }
    ~BoardAnimations() override { CAnimationCache::Destroy(); }

    // An object without an animation, or playing the file (written on first use: 4 frames).
    CDrawableObject* AddObject(const std::string& animationPath = std::string()) {
        auto* const object = new CDrawableObject(std::string(), &board);
        if (!animationPath.empty()) {
            // Several objects may name the same file; only the first one writes it.
            if (!std::filesystem::exists(program.file(animationPath))) {
                program.write(animationPath, "3\n15\n0 0\n0.1 0\n0.2 0\n0.3 0\n");
            }
            object->animation = std::make_unique<CAnimation>(animationPath, object);
        }
        board.AddObject(object);
        return object;
    }

    TempFolder program;
    // Takes the path of the folder above, so it must be declared after it.
    WorkingFolderScope working{program.path()};
    CBaseBoard board{"data/board.xml", false};
};

TEST_F(BoardAnimations, TalkingHandsEachAnimationOverToItsTalkingTwinAtDoubleSpeed) {
    CDrawableObject* const still = AddObject();
    CDrawableObject* const mayor = AddObject("mayor_stay.anm");
    CDrawableObject* const shortName = AddObject("stay.anm");
    // Something in the queue beforehand, to show that the twin replaces it instead of lining up
    // behind it.
    mayor->QueueAnimation("other.anm", true, 0.0f, false);

    Lark::StartBoardTalkAnimations(&board);

    // The current animation goes on playing, but no longer looped and with automatic removal, so
    // that it ends and makes room for the twin.
    CAnimation* const current = mayor->GetAnimation();
    EXPECT_TRUE(current->GetAutoRemove());
    EXPECT_FALSE(current->IsLooped());
    EXPECT_FLOAT_EQ(current->GetSpeed(), 2.0f);
    ASSERT_EQ(mayor->animationQueue.size(), 1u) << "the queue is replaced by the twin";
    EXPECT_EQ(mayor->animationQueue[0].path, "mayor_talk.anm");
    EXPECT_TRUE(mayor->animationQueue[0].looped);
    EXPECT_TRUE(mayor->animationQueue[0].autoRemove);
    EXPECT_FLOAT_EQ(mayor->animationQueue[0].delay, 0.0f);
    // A path of exactly eight characters keeps its animation and its queue.
    EXPECT_TRUE(shortName->animationQueue.empty());
    // The short path gets no twin, yet its animation is sped up like the others.
    EXPECT_FLOAT_EQ(shortName->GetAnimation()->GetSpeed(), 2.0f);
    EXPECT_EQ(still->GetAnimation(), nullptr);
    EXPECT_TRUE(still->animationQueue.empty());
}

TEST_F(BoardAnimations, StandingKeepsTheSpeedAndQueuesTheStandingTwin) {
    CDrawableObject* const mayor = AddObject("mayor_talk.anm");
    // 1.5 is neither the normal nor the doubled speed, so a reset or a doubling would both show.
    mayor->GetAnimation()->SetSpeed(1.5f);
    Lark::StartBoardStayAnimations(&board);
    EXPECT_FLOAT_EQ(mayor->GetAnimation()->GetSpeed(), 1.5f);
    EXPECT_FALSE(mayor->GetAnimation()->IsLooped());
    ASSERT_EQ(mayor->animationQueue.size(), 1u);
    EXPECT_EQ(mayor->animationQueue[0].path, "mayor_stay.anm");
}

TEST_F(BoardAnimations, AfterTheCurrentAnimationTheTwinPlaysLooped) {
    CDrawableObject* const mayor = AddObject("mayor_stay.anm");
    // Added for its file: it puts mayor_talk.anm on disk, where the twin of the first object will
    // be loaded from. Being second, it does not make the board count as talking.
    AddObject("mayor_talk.anm");
    Lark::StartBoardTalkAnimations(&board);
    ASSERT_FALSE(Lark::IsBoardTalking(&board));
    // The limit of 200 updates turns a twin that never starts into a failed check instead of an
    // endless loop.
    for (int update = 0; update < 200 && mayor->GetAnimation()->GetName() != "mayor_talk"; ++update) {
        mayor->Update(false);
    }
    ASSERT_NE(mayor->GetAnimation(), nullptr);
    EXPECT_EQ(mayor->GetAnimation()->GetName(), "mayor_talk");
    EXPECT_TRUE(mayor->GetAnimation()->IsLooped());
    EXPECT_TRUE(Lark::IsBoardTalking(&board));
}

TEST_F(BoardAnimations, TheFirstAnimatedObjectDecidesWhetherTheBoardTalks) {
    EXPECT_FALSE(Lark::IsBoardTalking(nullptr));
    EXPECT_FALSE(Lark::IsBoardTalking(&board));
    // An object without an animation is passed over, so the guard is the first that counts.
    AddObject();
    AddObject("guard_stay.anm");
    AddObject("mayor_talk.anm");
    EXPECT_FALSE(Lark::IsBoardTalking(&board)) << "a later talker does not count";

    // A second board, where the talker comes first. Its file was already written by AddObject
    // above.
    CBaseBoard talking{"data/other.xml", false};
    auto* const object = new CDrawableObject(std::string(), &talking);
    object->animation = std::make_unique<CAnimation>("mayor_talk.anm", object);
    talking.AddObject(object);
    EXPECT_TRUE(Lark::IsBoardTalking(&talking));
}

TEST_F(BoardAnimations, ResumeAndFrameReachEveryAnimation) {
    CDrawableObject* const first = AddObject("a_stay.anm");
    CDrawableObject* const second = AddObject("b_stay.anm");
    AddObject();
    // Gives resuming something to undo: a queued twin, no looping and speed 2.
    Lark::StartBoardTalkAnimations(&board);
    // The files have frames 0 to 3, so 2 is a valid position.
    Lark::SetBoardAnimationsFrame(&board, 2.0f);
    EXPECT_FLOAT_EQ(first->GetAnimation()->GetFrame(), 2.0f);
    EXPECT_FLOAT_EQ(second->GetAnimation()->GetFrame(), 2.0f);

    Lark::ResumeBoardAnimations(&board);
    for (CDrawableObject* const object : {first, second}) {
        EXPECT_TRUE(object->animationQueue.empty());
        EXPECT_TRUE(object->GetAnimation()->IsLooped());
        EXPECT_FLOAT_EQ(object->GetAnimation()->GetSpeed(), 1.0f);
    }
    // A null board is left alone by all of them.
    Lark::ResumeBoardAnimations(nullptr);
    Lark::SetBoardAnimationsFrame(nullptr, 1.0f);
    Lark::StartBoardTalkAnimations(nullptr);
    Lark::StartBoardStayAnimations(nullptr);
}

}  // namespace
