/*
 * Holds fixed names and paths, grouped in one namespace per building type so that short names such
 * as kSmoke can differ between types. Bare words name objects, while values starting with
 * "images/" or "data/" are paths. The values are pointers to text, so a name has to be compared by
 * its characters and not by its address. Changing a spelling here without changing the data breaks
 * the match.
 */
#pragma once

// The names of the layout objects, level objects, pictures and animations that the work looks of
// the building types act on. They are data: the layouts and levels spell them so, misspellings
// included ("mehanizm", "upgrate", "dinamit").
namespace BuildingLookNames {

namespace Sawmill {
inline constexpr const char* kSawdust = "sawdust_1";
// The same object name as the pigsty's smoke, but the foundry's is "smoke_2", so the constant has
// to be taken from the right namespace.
inline constexpr const char* kSmoke = "smoke_1";
inline constexpr const char* kWood = "wood_work";
inline constexpr const char* kMotor = "motor_0000";
inline constexpr const char* kDoorLeft = "door_left";
inline constexpr const char* kDoorRight = "door_right";
// The sawmill's animations are complete paths with their extension, unlike the gold mine's, which
// are split into a folder and bare file names.
inline constexpr const char* kWoodAnimation = "data/animations/buildings/sawmill_work/work/wood_work.anm";
inline constexpr const char* kDoorLeftAnimation = "data/animations/buildings/sawmill_work/work/door_left.anm";
inline constexpr const char* kDoorRightAnimation = "data/animations/buildings/sawmill_work/work/door_right.anm";
}  // namespace Sawmill

namespace GoldMine {
inline constexpr const char* kLamp = "mine_light";
// The second level's lamp is an object with another name, not another picture of the first.
inline constexpr const char* kLampLevel2 = "light_upgrate";
inline constexpr const char* kBarrow = "barrow";
inline constexpr const char* kBarrow2 = "barrow_2";
inline constexpr const char* kGoldBarrow = "barrow_gold";
inline constexpr const char* kGoldBarrow2 = "barrow_gold_2";
// Ends in a slash, so a file name can follow directly. The names below carry no extension, so it
// has to be added: "barrow" gives "data/animations/buildings/gold_mine/work/barrow", still without
// ".anm".
inline constexpr const char* kAnimations = "data/animations/buildings/gold_mine/work/";
// Played by the barrows: the plain file names and the mirrored mine's.
inline constexpr const char* kBarrowWork = "barrow";
// In the mirrored names "mirror" stands before the action, as in "barrow_mirror_endwork" and
// "barrow_gold_mirror_produce"; adding a suffix to the plain name would not give them.
inline constexpr const char* kBarrowWorkMirror = "barrow_mirror";
inline constexpr const char* kBarrowEnd = "barrow_endwork";
inline constexpr const char* kBarrowEndMirror = "barrow_mirror_endwork";
inline constexpr const char* kGoldProduce = "barrow_gold_produce";
inline constexpr const char* kGoldProduceMirror = "barrow_gold_mirror_produce";
}  // namespace GoldMine

namespace CoalMine {
inline constexpr const char* kMechanism = "mehanizm_0000";
// This object is spelled "update", while the folder of its pictures below is "upgrate_work";
// neither can be derived from the other.
inline constexpr const char* kMechanismLevel2 = "mehanizm_update_0000";
inline constexpr const char* kCoal = "coal_1";
// The pictures of starting, working and stopping share one file name and differ by folder alone.
// The image paths carry no extension, unlike the ".anm" paths.
inline constexpr const char* kStart = "images/buildings/coal_mine/work/mehanizm/start/mehanizm_0000";
inline constexpr const char* kWork = "images/buildings/coal_mine/work/mehanizm/work/mehanizm_0000";
inline constexpr const char* kStop = "images/buildings/coal_mine/work/mehanizm/work_stop/mehanizm_0000";
inline constexpr const char* kStartLevel2 =
        "images/buildings/coal_mine/upgrate_work/mehanizm/start/mehanizm_update_0000";
inline constexpr const char* kWorkLevel2 = "images/buildings/coal_mine/upgrate_work/mehanizm/work/mehanizm_update_0000";
inline constexpr const char* kStopLevel2 =
        "images/buildings/coal_mine/upgrate_work/mehanizm/work_stop/mehanizm_update_0000";
}  // namespace CoalMine

namespace Farm {
inline constexpr const char* kCrops[] = {"cabbage", "berry"};
}  // namespace Farm

namespace Pigsty {
inline constexpr const char* kSmoke = "smoke_1";
// The numbers have gaps, 1, 2, 5 and 8, so the names have to be listed and cannot be made by
// counting.
inline constexpr const char* kPigs[] = {"pig_1", "pig_2", "pig_5", "pig_8"};
}  // namespace Pigsty

namespace Foundry {
inline constexpr const char* kFurnace = "golden_foundry_5";
inline constexpr const char* kFire = "fire_1";
inline constexpr const char* kSmoke = "smoke_2";
// The first name has no number and the second ends in "_2", so the names cannot be built from the
// index.
inline constexpr const char* kGold[] = {"gold_work", "gold_work_2"};
}  // namespace Foundry

namespace Elevator {
inline constexpr const char* kBag = "elevator_bag";
inline constexpr const char* kSmoke = "elevator_smoke";
inline constexpr const char* kDust = "elevator_dust";
inline constexpr const char* kFinish = "elevator_finish";
}  // namespace Elevator

namespace SawmillMoney {
inline constexpr const char* kSaw = "saw_0000";
inline constexpr const char* kWoods1 = "sawmill_money_woods_1";
inline constexpr const char* kWoods2 = "sawmill_money_woods_2";
// The trader of the Indian hut has the same object name, so it identifies a figure only within its
// own layout.
inline constexpr const char* kCarpenter = "stay_0000";
inline constexpr const char* kWoods1Animation = "data/animations/buildings/sawmill_money/sawmill_money_woods_1.anm";
inline constexpr const char* kWoods2Animation = "data/animations/buildings/sawmill_money/sawmill_money_woods_2.anm";
inline constexpr const char* kSawing = "images/persons/carpenter/sawmill_money/sawmill_0000";
inline constexpr const char* kStanding = "images/persons/carpenter/stay/stay_0000";
// The woods' animation frames last this many frames of the carpenter's sequence.
inline constexpr float kWoodsFrameFactor = 50;
}  // namespace SawmillMoney

namespace IndianHut {
// Also the file name of the standing picture below, but this one is looked up as an object and
// that one as an image path.
inline constexpr const char* kTrader = "stay_0000";
inline constexpr const char* kHut = "indian_hut";
inline constexpr const char* kFireplace = "indian_fireplace";
// The only trading picture is the one facing right, which fits the direction "right" that
// CBuilding forces for this type.
inline constexpr const char* kTrading = "images/persons/indian/interaction/trade/trade_right/interaction_0000";
inline constexpr const char* kStanding = "images/persons/indian/stay/stay_0000";
inline constexpr const char* kEmptyHut = "images/buildings/indian_hut/empty/indian_hut_empty";
}  // namespace IndianHut

namespace Neighbor {
inline constexpr const char* kFigure = "neighbor_stay_0000";
// The two parts enclose a folder name: the first ends with a slash and the second begins with one,
// so the name in between must bring none.
inline constexpr const char* kTrade = "images/persons/neighbor/trade/";
inline constexpr const char* kTradeFrame = "/interaction_0000";
inline constexpr const char* kBoom = "images/persons/neighbor/boom/boom_0000";
inline constexpr const char* kDynamite = "dinamit_sort";
inline constexpr const char* kLitDynamite = "dinamit_02";
// Only this level's neighbor blows its way free.
inline constexpr int kDynamiteLevel = 10;
}  // namespace Neighbor

namespace WaterPump {
inline constexpr const char* kWorkers = "interaction_0000";
inline constexpr const char* kOneWorker = "one_worker";
inline constexpr const char* kTwoWorkers = "two_workers";
inline constexpr const char* kLevers = "levers";
// By variant (1, 2): the still tube, the working tube, the water and the fires it puts out.
inline constexpr const char* kTubes[] = {"water_pump_tube_1", "water_pump_tube_2"};
// The arrays of this group are read with the same index, the variant minus one: variant 2 uses
// index 1 in each, so they must keep equal length and order.
inline constexpr const char* kWorkingTubes[] = {"tube_1_work_0000", "tube_2_work_0000"};
inline constexpr const char* kWater[] = {"water_for_forest_fire_1", "water_for_forest_fire_2"};
// The numbers run against the variant: variant 1 puts out "39_fire_2" and variant 2 "39_fire_1".
// Sorting this list would pair the water with the wrong fire.
inline constexpr const char* kFires[] = {"39_fire_2", "39_fire_1"};
}  // namespace WaterPump

}  // namespace BuildingLookNames
