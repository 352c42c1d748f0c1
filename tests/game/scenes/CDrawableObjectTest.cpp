/*
 * Checks how an object takes on its state from outside: from XML attributes, from an image path
 * given to the constructor, and from image changes, as well as which points count as hits on it.
 * Element builds a node in memory, ReadXml copies its attributes into the object's fields, and the
 * test reads those fields back. Animations and videos are looked up by relative name, so those
 * tests first move the working folder to a temporary one. One test flips a global switch and has
 * to restore it.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/app/xml/CXmlNode.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/SceneObjectFixture.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

using Lark::CDrawableObject;
using Lark::CXmlNode;

namespace {

using CDrawableObjectTest = SceneObjectTest;

// Builds the node without parsing any text, so values reach ReadXml exactly as written, odd
// spacing and trailing letters included. A temporary node passed as *Element(...) lives until the
// end of that statement, which covers the whole ReadXml call.
std::unique_ptr<CXmlNode> Element(std::initializer_list<std::pair<const char*, const char*>> attributes) {
    auto element = std::make_unique<CXmlNode>("Object");
    for (const auto& [name, value] : attributes) {
        element->SetAttribute(name, value);
    }
    return element;
}

TEST_F(CDrawableObjectTest, ReadXmlKeyByKey) {
    const auto object = ObjectWithPicture(64, 32);
    object->ReadXml(*Element({{"command", "anything"},
                              {"id", "7x"},
                              {"linked_to_id", "3 4  5"},
                              {"scroll_x_speed", "0.5"},
                              {"scroll_y_speed", "-0.25"},
                              {"command_2", "set_random_sequence_frame"},
                              {"blend_mode", "additive"},
                              {"color", "10 20 30 40"},
                              {"colladable", "0"},
                              {"collide_by_rect", "2"},
                              {"pos", "100 50"},
                              {"angle", "12.5"},
                              {"render_queue", "-3"},
                              {"scale", "2 0.5"}}));
    // Reading a number stops at the first character that does not fit, so "7x" gives 7.
    EXPECT_EQ(object->id, 7);
    // The double space in "3 4  5" does not produce an empty entry.
    EXPECT_EQ(object->linkedIds, (std::vector<int32_t>{3, 4, 5}));
    EXPECT_FLOAT_EQ(object->scrollSpeedU, 0.5f);
    EXPECT_FLOAT_EQ(object->scrollSpeedV, -0.25f);
    EXPECT_EQ(object->secondCommand, "set_random_sequence_frame");
    EXPECT_EQ(object->blendMode, 1);
    EXPECT_EQ(object->tint, Lark::Color(10, 20, 30, 40));
    // The fourth colour value is also the object's alpha.
    EXPECT_FLOAT_EQ(object->GetAlpha(), 40);
    EXPECT_FALSE(object->collidable);
    // The attribute was "2", which counts as true.
    EXPECT_TRUE(object->collideByRect);
    // pos is the top-left corner: the centre is half the picture further.
    EXPECT_FLOAT_EQ(object->center.x, 132);
    // 50 + 32 / 2 = 66. The half size is that of the unscaled picture, although the same element
    // sets a scale of 2 by 0.5.
    EXPECT_FLOAT_EQ(object->center.y, 66);
    EXPECT_FLOAT_EQ(object->angle, 12.5f);
    EXPECT_FLOAT_EQ(object->targetAngle, 12.5f);
    EXPECT_EQ(object->GetRenderQueue(), -3);
    EXPECT_FLOAT_EQ(object->scale.x, 2);
    EXPECT_FLOAT_EQ(object->scale.y, 0.5f);
}

TEST_F(CDrawableObjectTest, ReadXmlSkipsValuesWithTheWrongWordCountAndUnknownBlendModes) {
    const auto object = ObjectWithPicture(64, 32);
    // Starts from additive, so that keeping the old mode on the unknown word "screen" can be told
    // apart from falling back to 0.
    object->blendMode = 1;
    object->ReadXml(*Element(
            {{"blend_mode", "screen"}, {"color", "10 20 30"}, {"center_pos", "5 6 7"}, {"pos", "1"}, {"scale", "3"}}));
    EXPECT_EQ(object->blendMode, 1);
    EXPECT_EQ(object->tint, Lark::Color::White);
    // Neither center_pos with three words nor pos with one moves the object.
    EXPECT_FLOAT_EQ(object->center.x, 0);
    EXPECT_FLOAT_EQ(object->scale.x, 1);

    // center_pos wins over pos.
    object->ReadXml(*Element({{"center_pos", "5 6"}, {"pos", "100 100"}, {"blend_mode", "normal"}}));
    EXPECT_FLOAT_EQ(object->center.x, 5);
    EXPECT_FLOAT_EQ(object->center.y, 6);
    EXPECT_EQ(object->blendMode, 0);
}

TEST_F(CDrawableObjectTest, ReadXmlAnimationKeys) {
    TempFolder program;
    const WorkingFolderScope working(program.path());
    program.write("still.anm", "9\n15\n0 0 0 1 1 0.5\n");
    program.write("moving.anm", "9\n15\n0.1 0\n");
    const auto object = ObjectWithPicture(64, 32);
    object->ReadXml(*Element({{"animation_looped", "0"}, {"animation", "still.anm"}, {"loop_frame", "-4"}}));
    ASSERT_NE(object->GetAnimation(), nullptr);
    // The animation is not looped although animation_looped stands beside the animation's name and
    // not in its file.
    EXPECT_FALSE(object->GetAnimation()->IsLooped());
    EXPECT_FALSE(object->smoothAnimation);
    // A negative loop frame from data stays on the frames.
    EXPECT_EQ(object->GetAnimation()->GetLoopFrame(), 0);
    // The 0.5 ending the frame line of still.anm is an alpha and reaches the object's own tint:
    // 255 x 0.5, cut to 127.
    EXPECT_EQ(object->tint.alpha, 127);

    object->ReadXml(*Element({{"animation", "moving.anm"}, {"loop_frame", "50"}, {"center_pos", "10 20"}}));
    // Without animation_looped the animation loops, even though the earlier read had turned
    // looping off.
    EXPECT_TRUE(object->GetAnimation()->IsLooped());
    EXPECT_TRUE(object->smoothAnimation);
    // 50 is cut to 9, the number on the first line of the file.
    EXPECT_EQ(object->GetAnimation()->GetLoopFrame(), 9);
    // Placed at the draw position with the animation's own offset: 10 + 0.1 x 1024.
    EXPECT_FLOAT_EQ(object->GetAnimation()->GetMeshPosition().x, 112.4f);
}

TEST_F(CDrawableObjectTest, OnlyRectangleObjectsAreHitAndTheRectangleDecides) {
    const auto object = ObjectWithPicture(40, 20);
    object->SetPosition(100, 50);
    object->Update(false);
    // HitTest needs collideByRect, which is still off here, while HitTestRect checks the rectangle
    // regardless.
    EXPECT_FALSE(object->HitTest(100, 50));
    EXPECT_TRUE(object->HitTestRect(100, 50));
    object->collideByRect = true;
    struct Case {
        int32_t x;
        int32_t y;
        bool hit;
    };
    // The 40 x 20 picture centred on (100, 50) covers x from 80 to 119 and y from 40 to 59. The
    // left and top edges belong to it, while 120 and 60 are already outside.
    for (const Case& c : {Case{80, 40, true}, Case{119, 59, true}, Case{120, 50, false}, Case{100, 60, false},
                          Case{79, 50, false}, Case{100, 39, false}}) {
        EXPECT_EQ(object->HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    }
    object->hitMargin = 5;
    object->hitInsetX = 2;
    // The margin comes off every side and the inset only shifts x: 80 + 5 + 2 = 87 and 40 + 5 =
    // 45, with 40 - 10 = 30 and 20 - 10 = 10 as the size.
    EXPECT_EQ(object->GetHitRect(0, 0), (Lark::Rect{87, 45, 30, 10}));
    // The arguments widen the rectangle again on both sides: 87 - 5 = 82 and 30 + 10 = 40.
    EXPECT_EQ(object->GetHitRect(5, 5), (Lark::Rect{82, 40, 40, 20}));

    // From here the point stays on the object, and one condition at a time rules the hit out: full
    // transparency, drawing by an owner, being hidden. The owner condition can be lifted through
    // ownerDrawnNotHit.
    object->SetAlpha(0);
    EXPECT_FALSE(object->HitTest(100, 50));
    object->SetAlpha(255);
    object->SetDrawnByOwner(true);
    EXPECT_FALSE(object->HitTest(100, 50));
    object->ownerDrawnNotHit = false;
    EXPECT_TRUE(object->HitTest(100, 50));
    object->HideAfter(0);
    EXPECT_FALSE(object->HitTest(100, 50));
}

TEST_F(CDrawableObjectTest, NamesPathsAndImageChanges) {
    CDrawableObject object("Images/Level/Path.png", nullptr);
    EXPECT_EQ(object.fileName, "path");
    EXPECT_EQ(object.GetName(), "path");
    EXPECT_EQ(object.GetImagePath(), "images/level/path");
    EXPECT_EQ(object.GetImageFolder(), "images/level/");
    object.name = "ground";
    EXPECT_EQ(object.GetName(), "ground");

    // The same picture in other letter case is no change, so nothing is queued.
    object.ChangeImage("PATH", 2, false, false);
    EXPECT_EQ(object.pendingChange, nullptr);
    object.ChangeImage("stone", 2, true, false);
    ASSERT_NE(object.pendingChange, nullptr);
    EXPECT_FLOAT_EQ(object.pendingChange->delay, 2);
    // A change without delay takes effect at once and drops the waiting change to "stone". The new
    // name keeps the old folder.
    object.ChangeImage("grass", 0, false, false);
    EXPECT_EQ(object.pendingChange, nullptr);
    EXPECT_EQ(object.fileName, "grass");
    EXPECT_EQ(object.GetImagePath(), "images/level/grass");

    const auto board = std::make_unique<Lark::CBaseBoard>("", false);
    auto* path = new CDrawableObject("", board.get());
    // The file name path_2 marks the object as a path object and supplies its number.
    path->ReadXml(*Element({{"image", "images/level/path_2.png"}, {"render_queue", "900"}}));
    EXPECT_TRUE(path->pathObject);
    EXPECT_EQ(path->pathNumber, 2);
    board->AddObject(path);
    // The object's render_queue of 900 is not reflected in the board's highest layer.
    EXPECT_EQ(board->highestLayer, -255);
    EXPECT_EQ(board->FindObjectByName("path_2"), path);
}

TEST_F(CDrawableObjectTest, ActionEmittersAreDeferredWhileTheSwitchIsOn) {
    const auto element = Element({{"image", "particles/action_sparks.emt"}});
    CDrawableObject plain("particles/action_sparks.emt", nullptr);
    EXPECT_FALSE(plain.emitterDeferred);
    EXPECT_FALSE(plain.actionEmitter);

    // The switch is global, so it is on just while these two objects load and is put back before
    // the checks. The deferral is kept in the object and holds after the switch is off again;
    // fire.emt is not deferred, as it is no action emitter.
    Lark::gDeferActionEmitters = true;
    CDrawableObject deferred("", nullptr);
    deferred.ReadXml(*element);
    CDrawableObject other("particles/fire.emt", nullptr);
    Lark::gDeferActionEmitters = false;
    EXPECT_TRUE(deferred.emitterDeferred);
    EXPECT_TRUE(deferred.actionEmitter);
    EXPECT_FALSE(other.emitterDeferred);
    // A deferred emitter counts as drawn although nothing reaches the context.
    EXPECT_TRUE(deferred.Draw(&g, 1, nullptr, 1));
    EXPECT_TRUE(g.calls.empty());
}

TEST_F(CDrawableObjectTest, VideoThatCannotBeOpenedLeavesTheObjectWithoutVideo) {
    TempFolder program;
    const WorkingFolderScope working(program.path());
    // The file is missing.
    CDrawableObject object("video/clip.ogv", nullptr);
    EXPECT_EQ(object.video, nullptr);
    EXPECT_EQ(object.alphaVideo, nullptr);
    // The name and path are taken from the file name even though opening it failed.
    EXPECT_EQ(object.fileName, "clip");
    EXPECT_EQ(object.GetImagePath(), "video/clip");
    object.fadingIn = false;
    // Without video the object draws its placeholder image, of which there is none here.
    EXPECT_TRUE(object.Draw(&g, 1, nullptr, 1));
}

}  // namespace
