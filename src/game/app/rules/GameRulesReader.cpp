/*
 * Walks the parsed settings tree once and fills the rule globals, with one helper for each part.
 * Lists are emptied first, then refilled in file order; single values are overwritten only where
 * the tree gives them. Most lists are the children of one named element, while a few tables keep
 * their data in an element's attributes. The elements for interactions, persons, producers and
 * buildings are found here and handed to their own readers. Text ids are turned into text during
 * the reading through the given source, so that source must be ready beforehand.
 */
#include "game/app/rules/GameRulesReader.h"

#include <vector>

#include "game/app/maths/GameMaths.h"
#include "game/app/rules/GameRuleValues.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/NameTables.h"
#include "game/app/text/GameTextUtils.h"
#include "game/app/xml/GameXmlAttributes.h"

namespace Lark {

namespace {

// Calls read for every child of the root's first element of that name, in file order.
template <class Read>
void ForEachEntry(const CXmlNode& root, const char* list, Read&& read) {
    // Only the first element of the name is used; children of a second one would be passed over. A
    // missing element means no calls, which leaves the cleared list empty.
    if (const CXmlNode* const element = root.FindChild(list)) {
        for (int32_t i = 0; i < element->GetChildCount(); ++i) {
            read(*element->GetChild(i));
        }
    }
}

// Calls read with the name and value of every attribute of the root's first element of that name.
template <class Read>
void ForEachAttribute(const CXmlNode& root, const char* element, Read&& read) {
    if (const CXmlNode* const found = root.FindChild(element)) {
        for (int32_t i = 0; i < found->GetAttributeCount(); ++i) {
            const CXmlAttribute* const attribute = found->GetAttribute(i);
            read(attribute->name, attribute->value);
        }
    }
}

// The globals are passed as the fields themselves, so an attribute the root lacks keeps the value
// of an earlier reading, not the default.
void ReadFirstRootValues(const CXmlNode& root) {
    ReadRuleBool(root, "show_more_games", gShowMoreGames);
    ReadRuleBool(root, "show_splashes", gShowSplashes);
    ReadRuleBool(root, "can_enable_f5", gCanEnableF5);
    ReadRuleBool(root, "can_enable_cheats", gCanEnableCheats);
    ReadRuleFloat(root, "plane_fly_period", gPlaneFlyPeriod);
    ReadRuleFloat(root, "train_ride_period", gTrainRidePeriod);
    ReadRuleInt(root, "plane_start_fly_level", gPlaneStartFlyLevel);
    ReadRuleInt(root, "train_start_ride_level", gTrainStartRideLevel);
    ReadRuleFloat(root, "silver_time_mult", gSilverTimeMult);
    ReadRuleFloat(root, "bronze_time_mult", gBronzeTimeMult);
}

void ReadLoadScreenTips(const CXmlNode& root, const GameTextSource& texts) {
    ForEachEntry(root, "load_screen_tips", [&texts](const CXmlNode& entry) {
        CLoadScreenTip tip;
        // The same "text" attribute is read twice: once resolved to the text itself, once kept as
        // its number.
        ReadRuleText(entry, "text", texts, tip.text);
        ReadRuleInt(entry, "text", tip.textId);
        ReadRuleInt(entry, "available_level_id", tip.availableLevelId);
        // "available_level_id" takes precedence: an entry with both attributes is a general tip
        // and its forced level is ignored.
        if (entry.FindAttribute("available_level_id") == nullptr) {
            ReadRuleInt(entry, "force_level_id", tip.forcedLevelId);
        }
        ReadRuleString(entry, "image", tip.imageName);
        gLoadScreenTips.push_back(std::move(tip));
    });
}

void ReadTownPersons(const CXmlNode& root) {
    ForEachEntry(root, "town_persons", [](const CXmlNode& entry) {
        CTownPersonInfo person;
        // The element's own name is the person's name, not an attribute; IsTownPerson compares
        // against it.
        person.name = entry.name;
        ReadRuleInt(entry, "available_level_id", person.availableLevelId);
        gTownPersons.push_back(std::move(person));
    });
}

void ReadAnimFrameSounds(const CXmlNode& root) {
    ForEachEntry(root, "anim_frame_sounds", [](const CXmlNode& entry) {
        CAnimFrameSound sound;
        ReadRuleString(entry, "sound", sound.soundName);
        ReadRuleInt(entry, "frame", sound.frame);
        std::string animation;
        ReadRuleString(entry, "anim", animation);
        // The first sound of an animation creates its list and later ones are appended, so one
        // animation can have several sounds. The key is stored as written, without NormalizePath.
        gAnimFrameSounds[animation].push_back(std::move(sound));
    });
}

void ReadPersonDialogs(const CXmlNode& root) {
    ForEachEntry(root, "dialogs", [](const CXmlNode& entry) {
        CPersonDialogInfo dialog;
        ReadRuleString(entry, "xml", dialog.xmlPath);
        ReadRuleString(entry, "person_name", dialog.personName);
        ReadRuleInt(entry, "available_level", dialog.availableLevel);
        gPersonDialogs.push_back(std::move(dialog));
    });
}

void ReadStoreItems(const CXmlNode& root) {
    ForEachEntry(root, "town_buildings_to_buy", [](const CXmlNode& entry) {
        CStoreItem item;
        ReadRuleString(entry, "name", item.name);
        ReadRuleInt(entry, "cost", item.cost);
        gStoreItems.push_back(std::move(item));
    });
}

void ReadTownPersonsCount(const CXmlNode& root) {
    // The attribute names are ignored and only their order counts, because GetTownPersonsCount
    // interpolates between neighbours. The value "5 12" means 12 persons at level 5; a value
    // without exactly two words is skipped.
    ForEachAttribute(root, "town_persons_count", [](const std::string&, const std::string& value) {
        std::vector<std::string> words;
        SplitWords(value, words);
        if (words.size() == 2) {
            gTownPersonsCount.emplace_back(ReadDecimalInt(words[0]), ReadDecimalInt(words[1]));
        }
    });
}

void ReadPersonsTail(const CXmlNode& root) {
    if (const CXmlNode* const tail = root.FindChild("persons_tail")) {
        ReadRuleFloat(*tail, "tail_start_alpha", gTailStartAlpha);
        // The clamp runs after the reading, so 1.5 in the file becomes 1. The other two tail
        // values are taken as they are.
        gTailStartAlpha = Clamp(gTailStartAlpha, 0.0f, 1.0f);
        ReadRuleFloat(*tail, "tail_dec_alpha_speed", gTailDecAlphaSpeed);
        ReadRuleFloat(*tail, "tail_add_image_delta", gTailAddImageDelta);
    }
}

void ReadLastRootValues(const CXmlNode& root) {
    ReadRuleFloat(root, "wolf_radius_for_worker", gWolfRadiusForWorker);
    ReadRuleFloat(root, "robber_radius_for_end_walk", gRobberRadiusForEndWalk);
    ReadRuleFloat(root, "robber_cool_down_time", gRobberCoolDownTime);
    ReadRuleBool(root, "load_all_images", gLoadAllImages);
}

void ReadAbilities(const CXmlNode& root) {
    ForEachEntry(root, "abilities", [](const CXmlNode& entry) {
        CAbilitySettings ability;
        ability.name = entry.name;
        ReadRuleInt(entry, "available_level", ability.availableLevel);
        ReadRuleFloat(entry, "charge_time", ability.chargeTime);
        ReadRuleFloat(entry, "work_time", ability.workTime);
        ReadRuleFloat(entry, "max_mult_value", ability.maxMultValue);
        // The size before the append is the position the ability is about to get: 0 for the first,
        // 1 for the second. This holds only because the list was cleared before and is appended to
        // nowhere else here.
        ability.index = static_cast<int32_t>(gAbilities.size());
        gAbilities.push_back(std::move(ability));
    });
}

void ReadBuildingLevels(const CXmlNode& root) {
    ForEachAttribute(root, "building_upgrade_levels", [](const std::string& name, const std::string& value) {
        // The attribute name is the building type that IsBuildingUpgradeAvailable looks up.
        gBuildingUpgradeLevels[name] = ReadDecimalInt(value);
    });
    ForEachAttribute(root, "town_buildings_build_levels", [](const std::string& name, const std::string& value) {
        std::vector<std::string> words;
        SplitWords(value, words);
        // The first word is the build level, the second the upgrade level: "5 12" builds at 5 and
        // upgrades at 12. "5" alone enters no upgrade level, so IsTownBuildingUpgradeDue stays
        // false for that building. Words after the second are ignored.
        if (!words.empty()) {
            gTownBuildingBuildLevels[name] = ReadDecimalInt(words[0]);
        }
        if (words.size() >= 2) {
            gTownBuildingUpgradeLevels[name] = ReadDecimalInt(words[1]);
        }
    });
}

void ReadSequenceLoopFrames(const CXmlNode& root) {
    ForEachEntry(root, "sequence_loop_frames", [](const CXmlNode& entry) {
        // The local starts at 0, so an entry without "loop_frame" is stored as 0, the same answer
        // GetSequenceLoopFrame gives for an unlisted file.
        int32_t loopFrame = 0;
        ReadRuleInt(entry, "loop_frame", loopFrame);
        // Two spellings that normalise to the same path share one entry, and the later one wins.
        gSequenceLoopFrames[NormalizePath(GetStringAttribute(entry, "file_name"))] = loopFrame;
    });
}

}  // namespace

void ReadGameRules(const CXmlNode& root, const GameTextSource& texts) {
    // The lists are the file's, however often the rules are read: an entry read again would be
    // listed twice (a store item, a town person, an ability at a later index).
    ClearGameRuleLists();
    // Single values are not reset beforehand; a caller that wants the defaults under the new tree
    // has to call ResetGameRules first.
    ReadFirstRootValues(root);
    ReadLoadScreenTips(root, texts);
    ReadTownPersons(root);
    ReadAnimFrameSounds(root);
    ReadPersonDialogs(root);
    // The trees are one attribute of the root, split into words, rather than an element with
    // children. Being a set, it keeps a repeated name once.
    if (const CXmlAttribute* const trees = root.FindAttribute("town_trees")) {
        SplitWordsToSet(trees->value, gTownTrees);
    }
    ReadStoreItems(root);
    ReadTownPersonsCount(root);
    ReadPersonsTail(root);
    ReadLastRootValues(root);
    ReadAbilities(root);
    ReadBuildingLevels(root);
    // The readers from here on take the element itself, so its presence is checked first; when it
    // is missing, the map stays empty from the clearing above.
    if (const CXmlNode* const actions = root.FindChild("interaction_actions")) {
        ReadInteractionActions(*actions);
    }
    ReadSequenceLoopFrames(root);
    if (const CXmlNode* const persons = root.FindChild("person_settings")) {
        ReadPersonSettings(*persons, texts);
    }
    if (const CXmlNode* const producers = root.FindChild("resource_producers_settings")) {
        ReadProducerSettings(*producers, texts);
    }
    if (const CXmlNode* const buildings = root.FindChild("buildings_settings")) {
        ReadBuildingSettings(*buildings, texts);
    }
}

}  // namespace Lark
