/*
 * Checks how an animation is loaded, cached and sampled. A text file is read once, copied to a
 * binary .bnm beside it and marked with a leading "b"; later loads take the copy or the in-memory
 * cache. The remaining tests step or set the frame position and compare the blended position,
 * angle, scale and mesh vertices. In the text, the first number is the index of the last frame,
 * the second the frames per second, and then comes a line per frame. An update advances 0.01 s, so
 * 15 frames per second is 0.15 frames per update.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/scenes/AnimationFileFormat.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

namespace {

// Binary mode keeps line ends as stored, so the comparisons are byte for byte.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A program folder as the working folder, and an empty animation cache on both sides.
class CAnimationTest : public testing::Test {
protected:
    // The cache is shared by the whole process and keyed by path. Several tests reuse names such
    // as steps.anm and flag.anm, and without this they could receive frames from an earlier test.
    CAnimationTest() { CAnimationCache::Destroy(); }
    ~CAnimationTest() override {
        CAnimationCache::Destroy();
        // The mesh test changes this global scale, which would shift the vertices expected by
        // later tests.
        Lark::gSceneScale = {1, 1};
    }

    // n + 1 frames moving right by 0.1 each, at 15 frames per second.
    std::string Steps(int lastFrame) const {
        std::string text = std::to_string(lastFrame) + "\n15\n";
        for (int i = 0; i <= lastFrame; ++i) {
            text += std::to_string(i / 10.0) + " 0\n";
        }
        return text;
    }

    TempFolder program;
    // Declared after program because it is built from its path; it is also destroyed first, before
    // the folder object goes.
    WorkingFolderScope working{program.path()};
};

TEST_F(CAnimationTest, FirstLoadConvertsTheTextAndLaterLoadsReadNoFile) {
    const std::string text = "1\n15\n0.1 0.2\n0.3 0.4 45\n";
    program.write("data/animations/walk.anm", text);

    const CAnimation first("data/Animations/../animations/walk.anm", nullptr);
    EXPECT_EQ(first.GetFrameCount(), 2);
    // The path is put in lower case but its ".." is kept, so the second load below has to spell it
    // the same way to meet the cached entry.
    EXPECT_EQ(first.GetPath(), "data/animations/../animations/walk.anm");
    EXPECT_EQ(first.GetName(), "walk");
    EXPECT_EQ(ReadAll(program.file("data/animations/walk.anm")), "b" + text);
    CAnimationCacheEntry written;
    ASSERT_TRUE(Lark::ReadBnmBytes(ReadAll(program.file("data/animations/walk.bnm")), written));
    ASSERT_EQ(written.frames.size(), 2u);
    // Angles are stored turned the other way and within a full circle: 45 in the text becomes 360
    // - 45 = 315.
    EXPECT_FLOAT_EQ(written.frames[1].angle, 315);
    EXPECT_FLOAT_EQ(written.fps, 15);

    // The same run asks the cache: the files may be gone.
    std::filesystem::remove_all(program.file("data"));
    const CAnimation second("data/animations/../animations/walk.anm", nullptr);
    EXPECT_EQ(second.GetFrameCount(), 2);
    EXPECT_FALSE(std::filesystem::exists(program.file("data")));
}

TEST_F(CAnimationTest, ConvertedTextWithItsCopyIsReadFromTheCopyAndLeftAlone) {
    // The text holds one frame at 15 per second and the copy three at 30, so the values read below
    // show which of the two was used.
    program.write("a.anm", "b0\n15\n0.9 0.9\n");
    CAnimationCacheEntry copy;
    copy.fps = 30;
    copy.frames.resize(3);
    const std::string copyBytes = Lark::WriteBnmBytes(copy);
    program.write("a.bnm", copyBytes);

    const CAnimation animation("a.anm", nullptr);
    EXPECT_EQ(animation.GetFrameCount(), 3);
    EXPECT_FLOAT_EQ(animation.GetFps(), 30);
    EXPECT_EQ(ReadAll(program.file("a.anm")), "b0\n15\n0.9 0.9\n");
    EXPECT_EQ(ReadAll(program.file("a.bnm")), copyBytes);
}

TEST_F(CAnimationTest, ConvertedTextWithoutAGoodCopyIsReadAndCopiedAgain) {
    program.write("a.anm", "b1\n15\n0 0\n0.5 0\n");
    program.write("b.anm", "b1\n15\n0 0\n0.5 0\n");
    // File a has no copy at all and b has an unreadable one; both must fall back to the text and
    // end with a fresh copy of two frames.
    program.write("b.bnm", "damaged");
    for (const char* name : {"a", "b"}) {
        const CAnimation animation(std::string(name) + ".anm", nullptr);
        EXPECT_EQ(animation.GetFrameCount(), 2) << name;
        CAnimationCacheEntry written;
        EXPECT_TRUE(Lark::ReadBnmBytes(ReadAll(program.file(std::string(name) + ".bnm")), written)) << name;
        EXPECT_EQ(written.frames.size(), 2u) << name;
    }
}

TEST_F(CAnimationTest, OnlyAnmFilesInsideTheProgramFolderAreRewritten) {
    TempFolder outside;
    const std::string outsidePath = outside.write("far.anm", "0\n15\n0.5 0.5\n");
    program.write("notes.txt", "0\n15\n0.5 0.5\n");
    program.write("big.ANM", "0\n15\n0.5 0.5\n");

    // Reaches the outside folder by a relative path, which works because both temporary folders
    // share a parent. A check for absolute paths alone would miss this case.
    const std::string climbing = "../" + std::filesystem::path(outside.path()).filename().string() + "/far.anm";
    for (const std::string& path : {outsidePath, climbing, std::string("notes.txt")}) {
        const CAnimation animation(path, nullptr);
        EXPECT_EQ(animation.GetFrameCount(), 1) << path;
    }
    EXPECT_EQ(ReadAll(outsidePath), "0\n15\n0.5 0.5\n");
    EXPECT_FALSE(std::filesystem::exists(outside.file("far.bnm")));
    EXPECT_EQ(ReadAll(program.file("notes.txt")), "0\n15\n0.5 0.5\n");
    EXPECT_FALSE(std::filesystem::exists(program.file("notes.bnm")));

    // The extension is matched without regard to case, so this file is converted like a lower-case
    // one.
    const CAnimation upper("big.ANM", nullptr);
    EXPECT_EQ(ReadAll(program.file("big.ANM")), "b0\n15\n0.5 0.5\n");
    EXPECT_TRUE(std::filesystem::exists(program.file("big.bnm")));
}

TEST_F(CAnimationTest, MissingOrDamagedTextGivesAnAnimationWithoutFramesAndWritesNothing) {
    // Announces 100001 frames and supplies none. It has to be refused without being marked as
    // converted, just as the missing file must not gain a copy.
    program.write("huge.anm", "100000\n15\n");
    for (const char* path : {"missing.anm", "huge.anm"}) {
        CAnimation animation(path, nullptr);
        EXPECT_EQ(animation.GetFrameCount(), 0) << path;
        EXPECT_TRUE(animation.IsStatic());
        EXPECT_FLOAT_EQ(animation.GetAlpha(), 1);
        EXPECT_FLOAT_EQ(animation.GetScale().x, 1);
        animation.Update();  // looped without frames: no endless loop
        EXPECT_FALSE(animation.IsFinished());
        animation.SetLooped(false);
        animation.Update();
        EXPECT_TRUE(animation.IsFinished()) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(program.file("missing.bnm")));
    EXPECT_FALSE(std::filesystem::exists(program.file("huge.bnm")));
    EXPECT_EQ(ReadAll(program.file("huge.anm")), "100000\n15\n");
}

TEST_F(CAnimationTest, LoopedAnimationContinuesFromTheLoopFrameExactly) {
    program.write("steps.anm", Steps(9));
    CAnimation animation("steps.anm", nullptr);
    animation.SetLoopFrame(4);
    float highest = 0;
    int updates = 0;
    // The cap of 1000 ends the test if the animation never wraps.
    while (animation.IsFirstPass() && updates < 1000) {
        highest = std::max(highest, animation.GetFrame());
        animation.Update();
        ++updates;
    }
    // The last frame has a full interval of its own before the wrap. At 0.15 per update, update 66
    // gives 9.9 and update 67 would give 10.05, which wraps to exactly 4; the excess is dropped,
    // not carried over to 4.05.
    EXPECT_GT(highest, 9.8f);
    EXPECT_EQ(animation.GetFrame(), 4.0f);
    // From here a = 4: frame 3 blended toward frame 4.
    EXPECT_NEAR(animation.GetPosition().x, 0.3f, 1e-6);
}

TEST_F(CAnimationTest, LoopFrameIsKeptWithinTheFrames) {
    program.write("steps.anm", Steps(9));
    CAnimation animation("steps.anm", nullptr);
    // Frames run from 0 to 9, and a value outside is moved to the nearer end, for the loop frame
    // and the current frame alike.
    animation.SetLoopFrame(50);
    EXPECT_EQ(animation.GetLoopFrame(), 9);
    animation.SetLoopFrame(-3);
    EXPECT_EQ(animation.GetLoopFrame(), 0);
    animation.SetFrame(-2);
    EXPECT_EQ(animation.GetFrame(), 0);
    animation.SetFrame(12);
    EXPECT_EQ(animation.GetFrame(), 9);
}

TEST_F(CAnimationTest, SamplingBlendsTowardTheFrameWhoseIntervalRuns) {
    program.write("steps.anm", Steps(9));
    CAnimation animation("steps.anm", nullptr);
    // First pass, a = 0: frame 0 itself.
    animation.SetFrame(0.5f);
    EXPECT_FLOAT_EQ(animation.GetPosition().x, 0);
    // a = 3, t = 0.5: halfway from frame 2 to frame 3.
    animation.SetFrame(3.5f);
    EXPECT_NEAR(animation.GetPosition().x, 0.25f, 1e-6);

    // Not looped: stops on the last frame showing the one before it.
    animation.SetLooped(false);
    // Continues from frame 3.5, where the sampling above left it.
    while (!animation.IsFinished()) {
        animation.Update();
    }
    EXPECT_EQ(animation.GetFrame(), 9);
    EXPECT_NEAR(animation.GetPosition().x, 0.8f, 1e-6);
}

TEST_F(CAnimationTest, AfterTheFirstPassFrameZeroBlendsFromTheLastFrame) {
    // The angles 10 and -10 are stored as 350 and 10. The x of 0.4 belongs to the last frame
    // alone, so seeing it at frame 0 proves where the blend starts.
    program.write("turn.anm", "2\n100\n0 0 10\n0 0 -10\n0.4 0\n");
    CAnimation animation("turn.anm", nullptr);
    // 100 frames per second: one frame per update; the third update wraps to frame 0.
    for (int i = 0; i < 3; ++i) {
        animation.Update();
    }
    EXPECT_FALSE(animation.IsFirstPass());
    EXPECT_EQ(animation.GetFrame(), 0);
    EXPECT_NEAR(animation.GetPosition().x, 0.4f, 1e-6);
    // Stored angles 350 and 10 blend the short way round, through 0, without wrapping again.
    animation.SetFrame(1.25f);
    EXPECT_NEAR(animation.GetAngle(), 355, 1e-4);
    animation.SetFrame(1.75f);
    EXPECT_NEAR(animation.GetAngle(), 365, 1e-4);
    EXPECT_NEAR(animation.GetScale().x, 1, 1e-6);
}

TEST_F(CAnimationTest, StaticLooksAtPositionScaleAndAngleOnly) {
    // The first file changes only its sixth value, which is none of the three. The second changes
    // one scale, from 1 to 1.5.
    program.write("still.anm", "1\n15\n0 0 0 1 1 0.5\n0 0 0 1 1 1\n");
    program.write("moving.anm", "1\n15\n0 0\n0 0 0 1 1.5\n");
    EXPECT_TRUE(CAnimation("still.anm", nullptr).IsStatic());
    EXPECT_FALSE(CAnimation("moving.anm", nullptr).IsStatic());
}

TEST_F(CAnimationTest, MeshVerticesFollowTheCornersInReverseOrder) {
    // After the frame line come the triangle count, a texture coordinate for each of the three
    // corners, and then the corners themselves.
    program.write("flag.anm",
                  "0\n15\n0 0\n1\n0 0\n1 0\n0 1\n"
                  "0.1 0.1\n0.2 0.1\n0.1 0.2\n");
    CAnimation animation("flag.anm", nullptr);
    ASSERT_TRUE(animation.HasMesh());
    const Lark::TriVertex* vertices = animation.GetVertices()[0];
    // The file's first corner is the third vertex.
    EXPECT_FLOAT_EQ(vertices[2].x, 102.4f);
    EXPECT_FLOAT_EQ(vertices[2].y, 76.8f);
    EXPECT_FLOAT_EQ(vertices[1].u, 1);
    EXPECT_FLOAT_EQ(vertices[0].v, 1);
    EXPECT_EQ(vertices[0].color, 0xFFFFFFFFu);

    Lark::gSceneScale = {2, 1};
    // Scale comes first, then position: 102.4 * 2 + 10 = 214.8 across and 76.8 * 1 + 20 = 96.8
    // down. The mesh offset is added after scaling, so it moves x by 1 and not 2. The pointer
    // taken above sees each change, as the vertices are rewritten in place.
    animation.SetPosition(10, 20);
    EXPECT_FLOAT_EQ(vertices[2].x, 214.8f);
    EXPECT_FLOAT_EQ(vertices[2].y, 96.8f);
    animation.SetMeshOffset(1, 1);
    EXPECT_FLOAT_EQ(vertices[2].x, 215.8f);
    const CFloatPoint centre = animation.GetMeshCenter();
    // The centre is the mean of the corners; the second one is 0.2 * 1024 * 2 + 10 + 1 = 420.6.
    EXPECT_NEAR(centre.x, (215.8f + 420.6f + 215.8f) / 3, 1e-3);

    animation.SetColor(Lark::Color(255, 255, 255, 128));
    // Alpha is the top byte: 128 is 0x80.
    EXPECT_EQ(vertices[1].color, 0x80FFFFFFu);
}

TEST_F(CAnimationTest, HeldRotationIsAppliedAgainByMeshUpdates) {
    program.write("flag.anm", "0\n15\n0 0\n1\n0 0\n1 0\n0 1\n0 0\n0.1 0\n0 0.1\n");
    CAnimation animation("flag.anm", nullptr);
    const Lark::TriVertex* vertices = animation.GetVertices()[0];
    // The second corner (102.4, 0) turned by 90 degrees about the origin, counter-clockwise on
    // the screen, lands above it.
    animation.RotateMesh(0, 0, 90, true);
    EXPECT_NEAR(vertices[1].x, 0, 1e-3);
    EXPECT_NEAR(vertices[1].y, -102.4f, 1e-3);
    // Rebuilding the mesh starts again from the frame's corners, so a rotation that was not held
    // would be lost here. The call below, with false, drops the hold, and the next rebuild returns
    // the corner to 102.4.
    animation.UpdateMesh(true);
    EXPECT_NEAR(vertices[1].y, -102.4f, 1e-3);
    animation.RotateMesh(0, 0, 0, false);
    animation.UpdateMesh(true);
    EXPECT_NEAR(vertices[1].x, 102.4f, 1e-3);
}

}  // namespace
