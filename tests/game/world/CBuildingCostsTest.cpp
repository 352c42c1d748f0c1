/*
 * Checks what a building asks for, takes, gives back and reports, by putting it straight into a
 * state and comparing its answers with the calls a fake level has recorded. The first fixture
 * fills the shared settings with distinct costs and builds a building per table row; its log of
 * calls is emptied on the way, so a test reads just what its own building did. The second fixture
 * adds a driver that brings workers and steps a long clearing job update by update, where gold
 * leaves the counter unit by unit. Settings and counters have to be set before the building or
 * step that reads them.
 */
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/LarkFormat.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/BuildingFixture.h"
#include "game/world/BuildingWorkDriver.h"
#include "game/world/CBuilding.h"
#include "game/world/CPulse.h"

// What a building's orders and commands cost, their payment and refund, whether a command is
// available, the shortage feedback, the production figures and the answers a building gives the
// workers and the level in each state.
namespace {

using Lark::gBuildingSettings;
using S = CBuildingState;

// Takes the costs as gold, wood, coal, food, while the recorded level calls list gold, food, wood,
// coal. So the button made with 5, 6, 7, 8 shows up in the log as 5, 8, 6, 7. Keep this in mind
// when adding a row, or two costs end up swapped in the expected text.
CActionButtonSettings Button(CActionKind kind, int32_t gold, int32_t wood, int32_t coal, int32_t food,
                             int32_t produceCount = 0) {
    CActionButtonSettings button;
    button.kind = kind;
    button.goldCost = gold;
    button.woodCost = wood;
    button.coalCost = coal;
    button.foodCost = food;
    // The product is food whatever the kind, so the sawmill's wood offer carries food here too.
    // Tests that expect wood from it show that this name is not what decides there.
    button.produceName = "food";
    button.produceCount = produceCount;
    return button;
}

// Gives the tests a small catalogue: a farm with worker and upgrade commands, a hut and a sawmill
// that sell offers, a camp that sells workers, a fallen tree cleared over a long time, and a mill
// without commands as the plain case. Differences between types in the expected tables go back to
// the settings made here.
class CBuildingCosts : public BuildingTest {
protected:
    CBuildingCosts() {
        WayPoint(300, 470);
        // Thirty layouts, six types by five folders, share one marker object, since these tests
        // compare states, calls and figures and not the pictures.
        for (const char* type : {"farm", "indian_hut", "sawmill_money", "camp", "fallen_tree", "mill"}) {
            for (const char* folder : {"stay", "building_place", "building_process", "broken", "empty"}) {
                Layout(type, folder, Object("images/markers/path", 64, 124));
            }
        }
        // The farm's own costs run on without a repeat: 1 to 4 to build, 5 to 8 to repair, 9 to 12
        // to upgrade, in the order gold, food, wood, coal. A recorded call therefore tells by its
        // numbers alone which cost was used.
        CBuildingSettings& farm = NumberedCosts("farm");
        farm.workersToBuildCount = 2;
        farm.workerPlacedInside = true;
        farm.buildInteractionName = "hammer";
        farm.interactionName = "weed";
        // The upgrade button costs 1 of each, unlike the farm's own 9 to 12, so a test can tell
        // the button's price from the building's upgrade price.
        farm.actionButtons = {Button(ActionAddWorker, 0, 0, 0, 0), Button(ActionRemoveWorker, 0, 0, 0, 0),
                              Button(ActionUpgrade, 1, 1, 1, 1)};
        // The two offers differ in costs and in amount, 10 against 20, so a mix-up between them
        // shows in the payment as well as in the product count.
        gBuildingSettings["indian_hut"].actionButtons = {Button(ActionBuyFood1, 1, 2, 3, 4, 10),
                                                         Button(ActionBuyFood2, 5, 6, 7, 8, 20)};
        gBuildingSettings["sawmill_money"].actionButtons = {Button(ActionBuyWood1, 2, 0, 0, 3, 15)};
        gBuildingSettings["camp"].actionButtons = {Button(ActionBuyWorker, 10, 0, 0, 10)};
        CBuildingSettings& tree = gBuildingSettings["fallen_tree"];
        // This flag makes the tree take its cost and its builders differently from the farm: it
        // accepts workers while it is being built, holds up to three of them and does not count
        // them as free.
        tree.longTimeBuildingProcces = true;
        tree.workersToBuildCount = 3;
        tree.actionButtons = {Button(ActionAddWorker, 0, 0, 0, 0), Button(ActionRemoveWorker, 0, 0, 0, 0)};
    }

    // Writes the state and level straight into the fields, so none of the steps that normally lead
    // there are run. The start folder is chosen to fit: states from Idle upwards start from the
    // built look, earlier ones from the unbuilt one. This rests on the order of the enum values.
    std::unique_ptr<CBuilding> At(const std::string& type, CBuildingState state, int32_t buildingLevel = 1) {
        std::unique_ptr<CBuilding> building = Build(type, state >= S::Idle ? "stay" : "not_build");
        building->state = state;
        building->level = buildingLevel;
        // Cleared last, so that calls made while the building was set up are not taken for answers
        // to the test. It also wipes what an earlier building in the same test logged; read the
        // log before building the next one.
        level.log.clear();
        return building;
    }
};

TEST_F(CBuildingCosts, CanInteractAsksForTheCostsOfTheStateAndTheWorkersTheOrderNeeds) {
    // The fields from heroWorks to affordable are the input, the last three what is expected: the
    // answer, the text of the last CanAfford call, and whether the shortage panel opened.
    struct Row {
        CBuildingState state;
        bool heroWorks;
        bool interactipable;
        bool checkCosts;
        bool force;
        bool showShortage;
        bool reachable;
        bool affordable;
        bool result;
        const char* asked;
        bool shortage;
    };
    // The fifth number asked for is workers: two to build or repair the farm, one to work in it,
    // none if the hero does the job. An idle farm costs nothing but still asks for its worker,
    // even with checkCosts off, while an unbuilt one then asks nothing. Force gets past
    // interactipable but not past a shortage at a broken farm, and a farm being built, worked or
    // upgraded refuses regardless. The panel opens after a refusal over costs, provided it was
    // wanted and the farm is reachable.
    const std::vector<Row> rows = {
            {S::NotBuilt, false, true, true, false, true, true, true, true, "CanAfford(1, 2, 3, 4, 2)", false},
            {S::NotBuilt, false, true, false, false, true, true, false, true, "", false},
            {S::NotBuilt, true, true, true, false, true, true, true, true, "CanAfford(1, 2, 3, 4, 0)", false},
            {S::NotBuilt, false, true, true, false, true, true, false, false, "CanAfford(1, 2, 3, 4, 2)", true},
            {S::NotBuilt, false, true, true, false, true, false, false, false, "CanAfford(1, 2, 3, 4, 2)", false},
            {S::NotBuilt, false, true, true, false, false, true, false, false, "CanAfford(1, 2, 3, 4, 2)", false},
            {S::Broken, false, true, true, false, true, true, true, true, "CanAfford(5, 6, 7, 8, 2)", false},
            {S::Broken, false, true, true, true, true, true, false, false, "CanAfford(5, 6, 7, 8, 2)", true},
            {S::Idle, false, true, true, false, true, true, true, true, "CanAfford(0, 0, 0, 0, 1)", false},
            {S::Idle, true, true, true, false, true, true, true, true, "CanAfford(0, 0, 0, 0, 0)", false},
            {S::Idle, false, false, true, false, true, true, true, false, "", false},
            {S::Idle, false, false, true, true, true, true, false, true, "", false},
            {S::Idle, false, true, false, false, true, true, false, false, "CanAfford(0, 0, 0, 0, 1)", true},
            {S::Building, false, true, true, true, true, true, true, false, "", false},
            {S::Working, false, true, true, true, true, true, true, false, "", false},
            {S::Upgrading, false, true, true, true, true, true, true, false, "", false},
    };
    for (size_t index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(index);
        const std::unique_ptr<CBuilding> farm = At("farm", row.state);
        farm->heroWorks = row.heroWorks;
        farm->settings.interactipable = row.interactipable;
        farm->reachable = row.reachable;
        level.affordable = row.affordable;
        EXPECT_EQ(farm->CanInteract(row.checkCosts, row.force, row.showShortage), row.result);
        // A null result means that the building answered without asking the level about costs,
        // which the rows write as an empty text.
        const RecordedCall* const asked = level.log.last("CanAfford");
        EXPECT_EQ(asked != nullptr ? asked->text() : "", row.asked);
        EXPECT_EQ(farm->shortageShown, row.shortage);
    }
}

TEST_F(CBuildingCosts, TheShortagePanelShowsWhatIsMissingAndPointsAtTheSourcesOfResourcesOnly) {
    sound.files = {"sounds/not_enough_res.ogg"};
    level.counters = {{"gold", 4}, {"food", 0}, {"wood", 50}, {"coal", 5}};
    level.freeWorkers = 1;
    const std::unique_ptr<CBuilding> farm = At("farm", S::NotBuilt);
    // Asks for 10 gold, 3 food, 30 wood, 5 coal and 2 workers against 4, 0, 50, 5 and 1. Missing
    // are 6 gold, 3 food and 1 worker; wood is plentiful and coal exactly covered, so both texts
    // stay blank. The missing worker gets a text but no pulse, hence two pulses for three texts.
    farm->ShowShortage(10, 3, 30, 5, 2, true);
    EXPECT_TRUE(farm->shortageShown);
    EXPECT_EQ(farm->missingTexts, (std::array<std::u16string, 5>{u"6", u"3", u"", u"", u"1"}));
    EXPECT_EQ(level.log.names({"PulseSourcesOfResource"}).size(), 2u);
    EXPECT_EQ(level.log.named("PulseSourcesOfResource")[0].string(0), "gold");
    EXPECT_EQ(level.log.named("PulseSourcesOfResource")[1].string(0), "food");
    EXPECT_EQ(sound.callsOn("playSample", "sounds/not_enough_res.ogg").size(), 1u);

    // Re-tested while open: still short, refreshed quietly; affordable, closed.
    level.counters["gold"] = 0;
    level.affordable = false;
    // The recheck works with the farm's own costs, not with the numbers passed to ShowShortage.
    // Its build price is 1 gold, so with the counter at 0 the first text changes from 6 to 1. The
    // sound count stays at one because a refresh must not sound again.
    farm->RecheckCostWarning();
    EXPECT_EQ(level.log.last("CanAfford")->text(), "CanAfford(1, 2, 3, 4, 2)");
    EXPECT_EQ(farm->missingTexts[0], u"1");
    EXPECT_TRUE(farm->shortageShown);
    EXPECT_EQ(sound.callsOn("playSample", "sounds/not_enough_res.ogg").size(), 1u);
    level.affordable = true;
    farm->RecheckCostWarning();
    EXPECT_FALSE(farm->shortageShown);
    // Closed, or for a building out of reach, nothing is tested.
    level.log.clear();
    farm->RecheckCostWarning();
    // The panel is opened by hand here, which leaves the missing reach as the sole reason for the
    // recheck to ask nothing.
    farm->shortageShown = true;
    farm->reachable = false;
    farm->RecheckCostWarning();
    EXPECT_EQ(level.log.count("CanAfford"), 0);

    // A blocked way uses the same panel with its five texts blank, so shortageShown alone does not
    // mean that a resource is missing.
    farm->ShowWayBlocked();
    EXPECT_TRUE(farm->shortageShown);
    EXPECT_EQ(farm->missingTexts, (std::array<std::u16string, 5>{}));
}

TEST_F(CBuildingCosts, PayingAndRefundingFollowTheKindAndTheState) {
    struct Row {
        const char* type;
        CBuildingState state;
        CActionKind kind;
        const char* paid;
        const char* refunded;
    };
    // The kind decides before the state: an unbuilt farm told to upgrade pays 9 to 12, not its
    // build price of 1 to 4. With no kind, an unbuilt or broken farm pays by its state, and an
    // idle one pays nothing. A hut asked for an offer it has no button for pays nothing either.
    // Buying a worker is the exception among the paid rows, as its price is not given back. The
    // 300 and 400 are the building's place.
    const std::vector<Row> rows = {
            {"farm", S::NotBuilt, ActionNone, "SpendResources(1, 2, 3, 4, 300, 400, false)",
             "AddResources(1, 2, 3, 4, 0, 0)"},
            {"farm", S::Broken, ActionNone, "SpendResources(5, 6, 7, 8, 300, 400, false)",
             "AddResources(5, 6, 7, 8, 0, 0)"},
            {"farm", S::Idle, ActionNone, "", ""},
            {"farm", S::Idle, ActionAddWorker, "", ""},
            {"farm", S::Building, ActionNone, "", ""},
            {"farm", S::Idle, ActionUpgrade, "SpendResources(9, 10, 11, 12, 300, 400, false)",
             "AddResources(9, 10, 11, 12, 0, 0)"},
            {"farm", S::NotBuilt, ActionUpgrade, "SpendResources(9, 10, 11, 12, 300, 400, false)",
             "AddResources(9, 10, 11, 12, 0, 0)"},
            {"indian_hut", S::Idle, ActionBuyFood2, "SpendResources(5, 8, 6, 7, 300, 400, false)",
             "AddResources(5, 8, 6, 7, 0, 0)"},
            {"indian_hut", S::Idle, ActionBuyFood3, "", ""},
            {"indian_hut", S::Idle, ActionNone, "", ""},
            {"indian_hut", S::NotBuilt, ActionNone, "", ""},
            {"sawmill_money", S::Idle, ActionBuyWood1, "SpendResources(2, 3, 0, 0, 300, 400, false)",
             "AddResources(2, 3, 0, 0, 0, 0)"},
            {"camp", S::Idle, ActionBuyWorker, "SpendResources(10, 10, 0, 0, 300, 400, false)", ""},
            {"camp", S::NotBuilt, ActionBuyWorker, "SpendResources(10, 10, 0, 0, 300, 400, false)", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Lark::Format("%s state %d kind %d", row.type, static_cast<int32_t>(row.state),
                                  static_cast<int32_t>(row.kind)));
        const std::unique_ptr<CBuilding> building = At(row.type, row.state);
        // The order is begun before it is paid and refunded, as an upgrade refund follows the
        // order that was begun. Afterwards the kind must be back to ActionNone, including the rows
        // where no money moved.
        building->BeginAction(row.kind);
        building->PayForAction(row.kind);
        const RecordedCall* const paid = level.log.last("SpendResources");
        EXPECT_EQ(paid != nullptr ? paid->text() : "", row.paid);
        building->RefundAction(row.kind);
        const RecordedCall* const refunded = level.log.last("AddResources");
        EXPECT_EQ(refunded != nullptr ? refunded->text() : "", row.refunded);
        EXPECT_EQ(building->actionKind, ActionNone);
    }
}

TEST_F(CBuildingCosts, ARefundResetsTheOrderAndAnUpgradeGivesBackItsCostsWhateverTheKind) {
    const std::unique_ptr<CBuilding> farm = At("farm", S::Idle);
    farm->BeginAction(ActionUpgrade);
    EXPECT_EQ(farm->GetActionName(), "hammer");
    // The kind handed in is a wrong one on purpose: the refund still returns the upgrade's 9 to
    // 12, so it goes by the upgrade in progress. The action name returns from the build motion to
    // the work motion at the same time.
    farm->RefundAction(ActionBuyWood2);
    EXPECT_EQ(level.log.last("AddResources")->text(), "AddResources(9, 10, 11, 12, 0, 0)");
    EXPECT_EQ(farm->GetActionName(), "weed");
    // A trading hut takes the bought offer as its next product.
    const std::unique_ptr<CBuilding> hut = At("indian_hut", S::Idle);
    hut->BeginAction(ActionBuyFood2);
    EXPECT_EQ(hut->settings.resourceCount, 20);
    EXPECT_EQ(hut->actionKind, ActionBuyFood2);
    // The hut has no wood offer, so beginning one leaves the product count at the 20 of the food
    // offer before it, and refunding it returns nothing.
    hut->BeginAction(ActionBuyWood1);
    EXPECT_EQ(hut->settings.resourceCount, 20);
    hut->RefundAction(ActionBuyWood1);
    EXPECT_EQ(level.log.count("AddResources"), 0);
    // Unbuilt and broken buildings go back to the build animation.
    const std::unique_ptr<CBuilding> broken = At("farm", S::Broken);
    // Set to the work motion by hand, so the expected name can only come from the refund resetting
    // it.
    broken->currentInteraction = "weed";
    broken->RefundAction(ActionNone);
    EXPECT_EQ(broken->GetActionName(), "hammer");
}

TEST_F(CBuildingCosts, ACommandIsAvailableByItsKindStateAndCosts) {
    struct Row {
        const char* type;
        CBuildingState state;
        int32_t level;
        std::function<void(CBuilding&, FakeLevelContext&)> setUp;
        CActionKind kind;
        bool available;
    };
    // The helpers below each change one condition after the building is made, so a row differs
    // from the plain case by just what it names.
    const auto none = [](CBuilding&, FakeLevelContext&) {
    };
    const auto targeting = [](int32_t count) {
        return [count](CBuilding&, FakeLevelContext& level) {
            level.personsTargeting = count;
        };
    };
    const auto busy = [](int32_t count) {
        return [count](CBuilding&, FakeLevelContext& level) {
            level.busyPersons = count;
        };
    };
    const auto limit = [](int32_t cycles) {
        return [cycles](CBuilding& b, FakeLevelContext&) {
            b.settings.spawnResourceCountBeforeEmpty = cycles;
        };
    };
    const auto depleted = [](CBuilding& b, FakeLevelContext&) {
        b.depleted = true;
    };
    const auto poor = [](CBuilding&, FakeLevelContext& level) {
        level.affordable = false;
    };
    const auto workers = [](int32_t count, int32_t max) {
        return [count, max](CBuilding&, FakeLevelContext& level) {
            level.workerCount = count;
            level.maxWorkers = max;
        };
    };
    // For the farm the level is the limit of workers: one heading there blocks another at level 1
    // but not at level 2. The fallen tree uses its three builders as the limit instead, and looks
    // at busy persons for removal where the farm looks at its state. Upgrades end at level 3. With
    // one cycle left the hut sells its first offer of 10 but not the second of 20, and -1 sets no
    // limit. A person on the way blocks the hut's offer but not the sawmill's.
    const std::vector<Row> rows = {
            {"farm", S::Idle, 1, targeting(0), ActionAddWorker, true},
            {"farm", S::Idle, 1, targeting(1), ActionAddWorker, false},
            {"farm", S::Working, 2, targeting(1), ActionAddWorker, true},
            {"farm", S::Delivering, 2, targeting(2), ActionAddWorker, false},
            {"farm", S::Idle, 1, depleted, ActionAddWorker, false},
            {"farm", S::NotBuilt, 1, none, ActionAddWorker, false},
            {"farm", S::Idle, 1, poor, ActionAddWorker, false},
            {"farm", S::Working, 1, none, ActionRemoveWorker, true},
            {"farm", S::Idle, 1, none, ActionRemoveWorker, false},
            {"farm", S::Idle, 1, none, ActionUpgrade, true},
            {"farm", S::Working, 1, none, ActionUpgrade, true},
            {"farm", S::Idle, 2, none, ActionUpgrade, true},
            {"farm", S::Idle, 3, none, ActionUpgrade, false},
            {"farm", S::WaitingForInputs, 1, none, ActionUpgrade, false},
            {"farm", S::Idle, 1, poor, ActionUpgrade, false},
            {"farm", S::Idle, 1, none, ActionNone, false},
            {"farm", S::Idle, 1, none, ActionBuyWood1, true},
            {"fallen_tree", S::NotBuilt, 1, targeting(2), ActionAddWorker, true},
            {"fallen_tree", S::Building, 1, targeting(3), ActionAddWorker, false},
            {"fallen_tree", S::Idle, 1, targeting(0), ActionAddWorker, false},
            {"fallen_tree", S::Building, 1, busy(1), ActionRemoveWorker, true},
            {"fallen_tree", S::Building, 1, busy(0), ActionRemoveWorker, false},
            {"fallen_tree", S::NotBuilt, 1, busy(0), ActionRemoveWorker, false},
            {"fallen_tree", S::NotBuilt, 1, busy(2), ActionRemoveWorker, true},
            {"indian_hut", S::Idle, 1, limit(1), ActionBuyFood1, true},
            {"indian_hut", S::Idle, 1, limit(1), ActionBuyFood2, false},
            {"indian_hut", S::Idle, 1, limit(-1), ActionBuyFood2, true},
            {"indian_hut", S::Idle, 1, targeting(1), ActionBuyFood1, false},
            {"indian_hut", S::Working, 1, none, ActionBuyFood1, false},
            {"indian_hut", S::Idle, 1, poor, ActionBuyFood1, false},
            {"sawmill_money", S::Idle, 1, targeting(1), ActionBuyWood1, true},
            {"sawmill_money", S::Working, 1, none, ActionBuyWood1, false},
            {"camp", S::Idle, 1, workers(3, 4), ActionBuyWorker, true},
            {"camp", S::Idle, 1, workers(4, 4), ActionBuyWorker, false},
    };
    for (size_t index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(Lark::Format("row %d: %s", static_cast<int32_t>(index), row.type));
        // The fake level outlives the rows, so what an earlier row changed is put back first. The
        // worker counts are not among these; the camp rows that need them set both numbers
        // themselves.
        level.personsTargeting = 0;
        level.busyPersons = 0;
        level.affordable = true;
        const std::unique_ptr<CBuilding> building = At(row.type, row.state, row.level);
        row.setUp(*building, level);
        EXPECT_EQ(building->IsActionAvailable(row.kind), row.available);
    }
    // The workers the command's cost test counts.
    const std::unique_ptr<CBuilding> farm = At("farm", S::Working);
    // An upgrade is tested twice: first the button's price of 1 each with one worker, then the
    // farm's own 9 to 12 with none. The level must answer yes to the first for the second to be
    // reached, which holds because the last rows leave it affordable.
    farm->IsActionAvailable(ActionUpgrade);
    EXPECT_EQ(level.log.named("CanAfford").front().text(), "CanAfford(1, 1, 1, 1, 1)");
    EXPECT_EQ(level.log.named("CanAfford").back().text(), "CanAfford(9, 10, 11, 12, 0)");
    level.log.clear();
    // Taking a worker away still passes through the cost test, but with zeros throughout, since it
    // needs neither resources nor a free worker.
    At("farm", S::Working)->IsActionAvailable(ActionRemoveWorker);
    EXPECT_EQ(level.log.last("CanAfford")->text(), "CanAfford(0, 0, 0, 0, 0)");
}

TEST_F(CBuildingCosts, OnlyALevelOneBuildingOffersTheFloatingUpgrade) {
    struct Row {
        CBuildingState state;
        int32_t level;
        bool depleted;
        bool enabled;
        bool offered;
    };
    // Level 0 is offered the upgrade as well, so the bound is a level below 2. A farm waiting for
    // inputs is offered it here, although the upgrade command is refused in that state; the two
    // answers must not be merged.
    const std::vector<Row> rows = {
            {S::Idle, 1, false, true, true},       {S::Working, 1, false, true, true},
            {S::Delivering, 1, false, true, true}, {S::WaitingForInputs, 1, false, true, true},
            {S::Idle, 2, false, true, false},      {S::Idle, 0, false, true, true},
            {S::Upgrading, 1, false, true, false}, {S::Building, 1, false, true, false},
            {S::Idle, 1, true, true, false},       {S::Idle, 1, false, false, false},
    };
    for (const Row& row : rows) {
        const std::unique_ptr<CBuilding> farm = At("farm", row.state, row.level);
        farm->depleted = row.depleted;
        farm->enabled = row.enabled;
        EXPECT_EQ(farm->CanUpgrade(), row.offered) << static_cast<int32_t>(row.state) << " " << row.level;
    }
    int32_t costs[5] = {};
    // The outputs come in the order gold, food, wood, coal, workers. The upgrade takes one worker,
    // not the two that building needs.
    At("farm", S::Idle)->GetUpgradeCost(&costs[0], &costs[1], &costs[2], &costs[3], &costs[4]);
    EXPECT_EQ(std::vector<int32_t>(costs, costs + 5), (std::vector<int32_t>{9, 10, 11, 12, 1}));
}

TEST_F(CBuildingCosts, TheFireIndexCountsTheFiresStillBurning) {
    gBuildingSettings["mill"].produceTime = 30;
    const std::unique_ptr<CBuilding> pump = At("mill", S::Working);
    pump->fireCount = 3;
    struct Row {
        float produceTime;
        int32_t fires;
        float timer;
        int32_t index;
    };
    // With three fires over 30 seconds the index falls from 3 to 2 between 8 and 9 seconds, is
    // still 2 at half time and reaches 0 before the cycle ends. The steps are thus not equal
    // thirds of the cycle. No fires, a negative count or a cycle of zero or negative length give 0
    // whatever the timer says.
    const std::vector<Row> rows = {
            {30, 3, 0, 3},  {30, 3, 15, 2}, {30, 3, 29, 0}, {30, 3, 8, 3}, {30, 3, 9, 2},
            {30, 0, 29, 0}, {30, -1, 0, 0}, {0, 3, 0, 0},   {0, 3, 1, 0},  {-5, 3, 2, 0},
    };
    for (const Row& row : rows) {
        pump->settings.produceTime = row.produceTime;
        pump->fireCount = row.fires;
        EXPECT_EQ(pump->GetFireIndex(row.timer), row.index) << row.produceTime << " " << row.fires << " " << row.timer;
    }
}

TEST_F(CBuildingCosts, ProductionFiguresNameTheFourResources) {
    struct Row {
        const char* name;
        int32_t count;
        const char* second;
        int32_t secondCount;
        std::vector<int32_t> production;
    };
    // The expected figures are in the order gold, food, wood, coal. When both products have the
    // same name the second replaces the first instead of adding to it: 25 food and 7 food give 7,
    // not 32. A name outside the four leaves the figures at zero.
    const std::vector<Row> rows = {
            {"food", 25, "", 9, {0, 25, 0, 0}},    {"food", 25, "gold", 5, {5, 25, 0, 0}},
            {"food", 25, "food", 7, {0, 7, 0, 0}}, {"coal", 3, "wood", 4, {0, 0, 4, 3}},
            {"gems", 25, "", 0, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        const std::unique_ptr<CBuilding> mill = At("mill", S::Idle);
        mill->settings.resourceName = row.name;
        mill->settings.resourceCount = row.count;
        mill->settings.resourceName2 = row.second;
        mill->settings.resourceCount2 = row.secondCount;
        // Starting from -1 shows that the call writes each of the four outputs, zeros included,
        // and does not rely on the caller to clear them.
        std::vector<int32_t> production(4, -1);
        mill->GetProduction(&production[0], &production[1], &production[2], &production[3]);
        EXPECT_EQ(production, row.production) << row.name << " " << row.second;
    }
    struct Remaining {
        const char* type;
        int32_t limit;
        bool depleted;
        int32_t remaining;
    };
    // The remainder is the cycles left times the yield: 3 times 25 is 75 for the mill. Trading
    // buildings use the amount of their first offer instead of resourceCount, so the hut gives 3
    // times 10 and the sawmill 2 times 15. A limit of 0 or -1 means no limit and answers -1, but a
    // depleted building answers 0 even then.
    for (const Remaining& row : std::vector<Remaining>{{"mill", 3, false, 75},
                                                       {"mill", -1, false, -1},
                                                       {"mill", 0, false, -1},
                                                       {"mill", 3, true, 0},
                                                       {"mill", -1, true, 0},
                                                       {"indian_hut", 3, false, 30},
                                                       {"sawmill_money", 2, false, 30}}) {
        const std::unique_ptr<CBuilding> building = At(row.type, S::Idle);
        building->settings.resourceCount = 25;
        building->settings.spawnResourceCountBeforeEmpty = row.limit;
        building->depleted = row.depleted;
        EXPECT_EQ(building->GetRemainingProduction(), row.remaining) << row.type << " " << row.limit;
    }
}

TEST_F(CBuildingCosts, ABuildingPulsesWhenItIsASourceOfTheResource) {
    struct Row {
        const char* type;
        CBuildingState state;
        std::function<void(CBuilding&)> setUp;
        const char* resource;
        bool pulses;
    };
    const auto none = [](CBuilding&) {
    };
    // A concentrate name takes the place of the normal product: the mill then answers to gold and
    // no longer to food. What appears on completion counts only until the building stands, so coal
    // pulses at the unbuilt mill and not at the idle one. The hut is found through its offers even
    // with its own resource name cleared.
    const std::vector<Row> rows = {
            {"mill", S::Idle, none, "food", true},
            {"mill", S::Idle, none, "gold", false},
            {"mill", S::Idle, [](CBuilding& b) { b.enabled = false; }, "food", false},
            {"mill", S::Idle, [](CBuilding& b) { b.depleted = true; }, "food", false},
            {"mill", S::Idle, [](CBuilding& b) { b.settings.resourceConcentrateName = "gold"; }, "gold", true},
            {"mill", S::Idle, [](CBuilding& b) { b.settings.resourceConcentrateName = "gold"; }, "food", false},
            {"mill", S::NotBuilt, [](CBuilding& b) { b.settings.spawnWhenBuiltName = "coal"; }, "coal", true},
            {"mill", S::Idle, [](CBuilding& b) { b.settings.spawnWhenBuiltName = "coal"; }, "coal", false},
            {"indian_hut", S::Idle, [](CBuilding& b) { b.settings.resourceName.clear(); }, "food", true},
            {"sawmill_money", S::Idle, none, "wood", true},
    };
    gBuildingSettings["mill"].resourceName = "food";
    for (const Row& row : rows) {
        const std::unique_ptr<CBuilding> building = At(row.type, row.state);
        row.setUp(*building);
        building->PulseIfResource(row.resource);
        EXPECT_EQ(building->pulse->IsActive(), row.pulses) << row.type << " " << row.resource;
        if (row.pulses) {
            EXPECT_EQ(building->pulse->repeats, 3);
        }
    }
}

TEST_F(CBuildingCosts, TheAnswersToTheWorkersFollowTheState) {
    CBuildingSettings& farm = gBuildingSettings["farm"];
    farm.canBeRobberTarget = true;
    farm.cursorType = CursorPointer;
    farm.notBuildedCursorType = CursorHammer;
    farm.produceTime = 10;
    // random: the worker's action speed varies; free: the worker still counts as free.
    struct Row {
        CBuildingState state;
        bool random;
        int32_t needed;
        bool free;
        bool extraShown;
        int32_t cursor;
        bool robbedWorking;
        bool robbed;
        float progress;
    };
    // The farm asks for its two builders while unbuilt or broken and for one worker otherwise.
    // Robbers looking for a working building find it while it works or delivers; the wider
    // question adds the idle state, but not waiting for inputs. The pointer changes to the hammer
    // just where a build or repair can still be ordered.
    const std::vector<Row> rows = {
            {S::NotBuilt, true, 2, true, true, CursorHammer, false, false, 0},
            {S::Building, true, 1, true, true, CursorPointer, false, false, 0.25f},
            {S::Broken, true, 2, true, true, CursorHammer, false, false, 0},
            {S::Repairing, true, 1, true, true, CursorPointer, false, false, 0.25f},
            {S::Idle, false, 1, false, true, CursorPointer, false, true, 0},
            {S::Working, false, 1, false, false, CursorPointer, true, true, 0.5f},
            {S::Delivering, false, 1, false, false, CursorPointer, true, true, 0.5f},
            {S::WaitingForInputs, false, 1, false, true, CursorPointer, false, false, 0},
            {S::Upgrading, false, 1, false, true, CursorPointer, false, false, 0.25f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int32_t>(row.state));
        const std::unique_ptr<CBuilding> building = At("farm", row.state, 2);
        // Different fractions for the two clocks show which one is read: a build, repair or
        // upgrade gives 1 of 4, or 0.25, and a production cycle gives 5 of the 10 seconds, or 0.5.
        // Delivering still reads the cycle.
        building->workElapsed = 1;
        building->workDuration = 4;
        building->workTimer = 5;
        EXPECT_EQ(building->UseRandomWorkSpeed(), row.random);
        EXPECT_EQ(building->GetWorkersNeeded(), row.needed);
        EXPECT_EQ(building->CountsWorkerAsFree(), row.free);
        EXPECT_EQ(building->IsExtraWorkerShownAtWork(), row.extraShown);
        EXPECT_EQ(building->GetCursorType(), row.cursor);
        EXPECT_EQ(building->IsRobberTarget(true), row.robbedWorking);
        EXPECT_EQ(building->IsRobberTarget(false), row.robbed);
        EXPECT_FLOAT_EQ(building->GetProgress(), row.progress);
        EXPECT_EQ(building->ApplyForcedDirection(), row.state >= S::Idle);
        // A worker inside that builds there is hidden, only while it produces.
        EXPECT_TRUE(building->IsWorkerShownAtWork());
        // Turned off to show that the setting matters while the farm works or delivers and is
        // ignored in the other states, so builders remain visible.
        building->workerShownAtWork = false;
        EXPECT_EQ(building->IsWorkerShownAtWork(), !(row.state == S::Working || row.state == S::Delivering));
        EXPECT_EQ(building->AcceptsWorkers(), row.state >= S::Idle);
        EXPECT_EQ(building->IsWorkingInside(), row.state == S::Working);
    }
    // A cycle or a job of no length.
    const std::unique_ptr<CBuilding> building = At("farm", S::Working);
    // The two empty lengths answer in opposite ways: a production cycle without length counts as
    // complete, 1, while a build job without length counts as not begun, 0.
    for (const float produceTime : {0.0f, -1.0f}) {
        building->settings.produceTime = produceTime;
        building->state = S::Working;
        EXPECT_EQ(building->GetProgress(), 1);
        building->state = S::Delivering;
        EXPECT_EQ(building->GetProgress(), 1);
    }
    building->state = S::Building;
    building->workDuration = 0;
    EXPECT_EQ(building->GetProgress(), 0);
    // A long-time building keeps its builders busy; its builders are the ones who work there.
    const std::unique_ptr<CBuilding> tree = At("fallen_tree", S::Building);
    EXPECT_FALSE(tree->CountsWorkerAsFree());
    // The farm refuses workers in this same state; the tree takes them because further builders
    // may join a long job.
    EXPECT_TRUE(tree->AcceptsWorkers());
    EXPECT_EQ(tree->GetWorkersToBuild(), 3);
    EXPECT_TRUE(tree->IsLongTimeBuilding());
}

TEST_F(CBuildingCosts, ReleasingAWorkerMarksTheWorkOrFrightensTheLastWorker) {
    struct Row {
        const char* type;
        CBuildingState state;
        bool force;
        bool requested;
    };
    // Buildings with worker commands note the request while work is going on, forced or not. The
    // mill has no such commands and notes it only under force. An idle mill has no work to end, so
    // the force falls on its last worker, who flees; an idle farm and an unbuilt tree do neither.
    const std::vector<Row> rows = {
            {"farm", S::Working, false, true},
            {"farm", S::Delivering, true, true},
            {"farm", S::Idle, true, false},
            {"fallen_tree", S::Building, false, true},
            {"fallen_tree", S::NotBuilt, true, false},
            {"mill", S::Working, false, false},
            {"mill", S::Working, true, true},
            {"mill", S::Idle, true, false},
    };
    for (const Row& row : rows) {
        const std::unique_ptr<CBuilding> building = At(row.type, row.state);
        CPerson worker(&level, nullptr, "worker", nullptr);
        building->lastWorker = &worker;
        building->ReleaseWorker(row.force, 7);
        EXPECT_EQ(building->releaseRequested, row.requested) << row.type << static_cast<int32_t>(row.state);
        EXPECT_EQ(building->releaseForce, row.requested && row.force);
        // Only a plain building driven out by force sends its last worker running.
        const bool frightened = std::string(row.type) == "mill" && row.force && !row.requested;
        EXPECT_EQ(worker.state == CPerson::Fright, frightened);
    }
}

TEST_F(CBuildingCosts, TheProgressBarStandsWhereTheSettingsSay) {
    struct Row {
        const char* type;
        CBuildingState state;
        float shiftX;
        float shiftY;
        CFloatPoint bar;
    };
    // The building stands at 300, 400 and the shift is added to that. While building, -1 in both
    // shifts means no bar, reported as -1, -1, but -1 in one of them is a plain shift: -1 and 3
    // give 299, 403. A producing farm treats -1, -1 as a plain shift too and gets 299, 399. The
    // plain mill shows no bar for its cycle.
    const std::vector<Row> rows = {
            {"farm", S::Building, -1, -1, {-1, -1}},  {"farm", S::Building, 5, -20, {305, 380}},
            {"farm", S::Building, -1, 3, {299, 403}}, {"farm", S::Working, -1, -1, {299, 399}},
            {"mill", S::Working, 5, 5, {-1, -1}},     {"farm", S::Idle, 5, 5, {-1, -1}},
    };
    for (const Row& row : rows) {
        const std::unique_ptr<CBuilding> building = At(row.type, row.state);
        // Both pairs of shifts get the same values, so a row need not say which pair its state
        // reads.
        building->settings.buildProgressDrawShiftX = building->settings.produceProgressDrawShiftX = row.shiftX;
        building->settings.buildProgressDrawShiftY = building->settings.produceProgressDrawShiftY = row.shiftY;
        EXPECT_EQ(building->GetProgressBarPos(), row.bar) << row.type << static_cast<int32_t>(row.state);
    }
    // A concentrate building shows its cycle too.
    const std::unique_ptr<CBuilding> mill = At("mill", S::Delivering);
    mill->settings.resourceConcentrateName = "gold";
    EXPECT_EQ(mill->GetProgressBarPos(), (CFloatPoint{299, 399}));
}

TEST_F(CBuildingCosts, TheFirstClickOpensTheBuildingsDialogOnce) {
    // The dialog is given through the building's extra parameters. Showing it uses it up: the icon
    // begins to fade and the second call answers false without opening anything.
    const std::unique_ptr<CBuilding> farm = Build("farm", "stay", 300, 400, "dialog_by_click data/game_dialogs/d.xml");
    ASSERT_NE(farm->attentionIcon, nullptr);
    EXPECT_TRUE(farm->HasClickDialog());
    EXPECT_TRUE(farm->ShowClickDialog());
    EXPECT_EQ(level.log.last("OpenGameDialog")->string(0), "data/game_dialogs/d.xml");
    EXPECT_TRUE(farm->attentionIcon->IsFadingOut());
    EXPECT_FALSE(farm->HasClickDialog());
    EXPECT_FALSE(farm->ShowClickDialog());
    EXPECT_EQ(level.log.count("OpenGameDialog"), 1);
}

// Sets up a job whose sums are easy to follow: 10 gold over 10 seconds, so one worker uses a unit
// a second, or one per 100 updates of 0.01 seconds. The tests step it through payment, stalls,
// resumption and completion. The base constructor has already made the tree a long-time building
// for up to three workers.
class CBuildingLongTime : public CBuildingCosts {
protected:
    CBuildingLongTime() {
        CBuildingSettings& tree = gBuildingSettings["fallen_tree"];
        tree.goldBuildCost = 10;
        tree.buildTime = 10;
        level.counters = {{"gold", 100}, {"food", 100}, {"wood", 100}, {"coal", 100}};
        Image("images/dialogs/arrow_tutorial.png", 20, 30);
        Animation("data/animations/tutorial_arrow.anm", 1);
    }

    // A fallen tree that the driver's first worker has started to clear.
    std::unique_ptr<CBuilding> Started(int32_t workers) {
        std::unique_ptr<CBuilding> tree = Build("fallen_tree", "not_build");
        driver = std::make_unique<BuildingWorkDriver>(*tree, level);
        for (int32_t worker = 0; worker < workers; ++worker) {
            driver->ArriveNew();
        }
        driver->Step();
        // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and so
        // cannot stand in a function that returns one.
        EXPECT_EQ(tree->state, S::Building);
        return tree;
    }

    // The units taken one by one so far, and the updates they were taken in.
    std::vector<int32_t> UnitsTakenAt(CBuilding& tree, int32_t updates) {
        std::vector<int32_t> at;
        for (int32_t update = 1; update <= updates && tree.state == S::Building; ++update) {
            const int32_t before = level.log.count("TakeResources");
            driver->Step();
            if (level.log.count("TakeResources") > before && tree.state == S::Building) {
                at.push_back(update);
            }
        }
        return at;
    }

    std::unique_ptr<BuildingWorkDriver> driver;
};

TEST_F(CBuildingLongTime, OneWorkerTakesAUnitAboutEverySecondAndShowsThemByFive) {
    const std::unique_ptr<CBuilding> tree = Started(1);
    // The update in which the accrual of 10 units over 10 seconds first reaches a unit.
    float fraction = 0;
    int32_t first = 0;
    // Adds up the share of each update in float, 0.01 at a time, instead of writing 100, because
    // rounding can move the first full unit by an update. The spacing check further down allows
    // one update of play for the same reason.
    while (!(fraction >= 1.0f)) {
        fraction += static_cast<float>(10) * (1.0f * 0.01f * 1.0f) / 10.0f;
        ++first;
    }
    const std::vector<int32_t> at = UnitsTakenAt(*tree, 550);
    ASSERT_EQ(at.size(), 5u);
    // The update that started the work already paid its share.
    EXPECT_EQ(at.front(), first - 1);
    for (size_t unit = 1; unit < at.size(); ++unit) {
        EXPECT_NEAR(at[unit] - at[unit - 1], 100, 1) << unit;
    }
    EXPECT_EQ(level.log.last("TakeResources")->text(), "TakeResources(1, 0, 0, 0)");
    // Half the job after 550 updates: five units have left the counter and five are still owed.
    EXPECT_EQ(level.counters["gold"], 95);
    EXPECT_EQ(tree->owedGold, 5);
    // One "-5" at the tree for the five units, shown only; no other text.
    ASSERT_EQ(level.log.count("SpendResources"), 1);
    EXPECT_EQ(level.log.last("SpendResources")->text(), "SpendResources(5, 0, 0, 0, 300, 400, true)");
    // Counts down the part of the cost that no text has shown yet, 10 less the 5 just shown. It is
    // separate from owedGold, which follows each unit as it is taken.
    EXPECT_EQ(tree->undisplayedGold, 5);
    EXPECT_EQ(tree->GetProgress(), tree->workElapsed / tree->workDuration);
}

TEST_F(CBuildingLongTime, TwoWorkersGoTwiceAsFastAndNoneStandsStill) {
    const std::unique_ptr<CBuilding> pair = Started(2);
    const std::vector<int32_t> at = UnitsTakenAt(*pair, 120);
    ASSERT_EQ(at.size(), 2u);
    // Two workers add their time together, so a unit falls due after 50 updates. After the
    // starting update and 120 more, workElapsed is near 2.4 though just 1.2 seconds have passed;
    // it counts worker seconds.
    EXPECT_NEAR(at[1] - at[0], 50, 1);
    EXPECT_NEAR(pair->workElapsed, 2.4f, 0.03f);

    const std::unique_ptr<CBuilding> alone = Started(1);
    // With its one worker stopped the tree keeps the 0.01 of the starting update through 300
    // steps. The two takes found afterwards both belong to the pair, whose calls are still in the
    // log.
    driver->atBuilding.front()->StopAction(false);
    for (int32_t update = 0; update < 300; ++update) {
        driver->Step();
    }
    EXPECT_EQ(alone->workElapsed, 0.01f);
    EXPECT_EQ(level.log.count("TakeResources"), 2);
    EXPECT_EQ(alone->state, S::Building);
}

TEST_F(CBuildingLongTime, AnEmptyCounterPausesTheWorkUntilItIsRestocked) {
    level.counters["gold"] = 2;
    const std::unique_ptr<CBuilding> tree = Started(1);
    CPerson& worker = *driver->atBuilding.front();
    // The counter covers two units, so of the 300 updates about the first 200 do work and the rest
    // find it empty. The stall keeps the tree in Building and pauses its worker instead of sending
    // him away.
    EXPECT_EQ(UnitsTakenAt(*tree, 300).size(), 2u);
    EXPECT_EQ(level.counters["gold"], 0);
    EXPECT_TRUE(tree->waitingForResources);
    EXPECT_FALSE(tree->paying);
    EXPECT_EQ(worker.paused, 1);
    EXPECT_TRUE(tree->MustWorkerWait());
    std::vector<Lark::CImageInfo> missing;
    // The list is filled with the picture of each resource that has run out; the tree costs gold
    // alone, so there is one entry.
    EXPECT_FALSE(tree->HasResourcesForLongBuild(&missing));
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing.front().image, tree->goldMissingImage.image);
    const float stopped = tree->workElapsed;
    for (int32_t update = 0; update < 100; ++update) {
        driver->Step();
    }
    EXPECT_EQ(tree->workElapsed, stopped);
    // Restocked, the tree goes on at the next update, its worker back at work.
    level.counters["gold"] = 10;
    // Nothing tells the tree about the new gold: it looks at the counter itself on its updates, so
    // one step is enough to resume work and release the worker.
    driver->Step();
    EXPECT_FALSE(tree->waitingForResources);
    EXPECT_TRUE(tree->paying);
    EXPECT_EQ(worker.paused, 0);
    EXPECT_GT(tree->workElapsed, stopped);
    EXPECT_FALSE(tree->MustWorkerWait());
}

TEST_F(CBuildingLongTime, AStalledSitePointsTheArrowAtItselfUntilItGoesOnOrIsSelected) {
    struct Case {
        const char* what;
        // The tree is the level's selected object while it stalls.
        bool selected;
        // Its worker has left before it stalls.
        bool workerGone;
        bool arrow;
    };
    const Case cases[] = {
            {"a worker waits at the site", false, false, true},
            {"the player looks at the site", true, false, false},
            {"nobody waits there", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<CBuilding> tree = Started(1);
        if (c.workerGone) {
            driver->atBuilding.front()->StopAction(false);
        }
        // Selection and the empty counter are set before the step, because the decision about the
        // arrow falls in the update that stalls.
        level.selectedObject = c.selected ? tree.get() : nullptr;
        level.counters["gold"] = 0;
        driver->Step();
        ASSERT_FALSE(tree->paying);
        if (!c.arrow) {
            EXPECT_EQ(tree->tutorialArrow, nullptr);
            continue;
        }
        // Borrowed from the tree, which keeps the arrow after it has faded out. That lets the test
        // compare the pointer later and show that a second stall reuses the object.
        Lark::CDrawableObject* const arrow = tree->tutorialArrow.get();
        ASSERT_NE(arrow, nullptr);
        EXPECT_TRUE(arrow->IsVisible());
        EXPECT_EQ(arrow->GetPosition(), (CFloatPoint{tree->posX, tree->posY - 70}));
        // It fades in with the site's updates, and the stall shows it only once.
        for (int32_t update = 0; update < 20; ++update) {
            driver->Step();
        }
        // Two steps of alpha an update make 40 after 20 updates. A fade begun again by each
        // stalled update would not get there.
        EXPECT_EQ(arrow->GetAlpha(), 40) << "20 updates after the one that stalled";
        EXPECT_TRUE(arrow->IsFadingIn());
        // Restocked, the worker takes up the work and the arrow leaves.
        level.counters["gold"] = 10;
        driver->Step();
        EXPECT_FALSE(tree->waitingForResources);
        EXPECT_TRUE(arrow->IsFadingOut());
        // The arrow had come to about 40 when it began to leave, so twenty updates at the same
        // pace are enough to hide it.
        for (int32_t update = 0; update < 20; ++update) {
            driver->Step();
        }
        EXPECT_FALSE(arrow->IsVisible());
        // Stalled again, the same arrow comes back.
        level.counters["gold"] = 0;
        driver->Step();
        EXPECT_EQ(tree->tutorialArrow.get(), arrow);
        EXPECT_TRUE(arrow->IsVisible());
        EXPECT_TRUE(arrow->IsFadingIn());
    }
    level.selectedObject = nullptr;
}

TEST_F(CBuildingLongTime, TheFinishedTreeTakesWhatIsStillOwedAndNeverMoreThanItsCost) {
    struct Row {
        float buildTime;
        int32_t gold;
        // Units taken one by one while building (give or take the last one, which rounding may
        // leave to the end), and at the end.
        int32_t byUnit;
        int32_t atEnd;
        int32_t left;
    };
    // A negative build time leaves no time for single units, so the whole 10 is asked for at the
    // end; with 4 gold in the counter the tree still finishes and the counter stops at 0, not
    // below. A build time of 0 does not act like this: its units are taken one by one as in the
    // timed rows.
    const std::vector<Row> rows = {
            {10, 100, 10, 0, 90}, {5, 100, 10, 0, 90}, {-1, 100, 0, 10, 90}, {-1, 4, 0, 10, 0}, {0, 100, 10, 0, 90},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.buildTime);
        gBuildingSettings["fallen_tree"].buildTime = row.buildTime;
        level.counters["gold"] = row.gold;
        // Emptied before the tree starts, so that a take in the very first update is counted and
        // those of the previous row are not.
        level.log.clear();
        const std::unique_ptr<CBuilding> tree = Started(1);
        // Ten seconds for one worker are about 1000 updates, so the limit of 2000 leaves ample
        // room and still ends a tree that stalls for good.
        ASSERT_GT(driver->StepUntil([&] { return tree->IsBuilt(); }, 2000), 0);
        int32_t byUnit = 0;
        int32_t atEnd = 0;
        // Takes are told apart by size alone: a take of 1 counts as a unit, whatever update it
        // falls in, and a larger one as the settlement at the end. The total must match exactly,
        // while the split may differ by one.
        for (const RecordedCall& call : level.log.named("TakeResources")) {
            (call.number(0) == 1 ? byUnit : atEnd) += static_cast<int32_t>(call.number(0));
        }
        EXPECT_EQ(byUnit + atEnd, row.byUnit + row.atEnd);
        EXPECT_GE(byUnit, row.byUnit - 1);
        EXPECT_LE(byUnit, row.byUnit);
        EXPECT_EQ(level.counters["gold"], row.left);
        EXPECT_EQ(tree->owedGold, 0);
        EXPECT_EQ(tree->undisplayedGold, 0);
        // Every text is shown at the tree; none of them takes anything.
        for (const RecordedCall& call : level.log.named("SpendResources")) {
            // The seventh argument, index 6, marks a text that is shown without taking anything.
            // Without it the gold would be charged twice, once by the units and once by the text.
            EXPECT_TRUE(call.flag(6)) << call.text();
        }
        int32_t shown = 0;
        for (const RecordedCall& call : level.log.named("SpendResources")) {
            shown += static_cast<int32_t>(call.number(0));
        }
        // The texts have to add up to the full cost of 10, also where the counter held just 4.
        EXPECT_EQ(shown, 10);
        // The builders are stopped once the tree is gone.
        EXPECT_TRUE(driver->Busy().empty());
    }
}

TEST_F(CBuildingLongTime, ARemovedWorkerLeavesTheLastOnePausedUntilTheNextComes) {
    const std::unique_ptr<CBuilding> tree = Started(1);
    driver->Step();
    // The call only notes the request; the following step carries it out and clears it. The
    // counter still holds plenty of gold, so waitingForResources here comes from the worker being
    // taken away, not from a shortage, and the job keeps its state and progress.
    tree->ReleaseWorker(false, 0);
    EXPECT_TRUE(driver->Step());
    EXPECT_TRUE(tree->waitingForResources);
    EXPECT_EQ(tree->state, S::Building);
    EXPECT_FALSE(tree->releaseRequested);
}

}  // namespace
