/*
 * Reads the rules that are kept by type: interactions by group, and settings for persons,
 * producers and buildings. Each child element becomes one record, built locally from its defaults,
 * overwritten by the attributes present, and then moved into the global map under the element's
 * name. For the three settings maps a later element of the same name therefore replaces the
 * earlier record whole, while interaction groups of the same name are appended to. ReadGameRules
 * empties the maps first and then calls the readers, which do not depend on one another.
 */
#include <iterator>
#include <vector>

#include "game/app/rules/GameRuleValues.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/GameRulesReader.h"
#include "game/app/text/GameTextUtils.h"

namespace Lark {

namespace {

// A name's position here is cast straight to CActionKind, so the order must match that enum:
// "buy_food_1" at position 3 becomes the kind of value 3. A new kind needs its name at the
// matching place.
constexpr const char* kActionKindNames[] = {"add_worker", "remove_worker", "upgrade",    "buy_food_1", "buy_food_2",
                                            "buy_food_3", "buy_wood_1",    "buy_wood_2", "buy_wood_3", "buy_worker"};

// Calls read for every child of the element, in file order.
template <class Read>
void ForEachChild(const CXmlNode& element, Read&& read) {
    for (int32_t i = 0; i < element.GetChildCount(); ++i) {
        read(*element.GetChild(i));
    }
}

void ReadInteractionGroup(const CXmlNode& group) {
    // operator[] creates the group even when it has no entries. The reference stays valid during
    // the loop, since nothing removes it and a std::map does not move its elements.
    std::vector<CInteractionAction>& actions = gInteractionActions[group.name];
    ForEachChild(group, [&actions](const CXmlNode& entry) {
        CInteractionAction action;
        ReadRuleString(entry, "action_name", action.actionName);
        ReadRuleString(entry, "anim_name", action.animName);
        ReadRuleString(entry, "action_param", action.actionParam);
        ReadRuleString(entry, "action_param_2", action.actionParam2);
        // The name is recorded even when the entry lists no frame and so adds no action below. The
        // check on the attribute keeps entries without an animation out of the set.
        if (entry.FindAttribute("anim_name") != nullptr) {
            gInteractionAnimNames.insert(action.animName);
        }
        std::string frameList;
        ReadRuleString(entry, "frame", frameList);
        std::vector<int32_t> frames;
        SplitInts(frameList, frames);
        // One entry becomes one action per listed frame, equal in all but the frame: frames 3 and
        // 7 give two actions. An empty list gives none, so an entry without "frame" leaves no
        // action.
        for (const int32_t frame : frames) {
            action.frame = frame;
            actions.push_back(action);
        }
    });
}

CActionKind GetActionKind(const CXmlNode& button) {
    const CXmlAttribute* const name = button.FindAttribute("name");
    if (name != nullptr) {
        // The comparison is exact, including case, and the bound comes from the array, so added
        // names are searched without further change.
        for (int32_t kind = 0; kind < static_cast<int32_t>(std::size(kActionKindNames)); ++kind) {
            if (name->value == kActionKindNames[kind]) {
                return static_cast<CActionKind>(kind);
            }
        }
    }
    // A button without a name, or with an unlisted one, becomes an add-worker button rather than
    // being dropped.
    return ActionAddWorker;
}

CActionButtonSettings ReadActionButton(const CXmlNode& entry) {
    CActionButtonSettings button;
    // The kind is assigned for every button through the fallback in GetActionKind, whereas the
    // costs and counts below keep their defaults when the attribute is missing.
    button.kind = GetActionKind(entry);
    ReadRuleInt(entry, "gold_cost", button.goldCost);
    ReadRuleInt(entry, "wood_cost", button.woodCost);
    ReadRuleInt(entry, "coal_cost", button.coalCost);
    ReadRuleInt(entry, "food_cost", button.foodCost);
    ReadRuleString(entry, "produce_name", button.produceName);
    ReadRuleInt(entry, "produce_count", button.produceCount);
    ReadRuleInt(entry, "spawn_resource_batch_count", button.spawnResourceBatchCount);
    return button;
}

// "spawn_resource_when_builded": a resource name and a count, taken only as exactly two words.
void ReadSpawnWhenBuilt(const CXmlNode& entry, CBuildingSettings& settings) {
    std::string value;
    // A missing attribute leaves the string empty, which splits into no words, so it takes the
    // same path as a malformed value and keeps the defaults.
    ReadRuleString(entry, "spawn_resource_when_builded", value);
    std::vector<std::string> words;
    SplitWords(value, words);
    if (words.size() == 2) {
        settings.spawnWhenBuiltName = words[0];
        settings.spawnWhenBuiltCount = ReadDecimalInt(words[1]);
    }
}

// The keys are matched exactly, so odd spellings such as "applay_build_time_to_build_anim" and
// "long_time_building_procces" belong to the file format; correcting one only here would silently
// leave its field at the default.
void ReadBuildingLooks(const CXmlNode& entry, CBuildingSettings& settings) {
    ReadRuleString(entry, "build_interaction_name", settings.buildInteractionName);
    ReadRuleBool(entry, "draw_produce_info", settings.drawProduceInfo);
    // Each shift is one attribute with two numbers, and a value with only one leaves both
    // coordinates at their defaults.
    ReadRuleFloatPair(entry, "produce_progress_draw_shift", settings.produceProgressDrawShiftX,
                      settings.produceProgressDrawShiftY);
    ReadRuleFloatPair(entry, "build_progress_draw_shift", settings.buildProgressDrawShiftX,
                      settings.buildProgressDrawShiftY);
    ReadRuleString(entry, "interaction_name", settings.interactionName);
    ReadRuleString(entry, "selection_sound", settings.selectionSound);
    ReadRuleString(entry, "start_work_sound", settings.startWorkSound);
    ReadRuleString(entry, "empty_sound", settings.emptySound);
    ReadRuleFloat(entry, "build_time", settings.buildTime);
    ReadRuleFloat(entry, "upgrade_time", settings.upgradeTime);
    ReadRuleFloat(entry, "repair_time", settings.repairTime);
    ReadRuleBool(entry, "applay_build_time_to_build_anim", settings.applayBuildTimeToBuildAnim);
    ReadRuleBool(entry, "long_time_building_procces", settings.longTimeBuildingProcces);
    ReadRuleFloat(entry, "long_time_building_aliquot_val", settings.longTimeBuildingAliquotVal);
    ReadRuleInt(entry, "build_count_to_build", settings.buildCountToBuild);
    ReadRuleCursor(entry, "cursor_type", settings.cursorType);
    ReadRuleCursor(entry, "not_builded_cursor_type", settings.notBuildedCursorType);
    ReadRuleBool(entry, "draw_builded_board_over_mouse", settings.drawBuildedBoardOverMouse);
    ReadRuleInt(entry, "workers_to_build_count", settings.workersToBuildCount);
    ReadRuleInt(entry, "gold_repair_cost", settings.goldRepairCost);
    ReadRuleFloatPair(entry, "spawn_resource_shift", settings.spawnShiftX, settings.spawnShiftY);
    ReadRuleInt(entry, "food_repair_cost", settings.foodRepairCost);
    ReadRuleInt(entry, "wood_repair_cost", settings.woodRepairCost);
    ReadRuleInt(entry, "coal_repair_cost", settings.coalRepairCost);
}

// Fills the same record as ReadBuildingLooks with a different set of keys, so neither overwrites
// the other's fields. Texts are resolved here and stored as text, so a later change of the text
// source does not reach records already read.
void ReadBuildingProduction(const CXmlNode& entry, const GameTextSource& texts, CBuildingSettings& settings) {
    ReadRuleText(entry, "draw_name", texts, settings.drawName);
    ReadRuleText(entry, "broken_draw_name", texts, settings.brokenDrawName);
    ReadRuleText(entry, "build_action_string", texts, settings.buildActionString);
    ReadRuleInt(entry, "spawn_resource_count_before_empty", settings.spawnResourceCountBeforeEmpty);
    ReadRuleBool(entry, "can_be_robber_target", settings.canBeRobberTarget);
    ReadRuleBool(entry, "draw_res_count_when_produce", settings.drawResCountWhenProduce);
    ReadRuleString(entry, "resource_concentrate_name", settings.resourceConcentrateName);
    ReadRuleInt(entry, "resource_concentrate_count", settings.resourceConcentrateCount);
    ReadRuleInt(entry, "gold_upgrade_cost", settings.goldUpgradeCost);
    ReadRuleInt(entry, "coal_upgrade_cost", settings.coalUpgradeCost);
    ReadRuleInt(entry, "food_upgrade_cost", settings.foodUpgradeCost);
    ReadRuleInt(entry, "wood_upgrade_cost", settings.woodUpgradeCost);
    ReadRuleInt(entry, "gold_build_cost", settings.goldBuildCost);
    ReadRuleInt(entry, "coal_build_cost", settings.coalBuildCost);
    ReadRuleInt(entry, "food_build_cost", settings.foodBuildCost);
    ReadRuleInt(entry, "wood_build_cost", settings.woodBuildCost);
    ReadRuleFloat(entry, "produce_time", settings.produceTime);
    ReadRuleInt(entry, "spawn_resource_batch_count", settings.spawnResourceBatchCount);
    // The second resource has its own pair of keys and is read independently of the first; nothing
    // here requires both to be given.
    ReadRuleString(entry, "resource_name", settings.resourceName);
    ReadRuleInt(entry, "resource_count", settings.resourceCount);
    ReadRuleString(entry, "resource_name_2", settings.resourceName2);
    ReadRuleInt(entry, "resource_count_2", settings.resourceCount2);
    ReadRuleBool(entry, "interactipable", settings.interactipable);
    ReadRuleBool(entry, "applay_force_interaction_dir_on_build_interaction",
                 settings.applayForceInteractionDirOnBuildInteraction);
    ReadRuleBool(entry, "can_be_selected_when_builded", settings.canBeSelectedWhenBuilded);
    ReadRuleBool(entry, "worker_placed_inside", settings.workerPlacedInside);
    ReadRuleBool(entry, "obstacle", settings.obstacle);
    ReadSpawnWhenBuilt(entry, settings);
}

}  // namespace

void ReadInteractionActions(const CXmlNode& element) {
    // The children of the element are groups and the children of a group are entries, so the
    // reading goes two levels deep.
    ForEachChild(element, ReadInteractionGroup);
}

void ReadPersonSettings(const CXmlNode& element, const GameTextSource& texts) {
    ForEachChild(element, [&texts](const CXmlNode& entry) {
        CPersonSettings settings;
        ReadRuleFloat(entry, "walk_speed", settings.walkSpeed);
        ReadRuleText(entry, "draw_name", texts, settings.drawName);
        // Must stand between the two speed readings: it makes the walking speed the default for
        // running. With "walk_speed" 40 and no "run_speed" a person runs at 40; a "run_speed" of
        // 70 then overwrites it.
        settings.runSpeed = settings.walkSpeed;
        ReadRuleFloat(entry, "run_speed", settings.runSpeed);
        ReadRuleFloat(entry, "stay_time", settings.stayTime);
        ReadRuleFloat(entry, "frame_rate", settings.frameRate);
        ReadRuleFloat(entry, "draw_scale", settings.drawScale);
        ReadRuleFloat(entry, "interaction_wth_hero_time", settings.heroInteractionTime);
        ReadRuleInt(entry, "draw_shift_y", settings.drawShiftY);
        ReadRuleFloatPair(entry, "attention_icon_add_shift", settings.attentionIconShiftX,
                          settings.attentionIconShiftY);
        ReadRuleFloatPair(entry, "progress_panel_shift", settings.progressPanelShiftX, settings.progressPanelShiftY);
        // The move empties the local record, so any further reading has to come before this line.
        gPersonSettings[entry.name] = std::move(settings);
    });
}

void ReadProducerSettings(const CXmlNode& element, const GameTextSource& texts) {
    ForEachChild(element, [&texts](const CXmlNode& entry) {
        CProducerSettings settings;
        ReadRuleFloat(entry, "interaction_time", settings.interactionTime);
        ReadRuleFloatPair(entry, "spawn_resource_shift", settings.spawnShiftX, settings.spawnShiftY);
        ReadRuleBool(entry, "can_be_robber_target", settings.canBeRobberTarget);
        ReadRuleFloat(entry, "charge_time", settings.chargeTime);
        ReadRuleString(entry, "resource_name", settings.resourceName);
        ReadRuleInt(entry, "resource_count", settings.resourceCount);
        ReadRuleInt(entry, "spawn_resource_batch_count", settings.spawnResourceBatchCount);
        ReadRuleCursor(entry, "cursor_type", settings.cursorType);
        ReadRuleInt(entry, "charge_after_n_usings", settings.chargeAfterNUsings);
        ReadRuleText(entry, "draw_name", texts, settings.drawName);
        ReadRuleString(entry, "interaction_anim_name", settings.interactionAnimName);
        // The entry is made even for an element without attributes, which is enough for
        // HasProducerSettings to answer true.
        gProducerSettings[entry.name] = std::move(settings);
    });
}

void ReadBuildingSettings(const CXmlNode& element, const GameTextSource& texts) {
    ForEachChild(element, [&texts](const CXmlNode& entry) {
        // A default text is looked up for each building and given to the constructor before any
        // attribute is read. Without a text source it is empty, as calling an empty std::function
        // would throw.
        CBuildingSettings settings(texts ? texts(CBuildingSettings::kBuildActionTextId) : std::u16string());
        ReadBuildingLooks(entry, settings);
        ReadBuildingProduction(entry, texts, settings);
        // Buttons sit one level deeper, in an optional child element, and are appended in file
        // order. Without that element nothing is added to the list.
        if (const CXmlNode* const buttons = entry.FindChild("action_buttons")) {
            ForEachChild(*buttons, [&settings](const CXmlNode& button) {
                settings.actionButtons.push_back(ReadActionButton(button));
            });
        }
        gBuildingSettings[entry.name] = std::move(settings);
    });
}

}  // namespace Lark
