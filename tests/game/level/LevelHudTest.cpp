/*
 * Puts the board into a chosen state by writing its fields, calls one of its draw methods on the
 * fixture's context, and compares the recorded quads and texts with exact pixel positions. A test
 * opens a level first, by Open or by OpenInMode when the clock or the medals depend on hard mode,
 * and runs frames only where a fade has to finish. Fields are written after those frames, so that
 * an update cannot change them before the draw. Draws left by frames or by an earlier case are
 * dropped with ForgetDrawn or used up by reading them.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/LarkFormat.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/Dialog.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
#include "game/level/LevelHudFixture.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "support/CallLog.h"
#include "support/MissingResourceLog.h"
#include "support/RecordingGraphic.h"
#include "support/ShownText.h"

// The level's HUD as the player sees it on the demo's levels: counters, clock, selection, goal
// list, hire progress, the medals and the persons drawn early by a building's layout.
namespace {

using Quads = std::vector<LevelHud::Quad>;

// Adds a start that goes through the player's profile to the fixture's quiet start, for the tests
// whose pictures depend on the mode.
class LevelHudTest : public LevelHud {
protected:
    // Level 1 in hard or normal mode, as a player whose profile says so starts it.
    bool OpenInMode(bool hard) {
        // The flag goes into the profile before LoadBoard, so the board starts with the mode
        // already chosen. Loading makes a new board, which is why the board pointer and the fonts
        // are set again afterwards. Only the HUD and header fonts are swapped here, so a test that
        // needs the simple or hint font in Texts() has to use Open instead.
        QuietProfile(1);
        app.GetActiveUser()->SetFlag("hard_mode", hard ? "yes" : "no");
        app.LoadBoard("data/levels/level_1.xml");
        if (!PlayUntilLoaded()) {
            return false;
        }
        board = Level();
        board->hudFont = mono.get();
        board->headerFont = mono.get();
        ForgetDrawn();
        return true;
    }
};

// Level 0 is the counterexample: the same amounts are set there, yet neither the panel nor a
// counter may appear. On level 1 each amount is looked up by its pen position, so the order in
// which the board draws the counters does not matter.
TEST_F(LevelHudTest, TheResourcePanelAndItsCountersShowFromLevelOneOn) {
    for (const int32_t level : {0, 1}) {
        ASSERT_TRUE(Open(level)) << level;
        board->gold = 123;
        board->wood = 45;
        board->food = 678;
        board->coal = 9;
        board->DrawHud(&g);
        const std::vector<DrawnText> texts = Texts();
        const Quads panel = Drawn(board->resourcesPanelImage);
        std::vector<std::u16string> counters;
        for (const DrawnText& text : texts) {
            // Baseline 27 is the counters' row; the filter keeps texts drawn elsewhere on the HUD,
            // such as the goal list, out of the count.
            if (text.baseline == 27) {
                counters.push_back(text.text);
            }
        }
        if (level == 0) {
            EXPECT_TRUE(panel.empty());
            // The streamed message is evaluated only when the expectation fails, and then there is
            // an element, so front() is not called on an empty vector.
            EXPECT_TRUE(counters.empty()) << shownText(counters.front());
            continue;
        }
        EXPECT_EQ(Corners(panel), (std::vector<std::pair<float, float>>{{0, 0}}));
        const struct {
            float x;
            std::u16string shown;
        } expected[] = {{523, u"123"}, {598, u"45"}, {446, u"678"}, {368, u"9"}};
        for (const auto& counter : expected) {
            const DrawnText* const text = TextAt(texts, counter.x, 27);
            ASSERT_NE(text, nullptr) << counter.x;
            EXPECT_EQ(text->text, counter.shown) << counter.x;
        }
        // The lookups above prove four of the texts on the row; the total rules out a stray sixth
        // and leaves room for the worker counter, which stands at x 664.
        EXPECT_EQ(counters.size(), 5u) << "four resources and the workers";
    }
}

TEST_F(LevelHudTest, ThreeWorkersWithOneBusyReadTwoOfThree) {
    ASSERT_TRUE(Open(1));
    // The level may start with fewer than three workers, so the camp is given more until the pool
    // holds three. The assertion inside the loop ends the test if a person cannot be made, instead
    // of looping on. A level that starts with more than three is caught by the check after the
    // loop.
    while (PoolWorkers().size() < 3) {
        ASSERT_NE(board->CreatePerson(board->mainBuilding, "worker"), nullptr);
    }
    ASSERT_EQ(PoolWorkers().size(), 3u);
    // Draws the HUD afresh on each call. Texts() takes the glyphs with it, so the second call
    // cannot find the "3/3" of the first. A missing counter comes back as "(none)", which shows up
    // plainly in the failure message.
    const auto counter = [&] {
        board->DrawHud(&g);
        const std::vector<DrawnText> texts = Texts();
        const DrawnText* const text = TextAt(texts, 664, 27);
        return text != nullptr ? shownText(text->text) : std::string("(none)");
    };
    EXPECT_EQ(counter(), "3/3");
    // A running busy timer takes one worker out of the first number but not out of the second. No
    // frame runs between this line and the draw, so the 5 cannot count down.
    PoolWorkers()[1]->busyTimer = 5;
    EXPECT_EQ(counter(), "2/3");
}

// The sand picture is 32 rows high and loses rows from the top in proportion to the time played
// over the bronze time, with the rest cut to an even count. At 40 s of 256 the loss is 32 * 40 /
// 256 = 5 rows, which leaves 27, cut to 26. At 256 s and beyond nothing is left and the picture is
// not drawn at all, while the back, the cover and both sticks still are.
TEST_F(LevelHudTest, TheClockPanelShowsTheSandLeftUntilTheBronzeTime) {
    // The demo's clock pictures: sand 36 x 32, over 152 wide, stick 48 x 4; x0 = 1024 - 152.
    struct Case {
        const char* what;
        bool hard;
        // Seconds played; negative: as the level starts.
        float played;
        // Rows of sand; 0 for none drawn.
        int32_t sand;
    };
    const Case cases[] = {
            {"hard mode at the start", true, -1, 32},
            {"hard mode an eighth in", true, 32, 28},
            {"hard mode 40 s in, odd rows cut to even", true, 40, 26},
            {"hard mode a quarter in", true, 64, 24},
            {"hard mode at the bronze time", true, 256, 0},
            {"hard mode past the bronze time", true, 300, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenInMode(c.hard)) << c.what;
        EXPECT_EQ(board->playTime, 0) << c.what;
        // The clock's alpha rises to 1 over the first updates of hard mode.
        for (int32_t frame = 0; frame < 100 && board->timePanelAlpha < 1; ++frame) {
            Frame();
        }
        ASSERT_EQ(board->timePanelAlpha, 1) << c.what;
        // The level's own times are replaced with round ones, so that the expected rows and stick
        // positions come out exactly: gold lies at half of bronze and silver at three quarters.
        // They are set after the fade frames, as is the play time, so whatever those frames added
        // to it is overwritten.
        board->bronzeTime = 256;
        board->goldTime = 128;
        board->silverTime = 192;
        board->playTime = c.played < 0 ? 0 : c.played;
        ForgetDrawn();
        board->DrawClockPanel(&g);
        // With x0 at 872 the back picture begins 28 pixels to the left of it and the cover 6 to
        // the right; neither moves with the time.
        EXPECT_EQ(Corners(Drawn(board->timePanelBackImage)), (std::vector<std::pair<float, float>>{{844, 366}}))
                << c.what;
        EXPECT_EQ(Corners(Drawn(board->timePanelOverImage)), (std::vector<std::pair<float, float>>{{878, 373}}))
                << c.what;
        // The sticks hang at the gold and silver times: 392 + 32 t / bronze, less half a stick.
        EXPECT_EQ(Corners(Drawn(board->timeStickImage)), (std::vector<std::pair<float, float>>{{881, 406}, {881, 414}}))
                << c.what;
        const Quads sand = Drawn(board->timePanelImage);
        if (c.sand == 0) {
            EXPECT_TRUE(sand.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(sand.size(), 1u) << c.what;
        EXPECT_EQ(sand[0].left, 887) << c.what;
        // The top sinks as sand is lost while the bottom stays at 392 + 32 = 424. For 26 rows the
        // top is 32 - 26 + 392 = 398, and the source starts at row 6 by the same amount, so the
        // picture is cropped and not squeezed.
        EXPECT_EQ(sand[0].top, static_cast<float>(32 - c.sand + 392)) << c.what;
        EXPECT_EQ(sand[0].bottom - sand[0].top, static_cast<float>(c.sand)) << c.what;
        EXPECT_EQ(sand[0].sourceTop, static_cast<float>(32 - c.sand)) << c.what;
        EXPECT_EQ(sand[0].sourceBottom, 32) << c.what;
    }
}

// The frost keeps the lower part of its picture, in proportion to the time left, and its bottom
// edge stays at 370 + 112 = 482. The test checks the crop, the tint and also the order of drawing,
// since frost drawn before the sticks would end up beneath them.
TEST_F(LevelHudTest, TheFrostCoversTheClockFromBelowByTheTimeLeftAtItsAlpha) {
    // The demo's frost picture is 66 x 112; it hangs from y 370 at x0 = 1024 - 152, after the
    // clock's other pictures.
    struct Case {
        const char* what;
        bool hard;
        float frostLeft;
        float frostAlpha;
        // Rows of frost from its bottom; 0 for none drawn.
        int32_t rows;
        // Tint expected for the frost, with the fraction dropped: 0.5 * 255 = 127.5 gives 127. Not
        // compared when rows is 0.
        int32_t alpha;
    };
    // Rows are 112 times the part left, limited to the whole picture, with the fraction dropped
    // and odd counts lowered by one: 0.41 gives 45.92, then 45, then 44. A count of 1 is the
    // exception, since lowering it would leave nothing: 0.01 gives 1.12 and stays 1.
    const Case cases[] = {
            {"all of it left", true, 1, 1, 112, 255},
            {"under half left, an odd count cut to even", true, 0.41f, 1, 44, 255},
            {"a fifth left, half faded", true, 0.2f, 0.5f, 22, 127},
            {"one row and a tenth left keeps its one row", true, 0.01f, 1, 1, 255},
            {"more than the whole left", true, 1.5f, 1, 112, 255},
            {"nothing left", true, 0, 1, 0, 0},
            {"faded out", true, 0.5f, 0, 0, 0},
            {"no clock in normal mode", false, 0.5f, 1, 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenInMode(c.hard)) << c.what;
        // Waits for the alpha the mode settles at, 1 in hard mode and 0 in normal mode. In normal
        // mode the loop may end without running a frame.
        for (int32_t frame = 0; frame < 100 && board->timePanelAlpha != (c.hard ? 1.0f : 0.0f); ++frame) {
            Frame();
        }
        board->bronzeTime = 256;
        board->goldTime = 128;
        board->silverTime = 192;
        board->frostLeft = c.frostLeft;
        board->frostAlpha = c.frostAlpha;
        ForgetDrawn();
        // Each graphic's own log knows only its own calls, so it cannot tell which of two pictures
        // came first. The trace gathers calls of several graphics in one sequence, and the labels
        // below tell them apart in it. It is made after ForgetDrawn and lives for one case, so it
        // covers just this case's DrawHud.
        CallTrace trace;
        static_cast<RecordingGraphic*>(board->frostImage.image->GetGraphic())->calls.setLabel("frost");
        static_cast<RecordingGraphic*>(board->timePanelOverImage.image->GetGraphic())->calls.setLabel("over");
        static_cast<RecordingGraphic*>(board->timeStickImage.image->GetGraphic())->calls.setLabel("stick");
        board->DrawHud(&g);
        // This empties the frost picture's own log; the order is read further down from the trace,
        // which keeps its entries.
        const Quads frost = Drawn(board->frostImage);
        if (c.rows == 0) {
            EXPECT_TRUE(frost.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(frost.size(), 1u) << c.what;
        EXPECT_EQ(frost[0].left, 872) << c.what;
        EXPECT_EQ(frost[0].right, 938) << c.what;
        // An odd count of rows (only one row can be) lands on whole pixels as well.
        EXPECT_EQ(frost[0].top, static_cast<float>(112 - c.rows + 370)) << c.what;
        EXPECT_EQ(frost[0].bottom, 482) << c.what;
        EXPECT_EQ(frost[0].sourceTop, static_cast<float>(112 - c.rows)) << c.what;
        EXPECT_EQ(frost[0].sourceBottom, 112) << c.what;
        EXPECT_EQ(frost[0].alpha, c.alpha) << c.what;
        EXPECT_EQ(frost[0].blend, 1) << c.what;
        std::vector<std::string> order;
        for (const RecordedCall& call : trace.log.calls()) {
            // A labelled call reads like "frost.drawToQuad". State calls such as tints are
            // skipped, and the part before the dot is kept as the picture's name.
            if (call.name.ends_with(".drawToQuad")) {
                order.push_back(call.name.substr(0, call.name.find('.')));
            }
        }
        // Takes everything drawn up to and including the first frost. Stepping one past the found
        // position is valid only because one frost draw was asserted above; without it, find would
        // return the end. Finding the cover once and the stick twice within this stretch proves
        // that they were drawn before the frost.
        const std::vector<std::string> clock(order.begin(), std::find(order.begin(), order.end(), "frost") + 1);
        EXPECT_EQ(std::count(clock.begin(), clock.end(), "over"), 1) << c.what;
        EXPECT_EQ(std::count(clock.begin(), clock.end(), "stick"), 2) << c.what;
        EXPECT_EQ(clock.back(), "frost") << c.what << ": the frost lies over the rest of the clock";
    }
    board->frostLeft = 0;
}

TEST_F(LevelHudTest, InNormalModeNothingOfTheClockIsDrawn) {
    ASSERT_TRUE(OpenInMode(false));
    // Gives the clock's alpha twenty updates in which it could rise, so the 0 checked next is a
    // settled value and not just the starting one.
    for (int32_t frame = 0; frame < 20; ++frame) {
        Frame();
    }
    EXPECT_EQ(board->timePanelAlpha, 0);
    ForgetDrawn();
    board->DrawHud(&g);
    for (const Lark::CImageInfo* const image :
         {&board->timePanelBackImage, &board->timePanelImage, &board->timePanelOverImage, &board->timeStickImage}) {
        EXPECT_TRUE(Drawn(*image).empty()) << image->name;
    }
    // The control for the empty results above: it proves that DrawHud ran and that its draws were
    // recorded.
    EXPECT_EQ(Drawn(board->hudImage).size(), 1u) << "the HUD bar still shows";
}

// The first goal is left open and the second is caught half way through its ticking, so one draw
// shows both states. Lines are 20 pixels apart, which puts the boxes at 678 and 698 and the texts
// on baselines 697 and 717.
TEST_F(LevelHudTest, TheGoalListTicksItsBoxesAndStrikesItsLinesAtTheirAlphas) {
    ASSERT_TRUE(Open(1));
    ASSERT_EQ(board->goals.size(), 2u);
    board->goals[0].checkAlpha = 0;
    board->goals[0].strikeAlpha = 0;
    board->goals[1].checkAlpha = 0.5f;
    board->goals[1].strikeAlpha = 0.5f;
    // The fraction checks that the length is cut to whole pixels: 50.7 draws as 50, so the right
    // cap starts at 30 + 50 - 8 = 72.
    board->goals[1].strikeLength = 50.7f;
    board->DrawHud(&g);
    const Quads off = Drawn(board->checkboxOffImage);
    const Quads on = Drawn(board->checkboxOnImage);
    EXPECT_EQ(Corners(off), (std::vector<std::pair<float, float>>{{5, 678}, {5, 698}}));
    // The empty box fades out as the ticked one fades in. At a check alpha of 0 the empty box is
    // opaque and the ticked one is not drawn, hence two empty boxes but one ticked. At 0.5 both
    // are tinted 127.
    ASSERT_EQ(off.size(), 2u);
    EXPECT_EQ(off[0].alpha, 255);
    EXPECT_EQ(off[1].alpha, 127);
    EXPECT_EQ(Corners(on), (std::vector<std::pair<float, float>>{{5, 698}}));
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].alpha, 127);
    // The strike runs 50 pixels from (30, 712): left cap 8, middle stretched, right cap 8.
    const Quads left = Drawn(board->lineLeftImage);
    const Quads right = Drawn(board->lineRightImage);
    EXPECT_EQ(Corners(left), (std::vector<std::pair<float, float>>{{30, 712}}));
    EXPECT_EQ(Corners(right), (std::vector<std::pair<float, float>>{{72, 712}}));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].alpha, 127);
    const std::vector<DrawnText> texts = Texts();
    for (size_t index = 0; index < board->goals.size(); ++index) {
        const DrawnText* const text = TextAt(texts, 37, static_cast<float>(697 + 20 * index));
        ASSERT_NE(text, nullptr) << index;
        EXPECT_EQ(text->text, board->goals[index].shownText);
    }
    const DrawnText* const title = TextAt(texts, 25, 672);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, app.GetText(49));
}

// The same place on the HUD has two contents: the cutting picture while nothing is selected, the
// name and icon once a building is. The HUD is drawn once for each, and in each state the other
// content has to be absent.
TEST_F(LevelHudTest, TheSelectedBuildingShowsItsNameAndIconInsteadOfTheCuttingPicture) {
    ASSERT_TRUE(Open(1));
    board->selectedObject = nullptr;
    board->DrawHud(&g);
    EXPECT_EQ(Corners(Drawn(board->cuttingHudImage)), (std::vector<std::pair<float, float>>{{383, 692}}));
    EXPECT_EQ(TextAt(Texts(), 405, 672), nullptr);

    CBuilding* const camp = board->mainBuilding;
    ASSERT_NE(camp, nullptr);
    // Drawn returns an empty list for a null picture, so without this check a missing icon would
    // look like one that was not drawn.
    ASSERT_NE(camp->hudIcon, nullptr);
    board->selectedObject = camp;
    board->DrawHud(&g);
    EXPECT_TRUE(Drawn(board->cuttingHudImage).empty());
    const std::vector<DrawnText> texts = Texts();
    const DrawnText* const name = TextAt(texts, 405, 672);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, camp->displayName);
    // Centred on (430, 718).
    const Quads icon = Drawn(camp->hudIcon);
    // The icon's log was not read after the first DrawHud, so it covers both draws. One quad in
    // all therefore also proves that the icon was absent while nothing was selected.
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_EQ((icon[0].left + icon[0].right) / 2, 430);
    EXPECT_EQ((icon[0].top + icon[0].bottom) / 2, 718);
}

// Progress needs both conditions, the camp selected and a hire under way, and the last two cases
// each take one away. The bar grows from its left edge, which stays at 730 - 120 / 2 = 670, while
// its background keeps its full size.
TEST_F(LevelHudTest, TheHireShowsItsIconAndProgressOnlyWhileTheCampIsSelected) {
    ASSERT_TRUE(Open(1));
    // The demo's bar pictures are 120 x 12, centred on (730, 725).
    struct Case {
        const char* what;
        bool campSelected;
        bool hiring;
        float hireTime;
        // Pixels of the bar shown; -1 for no progress drawn.
        float shown;
    };
    // Half the bar at 2.5 s means a full hire of 5 s, or 24 pixels a second. At 4.9 s that is
    // 117.6, cut to the even 116, and at 7 s the width stops at the picture's 120.
    const Case cases[] = {
            {"half way", true, true, 2.5f, 60},          {"nearly done", true, true, 4.9f, 116},
            {"over time", true, true, 7, 120},           {"not hiring", true, false, 2.5f, -1},
            {"nothing selected", false, true, 2.5f, -1},
    };
    for (const Case& c : cases) {
        board->selectedObject = c.campSelected ? board->mainBuilding : nullptr;
        board->hiring = c.hiring;
        board->hireTime = c.hireTime;
        ForgetDrawn();
        // Only the progress is drawn and no frame is run, so the hire time set above is the one
        // shown.
        board->DrawHireProgress(&g);
        const Quads icon = Drawn(board->buyWorkerIconImage);
        const Quads back = Drawn(board->buyWorkerProgressBackImage);
        const Quads bar = Drawn(board->buyWorkerProgressImage);
        if (c.shown < 0) {
            // The three pictures appear or vanish together; one left over would fail the case.
            EXPECT_TRUE(icon.empty() && back.empty() && bar.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(Corners(icon), (std::vector<std::pair<float, float>>{{515, 690}})) << c.what;
        EXPECT_EQ(Corners(back), (std::vector<std::pair<float, float>>{{670, 719}})) << c.what;
        ASSERT_EQ(bar.size(), 1u) << c.what;
        EXPECT_EQ(bar[0].left, 670) << c.what;
        EXPECT_EQ(bar[0].right - bar[0].left, c.shown) << c.what;
    }
    board->hiring = false;
}

// Counts the medals before, during and after an open dialog. The last count matters as much as the
// second: it shows that the board hides them only while the dialog is there and does not keep them
// hidden.
TEST_F(LevelHudTest, TheMedalsAreNotDrawnByTheBoardWhileTheLevelWonDialogIsOpen) {
    ASSERT_TRUE(OpenInMode(true));
    for (int32_t frame = 0; frame < 100 && board->medalAlpha < 1; ++frame) {
        Frame();
    }
    ASSERT_EQ(board->medalAlpha, 1);
    const Lark::CImageInfo medal = app.GetImage("images/hud/medal", false);
    ASSERT_NE(medal.image, nullptr);
    const auto medalsDrawn = [&] {
        // Clears the record first, so each count covers just one full draw of the board.
        ForgetDrawn();
        board->Draw(&g);
        int32_t count = 0;
        for (const LevelHud::Quad& quad : Drawn(medal)) {
            // Drawn reports draws by picture, whichever part of it was used. Comparing the source
            // corner with the medal's own rectangle leaves out draws of other parts of the same
            // picture; each match adds 1.
            count += quad.sourceLeft == static_cast<float>(medal.sourceRect.x) &&
                     quad.sourceTop == static_cast<float>(medal.sourceRect.y);
        }
        return count;
    };
    EXPECT_EQ(medalsDrawn(), 3);
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    // The manager takes over the new dialog, so the test keeps no pointer to it and later removes
    // it by its id, 0.
    widgets.AddDialog(0, new Lark::Dialog(nullptr, nullptr, 0, false, u"", u"", u"", 0));
    EXPECT_EQ(medalsDrawn(), 0);
    // The kill has to succeed before the last count means anything; the queue is then emptied so
    // that no closed dialog is left waiting in it.
    ASSERT_TRUE(widgets.KillDialog(0, true, true));
    app.DeleteQueuedWidgets();
    EXPECT_EQ(medalsDrawn(), 3);
}

// Follows one worker through drawnScratch: PredrawPersons draws him and enters him there, the next
// DrawWorld leaves him out and empties the set, and the DrawWorld after that draws him again. If
// the set were not emptied, he would stay invisible from then on.
TEST_F(LevelHudTest, APersonDrawnByItsBuildingsLayoutIsNotDrawnAgainInTheSameFrame) {
    ASSERT_TRUE(Open(1));
    CBuilding* const camp = board->mainBuilding;
    ASSERT_NE(camp, nullptr);
    ASSERT_NE(camp->GetLayoutBoard(), nullptr);
    CPerson* const worker = PoolWorkers().front();
    worker->job = camp;
    // Makes the worker one who waits at the camp and is visible, with no hiding delay pending, at
    // a known spot. PredrawPersons is asked for the camp's persons, so the job has to be the camp.
    worker->state = CPerson::WaitAtJob;
    worker->hidden = 0;
    worker->hiddenDelay = 0;
    worker->x = 300;
    worker->y = 500;
    Lark::LarkImage* const frames = worker->currentSet->GetFrame(0).image;
    ASSERT_NE(frames, nullptr);
    const auto workerDraws = [&] {
        int32_t count = 0;
        for (const LevelHud::Quad& quad : Drawn(frames)) {
            // Other persons can be drawn from the same picture, so only quads around the worker's
            // spot count: they must span x 300 and reach into the rows from 450 to 500. Drawn
            // empties the log, so each call counts just what was drawn since the one before.
            count += quad.left <= 300 && quad.right >= 300 && quad.bottom >= 450 && quad.top <= 500;
        }
        return count;
    };
    ForgetDrawn();
    board->DrawWorld(&g);
    // Asserted first because the later 0 proves nothing unless the world pass draws the worker in
    // the ordinary case.
    ASSERT_EQ(workerDraws(), 1) << "the world pass draws the worker";

    board->PredrawPersons(&g, camp->GetLayoutBoard());
    EXPECT_EQ(workerDraws(), 1) << "drawn before the camp's layout";
    EXPECT_TRUE(board->drawnScratch.contains(worker));
    board->DrawWorld(&g);
    EXPECT_EQ(workerDraws(), 0) << "not drawn a second time";
    EXPECT_TRUE(board->drawnScratch.empty());
    board->DrawWorld(&g);
    EXPECT_EQ(workerDraws(), 1) << "the next frame draws it again";

    // A layout board no building owns draws nobody early.
    board->PredrawPersons(&g, board);
    // The board itself is no building's layout, so the call must neither draw the worker nor enter
    // him in the set; an entry would hide him from the next world pass.
    EXPECT_EQ(workerDraws(), 0);
    EXPECT_TRUE(board->drawnScratch.empty());
}

// Progress appears only when the selected building's type, its action kind and a matching order in
// the queue agree. The first three cases satisfy all of these; each later one breaks a condition:
// food at the sawmill, wood at the hut, no order in the queue, or a type that does not trade.
TEST_F(LevelHudTest, ATradeUnderWayShowsItsButtonAndProgressForTheSelectedTradingPost) {
    ASSERT_TRUE(Open(1));
    // The camp stands in for the trading posts: the trade progress asks only for the type's name.
    CBuilding* const post = board->mainBuilding;
    ASSERT_NE(post, nullptr);
    // Kept so that the camp can get its real type back at the end; the cases overwrite it.
    const std::string ownType = post->typeName;
    struct Case {
        const char* type;
        CActionKind kind;
        bool queued;
        // The button whose picture shows; null when no progress is drawn.
        Lark::CMyButton* shown;
    };
    const Case cases[] = {
            {"sawmill_money", ActionBuyWood2, true, board->buyWood2Button.get()},
            {"sawmill_money", ActionBuyWood1, true, board->buyWoodButton.get()},
            {"indian_hut", ActionBuyFood3, true, board->buyFood3Button.get()},
            {"sawmill_money", ActionBuyFood1, true, nullptr},
            {"indian_hut", ActionBuyWood3, true, nullptr},
            {"sawmill_money", ActionBuyWood2, false, nullptr},
            {"camp", ActionBuyWood2, true, nullptr},
    };
    board->selectedObject = post;
    for (const Case& c : cases) {
        post->typeName = c.type;
        post->actionKind = c.kind;
        // Emptied for every case, so an order from the case before cannot count for this one.
        board->orderQueue.clear();
        if (c.queued) {
            board->orderQueue.push_back({post, c.kind});
        }
        ForgetDrawn();
        // Both methods run for every type, so the one that does not belong to it has to stay
        // silent as well. If both drew, the background would be found twice and its corners would
        // not match.
        board->DrawSawmillTradeProgress(&g);
        board->DrawIndianHutTradeProgress(&g);
        const std::string what = std::string(c.type) + " " + std::to_string(c.kind);
        const Quads back = Drawn(board->buyWorkerProgressBackImage);
        if (c.shown == nullptr) {
            EXPECT_TRUE(back.empty()) << what;
            continue;
        }
        // Besides the position this checks the choice of picture, since each kind has to show the
        // image of its own button: the second wood kind that of buyWood2Button, not of
        // buyWoodButton.
        EXPECT_EQ(Corners(Drawn(c.shown->GetButtonImage())), (std::vector<std::pair<float, float>>{{505, 683}}))
                << what;
        // The bar pictures are 120 x 12, centred on (740, 725).
        EXPECT_EQ(Corners(back), (std::vector<std::pair<float, float>>{{680, 719}})) << what;
    }
    // Takes back the made-up orders, type, action and selection, so the camp is an ordinary camp
    // again when the test ends.
    board->orderQueue.clear();
    post->typeName = ownType;
    post->actionKind = ActionNone;
    board->selectedObject = nullptr;
}

// Forces as many panels as possible to show in one frame, so that their pictures are all asked
// for. Three levels are tried, and the failure message names the level together with the pictures
// that were not found.
TEST_F(LevelHudTest, AFrameWithEveryPanelShowingAsksForNoMissingPicture) {
    for (const int32_t level : {1, 2, 3}) {
        ASSERT_TRUE(Open(level)) << level;
        // Lives for one pass of the loop, so a missing picture is reported for the level that
        // asked for it.
        MissingResourceLog missing;
        board->selectedObject = board->mainBuilding;
        board->hiring = true;
        // Each label gets all four costs and a product, so no resource icon is skipped for want of
        // a text. The wood icon serves as the product because the label only needs some valid
        // picture to point at.
        for (auto& [button, label] : board->buttonCostTexts) {
            label.alpha = 1;
            label.goldText = u"1";
            label.woodText = u"2";
            label.foodText = u"3";
            label.coalText = u"4";
            label.productIcon = &board->woodCostImage;
            label.productText = u"5";
        }
        // The gold has to be gone before the call, so that the worker's price cannot be met and a
        // shortage panel comes up.
        board->gold = 0;
        board->ShowCommandShortage(board->mainBuilding, board->buyWorkerButton.get());
        board->frostLeft = 0.5f;
        board->frostAlpha = 1;
        // At one half, the empty box, the ticked box and the strike line are all visible at once.
        for (Lark::CLevelGoal& goal : board->goals) {
            goal.checkAlpha = 0.5f;
            goal.strikeAlpha = 0.5f;
            goal.strikeLength = 40;
        }
        board->Draw(&g);
        board->DrawOverlay(&g);
        const std::vector<std::string> unexpected = missing.unexpected();
        EXPECT_TRUE(unexpected.empty()) << level << ": " << ::testing::PrintToString(unexpected);
        board->hiring = false;
        board->frostLeft = 0;
    }
}

// Leaves the context in additive mode with filtering on, and expects the HUD to set both back
// itself. Normal mode is tried as well because the clock is not drawn there, so the reset cannot
// depend on the clock's drawing.
TEST_F(LevelHudTest, TheHudIsDrawnPlainWhateverTheWorldLeftBehindWithOrWithoutTheClock) {
    for (const bool hard : {false, true}) {
        ASSERT_TRUE(OpenInMode(hard));
        for (int32_t frame = 0; frame < 100 && board->timePanelAlpha != (hard ? 1.0f : 0.0f); ++frame) {
            Frame();
        }
        // As a highlighted, scaled person leaves the context.
        g.SetDrawMode(Lark::Graphics::DrawModeAdditive);
        g.SetLinearFiltering(true);
        ForgetDrawn();
        board->DrawHud(&g);
        for (const Lark::CImageInfo* const image :
             {&board->hudImage, &board->resourcesPanelImage, &board->cuttingHudImage, &board->checkboxOffImage}) {
            const Quads quads = Drawn(*image);
            // Without this an undrawn picture would pass, since the loop below would have nothing
            // to check.
            ASSERT_FALSE(quads.empty()) << image->name << (hard ? " hard" : " normal");
            for (const Quad& quad : quads) {
                EXPECT_EQ(quad.blend, 1) << image->name << (hard ? " hard" : " normal");
                EXPECT_FALSE(quad.filtered) << image->name << (hard ? " hard" : " normal");
            }
        }
    }
}

}  // namespace
