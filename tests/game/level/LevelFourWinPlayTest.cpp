#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/LarkImage.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
#include "game/level/LevelWinFixture.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CBuildingState.h"
#include "game/world/CResourceProducer.h"
#include "game/world/CSpawnedResource.h"
#include "support/MissingResourceLog.h"
#include "support/RecordingGraphic.h"

// The demo's fourth level won as a returning player wins it, in normal mode: the trees give the
// wood, the rain darkens the burnt forest and leaves its rainbow, the supply plane drops its parcel
// of the scarcest resource, and the water pump, worked by both workers, puts the fire out.
namespace level_four_win_play_test {

namespace {

constexpr const char* kLevelCompletedSound = "sounds/level_completed/level_completed_0000.ogg";
constexpr const char* kParachuteSound = "sounds/parachute.ogg";
// The pump costs 30 wood; the level gives 10, and 30 in store is its wood goal.
constexpr int32_t kWoodGoal = 30;
constexpr int32_t kPumpCost = 30;
constexpr int32_t kFires = 4;
// The pump's produce time, in passes, when one worker works it.
constexpr int32_t kOneWorkerPumpPasses = 2000;
// The darkness the rain reaches, as a fraction of black.
constexpr float kRainDarkness = 0.15f;
// A parcel brings two lots of five.
constexpr int32_t kParcelLots = 2;
constexpr int32_t kLotSize = 5;
// Empty ground of the burnt forest, below the camp.
constexpr int32_t kGroundX = 60;
constexpr int32_t kGroundY = 620;

class LevelFourWin : public LevelWinPlay {
protected:
    void SetUp() override { drawEvery = 10; }

    // Passes, skipping every dialog that opens and picking up every drop, until the check holds.
    template <typename Check>
    bool PlayOn(Check check, int32_t limit = kStepLimit) {
        return PlayPickingUpUntil(
                [&] {
                    if (board->HasGameDialog()) {
                        SkipDialog();
                    }
                    if (watch) {
                        watch();
                    }
                    return check();
                },
                limit);
    }

    // As a player keeps the trees worked, every second: a standing tree nobody works, walks to
    // or waits for is pressed.
    void KeepChopping(const std::vector<CResourceProducer*>& trees, int32_t pass) {
        if (pass % 100 != 0 || board->HasGameDialog()) {
            return;
        }
        for (CResourceProducer* const tree : trees) {
            if (tree->state == CResourceProducer::Ready && !board->IsTargetedByCrew(tree) &&
                !board->IsQueuedTarget(tree)) {
                Press(Centre(*tree));
            }
        }
    }

    // Called on every pass of PlayOn while set.
    std::function<void()> watch;

    Lark::CMyButton* AbilityButton(const std::string& name) const {
        for (const std::unique_ptr<Lark::CMyButton>& button : board->abilityButtons) {
            if (board->abilities.at(button.get()).name == name) {
                return button.get();
            }
        }
        return nullptr;
    }

    // How often the picture was drawn since the last ask: a frame is drawn before counting.
    size_t TimesDrawn(const Lark::CImageInfo& picture) {
        if (picture.image == nullptr || picture.image->GetGraphic() == nullptr) {
            return 0;
        }
        auto& recording = static_cast<RecordingGraphic&>(*picture.image->GetGraphic());
        recording.calls.clear();
        Frame();
        const std::vector<RecordedCall>& calls = recording.calls.calls();
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(),
                                                 [](const RecordedCall& call) { return call.name == "drawToQuad"; }));
    }

    // The after-rain picture: the weather's object without an emitter.
    Lark::CDrawableObject* AfterRain() const {
        for (Lark::CDrawableObject* const object : board->weatherObjects) {
            if (object->emitter == nullptr) {
                return object;
            }
        }
        return nullptr;
    }

    size_t BurningFires() const {
        return static_cast<size_t>(std::count_if(board->objects.begin(), board->objects.end(), [](const auto* object) {
            return object->GetName() == "39_fire_2" && object->IsVisible() && !object->IsFadingOut();
        }));
    }
};

TEST_F(LevelFourWin, RainPlaneAndThePumpWorkedByTwoPutTheFireOutAndWin) {
    const MissingResourceLog missing;
    ASSERT_NO_FATAL_FAILURE(OpenLevel(4));
    CBuilding* const pump = BuildingOfType("water_pump");
    ASSERT_NE(pump, nullptr);
    const std::vector<CResourceProducer*> trees = Producers("pine_tree");
    ASSERT_EQ(trees.size(), 2u);
    ASSERT_EQ(board->wood, 10);
    ASSERT_EQ(board->coal, 0);
    ASSERT_EQ(PoolWorkers().size(), 2u);
    ASSERT_EQ(BurningFires(), static_cast<size_t>(kFires));
    Lark::CDrawableObject* const rainbow = AfterRain();
    ASSERT_NE(rainbow, nullptr);
    EXPECT_FALSE(rainbow->IsVisible());

    // The first press starts the level; the player skips the story.
    Press(kGroundX, kGroundY);
    ASSERT_TRUE(board->levelStarted);
    ASSERT_TRUE(SkipDialog()) << "the story does not end";

    // The trees are chopped until the pump's wood is in store, which is the wood goal too.
    int32_t pass = 0;
    ASSERT_TRUE(PlayOn(
            [&] {
                KeepChopping(trees, pass++);
                return board->wood >= kWoodGoal;
            },
            3 * kStepLimit))
            << "wood " << board->wood;
    EXPECT_TRUE(board->goals[1].done);
    EXPECT_FALSE(board->levelWon);

    // The rain comes and darkens the screen, and goes; its rainbow appears and is drawn.
    ASSERT_TRUE(PlayOn([&] { return board->weatherActive; }, 4 * kStepLimit)) << "no rain";
    ASSERT_TRUE(PlayOn([&] { return board->darkness >= kRainDarkness; })) << "darkness " << board->darkness;
    ASSERT_TRUE(PlayOn([&] { return !board->weatherActive; }, 3 * kStepLimit)) << "the rain does not end";
    ASSERT_TRUE(
            PlayOn([&] { return rainbow->IsVisible() && TimesDrawn(rainbow->GetCurrentImage()) > 0; }, 2 * kStepLimit))
            << "no rainbow";
    EXPECT_LT(board->darkness, kRainDarkness);

    // The supply plane: ready, pressed, it flies over and drops its parcel; the parcel opens into
    // two lots of coal, the resource the level has least of, which the pointer picks up.
    Lark::CMyButton* const drop = AbilityButton("drop_resources");
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(PlayOn([&] { return !drop->IsDisabled(); }, 6 * kStepLimit)) << "the plane is not ready";
    Press(*drop);
    ASSERT_NE(board->plane, nullptr);
    ASSERT_FALSE(board->plane->objects.empty());
    const Lark::CImageInfo planePicture = board->plane->objects[0]->GetCurrentImage();
    ASSERT_TRUE(PlayOn([&] { return board->planePosition.x > 0 && board->planePosition.x < 1024; }))
            << "the plane does not fly in";
    EXPECT_GT(TimesDrawn(planePicture), 0u);
    ASSERT_TRUE(PlayOn([&] { return !board->parcels.empty(); })) << "no parcel";
    EXPECT_EQ(board->parcels.size(), 1u);
    ASSERT_FALSE(board->parcels.front().scene->objects.empty());
    EXPECT_GT(TimesDrawn(board->parcels.front().scene->objects[0]->GetCurrentImage()), 0u);
    EXPECT_EQ(Plays(kParachuteSound), 1u);
    std::vector<uint32_t> lots;
    const int32_t coalBefore = board->coal;
    ASSERT_TRUE(PlayOn([&] {
        for (const std::unique_ptr<CSpawnedResource>& resource : board->spawnedResources) {
            if (resource->GetResourceName() == "coal" &&
                std::find(lots.begin(), lots.end(), resource->serial) == lots.end()) {
                lots.push_back(resource->serial);
                EXPECT_EQ(resource->GetAmount(), kLotSize);
            }
        }
        return board->coal == coalBefore + kParcelLots * kLotSize && board->parcels.empty();
    })) << "coal "
        << board->coal;
    EXPECT_EQ(lots.size(), static_cast<size_t>(kParcelLots));
    EXPECT_EQ(pickedUp["coal"], kParcelLots * kLotSize);

    // The pump is built and both workers go in; the fires go out one after another while they
    // pump, faster than one worker alone, who would need the pump's whole produce time.
    std::vector<size_t> burning = {BurningFires()};
    int32_t pumped = 0;
    int32_t mostPumping = 0;
    watch = [&] {
        if (BurningFires() != burning.back()) {
            burning.push_back(BurningFires());
        }
        if (pump->state == CBuildingState::Working) {
            ++pumped;
            mostPumping = std::max(mostPumping, board->CountBusyPersonsAt(pump));
        }
    };
    Press(Centre(*pump));
    EXPECT_EQ(board->wood, pickedUp["wood"] + 10 - kPumpCost);
    ASSERT_TRUE(PlayOn([&] { return pump->IsBuilt(); })) << "the pump is not built";
    for (int32_t worker = 0; worker < 2; ++worker) {
        ASSERT_TRUE(PlayOn([&] {
            if (board->selectedObject != pump) {
                Press(Centre(*pump));
            }
            return board->selectedObject == pump && board->addWorkerButton->IsVisible() &&
                   !board->addWorkerButton->IsDisabled();
        })) << "worker "
            << worker;
        Press(*board->addWorkerButton);
    }
    ASSERT_TRUE(PlayOn([&] { return board->levelWon; })) << "fires " << BurningFires();
    watch = nullptr;
    EXPECT_EQ(burning, (std::vector<size_t>{4, 3, 2, 1, 0}));
    EXPECT_EQ(mostPumping, 2);
    EXPECT_LT(pumped, kOneWorkerPumpPasses);
    EXPECT_EQ(board->CountBusyPersonsAt(pump), 0);
    EXPECT_GE(board->firesPutOut, 1);
    EXPECT_TRUE(board->goals[0].done);

    Frame();
    EXPECT_EQ(Plays(kLevelCompletedSound), 1u);
    EXPECT_NE(WinDialog(), nullptr);
    EXPECT_EQ(missing.unexpected(), std::vector<std::string>{});
}

}  // namespace

}  // namespace level_four_win_play_test
