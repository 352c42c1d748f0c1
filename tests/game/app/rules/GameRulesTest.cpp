/*
 * Checks how the rules XML is turned into the global rule values, lists and maps, and how
 * ResetGameRules takes them back to their defaults. Most tests pass a short text to the fixture's
 * ReadRules and then look at the globals; the last one loads the demo data file and calls
 * ReadGameRules itself. The globals survive a read, so loops over several texts reset them first.
 * Indexing one of the maps inserts an entry for an absent key, so sizes are checked before the
 * lookups wherever the number of entries matters.
 */
#include <cfloat>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "game/app/rules/GameRules.h"
#include "game/app/xml/GameXmlFile.h"

namespace game_rules_test {

using namespace Lark;

namespace {

using GameRules = RulesFixture;

// The root element may have any name. With no attributes and no children, each single value must
// hold its default and each list and map must be empty.
TEST_F(GameRules, AnEmptyRootLeavesEveryDefault) {
    ReadRules("<anything/>");
    EXPECT_FALSE(gShowMoreGames);
    EXPECT_TRUE(gShowSplashes);
    EXPECT_FALSE(gCanEnableF5);
    EXPECT_FALSE(gCanEnableCheats);
    EXPECT_EQ(gPlaneFlyPeriod, 50.0f);
    EXPECT_EQ(gTrainRidePeriod, 50.0f);
    EXPECT_EQ(gPlaneStartFlyLevel, 7);
    EXPECT_EQ(gTrainStartRideLevel, 5);
    EXPECT_EQ(gSilverTimeMult, 1.3f);
    EXPECT_EQ(gBronzeTimeMult, 1.6f);
    EXPECT_TRUE(gTownTrees.empty());
    EXPECT_EQ(gWolfRadiusForWorker, 100.0f);
    EXPECT_EQ(gRobberRadiusForEndWalk, 70.0f);
    EXPECT_EQ(gRobberCoolDownTime, 50.0f);
    EXPECT_TRUE(gLoadAllImages);
    EXPECT_EQ(gTailStartAlpha, 1.0f);
    EXPECT_EQ(gTailDecAlphaSpeed, 1.0f);
    EXPECT_EQ(gTailAddImageDelta, 0.05f);
    EXPECT_TRUE(gLoadScreenTips.empty());
    EXPECT_TRUE(gTownPersons.empty());
    EXPECT_TRUE(gAnimFrameSounds.empty());
    EXPECT_TRUE(gPersonDialogs.empty());
    EXPECT_TRUE(gStoreItems.empty());
    EXPECT_TRUE(gTownPersonsCount.empty());
    EXPECT_TRUE(gAbilities.empty());
    EXPECT_TRUE(gBuildingUpgradeLevels.empty());
    EXPECT_TRUE(gTownBuildingBuildLevels.empty());
    EXPECT_TRUE(gTownBuildingUpgradeLevels.empty());
    EXPECT_TRUE(gInteractionActions.empty());
    EXPECT_TRUE(gInteractionAnimNames.empty());
    EXPECT_TRUE(gSequenceLoopFrames.empty());
    EXPECT_TRUE(gPersonSettings.empty());
    EXPECT_TRUE(gProducerSettings.empty());
    EXPECT_TRUE(gBuildingSettings.empty());
}

TEST_F(GameRules, ResetPutsEveryRootValueBack) {
    // Each attribute is given a value different from its default, so that the checks after the
    // reset cannot pass merely because the reader had ignored the attribute.
    ReadRules(R"(<r show_more_games="1" show_splashes="0" can_enable_f5="1" can_enable_cheats="1"
        plane_fly_period="1" train_ride_period="2" plane_start_fly_level="3" train_start_ride_level="4"
        silver_time_mult="5" bronze_time_mult="6" town_trees="oak" wolf_radius_for_worker="7"
        robber_radius_for_end_walk="8" robber_cool_down_time="9" load_all_images="0">
        <persons_tail tail_start_alpha="0.5" tail_dec_alpha_speed="2" tail_add_image_delta="3"/>
        <abilities><a/></abilities></r>)");
    EXPECT_TRUE(gShowMoreGames);
    EXPECT_FALSE(gShowSplashes);
    EXPECT_TRUE(gCanEnableF5);
    EXPECT_TRUE(gCanEnableCheats);
    EXPECT_EQ(gPlaneFlyPeriod, 1.0f);
    EXPECT_EQ(gTrainRidePeriod, 2.0f);
    EXPECT_EQ(gPlaneStartFlyLevel, 3);
    EXPECT_EQ(gTrainStartRideLevel, 4);
    EXPECT_EQ(gSilverTimeMult, 5.0f);
    EXPECT_EQ(gBronzeTimeMult, 6.0f);
    EXPECT_EQ(gTownTrees, std::set<std::string>{"oak"});
    EXPECT_EQ(gWolfRadiusForWorker, 7.0f);
    EXPECT_EQ(gRobberRadiusForEndWalk, 8.0f);
    EXPECT_EQ(gRobberCoolDownTime, 9.0f);
    EXPECT_FALSE(gLoadAllImages);
    EXPECT_EQ(gTailStartAlpha, 0.5f);
    EXPECT_EQ(gTailDecAlphaSpeed, 2.0f);
    EXPECT_EQ(gTailAddImageDelta, 3.0f);

    // A reset has two jobs: single values return to their defaults, and lists and sets that were
    // filled, here the trees and the abilities, become empty.
    ResetGameRules();
    EXPECT_FALSE(gShowMoreGames);
    EXPECT_TRUE(gShowSplashes);
    EXPECT_EQ(gPlaneStartFlyLevel, 7);
    EXPECT_EQ(gBronzeTimeMult, 1.6f);
    EXPECT_EQ(gRobberCoolDownTime, 50.0f);
    EXPECT_TRUE(gLoadAllImages);
    EXPECT_EQ(gTailStartAlpha, 1.0f);
    EXPECT_EQ(gTailAddImageDelta, 0.05f);
    EXPECT_TRUE(gTownTrees.empty());
    EXPECT_TRUE(gAbilities.empty());
}

// Parsing takes the longest number at the start of the text and ignores the rest. An attribute
// that is present but holds no number counts as 0 and does not bring back the default.
TEST_F(GameRules, NumbersAreReadFromTheStartOfTheValue) {
    // The same text is written to an integer, a float and a flag attribute, so one row shows how
    // the three readings differ.
    struct Case {
        const char* value;
        int32_t level;
        float period;
    };
    // "1e2" shows the difference best: the integer stops at the letter and gives 1, the float
    // reads the exponent and gives 100. Values out of range are held at the limit of the type, so
    // 99999999999 becomes INT32_MAX and 1e300 becomes FLT_MAX instead of infinity.
    const Case cases[] = {
            {"12abc", 12, 12.0f},  {"abc", 0, 0.0f},         {" 7", 7, 7.0f}, {"-3", -3, -3.0f},
            {"1e2", 1, 100.0f},    {"2.5", 2, 2.5f},         {"", 0, 0.0f},   {"99999999999", INT32_MAX, 1e11f},
            {"1e300", 1, FLT_MAX}, {"-1e300", -1, -FLT_MAX},
    };
    for (const Case& c : cases) {
        ResetGameRules();
        ReadRules(std::string("<r plane_start_fly_level=\"") + c.value + "\" plane_fly_period=\"" + c.value +
                  "\" show_splashes=\"" + c.value + "\"/>");
        EXPECT_EQ(gPlaneStartFlyLevel, c.level) << c.value;
        EXPECT_EQ(gPlaneFlyPeriod, c.period) << c.value;
        // A flag follows the integer reading: "2.5" reads as 2 and is true, while "abc" and the
        // empty text read as 0 and turn off a flag whose default is true.
        EXPECT_EQ(gShowSplashes, c.level != 0) << c.value;
    }
}

TEST_F(GameRules, LoadScreenTipsTakeTheForcedLevelOnlyWithoutAnAvailableOne) {
    // The first tip names both levels, the second only the forced one, and the last has no
    // attributes.
    ReadRules(R"(<r><load_screen_tips>
        <tip text="401" available_level_id="3" force_level_id="5" image="images/tips/a"/>
        <tip text="402" force_level_id="5"/>
        <tip text="7"/>
        <tip/>
        </load_screen_tips></r>)");
    ASSERT_EQ(gLoadScreenTips.size(), 4u);
    EXPECT_EQ(gLoadScreenTips[0].text, u"T401");
    EXPECT_EQ(gLoadScreenTips[0].textId, 401);
    EXPECT_EQ(gLoadScreenTips[0].availableLevelId, 3);
    // The available level is 3, so the forced level 5 written beside it is not stored and stays at
    // -1.
    EXPECT_EQ(gLoadScreenTips[0].forcedLevelId, -1);
    EXPECT_EQ(gLoadScreenTips[0].imageName, "images/tips/a");
    EXPECT_EQ(gLoadScreenTips[1].availableLevelId, -1);
    EXPECT_EQ(gLoadScreenTips[1].forcedLevelId, 5);
    EXPECT_EQ(gLoadScreenTips[2].textId, 7);
    EXPECT_EQ(gLoadScreenTips[2].text, u"");  // not in the text table
    // Without a text attribute the id is -1, which differs from tip 2, where the id 7 is kept even
    // though no text is found for it.
    EXPECT_EQ(gLoadScreenTips[3].textId, -1);
    EXPECT_EQ(gLoadScreenTips[3].imageName, "");
}

TEST_F(GameRules, ListsKeepFileOrderAndTheirDefaults) {
    // The tree names repeat oak and contain a double blank: the set keeps oak once, and the run of
    // blanks does not add an empty name.
    ReadRules(R"(<r town_trees="oak  pine oak">
        <town_persons><mayor available_level_id="2"/><baker/></town_persons>
        <anim_frame_sounds>
          <s anim="train" sound="sounds/a" frame="2"/><s anim="mill" sound="sounds/b"/>
          <s anim="train" sound="sounds/c" frame="5"/>
        </anim_frame_sounds>
        <dialogs><d xml="data/d.xml" person_name="mayor" available_level="4"/><d/></dialogs>
        <town_buildings_to_buy><i name="garden" cost="5"/><i name="statue"/></town_buildings_to_buy>
        <abilities><fast_run available_level="2" charge_time="30" work_time="8" max_mult_value="3"/><froze_time/></abilities>
        </r>)");
    EXPECT_EQ(gTownTrees, (std::set<std::string>{"oak", "pine"}));
    ASSERT_EQ(gTownPersons.size(), 2u);
    EXPECT_EQ(gTownPersons[0].name, "mayor");
    EXPECT_EQ(gTownPersons[0].availableLevelId, 2);
    EXPECT_EQ(gTownPersons[1].name, "baker");
    // A person without a level gets 0, which is below the first level.
    EXPECT_EQ(gTownPersons[1].availableLevelId, 0);

    // The map is keyed by animation, so its size counts animations and not sounds. The two sounds
    // for train do not stand next to each other in the file, yet they end in one list, in file
    // order.
    ASSERT_EQ(gAnimFrameSounds.size(), 2u);
    ASSERT_EQ(gAnimFrameSounds["train"].size(), 2u);
    EXPECT_EQ(gAnimFrameSounds["train"][0].soundName, "sounds/a");
    EXPECT_EQ(gAnimFrameSounds["train"][0].frame, 2);
    EXPECT_EQ(gAnimFrameSounds["train"][1].soundName, "sounds/c");
    ASSERT_EQ(gAnimFrameSounds["mill"].size(), 1u);
    // A sound without a frame belongs to frame 0.
    EXPECT_EQ(gAnimFrameSounds["mill"][0].frame, 0);

    ASSERT_EQ(gPersonDialogs.size(), 2u);
    EXPECT_EQ(gPersonDialogs[0].xmlPath, "data/d.xml");
    EXPECT_EQ(gPersonDialogs[0].personName, "mayor");
    EXPECT_EQ(gPersonDialogs[0].availableLevel, 4);
    // The dialog default is -1, unlike the 0 used for persons, so an entry without a level matches
    // no level of a player.
    EXPECT_EQ(gPersonDialogs[1].availableLevel, -1);

    ASSERT_EQ(gStoreItems.size(), 2u);
    EXPECT_EQ(gStoreItems[0].name, "garden");
    EXPECT_EQ(gStoreItems[0].cost, 5);
    // A store item without a cost is not free; it costs 3.
    EXPECT_EQ(gStoreItems[1].cost, 3);

    ASSERT_EQ(gAbilities.size(), 2u);
    EXPECT_EQ(gAbilities[0].name, "fast_run");
    // The index is the position in the file, counted from 0, so reordering the abilities in the
    // rules changes their indices.
    EXPECT_EQ(gAbilities[0].index, 0);
    EXPECT_EQ(gAbilities[0].availableLevel, 2);
    EXPECT_EQ(gAbilities[0].chargeTime, 30.0f);
    EXPECT_EQ(gAbilities[0].workTime, 8.0f);
    EXPECT_EQ(gAbilities[0].maxMultValue, 3.0f);
    EXPECT_EQ(gAbilities[1].name, "froze_time");
    EXPECT_EQ(gAbilities[1].index, 1);
    // From here the second ability shows its defaults; only its element name was given.
    EXPECT_EQ(gAbilities[1].availableLevel, 100);
    EXPECT_EQ(gAbilities[1].chargeTime, 60.0f);
    EXPECT_EQ(gAbilities[1].workTime, 10.0f);
    EXPECT_EQ(gAbilities[1].maxMultValue, 2.0f);
    EXPECT_FALSE(gAbilities[1].active);
}

TEST_F(GameRules, RulesReadAgainReplaceEveryListAndMap) {
    // The text puts something into every container that the size list below looks at, so a
    // container that is not emptied between two reads will show.
    const std::string rules = R"(<r town_trees="oak pine">
        <load_screen_tips><t text="400"/></load_screen_tips>
        <town_persons><mayor/><baker/></town_persons>
        <anim_frame_sounds><s anim="train" sound="sounds/whistle" frame="2"/></anim_frame_sounds>
        <dialogs><d xml="data/d.xml" person_name="mayor"/></dialogs>
        <town_buildings_to_buy><i name="garden" cost="5"/><i name="statue"/></town_buildings_to_buy>
        <town_persons_count a="1 2" b="5 4"/>
        <abilities><fast_run/></abilities>
        <building_upgrade_levels farm="3"/>
        <town_buildings_build_levels hotel="12 20"/>
        <interaction_actions><worker><a frame="3 7" anim_name="build"/></worker></interaction_actions>
        <sequence_loop_frames><f file_name="smoke_0000" loop_frame="2"/></sequence_loop_frames>
        <person_settings><wolf/></person_settings>
        <resource_producers_settings><pine_tree/></resource_producers_settings>
        <buildings_settings><farm/></buildings_settings>
        </r>)";
    // What one reading gives, list by list.
    const auto sizes = [] {
        // Goes through count and at instead of operator[], because a lookup that inserts would
        // change the very sizes being measured.
        const auto entries = [](const auto& lists, const char* key) {
            return lists.count(key) != 0 ? lists.at(key).size() : 0;
        };
        return std::vector<size_t>{gTownTrees.size(),
                                   gLoadScreenTips.size(),
                                   gTownPersons.size(),
                                   gAnimFrameSounds.size(),
                                   entries(gAnimFrameSounds, "train"),
                                   gPersonDialogs.size(),
                                   gStoreItems.size(),
                                   gTownPersonsCount.size(),
                                   gAbilities.size(),
                                   gBuildingUpgradeLevels.size(),
                                   gTownBuildingBuildLevels.size(),
                                   gTownBuildingUpgradeLevels.size(),
                                   gInteractionActions.size(),
                                   entries(gInteractionActions, "worker"),
                                   gInteractionAnimNames.size(),
                                   gSequenceLoopFrames.size(),
                                   gPersonSettings.size(),
                                   gProducerSettings.size(),
                                   gBuildingSettings.size()};
    };
    // The numbers stand in the order of the vector above. The 2 among the later entries counts the
    // worker's actions, since one element with the frames "3 7" is stored as two. The hotel's "12
    // 20" fills both the build level and the upgrade level table.
    const std::vector<size_t> once = {2, 1, 2, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1};
    ReadRules(rules);
    EXPECT_EQ(sizes(), once);
    ReadRules(rules);
    // The second reading of the same text must give the same sizes; a reader that appended would
    // report four store items instead of two.
    EXPECT_EQ(sizes(), once);
    EXPECT_EQ(gStoreItems[1].name, "statue");
    EXPECT_EQ(gTownPersons[1].name, "baker");

    // Rules that list less replace the lists with their own.
    ReadRules(R"(<r><town_buildings_to_buy><i name="bench" cost="1"/></town_buildings_to_buy></r>)");
    // The new text names only the store, and its single bench replaces both garden and statue.
    ASSERT_EQ(gStoreItems.size(), 1u);
    EXPECT_EQ(gStoreItems[0].name, "bench");
    // The store is the one list that may still hold something. With it cleared, all sizes must be
    // 0, which shows that lists the new rules do not mention were emptied and not kept.
    gStoreItems.clear();
    EXPECT_EQ(sizes(), std::vector<size_t>(once.size(), 0));
}

// A second list element of the same name is ignored, not appended. The groups inside
// interaction_actions behave differently: there, a repeated name adds to the earlier group.
TEST_F(GameRules, OnlyTheFirstListElementOfANameCounts) {
    ReadRules(R"(<r><town_buildings_to_buy><i name="a"/></town_buildings_to_buy>
        <town_buildings_to_buy><i name="b"/></town_buildings_to_buy></r>)");
    ASSERT_EQ(gStoreItems.size(), 1u);
    EXPECT_EQ(gStoreItems[0].name, "a");
}

TEST_F(GameRules, TownPersonsCountTakesExactlyTwoNumbers) {
    // The attribute names play no part; each value with exactly two words becomes a pair, in file
    // order. A single number, three numbers and the empty text are left out, while the double
    // blank in "5  4" is one separator.
    ReadRules(R"(<r><town_persons_count one="3" a="1 2" three="1 2 3" b="5  4" lead=" 6 7" empty=""/></r>)");
    // " 6 7" has an empty first word, so three words.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{1, 2}, {5, 4}};
    EXPECT_EQ(gTownPersonsCount, expected);
}

TEST_F(GameRules, TailStartAlphaIsClamped) {
    // One value above the range, one below and one inside: the first two are held at 1 and 0, and
    // 0.25 passes unchanged.
    const std::pair<const char*, float> cases[] = {{"1.5", 1.0f}, {"-0.2", 0.0f}, {"0.25", 0.25f}};
    for (const auto& [value, alpha] : cases) {
        ResetGameRules();
        ReadRules(std::string("<r><persons_tail tail_start_alpha=\"") + value + "\"/></r>");
        EXPECT_EQ(gTailStartAlpha, alpha) << value;
    }
}

// The first number is the build level and the optional second one the upgrade level. So "12" makes
// one entry, "12 20" one in each table, and the third number of "4 5 6" is dropped.
TEST_F(GameRules, BuildingLevelsTakeOneOrTwoNumbers) {
    ReadRules(R"(<r><building_upgrade_levels farm="3" mill="x"/>
        <town_buildings_build_levels church="12" hotel="12 20" bar="" bank="4 5 6"/></r>)");
    // An unreadable number still makes an entry, so the mill gets level 0.
    EXPECT_EQ(gBuildingUpgradeLevels, (std::map<std::string, int32_t>{{"farm", 3}, {"mill", 0}}));
    // The bar, whose value is empty, is missing from both tables, which is not the same as having
    // level 0.
    EXPECT_EQ(gTownBuildingBuildLevels, (std::map<std::string, int32_t>{{"church", 12}, {"hotel", 12}, {"bank", 4}}));
    EXPECT_EQ(gTownBuildingUpgradeLevels, (std::map<std::string, int32_t>{{"hotel", 20}, {"bank", 5}}));
}

TEST_F(GameRules, SequenceLoopFramesAreKeyedByTheNormalizedPath) {
    // The first two names differ only in case and in the kind of slash. The raw string keeps the
    // backslashes as they are, so they reach the reader unchanged.
    ReadRules(R"(<r><sequence_loop_frames>
        <f file_name="Images/Smoke/smoke_0000" loop_frame="2"/>
        <f file_name="images\smoke\smoke_0000" loop_frame="4"/>
        <f file_name="fire_0000"/>
        </sequence_loop_frames></r>)");
    // Both spellings fall on one key and the later frame 4 replaces the 2. An entry without
    // loop_frame is stored with 0.
    EXPECT_EQ(gSequenceLoopFrames, (std::map<std::string, int32_t>{{"images/smoke/smoke_0000", 4}, {"fire_0000", 0}}));
}

// An action with several frames is copied once for each frame. Without a frame, or with an empty
// one, no action is stored, but the animation name is still recorded.
TEST_F(GameRules, InteractionActionsAreStoredOncePerFrame) {
    ReadRules(R"(<r><interaction_actions>
        <worker>
          <a frame="3 7" anim_name="build" action_name="play_sound" action_param="sounds/h" action_param_2="looped"/>
          <a anim_name="idle" action_name="never"/>
          <a frame="" anim_name="idle2"/>
        </worker>
        <wolf><a anim_name="howl"/></wolf>
        <worker><a frame="1" anim_name="chop"/></worker>
        </interaction_actions></r>)");
    // There are two keys for three groups, because worker appears twice. The wolf has no stored
    // action and still gets a key, which this size proves before the lookup further down could
    // insert one.
    ASSERT_EQ(gInteractionActions.size(), 2u);
    const std::vector<CInteractionAction>& worker = gInteractionActions["worker"];
    // Frames 3 and 7 of build give two entries, the later chop group gives the third, and the two
    // idle elements give none.
    ASSERT_EQ(worker.size(), 3u);
    EXPECT_EQ(worker[0].frame, 3);
    EXPECT_EQ(worker[1].frame, 7);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(worker[i].animName, "build");
        EXPECT_EQ(worker[i].actionName, "play_sound");
        EXPECT_EQ(worker[i].actionParam, "sounds/h");
        EXPECT_EQ(worker[i].actionParam2, "looped");
    }
    // A later group of the same name appends.
    EXPECT_EQ(worker[2].animName, "chop");
    EXPECT_EQ(worker[2].frame, 1);
    EXPECT_TRUE(gInteractionActions["wolf"].empty());
    // The names of idle, idle2 and howl are kept although none of them led to a stored action.
    EXPECT_EQ(gInteractionAnimNames, (std::set<std::string>{"build", "idle", "idle2", "howl", "chop"}));
}

// The walk speed is settled first and then serves as the default for the run speed. A worker with
// walk speed 2 also runs at 2, the wolf with neither gets 1 for both, and the bear's own 5 is
// kept.
TEST_F(GameRules, RunSpeedDefaultsToTheWalkSpeedReadForTheEntry) {
    ReadRules(R"(<r><person_settings>
        <worker walk_speed="2"/><wolf/><bear walk_speed="2" run_speed="5"/>
        <hero frame_rate="12" stay_time="2" draw_scale="0.5" interaction_wth_hero_time="3" draw_shift_y="4"
            progress_panel_shift="1 2" attention_icon_add_shift="3 -4" draw_name="420"/>
        <odd progress_panel_shift="1" attention_icon_add_shift="1 2 3"/>
        </person_settings></r>)");
    EXPECT_EQ(gPersonSettings["worker"].walkSpeed, 2.0f);
    EXPECT_EQ(gPersonSettings["worker"].runSpeed, 2.0f);
    EXPECT_EQ(gPersonSettings["wolf"].walkSpeed, 1.0f);
    EXPECT_EQ(gPersonSettings["wolf"].runSpeed, 1.0f);
    EXPECT_EQ(gPersonSettings["bear"].runSpeed, 5.0f);
    const CPersonSettings& hero = gPersonSettings["hero"];
    EXPECT_EQ(hero.frameRate, 12.0f);
    EXPECT_EQ(hero.stayTime, 2.0f);
    EXPECT_EQ(hero.drawScale, 0.5f);
    EXPECT_EQ(hero.heroInteractionTime, 3.0f);
    EXPECT_EQ(hero.drawShiftY, 4);
    EXPECT_EQ(hero.progressPanelShiftX, 1.0f);
    EXPECT_EQ(hero.progressPanelShiftY, 2.0f);
    EXPECT_EQ(hero.attentionIconShiftX, 3.0f);
    // Words of a pair may carry a sign, so "3 -4" gives a shift of -4.
    EXPECT_EQ(hero.attentionIconShiftY, -4.0f);
    EXPECT_EQ(hero.drawName, u"T420");
    const CPersonSettings& odd = gPersonSettings["odd"];
    // One word or three words leave a shift at its default. The panel shift defaults to 0 and 60,
    // so both halves are checked to show that the lone 1 was not taken as X.
    EXPECT_EQ(odd.progressPanelShiftX, 0.0f);
    EXPECT_EQ(odd.progressPanelShiftY, 60.0f);
    EXPECT_EQ(odd.attentionIconShiftX, 0.0f);
    EXPECT_EQ(odd.frameRate, 15.0f);
    EXPECT_EQ(odd.stayTime, 1.5f);
    EXPECT_EQ(odd.drawShiftY, 12);
    // A kind the rules do not list gets the defaults.
    EXPECT_EQ(gPersonSettings["nobody"].heroInteractionTime, 10.0f);
}

// Reads one type with every attribute, one with almost none, and then the first name again, to
// separate what is read from what is a default.
TEST_F(GameRules, ProducerSettingsAndTheirDefaults) {
    ReadRules(R"(<r><resource_producers_settings>
        <pine interaction_time="4" charge_time="-1" resource_name="wood" resource_count="7"
            spawn_resource_batch_count="2" interaction_anim_name="chop" draw_name="410" charge_after_n_usings="3"
            can_be_robber_target="1" spawn_resource_shift="5 6" cursor_type="ax"/>
        <bush cursor_type="Ax"/>
        <pine interaction_time="9"/>
        </resource_producers_settings></r>)");
    // Three elements but two names, so the size is 2; it is checked before the lookups, which
    // could insert a name.
    ASSERT_EQ(gProducerSettings.size(), 2u);
    // The later entry replaces the earlier one whole.
    const CProducerSettings& pine = gProducerSettings["pine"];
    // Only the 9 of the second pine is left, and the wood named by the first one is gone as well.
    EXPECT_EQ(pine.interactionTime, 9.0f);
    EXPECT_EQ(pine.resourceName, "");
    const CProducerSettings& bush = gProducerSettings["bush"];
    // Cursor names are case sensitive here too: "Ax" is unknown and gives the pointer, whereas
    // "ax" further down gives CursorAx.
    EXPECT_EQ(bush.cursorType, CursorPointer);
    EXPECT_EQ(bush.chargeTime, 10.0f);
    EXPECT_EQ(bush.resourceCount, 10);
    EXPECT_EQ(bush.spawnResourceBatchCount, 1);
    EXPECT_EQ(bush.chargeAfterNUsings, 1);
    EXPECT_FALSE(bush.canBeRobberTarget);

    // The full pine was replaced in the first reading, so it is read again without a second entry
    // to check each of its attributes.
    ResetGameRules();
    ReadRules(R"(<r><resource_producers_settings>
        <pine interaction_time="4" charge_time="-1" resource_name="wood" resource_count="7"
            spawn_resource_batch_count="2" interaction_anim_name="chop" draw_name="410" charge_after_n_usings="3"
            can_be_robber_target="1" spawn_resource_shift="5 6" cursor_type="ax"/>
        </resource_producers_settings></r>)");
    const CProducerSettings& read = gProducerSettings["pine"];
    EXPECT_EQ(read.interactionTime, 4.0f);
    // The -1 is stored as written; a negative charge time is neither refused nor replaced by the
    // default 10.
    EXPECT_EQ(read.chargeTime, -1.0f);
    EXPECT_EQ(read.resourceName, "wood");
    EXPECT_EQ(read.resourceCount, 7);
    EXPECT_EQ(read.spawnResourceBatchCount, 2);
    EXPECT_EQ(read.interactionAnimName, "chop");
    EXPECT_EQ(read.drawName, u"T410");
    EXPECT_EQ(read.chargeAfterNUsings, 3);
    EXPECT_TRUE(read.canBeRobberTarget);
    EXPECT_EQ(read.spawnShiftX, 5.0f);
    EXPECT_EQ(read.spawnShiftY, 6.0f);
    EXPECT_EQ(read.cursorType, CursorAx);
}

// The shipped rules file is read whole by the reader and gives what it says.
TEST_F(GameRules, TheDemoRulesFileReadsAsWritten) {
    // The data directory comes from a macro set outside this code, so the test does not depend on
    // the working directory.
    const std::filesystem::path data = VELLMARSH_DATA_SOURCE;
    const std::unique_ptr<CXmlNode> root = LoadXmlFile((data / "game_settings.xml").string());
    // Must be an ASSERT: the next line dereferences the root, which is null if the file could not
    // be loaded.
    ASSERT_NE(root, nullptr);
    // Calls the reader directly on the loaded tree, with the fixture's text table for the text
    // ids.
    ReadGameRules(*root, texts);
    EXPECT_TRUE(gShowSplashes);
    EXPECT_FALSE(gCanEnableCheats);
    // This and the next two values differ from the defaults 7, 50 and 1, so they can only come
    // from the file. Changing the demo rules means changing these numbers too.
    EXPECT_EQ(gPlaneStartFlyLevel, 2);
    EXPECT_EQ(gRobberCoolDownTime, 25.0f);
    EXPECT_EQ(gTailStartAlpha, 0.5f);
    EXPECT_EQ(gLoadScreenTips.size(), 3u);
    EXPECT_EQ(gLoadScreenTips[0].forcedLevelId, 1);
    EXPECT_EQ(gStoreItems.size(), 3u);
    EXPECT_EQ(gTownPersonsCount.size(), 3u);
    EXPECT_EQ(gAbilities.size(), 4u);
    // If the hotel were absent, the lookup would insert it with 0, so the 5 shows that the entry
    // was read.
    EXPECT_EQ(gTownBuildingUpgradeLevels["hotel"], 5);
    // Counts stored actions, one for each frame, and not the elements written in the file.
    EXPECT_EQ(gInteractionActions["worker"].size(), 7u);
    EXPECT_EQ(gSequenceLoopFrames["images/persons/worker/stay/stay_0000"], 2);
    // Comparing with 0.8f exactly requires the reader to arrive at the same nearest float as the
    // compiler does for the literal.
    EXPECT_EQ(gPersonSettings["bear"].runSpeed, 0.8f);
    EXPECT_EQ(gPersonSettings["mayor"].attentionIconShiftY, -10.0f);
    EXPECT_EQ(gProducerSettings["pine_tree"].cursorType, CursorAx);
    EXPECT_EQ(gProducerSettings["fruits_bush"].cursorType, CursorPointer2);
    // The default is true, so false proves that the camp's attribute was read and not just a
    // record inserted by the lookup.
    EXPECT_FALSE(gBuildingSettings["camp"].interactipable);
    // The ASSERT protects the index 0 on the following line from an empty list.
    ASSERT_EQ(gBuildingSettings["camp"].actionButtons.size(), 1u);
    EXPECT_EQ(gBuildingSettings["camp"].actionButtons[0].kind, ActionBuyWorker);
    EXPECT_EQ(gBuildingSettings["farm"].notBuildedCursorType, CursorHammer);
    EXPECT_EQ(gBuildingSettings["luggage"].produceTime, 1.5f);
    EXPECT_EQ(gBuildingSettings.size(), 7u);
}

}  // namespace

}  // namespace game_rules_test
