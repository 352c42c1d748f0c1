/*
 * Checks a level's abilities from charging to effect: which buttons a level offers, how they
 * charge, what a press does to the other abilities and how speed, frozen time, introductions and
 * the closing sound follow. Open builds a board from ability records, and Updates then moves it on
 * in steps of 0.01 s. An ability's state is kept in a map under its button, and the button's
 * disabled flag tells whether it is still charging. Tests stop just before and just after a
 * boundary, since sums of small steps may miss it by one update.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AbilityBoardFixture.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/LevelHudDrawing.h"

using Lark::CAbilitySettings;
using Lark::CMyButton;

namespace {

// The demo's rules: what each ability needs and how long it charges and works.
std::vector<CAbilitySettings> DemoLikeRecords() {
    // The numbers of a record are, in order, the first level that has the ability, its charge time
    // and its work time in seconds, and its place in the row.
    return {AbilityBoardTest::Record("fast_run", 2, 30, 8, 0), AbilityBoardTest::Record("fast_work", 3, 40, 8, 1),
            AbilityBoardTest::Record("froze_time", 3, 45, 6, 2),
            AbilityBoardTest::Record("drop_resources", 4, 40, 10, 3)};
}

std::vector<std::string> ButtonNames(const ScriptedBoard& board) {
    std::vector<std::string> names;
    // The names follow the order of the buttons, so comparing the list checks the order as well. A
    // button without a state makes at throw, which fails the test.
    for (const auto& button : board.abilityButtons) {
        names.push_back(board.abilities.at(button.get()).name);
    }
    return names;
}

TEST_F(AbilityBoardTest, AnAbilityHasAButtonFromItsLevelOnAndFrozenTimeOnlyInHardMode) {
    const struct {
        int32_t level;
        bool hard;
        std::vector<std::string> names;
    } cases[] = {
            {1, false, {}},
            {1, true, {}},
            {2, false, {"fast_run"}},
            {3, false, {"fast_run", "fast_work"}},
            {3, true, {"fast_run", "fast_work", "froze_time"}},
            {4, false, {"fast_run", "fast_work", "drop_resources"}},
            {4, true, {"fast_run", "fast_work", "froze_time", "drop_resources"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.hard ? " hard" : " normal"));
        Open(c.level, DemoLikeRecords(), c.hard);
        EXPECT_EQ(ButtonNames(*board), c.names);
        // Ids run on without gaps even when an ability is left out: at level 4 in normal mode
        // froze_time has no button, and the three others take the first three ids.
        int32_t id = Lark::CGameBoard::kFirstAbilityButtonId;
        for (const auto& button : board->abilityButtons) {
            EXPECT_EQ(button->GetId(), id++);
            EXPECT_TRUE(button->IsDisabled());
            EXPECT_TRUE(button->IsSkippedInTree());
            EXPECT_EQ(board->buttonLabels.at(button.get()).alpha, 0);
        }
    }
}

TEST_F(AbilityBoardTest, OnlyTheKnownAbilitiesGetButtonsAndTheResourceAbilityNoLabel) {
    // The record named jump asks for level 0, so it is its name and not the level that keeps it
    // from getting a button.
    Open(5, {Record("fast_res", 5, 30, 8, 0), Record("jump", 0, 30, 8, 1), Record("fast_run", 5, 30, 8, 2)});
    EXPECT_EQ(ButtonNames(*board), (std::vector<std::string>{"fast_res", "fast_run"}));
    EXPECT_EQ(board->buttonLabels.at(Button("fast_res")).text, u"");
    EXPECT_EQ(board->buttonLabels.at(Button("fast_run")).text, Lark::GameText(230));
}

TEST_F(AbilityBoardTest, ButtonsStandCentredAlongTheTopInTheOrderOfTheRules) {
    // Neighbours stand 64 apart around x = 480: a single button is at 480, three are at 416, 480
    // and 544. In the last case places 105, 120 and 130 set the order, not the order of the
    // records.
    const struct {
        std::string label;
        std::vector<CAbilitySettings> records;
        // Names from left to right and their x.
        std::vector<std::string> names;
        std::vector<int32_t> xs;
    } cases[] = {
            {"three in list order",
             {Record("fast_run", 0, 30, 8, 0), Record("fast_work", 0, 30, 8, 1), Record("drop_resources", 0, 30, 8, 2)},
             {"fast_run", "fast_work", "drop_resources"},
             {416, 480, 544}},
            {"one", {Record("fast_work", 0, 30, 8, 0)}, {"fast_work"}, {480}},
            // Positions far down a long list of rules still order the row.
            {"positions beyond a hundred",
             {Record("fast_run", 0, 30, 8, 130), Record("fast_work", 0, 30, 8, 105),
              Record("drop_resources", 0, 30, 8, 120)},
             {"fast_work", "drop_resources", "fast_run"},
             {416, 480, 544}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Open(4, c.records);
        ASSERT_EQ(board->abilityButtons.size(), c.names.size());
        for (size_t k = 0; k < c.names.size(); ++k) {
            const CMyButton* const button = Button(c.names[k]);
            ASSERT_NE(button, nullptr) << c.names[k];
            EXPECT_EQ(button->GetX(), c.xs[k]) << c.names[k];
            EXPECT_EQ(button->GetY(), 41) << c.names[k];
        }
    }
}

// The used ability's charge time of 60 is taken from the other's progress, which is first capped
// at its own charge time and ends no lower than 0. So 80 of 90 leaves 20, while 70 of 60 counts as
// 60 and leaves 0, not 10. A ready ability has progress 0 but counts as fully charged.
TEST_F(AbilityBoardTest, UsingAnAbilityDrainsTheChargeOfEveryAbility) {
    const struct {
        std::string label;
        float otherChargeTime;
        float otherProgress;
        bool otherReady;
        float expected;
    } cases[] = {
            {"less charged than the used one charges", 60, 50, false, 0},
            {"a longer charge keeps what is beyond", 90, 80, false, 20},
            {"progress beyond its own charge time counts as full", 60, 70, false, 0},
            {"a ready ability charges again", 60, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Open(4, {Record("fast_run", 0, 60, 8, 0), Record("fast_work", 0, c.otherChargeTime, 8, 1)});
        State("fast_work").chargeProgress = c.otherProgress;
        Button("fast_work")->SetDisabled(!c.otherReady);
        Button("fast_run")->SetDisabled(false);
        EXPECT_TRUE(board->ActivateAbility(Button("fast_run")->GetId()));
        EXPECT_FLOAT_EQ(State("fast_work").chargeProgress, c.expected);
        EXPECT_TRUE(Button("fast_work")->IsDisabled());
        EXPECT_TRUE(Button("fast_run")->IsDisabled());
        EXPECT_TRUE(State("fast_run").active);
        EXPECT_FLOAT_EQ(State("fast_run").workLeft, 8);
        EXPECT_FALSE(State("fast_work").active);
    }
}

TEST_F(AbilityBoardTest, APressTakenByNoAbilityOrByOneWithoutChargeTimeGoesOn) {
    Open(4, {Record("fast_run", 0, 0, 8, 0), Record("fast_work", 0, 30, 8, 1)});
    State("fast_work").chargeProgress = 12;
    EXPECT_FALSE(board->ActivateAbility(1));
    // Two abilities take the first two ids, so this is the id just past the last button.
    EXPECT_FALSE(board->ActivateAbility(Lark::CGameBoard::kFirstAbilityButtonId + 2));
    // Without a charge time the ability runs, but drains nothing and leaves the press to others.
    EXPECT_FALSE(board->ActivateAbility(Button("fast_run")->GetId()));
    EXPECT_TRUE(State("fast_run").active);
    EXPECT_FLOAT_EQ(State("fast_work").chargeProgress, 12);
}

// After 150 + 49 = 199 updates the charge stands near 1.99 of 2 s, and after 201 it is over.
// Progress then returns to 0 and stays there while the ability is ready, so readiness must be read
// from the button.
TEST_F(AbilityBoardTest, AnAbilityChargesWhileDisabledAndIsReadyAfterItsChargeTime) {
    Open(4, {Record("fast_run", 0, 2, 8, 0)});
    Updates(150);
    EXPECT_NEAR(State("fast_run").chargeProgress, 1.5f, 0.001f);
    EXPECT_TRUE(Button("fast_run")->IsDisabled());
    Updates(49);
    EXPECT_TRUE(Button("fast_run")->IsDisabled());
    Updates(2);
    EXPECT_FALSE(Button("fast_run")->IsDisabled());
    EXPECT_EQ(State("fast_run").chargeProgress, 0);
    Updates(10);
    EXPECT_EQ(State("fast_run").chargeProgress, 0);
}

TEST_F(AbilityBoardTest, TheSpeedFactorRisesToItsMultiplierInOneSecondHoldsAndFallsBack) {
    const struct {
        std::string name;
        float Lark::CGameBoard::*factor;
        float Lark::CGameBoard::*other;
    } cases[] = {
            {"fast_run", &Lark::CGameBoard::runSpeedFactor, &Lark::CGameBoard::workSpeedFactor},
            {"fast_work", &Lark::CGameBoard::workSpeedFactor, &Lark::CGameBoard::runSpeedFactor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(4, {Record(c.name, 0, 30, 4, 0)});
        // The press works although nothing has been charged yet: ActivateAbility does not ask
        // whether the button is disabled, which spares the test 30 s of updates.
        ASSERT_TRUE(board->ActivateAbility(Button(c.name)->GetId()));
        // The factor climbs by 0.01 an update, to about 1.99 after 99, and is held at exactly 2
        // after 101. At 101 + 297 = 398 updates the 4 s are not yet over, at 401 they are. The
        // fall takes another hundred or so and ends at exactly 1.
        Updates(99);
        EXPECT_LT((*board).*c.factor, 2.0f);
        EXPECT_GT((*board).*c.factor, 1.98f);
        Updates(2);
        EXPECT_EQ((*board).*c.factor, 2.0f);
        // Four seconds of work in all: it holds until they are over.
        Updates(297);
        EXPECT_TRUE(State(c.name).active);
        EXPECT_EQ((*board).*c.factor, 2.0f);
        Updates(3);
        EXPECT_FALSE(State(c.name).active);
        EXPECT_LT((*board).*c.factor, 2.0f);
        Updates(96);
        EXPECT_GT((*board).*c.factor, 1.0f);
        Updates(4);
        EXPECT_EQ((*board).*c.factor, 1.0f);
        EXPECT_EQ((*board).*c.other, 1.0f);
    }
}

TEST_F(AbilityBoardTest, FrozenTimeStopsTheClockWhileItWorksAndTheFrostFollowsIt) {
    // Hard mode is needed here, as froze_time gets no button without it.
    Open(4, {Record("froze_time", 0, 30, 2, 0)}, true);
    ASSERT_TRUE(board->ActivateAbility(Button("froze_time")->GetId()));
    EXPECT_TRUE(board->timeFrozen);
    Updates(49);
    EXPECT_LT(board->frostAlpha, 1.0f);
    Updates(2);
    EXPECT_EQ(board->frostAlpha, 1.0f);
    // This is the share of the work still to come: after 51 updates (2 - 0.51) / 2 = 0.745. The
    // frost itself fades in and out in half a second, and it starts to fade out when the work
    // ends.
    EXPECT_NEAR(board->frostLeft, 0.745f, 0.001f);
    Updates(150);
    EXPECT_FALSE(board->timeFrozen);
    EXPECT_FALSE(State("froze_time").active);
    EXPECT_EQ(board->frostLeft, 0);
    Updates(49);
    EXPECT_GT(board->frostAlpha, 0);
    Updates(2);
    EXPECT_EQ(board->frostAlpha, 0);
}

TEST_F(AbilityBoardTest, EachIntroductionOpensOnceForTheProfileWhenItsAbilityFirstIsReady) {
    MakeProfile({}, {});
    Open(4, {Record("fast_run", 0, 1, 1, 0), Record("fast_res", 0, 1, 1, 1), Record("drop_resources", 0, 2, 1, 2)});
    // Both abilities with a charge time of 1 s are ready by now, yet one dialog has opened:
    // fast_res has no introduction.
    Updates(101);
    EXPECT_EQ(board->opened, std::vector<std::string>{"data/game_dialogs/level_4_dialog_fast_run.xml"});
    Lark::CUserProfile* const user = app.GetActiveUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetFlag("was_fast_run_dialog"), "yes");
    // Used and ready again: no second introduction, while the next ability gets its own.
    ASSERT_TRUE(board->ActivateAbility(Button("fast_run")->GetId()));
    // The press took 1 s from the charge of drop_resources, leaving about 0.01 of its 2 s. Three
    // seconds are enough for it to charge anew and for fast_run to work 1 s and be ready again.
    Updates(300);
    EXPECT_FALSE(Button("fast_run")->IsDisabled());
    EXPECT_EQ(board->opened, (std::vector<std::string>{"data/game_dialogs/level_4_dialog_fast_run.xml",
                                                       "data/game_dialogs/level_20_dialog_drop_resources.xml"}));
    EXPECT_EQ(user->GetFlag("was_drop_resources_dialog"), "yes");
    // The next level of the same player introduces nothing again.
    Open(4, {Record("fast_run", 0, 1, 1, 0), Record("drop_resources", 0, 1, 1, 1)});
    Updates(101);
    EXPECT_TRUE(board->opened.empty());
}

TEST_F(AbilityBoardTest, TheEndOfTheWorkIsAnnouncedOnceTwoSecondsBeforeItEnds) {
    program.write("sounds/abilities/ab_end_work.ogg", "sound");
    sound.addFilesUnder(program.path(), "sounds");
    Open(4, {Record("fast_work", 0, 30, 5, 0)});
    ASSERT_TRUE(board->ActivateAbility(Button("fast_work")->GetId()));
    // Of 5 s of work about 2.01 s are left after 299 updates and 1.99 s after 301, so the sound
    // falls between the two checks. The last 300 updates run past the end of the work to show that
    // it is not repeated.
    Updates(299);
    EXPECT_TRUE(sound.callsOn("playSample", "sounds/abilities/ab_end_work.ogg").empty());
    Updates(2);
    EXPECT_EQ(sound.callsOn("playSample", "sounds/abilities/ab_end_work.ogg").size(), 1u);
    Updates(300);
    EXPECT_EQ(sound.callsOn("playSample", "sounds/abilities/ab_end_work.ogg").size(), 1u);
}

}  // namespace
