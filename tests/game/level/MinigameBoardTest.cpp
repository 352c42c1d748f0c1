#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelBoardFixture.h"
#include "framework/core/LarkFormat.h"
#include "game/app/profile/CUserProfile.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CMinigamePerson.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"

// The level's side of the mini-game and its tutorials, on small levels the tests write: wishes
// handed out, faces chosen, the hint arrow and the robber tutorial.
namespace {

// A level board whose running dialog is the test's own: open or not, with the marker of its
// current phrase; the dialogs the level opens and the arrows it places are kept.
class DialogLevel : public Lark::CGameBoard {
public:
    using CGameBoard::CGameBoard;
    bool HasGameDialog() override { return dialogOpen || CGameBoard::HasGameDialog(); }
    std::string GetGameDialogMarker() override { return dialogOpen ? marker : std::string(); }
    CGameDialog* OpenGameDialog(const std::string& path) override {
        opened.push_back(path);
        return nullptr;
    }
    void PlaceGameDialogArrow(float x, float y) override { arrows.push_back({x, y}); }

    bool dialogOpen = false;
    std::string marker;
    std::vector<std::string> opened;
    std::vector<CFloatPoint> arrows;
};

class MinigameLevel : public LevelBoardTest {
protected:
    // Level 0 wanting the items, with that many customers in a row. They are mayors without
    // pictures: one empty stay set each, so that they draw no random numbers.
    void Open(const std::string& items, int32_t customers) {
        std::string objects;
        for (int32_t index = 0; index < customers; ++index) {
            objects += Lark::Format(R"(<Object image="images/town_persons/mayor/stay/stay_0000" center_pos="%i 400"/>)",
                                    100 + 100 * index);
        }
        WriteObjects("data/levels/level_0_objects.xml", objects);
        const std::string path = WriteLevel(0,
                                            R"(background="data/levels/level_0_objects.xml" min_butterlys_count="0" )"
                                            R"(max_butterlys_count="0" mini_game_need_objects=")" +
                                                    items + "\"",
                                            kGoalOutOfReach);
        board = std::make_unique<DialogLevel>(path);
        ASSERT_TRUE(LoadThrough(*board));
        ASSERT_EQ(board->minigamePersons.size(), static_cast<size_t>(customers));
    }
    // The mini-game's steps of the level's update: wishes, then the customers.
    void Tick(int32_t updates = 1) {
        for (int32_t update = 0; update < updates; ++update) {
            board->UpdateMinigame();
            board->UpdateMinigamePersons();
        }
    }
    // Ticks until the customer has a wish; the number run (limit when it never does).
    int32_t TicksUntilWish(size_t customer, int32_t limit = 1000) {
        for (int32_t update = 1; update <= limit; ++update) {
            Tick();
            if (!Customer(customer).wish.empty()) {
                return update;
            }
        }
        return limit;
    }
    CMinigamePerson& Customer(size_t index) const { return *board->minigamePersons.at(index); }
    int64_t RandomPosition() { return app.GetRecordedRandoms().GetPosition(); }

    std::unique_ptr<DialogLevel> board;
};

TEST_F(MinigameLevel, TheFirstWishTakesTheItemTheRandomDrawNames) {
    for (const int32_t draw : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "draw " << draw);
        ASSERT_NO_FATAL_FAILURE(Open("hat umbrella", 1));
        ScriptRandoms({static_cast<float>(draw)});
        // The level file's 0.3 s first, give or take the update the sum of 0.01 lands on.
        const int32_t waited = TicksUntilWish(0);
        EXPECT_GE(waited, 31);
        EXPECT_LE(waited, 32);
        EXPECT_EQ(Customer(0).wish, draw == 0 ? "hat" : "umbrella");
        EXPECT_EQ(board->minigameObjects, std::vector<std::string>{draw == 0 ? "umbrella" : "hat"});
        EXPECT_EQ(board->customersLeft, 0);
        EXPECT_FLOAT_EQ(board->customerTimer, 0.5f);
        board.reset();
    }
}

TEST_F(MinigameLevel, TheNextWishComesOneSecondAndATenthAfterServingCountedOnlyWithoutADialog) {
    struct Case {
        const char* name;
        int32_t dialogUpdates;
        bool started;
    };
    for (const Case c :
         {Case{"no dialog", 0, true}, Case{"a dialog for 0.5 s", 50, true}, Case{"the level not started", 0, false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Open("hat umbrella", 2));
        // The second customer, then the hat.
        ScriptRandoms({1, 0});
        ASSERT_LT(TicksUntilWish(1), 1000);
        ASSERT_EQ(Customer(1).wish, "hat");
        Tick(60);
        // The hat arrives and is gone.
        board->ServeCustomer("hat");
        board->CallNextCustomers();
        EXPECT_EQ(board->customersLeft, 1);
        board->levelStarted = c.started;
        board->dialogOpen = c.dialogUpdates > 0;
        Tick(c.dialogUpdates);
        board->dialogOpen = false;
        const int32_t waited = TicksUntilWish(0, 300);
        if (!c.started) {
            EXPECT_EQ(waited, 300);
            EXPECT_TRUE(Customer(0).wish.empty());
        } else {
            // 110 updates of 0.01, give or take the one the sum lands on.
            EXPECT_GE(waited, 111);
            EXPECT_LE(waited, 112);
            EXPECT_EQ(Customer(0).wish, "umbrella");
        }
        board.reset();
    }
}

TEST_F(MinigameLevel, APhraseMarkedShowPersonBringsTheFirstItemAtOnceAndStillDraws) {
    ASSERT_NO_FATAL_FAILURE(Open("hat umbrella teddy", 1));
    // The item's draw, then the face's: had the item not been drawn, the face would be woman_1.
    ScriptRandoms({2, 0});
    const int64_t before = RandomPosition();
    board->dialogOpen = true;
    board->marker = "show_person";
    Tick();
    EXPECT_EQ(Customer(0).wish, "hat");
    EXPECT_EQ(RandomPosition(), before + 2);
    ASSERT_NE(Customer(0).GetPanelScene(), nullptr);
    EXPECT_EQ(Customer(0).GetPanelScene()->GetPath(), "data/game_dialogs/minigame_man_1.xml");
    EXPECT_EQ(board->minigameObjects, (std::vector<std::string>{"umbrella", "teddy"}));
    // Another marker waits for the dialog to end.
    board.reset();
    ASSERT_NO_FATAL_FAILURE(Open("hat umbrella teddy", 1));
    board->dialogOpen = true;
    board->marker = "minigame_tutorial";
    Tick(200);
    EXPECT_TRUE(Customer(0).wish.empty());
}

TEST_F(MinigameLevel, FacesInUseAreLeftOutUntilFewerThanTwoRemainThenTheFirstIsShared) {
    ASSERT_NO_FATAL_FAILURE(Open("hat", 4));
    // Of four: man_1; of the three left: woman_1; of man_2 and woman_2: man_2.
    ScriptRandoms({0, 1, 0});
    const std::vector<std::string> expected = {
            "data/game_dialogs/minigame_man_1.xml", "data/game_dialogs/minigame_woman_1.xml",
            "data/game_dialogs/minigame_man_2.xml", "data/game_dialogs/minigame_man_1.xml"};
    for (size_t index = 0; index < expected.size(); ++index) {
        const int64_t before = RandomPosition();
        Customer(index).ShowWish("hat");
        // A panel counts once it has started to slide in.
        Customer(index).Update();
        ASSERT_NE(Customer(index).GetPanelScene(), nullptr) << index;
        EXPECT_EQ(Customer(index).GetPanelScene()->GetPath(), expected[index]) << index;
        // The fourth has nothing left to choose from.
        EXPECT_EQ(RandomPosition(), before + (index < 3 ? 1 : 0)) << index;
    }
    // Each wish stands in a slot of its own.
    for (size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(Customer(index).slot, static_cast<int32_t>(index));
    }
}

TEST_F(MinigameLevel, WantedItemsAreFoundInScenesAndFlyToTheirCustomersIcon) {
    ASSERT_NO_FATAL_FAILURE(Open("", 2));
    Customer(1).ShowWish("teddy");
    Tick(60);
    Lark::CBaseBoard scene("data/scene.xml", false);
    for (const char* const name : {"images/test/sock", "images/test/teddy", "images/test/hat"}) {
        scene.AddObject(new Lark::CDrawableObject(name, nullptr));
    }
    EXPECT_TRUE(board->IsWantedByCustomer("teddy"));
    EXPECT_FALSE(board->IsWantedByCustomer("hat"));
    EXPECT_EQ(board->FindWantedItemInScene(&scene), "teddy");
    EXPECT_EQ(board->FindWantedItemInScene(nullptr), "");
    EXPECT_EQ(board->GetCustomerPanelPos("teddy"), (CFloatPoint{150, 525 + 60}));
    EXPECT_EQ(board->GetCustomerPanelPos("sock"), (CFloatPoint{0, 0}));
    EXPECT_TRUE(board->AreWishPanelsHidden());
    Customer(1).Smile();
    Tick(125);
    EXPECT_FALSE(board->AreWishPanelsHidden());
}

class MinigameHint : public MinigameLevel {
protected:
    // Hint updates until the arrow starts to fade in; the number run (limit when it never does).
    int32_t HintUpdatesUntilArrow(int32_t limit) {
        for (int32_t update = 1; update <= limit; ++update) {
            board->UpdateMinigameHint();
            if (board->tutorialArrow->IsFadingIn()) {
                return update;
            }
        }
        return limit;
    }
};

TEST_F(MinigameHint, WithNothingToPointAtTheTimerHalvesAndTheArrowStaysHidden) {
    ASSERT_NO_FATAL_FAILURE(Open("", 1));
    ASSERT_TRUE(board->arrowHintMode);
    ASSERT_NE(board->tutorialArrow, nullptr);
    float highest = 0;
    int32_t halvings = 0;
    for (int32_t update = 0; update < 2000; ++update) {
        const float before = board->hintTimer;
        board->UpdateMinigameHint();
        if (board->hintTimer < before) {
            ++halvings;
            EXPECT_NEAR(board->hintTimer, (before + 0.01f) / 2, 1e-4f) << update;
        }
        highest = std::max(highest, board->hintTimer);
        ASSERT_FALSE(board->tutorialArrow->IsFadingIn()) << update;
        ASSERT_EQ(board->tutorialArrow->GetAlpha(), 0) << update;
    }
    EXPECT_GT(halvings, 3);
    EXPECT_LT(highest, 3.52f);
}

TEST_F(MinigameHint, ADroppedItemIsPointedAtAfterAWaitThatGrowsOnceTwoWishesAreServed) {
    struct Case {
        int32_t served;
        int32_t updates;
    };
    for (const Case c : {Case{0, 351}, Case{1, 351}, Case{2, 4501}}) {
        SCOPED_TRACE(testing::Message() << c.served << " served");
        ASSERT_NO_FATAL_FAILURE(Open("", 1));
        board->minigameServed = c.served;
        board->SpawnResource(400, 300, "hat", 1, 1, 0);
        const int32_t waited = HintUpdatesUntilArrow(5000);
        EXPECT_GE(waited, c.updates);
        EXPECT_LE(waited, c.updates + 1);
        EXPECT_EQ(board->tutorialArrow->center, (CFloatPoint{400, 210}));
        // The player acts: the arrow fades and the wait starts again.
        board->tutorialArrow->SetAlpha(1);
        board->HideTutorialArrow();
        EXPECT_TRUE(board->tutorialArrow->IsFadingOut());
        EXPECT_EQ(board->hintTimer, 0);
        board.reset();
    }
}

TEST_F(MinigameHint, AMovingPanelOrARunningDialogHoldsTheTimerAtZero) {
    ASSERT_NO_FATAL_FAILURE(Open("hat", 1));
    board->UpdateMinigameHint();
    EXPECT_FLOAT_EQ(board->hintTimer, 0.01f);
    Customer(0).ShowWish("hat");
    Customer(0).Update();
    board->UpdateMinigameHint();
    EXPECT_EQ(board->hintTimer, 0);
    Tick(60);
    board->UpdateMinigameHint();
    EXPECT_FLOAT_EQ(board->hintTimer, 0.01f);
    board->dialogOpen = true;
    board->UpdateMinigameHint();
    EXPECT_EQ(board->hintTimer, 0);
}

// Level 3 with a robber at (x, y) and the profile of the test.
class RobberTutorial : public LevelBoardTest {
protected:
    void Open(float x, float y) {
        WriteObjects("data/levels/level_3_objects.xml",
                     R"(<Object image="images/persons/robber/stay/stay_0000" center_pos="500 300"/>)");
        const std::string path = WriteLevel(
                3, R"(background="data/levels/level_3_objects.xml" min_butterlys_count="0" max_butterlys_count="0")",
                kGoalOutOfReach);
        board = std::make_unique<DialogLevel>(path);
        ASSERT_TRUE(LoadThrough(*board));
        board->Resize(0, 0, 1024, 768);
        for (const std::unique_ptr<CPerson>& person : board->persons) {
            if (person->isRobber != 0) {
                robber = person.get();
            }
        }
        ASSERT_NE(robber, nullptr);
        // Off its post, on its way in.
        robber->atPost = 0;
        ASSERT_EQ(board->FindActiveRobber(), robber);
        robber->x = x;
        robber->y = y;
    }

    std::unique_ptr<DialogLevel> board;
    CPerson* robber = nullptr;
};

TEST_F(RobberTutorial, StartsOnceTheRobberIsFiftyPixelsInsideTheScreenOncePerProfile) {
    struct Case {
        float x;
        float y;
        bool starts;
    };
    const std::vector<Case> cases = {{49, 300, false}, {50, 300, true}, {973.9f, 300, true}, {974, 300, false},
                                     {500, 49, false}, {500, 50, true}, {500, 717, true},    {500, 718, false}};
    MakeProfile({}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "robber at " << c.x << ", " << c.y);
        board.reset();
        app.GetActiveUser()->SetFlag("was_robber_tutorial", "no");
        ASSERT_NO_FATAL_FAILURE(Open(c.x, c.y));
        ASSERT_TRUE(board->robberTutorialPending);
        board->UpdateRobberTutorial();
        if (!c.starts) {
            EXPECT_TRUE(board->robberTutorialPending);
            EXPECT_TRUE(board->opened.empty());
            continue;
        }
        EXPECT_FALSE(board->robberTutorialPending);
        EXPECT_EQ(app.GetActiveUser()->GetFlag("was_robber_tutorial"), "yes");
        EXPECT_EQ(board->opened, std::vector<std::string>{"data/game_dialogs/tutorial_robber.xml"});
        EXPECT_EQ(board->arrows, (std::vector<CFloatPoint>{{c.x, c.y - 120}}));
        EXPECT_EQ(robber->state, CPerson::Idle);
        // Once: the next update and the next level of the same profile leave it.
        board->UpdateRobberTutorial();
        EXPECT_EQ(board->opened.size(), 1u);
        board.reset();
        ASSERT_NO_FATAL_FAILURE(Open(c.x, c.y));
        EXPECT_FALSE(board->robberTutorialPending);
        board->UpdateRobberTutorial();
        EXPECT_TRUE(board->opened.empty());
    }
}

TEST_F(RobberTutorial, WaitsWhileADialogRuns) {
    MakeProfile({}, {});
    ASSERT_NO_FATAL_FAILURE(Open(500, 300));
    board->dialogOpen = true;
    board->UpdateRobberTutorial();
    EXPECT_TRUE(board->robberTutorialPending);
    EXPECT_TRUE(board->opened.empty());
}

}  // namespace
