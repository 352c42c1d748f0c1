/*
 * Runs in-level dialogs written as short XML strings and checks their timing, clicks, letters,
 * speaker, log lines and skip button. One update is 0.01 s of dialog time, so the tests count
 * updates: the box takes 50 to fade in, then a phrase runs its show time and fades out in 50 more.
 * HandleClick returns true when the dialog keeps a click, while presses on the HUD go through
 * OnClickSkip. A phrase that was ended early is recognised by elapsed standing at showTime + 5.
 */
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../app/GameAppStarter.h"
#include "../world/PlainTarget.h"
#include "GameDialogFixture.h"
#include "game/scenes/CBaseBoard.h"
#include "support/FakeLevelContext.h"

namespace {

using GameDialog = GameDialogFixture;

// Updates until one reports the end, that one counted; at most 500.
int32_t UpdatesToEnd(CGameDialog& dialog) {
    // The count starts at 1 because the update that reports the end leaves the loop before the
    // increment. A dialog that does not end gives 500, so callers compare with less than 500.
    int32_t updates = 1;
    while (!dialog.Update() && updates < 500) {
        ++updates;
    }
    return updates;
}

// One update less or more than the exact count: single-precision sums of 0.02 land either side.
void ExpectUpdates(int32_t updates, int32_t expected) {
    EXPECT_GE(updates, expected - 1);
    EXPECT_LE(updates, expected + 1);
}

// Speech runs at 40 characters a second: 100 / 40 = 2.5 s and 20 / 40 = 0.5 s. The show time is 15
// s for 100 characters but the same 7 s for 20 and for none. A phrase without a text attribute
// gets 10 s for both, while an id the table lacks counts as a text of length 0.
TEST_F(GameDialog, ThePhraseTimesFollowTheLengthOfItsText) {
    struct Row {
        const char* phrase;
        size_t length;
        float showTime;
        float talkDuration;
    };
    const std::vector<Row> rows = {
            {R"(<p text="900"/>)", 100, 15, 2.5f},
            {R"(<p text="901"/>)", 20, 7, 0.5f},
            {R"(<p/>)", 0, 10, 10},
            {R"(<p text="4321"/>)", 0, 7, 0},
    };
    for (const Row& row : rows) {
        const auto dialog = Dialog(row.phrase);
        ASSERT_EQ(dialog->GetPhraseCount(), 1) << row.phrase;
        const CDialogPhrase& phrase = *dialog->GetPhrase(0);
        EXPECT_EQ(phrase.text.size(), row.length) << row.phrase;
        EXPECT_FLOAT_EQ(phrase.showTime, row.showTime) << row.phrase;
        EXPECT_FLOAT_EQ(phrase.talkDuration, row.talkDuration) << row.phrase;
    }
}

// The clock of a phrase waits for the box, so the two stretches are measured apart: 50 updates of
// fade-in, then (7 + 0.5) / 0.01 = 750 updates until the index moves on.
TEST_F(GameDialog, APhraseEndingByTimeShowsForItsShowTimeOnceTheBoxStandsThenFadesInHalfASecond) {
    const auto dialog = Dialog(R"(<p text="901"/><p text="900"/>)");
    EXPECT_EQ(dialog->GetCurrentPhraseIndex(), 0);
    ExpectUpdates(UpdatesUntil(*dialog, [&] { return dialog->GetBoxAlpha() >= 1; }), 50);
    // The phrase's time starts with the update that completes the box.
    EXPECT_FLOAT_EQ(dialog->GetPhrase(0)->elapsed, 0.01f);
    const int32_t shown = UpdatesUntil(*dialog, [&] { return dialog->GetCurrentPhraseIndex() == 1; });
    // 7 s shown, then 0.5 s of fading out.
    ExpectUpdates(shown, 750);
    EXPECT_EQ(dialog->GetCurrentPhrase()->alpha, 0);
}

// The long text is needed because it speaks for 2.5 s and is still speaking once its fade-in is
// complete. The short one speaks for 0.5 s, so the first click could find its text already
// complete.
TEST_F(GameDialog, AClickCompletesTheTextTheNextEndsThePhraseWhichThenFadesInHalfASecond) {
    const auto dialog = Dialog(R"(<p text="900"/><p text="901"/>)");
    ShowFirstPhrase(*dialog);
    UpdatesUntil(*dialog, [&] { return dialog->GetPhrase(0)->alpha >= 1; });
    CDialogPhrase& phrase = *dialog->GetPhrase(0);
    ASSERT_TRUE(phrase.IsTalking());

    EXPECT_TRUE(dialog->HandleClick(nullptr)) << "a modal phrase swallows the click";
    EXPECT_FLOAT_EQ(phrase.talkElapsed, phrase.talkDuration);
    EXPECT_FLOAT_EQ(phrase.GetShownShare(), 1);
    EXPECT_LT(phrase.elapsed, phrase.showTime) << "the first click only completes the text";

    dialog->HandleClick(nullptr);
    // The second click moves elapsed to 15 + 5 = 20 s. That is beyond the show time, so what
    // remains is the fade and not the rest of the 15 s.
    EXPECT_FLOAT_EQ(phrase.elapsed, phrase.showTime + 5);
    ExpectUpdates(UpdatesUntil(*dialog, [&] { return dialog->GetCurrentPhraseIndex() == 1; }), 50);
}

// A HUD press differs from a click on the dialog: while the speaker talks it ends the phrase at
// once, without completing the text first. After the talk it changes nothing. With skip_by_click
// set to 0 it completes the text but leaves the clock alone.
TEST_F(GameDialog, AHudPressEndsAPhraseOnlyWhileItsSpeakerTalks) {
    struct Row {
        const char* phrase;
        bool talkOver;
        bool ended;
        bool textComplete;
    };
    const std::vector<Row> rows = {
            {R"(<p text="900"/>)", false, true, false},
            {R"(<p text="900"/>)", true, false, true},
            {R"(<p text="900" skip_by_click="0"/>)", false, false, true},
    };
    for (const Row& row : rows) {
        const auto dialog = Dialog(row.phrase);
        ShowFirstPhrase(*dialog);
        CDialogPhrase& phrase = *dialog->GetPhrase(0);
        if (row.talkOver) {
            UpdatesUntil(*dialog, [&] { return !phrase.IsTalking(); });
        }
        const float elapsed = phrase.elapsed;
        dialog->OnClickSkip();
        EXPECT_EQ(phrase.elapsed == phrase.showTime + 5, row.ended) << row.phrase << " " << row.talkOver;
        EXPECT_EQ(row.ended || phrase.elapsed == elapsed, true) << row.phrase << " " << row.talkOver;
        EXPECT_EQ(!phrase.IsTalking(), row.textComplete) << row.phrase << " " << row.talkOver;
    }
}

// Both skip attributes are off, so neither time nor an ordinary click ends the step. The camp's
// click returns false from HandleClick and so goes on to the building as well. It comes last
// because it ends the phrase, at 7 + 5 = 12 s.
TEST_F(GameDialog, OnTheCampStepOnlyTheCampEndsThePhraseAndItsClickPassesOn) {
    const auto dialog = Dialog(
            R"(<p text="901" special_marker="tutorial_click_on_main_building" skip_by_time="0" skip_by_click="0"/>)");
    ShowFirstPhrase(*dialog);
    PlainTarget farm(100, 100, "farm");
    PlainTarget camp(200, 200, "camp");
    CDialogPhrase& phrase = *dialog->GetPhrase(0);
    EXPECT_TRUE(dialog->HandleClick(&farm));
    EXPECT_TRUE(dialog->HandleClick(nullptr));
    EXPECT_LT(phrase.elapsed, phrase.showTime);
    EXPECT_FALSE(dialog->IsClickAllowed(&farm));
    EXPECT_TRUE(dialog->IsClickAllowed(&camp));
    EXPECT_FALSE(dialog->HandleClick(&camp));
    EXPECT_FLOAT_EQ(phrase.elapsed, phrase.showTime + 5);
}

// The targets separate the ways of matching. The mirrored bridge and river have a name of their
// own and share just the baseType with the plain ones, so comparing names would miss them. The two
// luggages share their baseType, so that step has to look at the name.
TEST_F(GameDialog, EachMarkerLetsThroughTheObjectItWaitsFor) {
    PlainTarget bridge(0, 0, "bridge_mirror");
    bridge.baseType = "bridge";
    PlainTarget fishRiver(0, 0, "fish_river_mirror");
    fishRiver.baseType = "fish_river";
    PlainTarget foundry(0, 0, "golden_foundry");
    PlainTarget luggage(0, 0, "luggage_01");
    luggage.baseType = "luggage";
    PlainTarget otherLuggage(0, 0, "luggage_02");
    otherLuggage.baseType = "luggage";
    PlainTarget mine(0, 0, "gold_mine");
    struct Row {
        const char* marker;
        CInteractionObj* required;
        CInteractionObj* other;
        // True for the steps that let through the phrase's target; the test sets it by hand, as
        // the XML here names none.
        bool targetIsRequired;
    };
    const std::vector<Row> rows = {
            {"tutorial_click_on_broken_bridge", &bridge, &mine, false},
            {"select_fish_river", &fishRiver, &bridge, false},
            {"tutorial_golden_foundry", &foundry, &mine, false},
            {"minigame_tutorial", &luggage, &otherLuggage, false},
            {"tutorial_click_on_research_point", &mine, &bridge, true},
            {"tutorial_select_gold_mine", &mine, &bridge, true},
            {"some_other_step", &mine, &bridge, true},
    };
    for (const Row& row : rows) {
        const auto dialog = Dialog(std::string(R"(<p text="901" skip_by_time="0" skip_by_click="0" special_marker=")") +
                                   row.marker + "\"/>");
        ShowFirstPhrase(*dialog);
        CDialogPhrase& phrase = *dialog->GetPhrase(0);
        if (row.targetIsRequired) {
            phrase.target = row.required;
        }
        EXPECT_TRUE(dialog->IsClickAllowed(row.required)) << row.marker;
        EXPECT_FALSE(dialog->IsClickAllowed(row.other)) << row.marker;
        EXPECT_FALSE(dialog->IsClickAllowed(nullptr)) << row.marker;
        EXPECT_TRUE(dialog->HandleClick(row.other)) << row.marker;
        EXPECT_LT(phrase.elapsed, phrase.showTime) << row.marker;
        EXPECT_FALSE(dialog->HandleClick(row.required)) << row.marker;
        // A marker without a required object lets its target through without ending the step.
        const bool ends = std::string(row.marker) != "some_other_step";
        EXPECT_EQ(phrase.elapsed == phrase.showTime + 5, ends) << row.marker;
    }
}

TEST_F(GameDialog, AModalPhraseSwallowsEveryClickANonModalOneLetsEveryClickThrough) {
    PlainTarget farm(100, 100, "farm");
    for (const bool modal : {true, false}) {
        const auto dialog = Dialog(std::string(R"(<p text="900" modal=")") + (modal ? "1" : "0") + "\"/>");
        ShowFirstPhrase(*dialog);
        EXPECT_EQ(dialog->HandleClick(&farm), modal);
        EXPECT_EQ(dialog->HandleClick(nullptr), modal);
        EXPECT_FALSE(dialog->IsClickAllowed(&farm)) << "without a target nothing is picked";
    }
    // A phrase is modal unless told otherwise, so this one would keep the click if it were open.
    // Close lifts that at once, before any update of the fade.
    const auto closed = Dialog(R"(<p text="900"/>)");
    closed->Close();
    EXPECT_FALSE(closed->HandleClick(&farm));
    EXPECT_TRUE(closed->IsClickAllowed(&farm));
}

TEST_F(GameDialog, ALetterTakesThePlaceOfTheBoxAndTheSpeakerTillTheNextPhraseBringsThemBack) {
    const std::string root = std::string("person_xml=\"") + kSpeaker + "\"";
    const auto dialog = Dialog(R"(<p text="901"/><p text="902" letter_phrase="1"/><p text="901"/>)", root);
    Lark::CBaseBoard* const speaker = dialog->GetSpeakerScene();
    ASSERT_NE(speaker, nullptr);
    UpdatesUntil(*dialog, [&] { return dialog->GetCaptionAlpha() >= 1; });
    EXPECT_FLOAT_EQ(speaker->GetSceneAlpha(), 1);
    EXPECT_TRUE(skipButton.IsMouseVisible());
    dialog->GetPhrase(0)->End();
    UpdatesUntil(*dialog, [&] { return dialog->GetCurrentPhraseIndex() == 1; });
    UpdatesUntil(*dialog, [&] { return dialog->GetLetterAlpha() >= 1; });
    EXPECT_EQ(dialog->GetBoxAlpha(), 0);
    EXPECT_EQ(dialog->GetCaptionAlpha(), 0);
    EXPECT_TRUE(dialog->IsSceneHiddenForLetter());
    // The speaker may still be partly visible here, so the check is on the direction of its fade
    // and not on an alpha of 0.
    EXPECT_TRUE(speaker->IsSceneFadingOut());
    EXPECT_FALSE(skipButton.IsMouseVisible()) << "the letter takes the clicks";
    dialog->GetPhrase(1)->End();
    UpdatesUntil(*dialog, [&] { return dialog->GetCurrentPhraseIndex() == 2; });
    UpdatesUntil(*dialog, [&] { return dialog->GetBoxAlpha() >= 1; });
    EXPECT_EQ(dialog->GetLetterAlpha(), 0);
    EXPECT_FALSE(dialog->IsSceneHiddenForLetter());
    EXPECT_TRUE(skipButton.IsMouseVisible());
    // The speaker gets a wait of its own, cut at 200 updates or 2 s, since it need not be back
    // together with the box. Running out of updates does not fail by itself; the check after it
    // does.
    UpdatesUntil(
            *dialog, [&] { return speaker->GetSceneAlpha() >= 1; }, 200);
    EXPECT_FLOAT_EQ(speaker->GetSceneAlpha(), 1) << "the speaker is back";
}

TEST_F(GameDialog, AnUnreadableFileOrAMissingSpeakerOrButtonNeitherFailsNorBlocksItsOwner) {
    // The text breaks off inside a tag, so nothing of it is used: the dialog has no phrases and
    // stands at the default position.
    program.write(kPath, "<dialog><p text=\"900\"");
    CGameDialog unreadable(kPath, &skipButton, nullptr);
    EXPECT_EQ(unreadable.GetPhraseCount(), 0);
    EXPECT_EQ(unreadable.GetPosition().x, CGameDialog::kDefaultX);
    EXPECT_TRUE(unreadable.AllowsPersonsUpdate());
    EXPECT_TRUE(unreadable.Update()) << "nothing to show: the box is already gone";

    program.write(kPath, "<dialog position=\"100 200\"><p text=\"901\"/></dialog>");
    CGameDialog bare(kPath, nullptr, nullptr);
    EXPECT_EQ(bare.GetSpeakerScene(), nullptr);
    EXPECT_TRUE(bare.HandleClick(nullptr));
    bare.OnClickSkip();
    bare.Draw(&g);
    bare.Close();
    // The box had faded in a little: it fades out again, and then the dialog is over.
    EXPECT_LT(UpdatesToEnd(bare), 500);

    const std::string missingScene = "person_xml=\"data/game_dialogs/no_such_speaker.xml\"";
    const auto lost = Dialog(R"(<p text="901"/>)", missingScene);
    // The scene object exists even though its file does not, so closing still goes through the
    // speaker's fade. That fade has to finish with nothing in it, or the dialog would not end.
    ASSERT_NE(lost->GetSpeakerScene(), nullptr);
    lost->Close();
    EXPECT_LT(UpdatesToEnd(*lost), 500) << "an empty speaker fades too";
}

// A speaker file that cannot be read is reported in the scene's words, one that is readable but
// holds no Object element in the dialog's. No file may get both lines, which is why the lines
// naming it are counted before the words are compared.
TEST_F(GameDialog, AMissingDamagedOrEmptySpeakerFileIsSaidInOneLineAndThePhrasesStillShow) {
    const std::string speaker = "data/game_dialogs/lost_speaker.xml";
    struct Case {
        const char* what;
        // None is written without it.
        const char* content;
        std::string said;
    };
    const std::string empty = std::string("Dialog ") + kPath + ": its speaker file " + speaker +
                              " holds no Object element; the dialog shows no speaker";
    const std::vector<Case> cases = {
            {"missing", nullptr,
             "Scene objects " + speaker + " cannot be read (there is no such file); the scene goes without them"},
            {"damaged", "<speaker><Object image=\"images/speakers/mayor\"",
             "Scene objects " + speaker + " cannot be read (not well-formed XML"},
            {"without objects", "<speaker><Thing/></speaker>", empty},
            {"a dialog file", "<dialog position=\"100 200\"><p text=\"901\"/></dialog>", empty},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove(program.path() / speaker);
        if (row.content != nullptr) {
            program.write(speaker, row.content);
        }
        engineLog.clear();
        const auto dialog = Dialog(R"(<p text="901"/><p text="901"/>)", "person_xml=\"" + speaker + "\"");
        std::vector<std::string> said;
        for (const std::string& line : engineLog.lines()) {
            if (line.find(speaker) != std::string::npos) {
                said.push_back(line);
            }
        }
        ASSERT_EQ(said.size(), 1u) << testing::PrintToString(engineLog.lines());
        // Compared by its beginning, because the line for the damaged file goes on after the words
        // given in the row.
        EXPECT_EQ(said[0].substr(0, row.said.size()), row.said);
        // The dialog goes on without its speaker: its first phrase shows as it would with one.
        ShowFirstPhrase(*dialog);
        EXPECT_EQ(dialog->GetCurrentPhraseIndex(), 0);
        EXPECT_FALSE(dialog->Update());
    }
}

// Phrases are counted from 0, so 4321 belongs to phrase 1 and x to phrase 3. Phrase 2 has no text
// attribute and is not reported. The whole log is compared, so an extra line would fail too.
TEST_F(GameDialog, APhraseWhoseTextIsNotInTheTableIsSaidInOneLineAndShowsBlank) {
    engineLog.clear();
    const auto dialog = Dialog(R"(<p text="901"/><p text="4321"/><p/><p text="x"/><p text="900"/>)");
    ASSERT_EQ(dialog->GetPhraseCount(), 5);
    EXPECT_TRUE(dialog->GetPhrase(1)->text.empty());
    const std::string dialogFile = std::string("Dialog ") + kPath;
    // The opening, with the count of updates, is said first: a driver of the game reads it.
    EXPECT_EQ(engineLog.lines(),
              (std::vector<std::string>{
                      std::string("Dialog: ") + kPath + " opened at update 0",
                      dialogFile + ", phrase 1: its text 4321 is not in the text table; the phrase shows blank",
                      dialogFile + ", phrase 3: its text x is not in the text table; the phrase shows blank"}));
}

// Closing has two stages of half a second: the box with its phrase takes 50 updates, then the
// speaker another 50. The persons are released by Close itself, before either fade.
TEST_F(GameDialog, ClosingFadesTheRunningPhraseWithTheBoxAndThenTheSpeaker) {
    const std::string root = std::string("person_xml=\"") + kSpeaker + "\"";
    const auto dialog = Dialog(R"(<p text="900"/><p text="901"/>)", root);
    ShowFirstPhrase(*dialog);
    UpdatesUntil(*dialog, [&] { return dialog->GetPhrase(0)->alpha >= 1; });
    EXPECT_FALSE(dialog->AllowsPersonsUpdate());
    dialog->Close();
    EXPECT_TRUE(dialog->AllowsPersonsUpdate());
    ExpectUpdates(UpdatesUntil(*dialog, [&] { return dialog->GetBoxAlpha() == 0; }), 50);
    EXPECT_EQ(dialog->GetPhrase(0)->alpha, 0);
    EXPECT_EQ(dialog->GetCurrentPhraseIndex(), 0) << "the rest is not shown";
    ExpectUpdates(UpdatesToEnd(*dialog), 50);
    EXPECT_TRUE(dialog->Update()) << "and it stays over";
}

// The permission belongs to the phrase and not to the dialog: it lapses as soon as the second
// phrase, which lacks the attribute, becomes current.
TEST_F(GameDialog, ThePersonsMoveOnlyDuringAPhraseThatAsksForThem) {
    const auto dialog = Dialog(R"(<p text="901" need_persons_update="1"/><p text="901"/>)");
    ShowFirstPhrase(*dialog);
    EXPECT_TRUE(dialog->AllowsPersonsUpdate());
    dialog->GetPhrase(0)->End();
    UpdatesUntil(*dialog, [&] { return dialog->GetCurrentPhraseIndex() == 1; });
    EXPECT_FALSE(dialog->AllowsPersonsUpdate());
}

// The wolf and the bought worker are each tried on their own marker and on the other's. The last
// row reports an added worker with a null argument, which leaves the phrase running. Time is
// switched off so that it cannot be what ends a phrase.
TEST_F(GameDialog, TheTutorialEventsEndOnlyThePhraseThatWaitsForThem) {
    struct Row {
        const char* marker;
        std::function<void(CGameDialog&)> event;
        bool ends;
    };
    const std::vector<Row> rows = {
            {"tutorial_wolf", [](CGameDialog& dialog) { dialog.OnWolfTutorial(); }, true},
            {"tutorial_wolf", [](CGameDialog& dialog) { dialog.OnWorkerBought(); }, false},
            {"tutorial_buy_worker", [](CGameDialog& dialog) { dialog.OnWorkerBought(); }, true},
            {"tutorial_buy_worker", [](CGameDialog& dialog) { dialog.OnWolfTutorial(); }, false},
            {"tutorial_click_add_worker", [](CGameDialog& dialog) { dialog.OnWorkerAdded(nullptr); }, false},
    };
    for (const Row& row : rows) {
        const auto dialog =
                Dialog(std::string(R"(<p text="901" skip_by_time="0" special_marker=")") + row.marker + "\"/>");
        ShowFirstPhrase(*dialog);
        row.event(*dialog);
        const CDialogPhrase& phrase = *dialog->GetPhrase(0);
        EXPECT_EQ(phrase.elapsed == phrase.showTime + 5, row.ends) << row.marker;
    }
}

TEST_F(GameDialog, TheSkipButtonStandsUnderTheBoxFollowsTheSpeakerAndHidesWithTheDialog) {
    const std::string root = std::string("position=\"400 300\" person_xml=\"") + kSpeaker + "\"";
    auto dialog = Dialog(R"(<p text="901"/>)", root);
    EXPECT_TRUE(skipButton.IsVisible());
    EXPECT_TRUE(skipButton.IsSkippedInTree()) << "the dialog draws it";
    // With the position at 400 300, the button's corner lies 125 to the left and 191 below, and
    // the speaker's scroll offset 150 to the left and 35 below.
    EXPECT_EQ(skipButton.GetRect().x, 275);
    EXPECT_EQ(skipButton.GetRect().y, 491);
    EXPECT_EQ(skipButton.GetAlphaFactor(), 0);
    EXPECT_EQ(dialog->GetSpeakerScene()->GetScrollOffset().x, 250);
    EXPECT_EQ(dialog->GetSpeakerScene()->GetScrollOffset().y, 335);
    // Ten updates leave the fade unfinished, so equal alphas show that the button follows the
    // speaker; after a full fade both could be 1 independently.
    for (int32_t update = 0; update < 10; ++update) {
        dialog->Update();
    }
    EXPECT_FLOAT_EQ(skipButton.GetAlphaFactor(), dialog->GetSpeakerScene()->GetSceneAlpha());
    EXPECT_GT(skipButton.GetAlphaFactor(), 0);
    // The button belongs to the fixture and outlives the dialog, so destroying the dialog has to
    // hide it and take its mouse input away.
    dialog.reset();
    EXPECT_FALSE(skipButton.IsVisible());
    EXPECT_FALSE(skipButton.IsMouseVisible());
    EXPECT_EQ(skipButton.GetAlphaFactor(), 0);
}

TEST_F(GameDialog, ThePositionAndArrowPlacesAreTakenOnlyWithExactlyTwoNumbers) {
    struct Row {
        const char* position;
        float x;
        float y;
    };
    // Anything but two accepted numbers falls back to 300 400 as a whole, so the lone 120 is not
    // kept even as x. The last row has two parts, but 1e30 is refused and the valid 5 is dropped
    // with it.
    const std::vector<Row> rows = {{"120 80", 120, 80}, {"120", 300, 400}, {"1 2 3", 300, 400}, {"1e30 5", 300, 400}};
    for (const Row& row : rows) {
        const auto dialog = Dialog(R"(<p/>)", std::string("position=\"") + row.position + "\"");
        EXPECT_EQ(dialog->GetPosition().x, row.x) << row.position;
        EXPECT_EQ(dialog->GetPosition().y, row.y) << row.position;
    }
    const auto arrows =
            Dialog(R"(<p arrow_image="images/dialogs/arrow_tutorial" arrow_pos="200 230" arrow_angle="90"/>)"
                   R"(<p arrow_image="images/dialogs/arrow_tutorial" arrow_pos="200"/><p arrow_pos="1 2"/>)");
    ASSERT_EQ(arrows->GetPhraseCount(), 3);
    ASSERT_NE(arrows->GetPhrase(0)->arrow, nullptr);
    EXPECT_EQ(arrows->GetPhrase(0)->arrow->GetPosition().x, 200);
    EXPECT_EQ(arrows->GetPhrase(0)->arrow->GetPosition().y, 230);
    EXPECT_FLOAT_EQ(arrows->GetPhrase(0)->arrow->GetAngle(), 90);
    EXPECT_EQ(arrows->GetPhrase(0)->arrow->GetAlpha(), 0);
    ASSERT_NE(arrows->GetPhrase(1)->arrow, nullptr);
    EXPECT_NE(arrows->GetPhrase(1)->arrow->GetPosition().x, 200);
    EXPECT_EQ(arrows->GetPhrase(2)->arrow, nullptr) << "no arrow without its image";
}

// The similar name comes first, while the flag is still unset, and must not set it. The second
// path has capitals and backslashes and still counts. The flag is written during construction,
// with no update run, so the active user has to exist before that.
TEST_F(GameDialog, TheEndGameDialogMarksTheActiveUserHoweverItsPathIsWritten) {
    MakeAnnAtLevel(app, 1);
    Lark::CUserProfile& user = *app.GetActiveUser();
    const CGameDialog other("data/game_dialogs/dialog_end_game_2.xml", nullptr, nullptr);
    EXPECT_NE(user.GetFlag("was_game_end_dialog"), "yes");
    const CGameDialog shouted("DATA\\GAME_DIALOGS\\DIALOG_END_GAME.XML", nullptr, nullptr);
    EXPECT_EQ(user.GetFlag("was_game_end_dialog"), "yes");
}

// The search runs during construction, as both dialogs are destroyed without an update. The
// owner's log is not cleared in between, so a count still at 1 means the second dialog did not
// ask.
TEST_F(GameDialog, TheRobberTutorialAsksTheLevelThatOwnsItForItsRobber) {
    FakeLevelContext owner;
    Dialog(R"(<p text="901" special_marker="tutorial_robber"/>)", "", &owner).reset();
    EXPECT_EQ(owner.log.count("FindActiveRobber"), 1);
    Dialog(R"(<p text="901"/><p special_marker="tutorial_robber"/>)", "", &owner).reset();
    EXPECT_EQ(owner.log.count("FindActiveRobber"), 1) << "only a first phrase of the tutorial";
}

}  // namespace
