/*
 * Parses small XML texts with the fixture's ReadRules and checks the records this leaves in
 * gBuildingSettings, a global map keyed by the element name of each building type. Between them
 * the tests fix what a type gets with no attributes, which field each attribute reaches, how
 * two-word values and cursor names are parsed, how nested action buttons are collected, and what a
 * repeated type name does. The map outlives a single read, so tests that read many texts call
 * ResetGameRules before each one. Looking up a name with operator[] inserts a record when there is
 * none, so a check has to rest on a count or on a value that is not a default.
 */
#include <functional>

#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "game/app/rules/CBuildingSettings.h"
#include "game/app/rules/GameRules.h"

namespace cbuilding_settings_test {

using namespace Lark;

namespace {

using BuildingSettings = RulesFixture;

// The camp element carries no attributes at all, so whatever its record holds afterwards comes
// from the defaults alone. A default changed in the settings type has to be changed here as well.
TEST_F(BuildingSettings, ATypeWithoutAttributesHasEveryDefault) {
    ReadRules("<r><buildings_settings><camp/></buildings_settings></r>");
    // The count comes first because the lookup on the next line would insert a fresh record by
    // itself, and the default checks would then pass even if the reader had dropped the element.
    ASSERT_EQ(gBuildingSettings.count("camp"), 1u);
    const CBuildingSettings& s = gBuildingSettings["camp"];
    // Four resources times three kinds of work give twelve costs, and a type that names no price
    // costs nothing for any of them.
    for (const int32_t cost : {s.goldBuildCost, s.foodBuildCost, s.woodBuildCost, s.coalBuildCost, s.goldUpgradeCost,
                               s.foodUpgradeCost, s.woodUpgradeCost, s.coalUpgradeCost, s.goldRepairCost,
                               s.foodRepairCost, s.woodRepairCost, s.coalRepairCost}) {
        EXPECT_EQ(cost, 0);
    }
    EXPECT_TRUE(s.interactipable);
    EXPECT_FALSE(s.isResidence);
    EXPECT_FALSE(s.workerPlacedInside);
    EXPECT_FALSE(s.obstacle);
    EXPECT_EQ(s.drawName, u"");
    EXPECT_EQ(s.brokenDrawName, u"");
    EXPECT_FALSE(s.isResearchPoint);
    EXPECT_EQ(s.buildActionString, u"Build");
    EXPECT_EQ(s.workersToBuildCount, 1);
    // The three work times default to -1 rather than 0, so a time that was not given stays
    // distinct from a written time of zero.
    EXPECT_EQ(s.upgradeTime, -1.0f);
    EXPECT_EQ(s.buildTime, -1.0f);
    EXPECT_EQ(s.repairTime, -1.0f);
    EXPECT_EQ(s.selectionSound, "");
    EXPECT_EQ(s.startWorkSound, "");
    EXPECT_EQ(s.emptySound, "sounds/building_empty");
    EXPECT_EQ(s.spawnShiftX, 0.0f);
    EXPECT_EQ(s.spawnShiftY, 0.0f);
    EXPECT_EQ(s.buildCountToBuild, 1);
    EXPECT_EQ(s.spawnLead, 0.0f);
    EXPECT_EQ(s.produceTime, 25.0f);
    EXPECT_EQ(s.resourceName, "");
    EXPECT_EQ(s.resourceCount, 25);
    EXPECT_EQ(s.resourceName2, "");
    EXPECT_EQ(s.resourceCount2, 0);
    EXPECT_EQ(s.spawnResourceBatchCount, 1);
    EXPECT_TRUE(s.canBeSelectedWhenBuilded);
    // Both interaction names start from the same text, so a type that sets one of them keeps
    // build_building for the other.
    EXPECT_EQ(s.buildInteractionName, "build_building");
    EXPECT_EQ(s.interactionName, "build_building");
    EXPECT_EQ(s.spawnWhenBuiltName, "");
    EXPECT_EQ(s.spawnWhenBuiltCount, 0);
    // Here too -1 marks a count that was not given; a written 0 would be a different value.
    EXPECT_EQ(s.spawnResourceCountBeforeEmpty, -1);
    EXPECT_TRUE(s.drawResCountWhenProduce);
    EXPECT_EQ(s.produceProgressDrawShiftX, -1.0f);
    EXPECT_EQ(s.produceProgressDrawShiftY, -1.0f);
    EXPECT_EQ(s.buildProgressDrawShiftX, -1.0f);
    EXPECT_EQ(s.buildProgressDrawShiftY, -1.0f);
    EXPECT_TRUE(s.actionButtons.empty());
    EXPECT_TRUE(s.drawProduceInfo);
    EXPECT_EQ(s.resourceConcentrateCount, 0);
    EXPECT_EQ(s.resourceConcentrateName, "");
    EXPECT_TRUE(s.applayBuildTimeToBuildAnim);
    EXPECT_TRUE(s.drawBuildedBoardOverMouse);
    EXPECT_FALSE(s.longTimeBuildingProcces);
    EXPECT_EQ(s.longTimeBuildingAliquotVal, 5.0f);
    EXPECT_FALSE(s.canBeRobberTarget);
    // The two cursors have different defaults: a pointer for cursor_type and the second hammer for
    // not_builded_cursor_type.
    EXPECT_EQ(s.cursorType, CursorPointer);
    EXPECT_EQ(s.notBuildedCursorType, CursorHammer2);
    EXPECT_FALSE(s.applayForceInteractionDirOnBuildInteraction);
}

// Each key on its own, with a value no other key gets, lands in its own field and nowhere else.
TEST_F(BuildingSettings, EveryKeyLandsInItsField) {
    using Field = std::function<bool(const CBuildingSettings&)>;
    // One row of the table: the attribute name, the text written for it, and a predicate that is
    // true when the matching field holds the parsed value. The same predicate is used in two ways,
    // expected true for its own row and false while another row is being read. The second use
    // works only if the value differs from the field's default, so a new row must not use a
    // default as its value.
    struct Case {
        const char* key;
        const char* value;
        Field read;
    };
    // Numbers run upward from 101 so that no two rows share one, flags are written as the opposite
    // of their default, and the values from 401 on are text ids. Keep to this when adding a row,
    // or a value stored in the wrong field could go unnoticed.
    const Case cases[] = {
            {"gold_build_cost", "101",
             [](auto& s) {
                 return s.goldBuildCost == 101;
             }},
            {"food_build_cost", "102",
             [](auto& s) {
                 return s.foodBuildCost == 102;
             }},
            {"wood_build_cost", "103",
             [](auto& s) {
                 return s.woodBuildCost == 103;
             }},
            {"coal_build_cost", "104",
             [](auto& s) {
                 return s.coalBuildCost == 104;
             }},
            {"gold_upgrade_cost", "105",
             [](auto& s) {
                 return s.goldUpgradeCost == 105;
             }},
            {"food_upgrade_cost", "106",
             [](auto& s) {
                 return s.foodUpgradeCost == 106;
             }},
            {"wood_upgrade_cost", "107",
             [](auto& s) {
                 return s.woodUpgradeCost == 107;
             }},
            {"coal_upgrade_cost", "108",
             [](auto& s) {
                 return s.coalUpgradeCost == 108;
             }},
            {"gold_repair_cost", "109",
             [](auto& s) {
                 return s.goldRepairCost == 109;
             }},
            {"food_repair_cost", "110",
             [](auto& s) {
                 return s.foodRepairCost == 110;
             }},
            {"wood_repair_cost", "111",
             [](auto& s) {
                 return s.woodRepairCost == 111;
             }},
            {"coal_repair_cost", "112",
             [](auto& s) {
                 return s.coalRepairCost == 112;
             }},
            {"interactipable", "0",
             [](auto& s) {
                 // This flag is true by default, so the row writes 0; writing 1 would pass even if
                 // the key were never read.
                 return !s.interactipable;
             }},
            {"worker_placed_inside", "1",
             [](auto& s) {
                 return s.workerPlacedInside;
             }},
            {"obstacle", "1",
             [](auto& s) {
                 return s.obstacle;
             }},
            {"draw_name", "401",
             [](auto& s) {
                 // The attribute holds a text id, not the text: 401 is looked up in the fixture's
                 // text table and the field receives T401.
                 return s.drawName == u"T401";
             }},
            {"broken_draw_name", "402",
             [](auto& s) {
                 return s.brokenDrawName == u"T402";
             }},
            {"build_action_string", "403",
             [](auto& s) {
                 return s.buildActionString == u"T403";
             }},
            {"workers_to_build_count", "113",
             [](auto& s) {
                 return s.workersToBuildCount == 113;
             }},
            {"upgrade_time", "114.5",
             [](auto& s) {
                 // Halves such as 114.5 are exact in binary floating point, so == is sound here,
                 // and a reader that parsed an integer would lose the .5 and fail.
                 return s.upgradeTime == 114.5f;
             }},
            {"build_time", "115.5",
             [](auto& s) {
                 return s.buildTime == 115.5f;
             }},
            {"repair_time", "116.5",
             [](auto& s) {
                 return s.repairTime == 116.5f;
             }},
            {"selection_sound", "sounds/s1",
             [](auto& s) {
                 return s.selectionSound == "sounds/s1";
             }},
            {"start_work_sound", "sounds/s2",
             [](auto& s) {
                 return s.startWorkSound == "sounds/s2";
             }},
            {"empty_sound", "sounds/s3",
             [](auto& s) {
                 return s.emptySound == "sounds/s3";
             }},
            {"spawn_resource_shift", "117 118",
             [](auto& s) {
                 // One attribute fills two fields. The two numbers differ, so swapping X and Y
                 // would fail the check.
                 return s.spawnShiftX == 117.0f && s.spawnShiftY == 118.0f;
             }},
            {"build_count_to_build", "119",
             [](auto& s) {
                 return s.buildCountToBuild == 119;
             }},
            {"produce_time", "120.5",
             [](auto& s) {
                 return s.produceTime == 120.5f;
             }},
            {"resource_name", "r1",
             [](auto& s) {
                 return s.resourceName == "r1";
             }},
            {"resource_count", "121",
             [](auto& s) {
                 return s.resourceCount == 121;
             }},
            {"resource_name_2", "r2",
             [](auto& s) {
                 return s.resourceName2 == "r2";
             }},
            {"resource_count_2", "122",
             [](auto& s) {
                 return s.resourceCount2 == 122;
             }},
            {"spawn_resource_batch_count", "123",
             [](auto& s) {
                 return s.spawnResourceBatchCount == 123;
             }},
            {"can_be_selected_when_builded", "0",
             [](auto& s) {
                 return !s.canBeSelectedWhenBuilded;
             }},
            {"build_interaction_name", "i1",
             [](auto& s) {
                 return s.buildInteractionName == "i1";
             }},
            {"interaction_name", "i2",
             [](auto& s) {
                 return s.interactionName == "i2";
             }},
            {"spawn_resource_when_builded", "gold 124",
             [](auto& s) {
                 // The pair here is a word and a number: the first word becomes the name and the
                 // second is parsed as the count.
                 return s.spawnWhenBuiltName == "gold" && s.spawnWhenBuiltCount == 124;
             }},
            {"spawn_resource_count_before_empty", "125",
             [](auto& s) {
                 return s.spawnResourceCountBeforeEmpty == 125;
             }},
            {"draw_res_count_when_produce", "0",
             [](auto& s) {
                 return !s.drawResCountWhenProduce;
             }},
            {"produce_progress_draw_shift", "126 127",
             [](auto& s) {
                 return s.produceProgressDrawShiftX == 126.0f && s.produceProgressDrawShiftY == 127.0f;
             }},
            {"build_progress_draw_shift", "128 129",
             [](auto& s) {
                 return s.buildProgressDrawShiftX == 128.0f && s.buildProgressDrawShiftY == 129.0f;
             }},
            {"draw_produce_info", "0",
             [](auto& s) {
                 return !s.drawProduceInfo;
             }},
            {"resource_concentrate_name", "c1",
             [](auto& s) {
                 return s.resourceConcentrateName == "c1";
             }},
            {"resource_concentrate_count", "130",
             [](auto& s) {
                 return s.resourceConcentrateCount == 130;
             }},
            {"applay_build_time_to_build_anim", "0",
             [](auto& s) {
                 return !s.applayBuildTimeToBuildAnim;
             }},
            {"draw_builded_board_over_mouse", "0",
             [](auto& s) {
                 return !s.drawBuildedBoardOverMouse;
             }},
            {"long_time_building_procces", "1",
             [](auto& s) {
                 return s.longTimeBuildingProcces;
             }},
            {"long_time_building_aliquot_val", "131.5",
             [](auto& s) {
                 return s.longTimeBuildingAliquotVal == 131.5f;
             }},
            {"can_be_robber_target", "1",
             [](auto& s) {
                 return s.canBeRobberTarget;
             }},
            {"cursor_type", "revolver",
             [](auto& s) {
                 // The two cursor rows name different cursors, so mixing up the two keys would
                 // make both rows fail.
                 return s.cursorType == CursorRevolver;
             }},
            {"not_builded_cursor_type", "shovel",
             [](auto& s) {
                 return s.notBuildedCursorType == CursorShovel;
             }},
            {"applay_force_interaction_dir_on_build_interaction", "1",
             [](auto& s) {
                 return s.applayForceInteractionDirOnBuildInteraction;
             }},
    };
    for (const Case& c : cases) {
        // Each row starts from the default rules, so no check can be met by a value that an
        // earlier row left behind.
        ResetGameRules();
        // For the first row this builds a type t with the single attribute gold_build_cost="101".
        // The leading std::string is needed, since two plain character pointers cannot be joined
        // with +.
        ReadRules(std::string("<r><buildings_settings><t ") + c.key + "=\"" + c.value +
                  "\"/></buildings_settings></r>");
        // The reference points into the global map and is used only within this pass, before the
        // next reset empties the map.
        const CBuildingSettings& read = gBuildingSettings["t"];
        EXPECT_TRUE(c.read(read)) << c.key;
        // No other field took the value.
        for (const Case& other : cases) {
            // The row itself is skipped by address. Comparing the key text also skips any further
            // row for the same attribute, whose field the value may rightly reach.
            if (&other != &c && std::string(other.key) != c.key) {
                EXPECT_FALSE(other.read(read)) << c.key << " also set " << other.key;
            }
        }
    }
}

// Paired values are split at blanks and accepted only when exactly two words result; with any
// other number both fields keep their defaults. A run of blanks inside the value is one separator,
// while a blank at the start produces an empty first word.
TEST_F(BuildingSettings, PairsNeedExactlyTwoWords) {
    ReadRules(R"(<r><buildings_settings>
        <a spawn_resource_shift="5" spawn_resource_when_builded="gold" produce_progress_draw_shift="1 2 3"/>
        <b spawn_resource_shift=" 5 6" build_progress_draw_shift="7  8"/>
        </buildings_settings></r>)");
    const CBuildingSettings& a = gBuildingSettings["a"];
    // One word is not taken as X alone: with "5" the shift stays 0 and 0.
    EXPECT_EQ(a.spawnShiftX, 0.0f);
    EXPECT_EQ(a.spawnShiftY, 0.0f);
    // The same holds for the name and count pair, so "gold" without a number does not even set the
    // name.
    EXPECT_EQ(a.spawnWhenBuiltName, "");
    EXPECT_EQ(a.spawnWhenBuiltCount, 0);
    // Three words are refused, not cut down to the first two, so the default -1 remains instead of
    // 1.
    EXPECT_EQ(a.produceProgressDrawShiftX, -1.0f);
    const CBuildingSettings& b = gBuildingSettings["b"];
    EXPECT_EQ(b.spawnShiftX, 0.0f);  // a leading blank makes three words
    // The double blank in "7  8" still gives two words, so both numbers arrive.
    EXPECT_EQ(b.buildProgressDrawShiftX, 7.0f);
    EXPECT_EQ(b.buildProgressDrawShiftY, 8.0f);
}

// A cursor name has to match in full and in case; a name that does not match gives CursorPointer,
// the same as the default.
TEST_F(BuildingSettings, CursorNamesAreExact) {
    // The name shovel_snow begins with shovel, itself a cursor name, so a match on the beginning
    // alone would pick the wrong kind. The capital S in the second row is enough to fall back to
    // the pointer.
    const std::pair<const char*, CCursorKind> cases[] = {
            {"shovel_snow", CursorShovelSnow},
            {"Shovel_snow", CursorPointer},
            {"fish", CursorFish},
            {"", CursorPointer},
            {"hammer_2", CursorHammer2},
            {"unknown", CursorPointer},
    };
    for (const auto& [name, kind] : cases) {
        ResetGameRules();
        ReadRules(std::string("<r><buildings_settings><t cursor_type=\"") + name + "\"/></buildings_settings></r>");
        EXPECT_EQ(gBuildingSettings["t"].cursorType, kind) << name;
    }
}

// The buttons keep the order in which they stand in the file. The second action_buttons element is
// there to show that only the first one of a type is read.
TEST_F(BuildingSettings, ActionButtonsInFileOrder) {
    ReadRules(R"(<r><buildings_settings><market>
        <action_buttons>
          <b name="buy_food_2" gold_cost="1" wood_cost="2" coal_cost="3" food_cost="4" produce_name="food"
             produce_count="5" spawn_resource_batch_count="6"/>
          <b/>
          <b name="Upgrade"/>
          <b name="buy_worker"/>
          <b name="upgrade"/>
        </action_buttons>
        <action_buttons><b name="remove_worker"/></action_buttons>
        </market></buildings_settings></r>)");
    const std::vector<CActionButtonSettings>& buttons = gBuildingSettings["market"].actionButtons;
    // Five, not six, because remove_worker stands in the second list. It is an ASSERT since the
    // lines below index up to 4 and would run past the end of a shorter vector.
    ASSERT_EQ(buttons.size(), 5u);
    EXPECT_EQ(buttons[0].kind, ActionBuyFood2);
    // The attributes are written in the order gold, wood, coal, food with the values 1 to 4, so a
    // cost put in the wrong field shows up as a wrong number.
    EXPECT_EQ(buttons[0].goldCost, 1);
    EXPECT_EQ(buttons[0].woodCost, 2);
    EXPECT_EQ(buttons[0].coalCost, 3);
    EXPECT_EQ(buttons[0].foodCost, 4);
    EXPECT_EQ(buttons[0].produceName, "food");
    EXPECT_EQ(buttons[0].produceCount, 5);
    EXPECT_EQ(buttons[0].spawnResourceBatchCount, 6);
    // A button without a name becomes ActionAddWorker, with a batch of 1 and a produce count of 0.
    EXPECT_EQ(buttons[1].kind, ActionAddWorker);
    EXPECT_EQ(buttons[1].spawnResourceBatchCount, 1);
    EXPECT_EQ(buttons[1].produceCount, 0);
    // Button names are case sensitive: "Upgrade" is unknown and falls back to ActionAddWorker,
    // while "upgrade" at index 4 gives ActionUpgrade.
    EXPECT_EQ(buttons[2].kind, ActionAddWorker);
    EXPECT_EQ(buttons[3].kind, ActionBuyWorker);
    EXPECT_EQ(buttons[4].kind, ActionUpgrade);
}

// Two types of one name are not merged: the second record takes the place of the first, including
// the attributes and buttons that only the first one had.
TEST_F(BuildingSettings, ALaterTypeOfTheSameNameReplacesTheRecord) {
    ReadRules(R"(<r><buildings_settings>
        <farm wood_build_cost="20"><action_buttons><b/></action_buttons></farm>
        <farm gold_build_cost="5"/>
        </buildings_settings></r>)");
    const CBuildingSettings& farm = gBuildingSettings["farm"];
    // A merge would leave the 20 of the first farm here; the second farm does not name wood, so
    // the default 0 applies.
    EXPECT_EQ(farm.woodBuildCost, 0);
    EXPECT_EQ(farm.goldBuildCost, 5);
    EXPECT_TRUE(farm.actionButtons.empty());
}

}  // namespace

}  // namespace cbuilding_settings_test
