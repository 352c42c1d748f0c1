/*
 * Drives passers-by and stationary residents of a town through walking, chatting, clicks, dialogs,
 * drawing, pace changes and frame sounds, and compares what they show and what they ask of the
 * town. A test registers frames and rules first and then makes the persons, which read both while
 * they are built. Random numbers come from a script in the order of the draws, so the values for
 * an arrival must be added before the updates that reach it. The fixture owns the persons and the
 * town holds plain pointers to them, so both lists are cleared together.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/LarkFormat.h"
#include "framework/core/SoundManager.h"
#include "game/app/GameImageFiles.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CTownPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/SceneObjectFixture.h"
#include "game/world/CWalkPath.h"
#include "support/FakeTownContext.h"
#include "support/MissingResourceLog.h"

// Town persons alone, in a stand-in town over a line of way points a test links:
//
//   a (100,300) --- b (300,300) --- c (500,300)
//
// Every frame set has four frames of 8 x 12 pixels and persons show one frame an update, so a
// stay loop lasts four updates.
namespace {

// Also the length of one loop in updates, so tests use it both as a frame count and as a number of
// updates to run.
constexpr int32_t kFrames = 4;

// Holds the town, its three points and the persons, and offers helpers that register frames,
// script random numbers and run updates up to a condition.
class TownPersonTest : public testing::Test, protected GameImageFiles {
protected:
    TownPersonTest() {
        Start();
        for (CWayPoint* const point : {&a, &b, &c}) {
            town.wayPoints.push_back(point);
        }
        Link(a, b);
        Link(b, c);
    }
    ~TownPersonTest() override {
        persons.clear();
        // The mouse position is global. Without this reset a position set by one test would still
        // be hovering or clicking in the next.
        Lark::gMouseX = 0;
        Lark::gMouseY = 0;
    }

    // AddLink is called once from either end because the tests walk the line in both directions.
    static void Link(CWayPoint& from, CWayPoint& to) {
        from.AddLink(&to);
        to.AddLink(&from);
    }
    void Frames(const std::string& name, const std::string& folder, const std::string& stem) {
        for (int32_t index = 0; index < kFrames; ++index) {
            // The index is padded to four digits: the third stay frame of baker is
            // images/town_persons/baker/stay/stay_0002.png.
            Image(Lark::Format("images/town_persons/%s/%s/%s%.4i.png", name, folder, stem, index), 8, 12);
        }
    }
    // A stationary person of the rules with its stay, talk and notalk frames.
    void Resident(const std::string& name) {
        // Being in this list is what makes a person stationary. A name that is absent from it
        // becomes a passer-by.
        Lark::gTownPersons.push_back({name, 0});
        Frames(name, "stay", "stay_");
        Frames(name, "talk", "talk_");
        Frames(name, "notalk", "notalk_");
        // At 100 frames a second an update of 0.01 seconds advances exactly one frame.
        Lark::gPersonSettings[name].frameRate = 100;
    }
    // A passer-by with stay frames, walk frames in the five directions and talk and notalk frames
    // in the directions given, walking speed pixels an update.
    void Passer(const std::string& name, float speed, const std::vector<std::string>& talkDirections) {
        Frames(name, "stay", "stay_");
        // No left-hand folders are needed, because walking left shows the right-hand frames
        // mirrored.
        for (const char* direction : {"up", "down", "right", "right_up", "right_down"}) {
            Frames(name, Lark::Format("walk/walk_%s", direction), Lark::Format("walk_%s_", direction));
        }
        for (const std::string& direction : talkDirections) {
            Frames(name, "talk/talk_" + direction, "talk_");
            Frames(name, "notalk/notalk_" + direction, "notalk_");
        }
        Lark::gPersonSettings[name].frameRate = 100;
        Lark::gPersonSettings[name].walkSpeed = speed;
    }
    // The game's random requests are answered with these values, in order.
    void ScriptRandoms(const std::vector<float>& values) {
        for (const float value : values) {
            // Values are added behind those already recorded, so several calls in a row build one
            // sequence and earlier values are not lost.
            app.RecordRandom(value);
        }
        app.SetReplaying(true);
    }
    // Draws handed out so far.
    int64_t Draws() const { return app.GetRecordedRandoms().GetPosition() + 1; }
    // Made with the four construction draws at their lowest: three talk loops, the rules' walk
    // speed, no stand offset.
    CTownPerson& Make(const std::string& name, float x, float y) {
        ScriptRandoms({0, 0, 0, 0});
        // The number of persons made so far is passed along, 0 for the first. The size is read
        // before the new person is added.
        persons.push_back(std::make_unique<CTownPerson>(&town, name, x, y, static_cast<int32_t>(persons.size())));
        // The town gets a plain pointer. It stays valid while the owning vector grows, because the
        // person itself does not move, but it dangles once that vector is cleared.
        town.persons.push_back(persons.back().get());
        return *persons.back();
    }
    // Updates until the condition holds; the number run (limit when it never did).
    template <class Condition>
    static int32_t RunUntil(CTownPerson& person, Condition condition, int32_t limit = 2000) {
        for (int32_t update = 1; update <= limit; ++update) {
            person.Update();
            if (condition()) {
                return update;
            }
        }
        return limit;
    }
    static int32_t Arrive(CTownPerson& person) {
        return RunUntil(person, [&] { return person.GetState() == CTownPerson::Standing; });
    }
    static void MouseAt(float x, float y) {
        // The mouse has whole coordinates, so a person's fractional position loses its fraction
        // here.
        Lark::gMouseX = static_cast<int32_t>(x);
        Lark::gMouseY = static_cast<int32_t>(y);
    }

    FakeTownContext town;
    CWayPoint a{100, 300, 1, nullptr};
    CWayPoint b{300, 300, 2, nullptr};
    CWayPoint c{500, 300, 3, nullptr};
    std::vector<std::unique_ptr<CTownPerson>> persons;
};

TEST_F(TownPersonTest, NamesListedAsTownPersonsStandAndOthersWalkWithTheirOwnFrames) {
    Resident("baker");
    Passer("man_1", 5, {"right"});
    // The key is the person's name with town_ in front, and its speed of 2 replaces the 5 given
    // under the plain name.
    Lark::gPersonSettings["town_man_1"].walkSpeed = 2;
    CTownPerson& baker = Make("baker", 230, 460);
    CTownPerson& walker = Make("man_1", 100, 300);
    EXPECT_TRUE(baker.IsStationary());
    EXPECT_FALSE(walker.IsStationary());
    // A resident has one talk folder without directions, and its frames are kept in the up slot.
    EXPECT_EQ(baker.GetTalkFrames().up.GetCount(), kFrames);
    EXPECT_TRUE(baker.GetWalkFrames().right.IsEmpty());
    EXPECT_EQ(walker.GetWalkFrames().rightDown.GetCount(), kFrames);
    EXPECT_EQ(walker.GetTalkFrames().right.GetCount(), kFrames);
    EXPECT_TRUE(walker.GetTalkFrames().up.IsEmpty());
    // The town's own record of a name wins over the name's.
    EXPECT_EQ(walker.GetWalkSpeed(), 2);
    // Three loops is the lowest countdown. The drawn value is added to it, which is why a draw of
    // 2 gives five loops in the chat test.
    EXPECT_EQ(walker.GetTalkCountdown(), 3);
    EXPECT_EQ(walker.GetAnimationName(), "stay");
    // Four draws for either kind of person: a resident uses up as many numbers as a passer-by
    // does.
    EXPECT_EQ(Draws(), 8);
}

TEST_F(TownPersonTest, FramesAPersonMayLackAreTriedWithoutBeingReportedMissing) {
    Resident("baker");
    Passer("man_1", 5, {"right"});
    // The log has to exist before the persons are made, since they look for their frames while
    // they are built. Passing means that optional folders are probed quietly.
    const MissingResourceLog missing;
    CTownPerson& baker = Make("baker", 230, 460);
    CTownPerson& walker = Make("man_1", 100, 300);
    EXPECT_EQ(baker.GetStaySets().size(), 1u);
    EXPECT_TRUE(baker.GetAttentionSet().IsEmpty());
    EXPECT_TRUE(walker.GetTalkFrames().rightDown.IsEmpty());
    EXPECT_EQ(missing.entries(), std::vector<std::string>{});
}

TEST_F(TownPersonTest, APasserByAtAPointNobodyOwnsStandsOneStayLoopThenAsksForANewTarget) {
    Passer("man_1", 10, {});
    CTownPerson& walker = Make("man_1", 100, 300);
    // The next target is prepared now, because the town is asked for it during an update later on.
    town.walkTargets = {&a};
    walker.WalkToWayPoint(&c);
    ASSERT_EQ(walker.GetState(), CTownPerson::Walking);
    EXPECT_EQ(walker.GetAnimationName(), "walk");
    ASSERT_NE(walker.GetWalkPath(), nullptr);
    // The step is the share of the path covered in one update. On a path of length 400 a speed of
    // 10 would give 0.025, and so 40 updates.
    EXPECT_FLOAT_EQ(walker.GetPathStep(), 10.0f / walker.GetWalkPath()->GetLength());
    Arrive(walker);
    EXPECT_EQ(walker.x, c.x);
    EXPECT_EQ(walker.y, c.y);
    // Nobody owns the point, so there are no chat loops to count. At 0 the end of the next stay
    // loop takes the countdown below zero and sends the passer-by on.
    EXPECT_EQ(walker.GetTalkCountdown(), 0);
    EXPECT_EQ(walker.GetAnimationName(), "stay");
    EXPECT_EQ(town.log.count("PickWalkTarget"), 0);
    const int32_t stood = RunUntil(walker, [&] { return town.log.count("PickWalkTarget") == 1; });
    EXPECT_EQ(stood, kFrames);
    // The passer-by asks from where it stands, so the first two arguments are the position of the
    // point it reached.
    const RecordedCall& asked = *town.log.last("PickWalkTarget");
    EXPECT_EQ(asked.number(0), 500);
    EXPECT_EQ(asked.number(1), 300);
    EXPECT_TRUE(asked.flag(2));
    EXPECT_EQ(asked.number(3), 1024);
    EXPECT_EQ(walker.GetState(), CTownPerson::Walking);
    EXPECT_TRUE(walker.IsHeadingTo(&a));
}

// The passer-by leads the chat. It draws who talks, sets the flags of the owner to the opposite
// part, and takes both flags back when it leaves.
TEST_F(TownPersonTest, AtAHomePointThePasserByChatsForTheDrawnLoopsThenLeavesClearingTheOwnersFlags) {
    Resident("woman_1");
    Passer("man_1", 10, {"right_down"});
    CTownPerson& owner = Make("woman_1", 520, 260);
    owner.AddHomeWayPoint(&c);
    c.talk_direction = 5;
    CTownPerson& walker = Make("man_1", 100, 300);
    walker.WalkToWayPoint(&c);
    // On arrival: five loops, a draw that is not used; then at each loop end whether the passer-by
    // talks (above 50) or listens.
    ScriptRandoms({2, 7, 80, 10, 80, 10, 80});
    Arrive(walker);
    EXPECT_EQ(walker.GetTalkCountdown(), 5);
    EXPECT_EQ(walker.GetAnimationName(), "talk");
    EXPECT_EQ(walker.GetCurrentSet(), &walker.GetTalkFrames().rightDown);
    EXPECT_TRUE(owner.GetNoTalkFlag());
    struct Loop {
        const char* walker;
        bool ownerTalks;
    };
    for (const Loop loop :
         {Loop{"talk", false}, Loop{"notalk", true}, Loop{"talk", false}, Loop{"notalk", true}, Loop{"talk", false}}) {
        const int32_t countdown = walker.GetTalkCountdown();
        // The passer-by alone is updated here. The flags of the owner still change, which shows
        // that the passer-by sets them directly, while the owner's animation has to wait for its
        // own updates.
        RunUntil(walker, [&] { return walker.GetTalkCountdown() != countdown; });
        SCOPED_TRACE(testing::Message() << "countdown " << walker.GetTalkCountdown());
        EXPECT_EQ(walker.GetAnimationName(), loop.walker);
        EXPECT_EQ(owner.GetTalkFlag(), loop.ownerTalks);
        EXPECT_EQ(owner.GetNoTalkFlag(), !loop.ownerTalks);
    }
    // The owner takes up its part at its own loop end.
    RunUntil(
            owner, [&] { return owner.GetAnimationName() == "notalk"; }, kFrames);
    // The owner's frames have no directions, so listening uses the up slot whatever the talk
    // direction of the point is.
    EXPECT_EQ(owner.GetCurrentSet(), &owner.GetNoTalkFrames().up);
    EXPECT_EQ(town.log.count("PickWalkTarget"), 0);
    // The countdown has to go below zero, not just reach it: at 0 the last loop is still being
    // shown.
    RunUntil(walker, [&] { return walker.GetTalkCountdown() < 0; });
    EXPECT_EQ(town.log.count("PickWalkTarget"), 1);
    EXPECT_FALSE(owner.GetTalkFlag());
    EXPECT_FALSE(owner.GetNoTalkFlag());
    RunUntil(
            owner, [&] { return owner.GetAnimationName() == "stay"; }, kFrames);
    // The helper returns the limit both for success at the last update and for failure, so the
    // name is checked once more.
    EXPECT_EQ(owner.GetAnimationName(), "stay");
}

// Arriving at an owned point takes two numbers, and arriving at a point without an owner takes
// none. A change in either would shift the numbers of all later draws in a replay.
TEST_F(TownPersonTest, ArrivalDrawsTwiceAtAHomePointAndNotAtAll) {
    Resident("woman_1");
    Passer("man_1", 10, {"right"});
    CTownPerson& owner = Make("woman_1", 520, 260);
    owner.AddHomeWayPoint(&c);
    struct Case {
        CWayPoint* target;
        int64_t draws;
    };
    for (const Case test : {Case{&c, 2}, Case{&a, 0}}) {
        // The start at (300, 300) is the middle point, so the owned and the unowned end of the
        // line are equally far away.
        CTownPerson& walker = Make("man_1", 300, 300);
        walker.WalkToWayPoint(test.target);
        // Read after the person was made, which leaves its four construction draws out of the
        // difference.
        const int64_t before = Draws();
        ScriptRandoms({0, 0});
        RunUntil(walker, [&] { return walker.GetState() == CTownPerson::Standing; });
        EXPECT_EQ(Draws() - before, test.draws) << "at " << test.target->id;
    }
}

TEST_F(TownPersonTest, APasserByTalksInTheDirectionOfItsPointLeftHandOnesMirrored) {
    Resident("woman_1");
    Passer("man_1", 10, {"up", "down", "right", "right_up", "right_down"});
    CTownPerson& owner = Make("woman_1", 520, 260);
    owner.AddHomeWayPoint(&c);
    CTownPerson& walker = Make("man_1", 500, 300);
    // The cases hold addresses inside this one person, so comparing pointers proves that it shows
    // that very set and not an equal one.
    const CPersonInteractionSet& talk = walker.GetTalkFrames();
    struct Case {
        int32_t direction;
        const CFrameSequence* set;
        float mirror;
    };
    const std::vector<Case> cases = {
            {0, &talk.up, 1},      {1, &talk.down, 1},      {2, &talk.right, -1},   {3, &talk.right, 1},
            {4, &talk.rightUp, 1}, {5, &talk.rightDown, 1}, {6, &talk.rightUp, -1}, {7, &talk.rightDown, -1},
    };
    for (const Case& test : cases) {
        c.talk_direction = test.direction;
        // Placing skips the walk and starts the chat within the call. The owner shows its
        // listening frames without an update of its own, whereas after a walk it waits for the end
        // of its loop.
        walker.PlaceAtWayPoint(&c);
        SCOPED_TRACE(testing::Message() << "talk_direction " << test.direction);
        EXPECT_EQ(walker.GetAnimationName(), "talk");
        EXPECT_EQ(walker.GetCurrentSet(), test.set);
        EXPECT_EQ(walker.mirror, test.mirror);
        // The owner listens at once.
        EXPECT_EQ(owner.GetAnimationName(), "notalk");
        EXPECT_TRUE(owner.GetNoTalkFlag());
    }
    // A direction without frames of its own: the passer-by stands.
    Passer("man_2", 10, {"right"});
    CTownPerson& other = Make("man_2", 500, 300);
    // Direction 7 needs the down right frames mirrored, and this passer-by has right-hand ones
    // alone. It stands unmirrored and does not borrow the nearest direction.
    c.talk_direction = 7;
    other.PlaceAtWayPoint(&c);
    EXPECT_EQ(other.GetAnimationName(), "stay");
    EXPECT_EQ(other.mirror, 1);
}

// A hit needs the mouse near the person and the person on the move. The return value tells whether
// the click was used.
TEST_F(TownPersonTest, AClickStopsAWalkingPasserByUnderTheMouseOnly) {
    Passer("man_1", 1, {});
    CTownPerson& walker = Make("man_1", 100, 300);
    walker.WalkToWayPoint(&c);
    RunUntil(
            walker, [] { return false; }, 20);
    // 60 to the side misses, while 49 to the side and 50 up still hits. The area is therefore much
    // wider than the frame of 8 x 12 pixels.
    MouseAt(walker.x + 60, walker.y);
    EXPECT_FALSE(walker.OnClick());
    EXPECT_EQ(walker.GetState(), CTownPerson::Walking);
    MouseAt(walker.x + 49, walker.y - 50);
    EXPECT_TRUE(walker.OnClick());
    EXPECT_EQ(walker.GetState(), CTownPerson::Standing);
    // A stop by click leaves the countdown at 0, like an arrival at a point without an owner, so
    // the walk goes on after one stay loop.
    EXPECT_EQ(walker.GetTalkCountdown(), 0);
    // Standing, it is not stopped again.
    EXPECT_FALSE(walker.OnClick());
    // It walks on after one stay loop.
    town.walkTargets = {&c};
    EXPECT_EQ(RunUntil(walker, [&] { return walker.GetState() == CTownPerson::Walking; }), kFrames);
}

// Adds the icon image and two residents with a dialog each. These have to be in place before a
// person is made, as it gets its icon while it is built.
class TownDialogs : public TownPersonTest {
protected:
    TownDialogs() {
        Image("images/town_hud/attention_icon.png", 20, 20);
        Resident("mayor");
        Resident("baker");
        // Without a profile the dialogs of level 1 are held.
        Lark::gPersonDialogs = {{"DATA\\Game_Dialogs\\DIALOG_END_GAME.XML", "mayor", 1},
                                {"data/game_dialogs/baker_level_1.xml", "baker", 1}};
        town.townMode = true;
    }
    // Clicks on the person's feet.
    static bool Click(CTownPerson& person) {
        MouseAt(person.x, person.y);
        return person.OnClick();
    }
    void RunBoth(CTownPerson& first, CTownPerson& second, int32_t updates) {
        for (int32_t update = 0; update < updates; ++update) {
            first.Update();
            second.Update();
        }
    }
};

// Starting a dialog uses up the offer until the icon is reset. The reset brings the baker's offer
// back, but the mayor has lost the path of the end game dialog, so there is nothing left to offer.
TEST_F(TownDialogs, TheEndGameDialogIsOfferedOncePerVisitWhileTheOthersComeBack) {
    CTownPerson& mayor = Make("mayor", 512, 390);
    CTownPerson& baker = Make("baker", 230, 460);
    ASSERT_NE(mayor.GetAttentionIcon(), nullptr);
    ASSERT_NE(baker.GetAttentionIcon(), nullptr);
    RunBoth(mayor, baker, 100);
    EXPECT_TRUE(Click(mayor));
    EXPECT_EQ(town.log.last("StartDialog")->string(0), "DATA\\Game_Dialogs\\DIALOG_END_GAME.XML");
    // The empty path is what makes the next click, and the reset later on, do nothing for the
    // mayor.
    EXPECT_EQ(mayor.GetDialogPath(), "");
    EXPECT_FALSE(Click(mayor));
    EXPECT_TRUE(Click(baker));
    EXPECT_FALSE(Click(baker));
    EXPECT_EQ(town.log.count("StartDialog"), 2);
    // The dialogs run, then the player goes back to the main menu and plays again.
    town.dialogFree = false;
    RunBoth(mayor, baker, 200);
    town.dialogFree = true;
    town.townMode = false;
    // Fading happens over later updates and not in this call, so updates run before the icons are
    // checked.
    mayor.FadeAttentionIcon();
    baker.FadeAttentionIcon();
    RunBoth(mayor, baker, 200);
    EXPECT_FALSE(mayor.GetAttentionIcon()->IsVisible());
    EXPECT_FALSE(baker.GetAttentionIcon()->IsVisible());
    town.townMode = true;
    // The reset is called for both persons after town mode is on again. It brings back an icon
    // just where a dialog path is still held.
    mayor.ResetAttentionIcon();
    baker.ResetAttentionIcon();
    RunBoth(mayor, baker, 200);
    EXPECT_FALSE(mayor.GetAttentionIcon()->IsVisible());
    EXPECT_TRUE(baker.GetAttentionIcon()->IsVisible());
    EXPECT_EQ(baker.GetAttentionIcon()->GetAlpha(), 255);
    EXPECT_FALSE(Click(mayor));
    EXPECT_TRUE(Click(baker));
    // Two dialogs from the first visit and the baker's from the second make three, so the refused
    // clicks started nothing.
    EXPECT_EQ(town.log.count("StartDialog"), 3);
}

TEST_F(TownDialogs, AnIconMadeOutsideTownModeStaysHiddenUntilTheTownShows) {
    town.townMode = false;
    CTownPerson& baker = Make("baker", 230, 460);
    EXPECT_FALSE(baker.GetAttentionIcon()->IsVisible());
    // A hidden icon goes with a refused click, so outside town mode no dialog can be started
    // through the person.
    EXPECT_FALSE(Click(baker));
    town.townMode = true;
    baker.ResetAttentionIcon();
    EXPECT_TRUE(baker.GetAttentionIcon()->IsVisible());
    EXPECT_TRUE(Click(baker));
}

// The glow grows to a ceiling of 120 of 255, about 0.47, and stays there. When the town cannot
// start a dialog it falls back to 0 although the mouse has not moved.
TEST_F(TownDialogs, APersonWithADialogGlowsUnderTheMouseOnlyWhileItCanBeStarted) {
    CTownPerson& baker = Make("baker", 230, 460);
    MouseAt(baker.x, baker.y);
    RunUntil(
            baker, [] { return false; }, 100);
    EXPECT_FLOAT_EQ(baker.GetHoverHighlight(), 120.0f / 255.0f);
    town.dialogFree = false;
    RunUntil(
            baker, [] { return false; }, 100);
    EXPECT_EQ(baker.GetHoverHighlight(), 0);
}

TEST_F(TownDialogs, WhileItsDialogWaitsThePersonTurnsToThePlayerEveryOtherLoop) {
    // The attention frames are registered before the person is made. Residents without this folder
    // just keep their stay loop.
    Frames("baker", "attention", "attention_");
    CTownPerson& baker = Make("baker", 230, 460);
    std::vector<std::string> shown;
    for (int32_t loop = 0; loop < 4; ++loop) {
        RunUntil(
                baker, [] { return false; }, kFrames);
        shown.push_back(baker.GetAnimationName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"attention", "stay", "attention", "stay"}));
    // A fifth loop brings the attention pose again, so the click falls into it. Four more loops of
    // turning to and fro would end on attention once more, so finding stay at the end proves that
    // the turning has stopped.
    RunUntil(
            baker, [] { return false; }, kFrames);
    ASSERT_TRUE(Click(baker));
    RunUntil(
            baker, [] { return false; }, 4 * kFrames);
    EXPECT_EQ(baker.GetAnimationName(), "stay");
}

// The glow is a second pass of the same image in additive mode, with the glow as its opacity. It
// comes straight after the normal pass, and the icon is drawn later so that it lies on top.
TEST_F(TownDialogs, AGlowingPersonIsDrawnAgainAdditivelyBelowItsIcon) {
    CTownPerson& baker = Make("baker", 230, 460);
    MouseAt(baker.x, baker.y);
    RunUntil(
            baker, [] { return false; }, 4);
    const float glow = baker.GetHoverHighlight();
    ASSERT_GT(glow, 0);
    RecordingGraphics g;
    baker.Draw(&g);
    // The person twice, then the icon (with its own glow).
    ASSERT_GE(g.calls.size(), 3u);
    EXPECT_EQ(g.calls[0].mode, Lark::Graphics::DrawModeNormal);
    EXPECT_EQ(g.calls[0].x, 230);
    // The person's position marks its feet, so the frame height of 12 is taken off to get the top
    // edge, 448.
    EXPECT_EQ(g.calls[0].y, 460 - 12);
    EXPECT_EQ(g.calls[1].mode, Lark::Graphics::DrawModeAdditive);
    EXPECT_TRUE(g.calls[1].tinted);
    EXPECT_EQ(g.calls[1].alpha, static_cast<int32_t>(glow * 255));
    EXPECT_EQ(g.calls[1].image, g.calls[0].image);
    EXPECT_NE(g.calls[2].image, g.calls[0].image);
}

// Direction 2 is left and has no frames of its own, so the right-hand set is shown with a mirror
// of -1.
TEST_F(TownPersonTest, APasserByWalkingLeftIsDrawnMirroredAtItsFeet) {
    Passer("man_1", 1, {});
    CTownPerson& walker = Make("man_1", 500, 300);
    walker.WalkToWayPoint(&a);
    RunUntil(
            walker, [] { return false; }, 10);
    EXPECT_EQ(walker.GetDirection(), 2);
    EXPECT_EQ(walker.GetCurrentSet(), &walker.GetWalkFrames().right);
    EXPECT_EQ(walker.mirror, -1);
    RecordingGraphics g;
    walker.Draw(&g);
    ASSERT_EQ(g.calls.size(), 1u);
    // The position is cut to whole pixels before drawing: a person at x 490.4 is drawn at 490.
    // This goes together with filtering being off.
    EXPECT_EQ(g.calls[0].x, static_cast<float>(static_cast<int32_t>(walker.x)));
    EXPECT_EQ(g.calls[0].y, static_cast<float>(static_cast<int32_t>(walker.y) - 12));
    EXPECT_FALSE(g.calls[0].filtering);
}

class WalkingInStep : public TownPersonTest {
protected:
    // Two passers-by walking side by side from a to c, with the speeds of their rules.
    std::pair<CTownPerson*, CTownPerson*> Pair(float first, float second) {
        // A second call destroys the earlier pair, so references to it must not be used
        // afterwards. The town's list is emptied as well, since it would otherwise keep pointers
        // to destroyed persons.
        persons.clear();
        town.persons.clear();
        Passer("man_1", first, {});
        Passer("man_2", second, {});
        CTownPerson& one = Make("man_1", 100, 300);
        CTownPerson& two = Make("man_2", 100, 300);
        one.WalkToWayPoint(&c);
        two.WalkToWayPoint(&c);
        return {&one, &two};
    }
};

// The difference is taken relative to the own speed. At 1.05 beside 1 it is 0.05 / 1.05, and twice
// that is added to 1.1, about 1.195. At 1 beside 1.05 twice 0.05 is taken from 0.9, which leaves
// 0.8. Equal speeds give 0.9, and 1 beside 1.2 is far enough apart to stay at 1.
TEST_F(WalkingInStep, TheEarlierOfTwoOverlappingPassersByOfNearlyOneSpeedChangesItsPace) {
    struct Case {
        float first;
        float second;
        float factor;
    };
    const std::vector<Case> cases = {
            {1, 1, 0.9f},
            {1.05f, 1, 1.1f + 2 * (0.05f / 1.05f)},
            {1, 1.05f, 0.9f - 2 * 0.05f},
            {1, 1.2f, 1},
            // A figure that does not walk keeps its pace.
            {0, 1, 1},
            {0, 0, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.first << " beside " << test.second);
        auto [one, two] = Pair(test.first, test.second);
        // Asked from the later person the call changes neither of them. If both gave way, they
        // could end up in step again.
        two->AvoidWalkingInStep(*one);
        EXPECT_EQ(one->GetTargetSpeedFactor(), 1);
        one->AvoidWalkingInStep(*two);
        EXPECT_NEAR(one->GetTargetSpeedFactor(), test.factor, 1e-6);
        EXPECT_EQ(two->GetTargetSpeedFactor(), 1);
    }
}

TEST_F(WalkingInStep, OnlyWalkingPassersByWhoseFramesOverlapAreKeptApart) {
    auto [one, two] = Pair(1, 1);
    // Frames are 8 pixels wide, so 9 apart leaves a gap, and after moving back by 2 the distance
    // of 7 overlaps by one pixel.
    two->x += 9;
    one->AvoidWalkingInStep(*two);
    EXPECT_EQ(one->GetTargetSpeedFactor(), 1);
    two->x -= 2;
    one->AvoidWalkingInStep(*two);
    EXPECT_NEAR(one->GetTargetSpeedFactor(), 0.9f, 1e-6);

    auto [three, four] = Pair(1, 1);
    MouseAt(four->x, four->y);
    // A click turns the fourth person into a standing one at the same place. The frames still
    // overlap, so its state alone is what prevents the change.
    ASSERT_TRUE(four->OnClick());
    three->AvoidWalkingInStep(*four);
    EXPECT_EQ(three->GetTargetSpeedFactor(), 1);
}

// There are two values: the target jumps, and the factor in use follows it in small steps. The
// hold time starts with the change of target and so includes the slowing down.
TEST_F(WalkingInStep, TheChangedPaceHoldsForSevenSecondsThenReturns) {
    auto [one, two] = Pair(1, 1);
    one->AvoidWalkingInStep(*two);
    // The factor moves by 0.01 an update.
    const int32_t slowed = RunUntil(*one, [&] { return one->GetSpeedFactor() <= 0.9f; });
    EXPECT_GE(slowed, 9);
    EXPECT_LE(slowed, 11);
    float held = 0;
    int32_t expected = 0;
    // Adding 0.01 in a loop reproduces the rounding of a float timer. Dividing 7 by 0.01 could
    // miss the exact update by one or more.
    while (!(held > 7.0f)) {
        held += 0.01f;
        ++expected;
    }
    const int32_t returned = RunUntil(*one, [&] { return one->GetTargetSpeedFactor() == 1; });
    EXPECT_EQ(slowed + returned, expected);
    // The target has returned to 1 in one go, but the pace needs about ten more updates to climb
    // back, so there is no visible jump.
    const int32_t back = RunUntil(*one, [&] { return one->GetSpeedFactor() == 1; });
    EXPECT_GE(back, 9);
    EXPECT_LE(back, 11);
}

// Start and end are the same point, so the arrival is handled inside the call, without a path and
// before any update. The point is kept as the target all the same.
TEST_F(TownPersonTest, AWalkThatEndsWhereItStartsArrivesAtOnce) {
    Passer("man_1", 10, {});
    CTownPerson& walker = Make("man_1", 100, 300);
    walker.WalkToWayPoint(&a);
    EXPECT_EQ(walker.GetState(), CTownPerson::Standing);
    EXPECT_EQ(walker.GetTalkCountdown(), 0);
    EXPECT_EQ(walker.GetAnimationName(), "stay");
    EXPECT_TRUE(walker.IsHeadingTo(&a));
}

// Three ways to have no path: a start too far from any way point, a target that nothing links to,
// and no target at all. Each leaves the passer-by standing and not walking.
TEST_F(TownPersonTest, WithoutAWayPointNearOrARouteThePasserByStands) {
    Passer("man_1", 10, {});
    CTownPerson& far = Make("man_1", 900, 700);
    far.WalkToWayPoint(&c);
    EXPECT_EQ(far.GetState(), CTownPerson::Standing);
    // This point is neither linked nor entered in the town's list, so no route from the line can
    // reach it although it lies close to the last point.
    CWayPoint lone{520, 320, 9, nullptr};
    CTownPerson& cut = Make("man_1", 100, 300);
    cut.WalkToWayPoint(&lone);
    EXPECT_EQ(cut.GetState(), CTownPerson::Standing);
    cut.WalkToWayPoint(nullptr);
    EXPECT_EQ(cut.GetState(), CTownPerson::Standing);
    EXPECT_EQ(cut.GetAnimationName(), "stay");
}

// A person remembers the slot of its sound, but a slot can be handed on after the sound has ended.
// When leaving, it must check that the slot still holds its own sound before stopping it.
TEST_F(TownPersonTest, LeavingStopsOnlyTheSoundsItsFramesStillPlay) {
    Passer("man_1", 10, {});
    sound.files = {"sounds/test/hum.ogg", "sounds/test/bell.ogg"};
    // The entry ties a looped sound to the stay animation. The key again carries town_ before the
    // name, and the sound is given without its file ending.
    Lark::gInteractionActions["town_man_1"] = {{1, "stay", "sounds/test/hum", "looped", "play_sound"}};
    for (const bool reused : {false, true}) {
        SCOPED_TRACE(reused ? "slot reused" : "slot kept");
        CTownPerson& walker = Make("man_1", 100, 300);
        walker.Update();
        ASSERT_EQ(walker.GetFrameSounds().size(), 1u);
        const int32_t slot = walker.GetFrameSounds().front().soundId;
        ASSERT_TRUE(app.IsSoundPlaying(slot));
        if (reused) {
            // The hum ended, its slot was freed and went to another sound.
            app.StopSound(slot);
            app.GetSoundManager()->ReleaseSample(slot);
            // The bell must land in the very same slot. Otherwise the remembered number would
            // point to nothing and the case would prove nothing.
            ASSERT_EQ(app.PlaySound("sounds/test/bell", true, 100, 1, nullptr), slot);
        }
        persons.clear();
        town.persons.clear();
        // With the slot kept the hum has been stopped, so nothing plays. With the slot reused the
        // bell must still be playing.
        EXPECT_EQ(app.IsSoundPlaying(slot), reused);
        app.StopSound(slot);
    }
}

// A paused sound does not count as playing, so that answer cannot be used to decide whether a stop
// is needed. A sound dropped without a stop would start up again with the focus.
TEST_F(TownPersonTest, ALoopedFrameSoundPausedWhileTheWindowLacksTheFocusIsStillStoppedOnceFaded) {
    Passer("man_1", 10, {});
    sound.files = {"sounds/test/hum.ogg"};
    Lark::gInteractionActions["town_man_1"] = {{1, "stay", "sounds/test/hum", "looped", "play_sound"}};
    CTownPerson& walker = Make("man_1", 100, 300);
    walker.Update();
    ASSERT_EQ(walker.GetFrameSounds().size(), 1u);
    const int32_t slot = walker.GetFrameSounds().front().soundId;
    // The window loses the focus: the hum is paused in its slot while the town goes on.
    FakeSound* const hum = sound.find("sounds/test/hum.ogg");
    ASSERT_NE(hum, nullptr);
    hum->paused = true;
    ASSERT_FALSE(app.IsSoundPlaying(slot));
    // Walking changes the animation, so the hum no longer belongs to what is shown and begins to
    // fade.
    walker.WalkToWayPoint(&c);
    ASSERT_EQ(walker.GetAnimationName(), "walk");
    // The helper returns its limit of 2000 if the condition was not met, so a smaller result means
    // that the faded sound really left the list.
    ASSERT_LT(RunUntil(walker, [&] { return walker.GetFrameSounds().empty(); }), 2000);
    // The focus comes back: the hum does not play on.
    hum->paused = false;
    EXPECT_FALSE(app.IsSoundPlaying(slot));
}

}  // namespace
