#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/app/rules/CAbilitySettings.h"
#include "game/app/rules/CAnimFrameSound.h"
#include "game/app/rules/CBuildingSettings.h"
#include "game/app/rules/CInteractionAction.h"
#include "game/app/rules/CLoadScreenTip.h"
#include "game/app/rules/CPersonDialogInfo.h"
#include "game/app/rules/CPersonSettings.h"
#include "game/app/rules/CProducerSettings.h"
#include "game/app/rules/CStoreItem.h"
#include "game/app/rules/CTownPersonInfo.h"

// The game rules: filled once from data/game_settings.xml before the first board, and read
// directly by the rest of the game. Each starts at its built-in default, which stays in force
// when the file does not give the value. Times are seconds, distances scene pixels.
namespace Lark {

extern bool gShowMoreGames;
extern bool gShowSplashes;
extern bool gCanEnableF5;
extern bool gCanEnableCheats;
extern float gPlaneFlyPeriod;
extern float gTrainRidePeriod;
extern int32_t gPlaneStartFlyLevel;
extern int32_t gTrainStartRideLevel;
// The silver and bronze times of a level are its gold time times these.
extern float gSilverTimeMult;
extern float gBronzeTimeMult;
extern std::set<std::string> gTownTrees;
extern float gWolfRadiusForWorker;
extern float gRobberRadiusForEndWalk;
extern float gRobberCoolDownTime;
extern bool gLoadAllImages;

extern std::vector<CLoadScreenTip> gLoadScreenTips;
extern std::vector<CTownPersonInfo> gTownPersons;
// By animation name (file name without folder and extension), in file order.
extern std::map<std::string, std::vector<CAnimFrameSound>> gAnimFrameSounds;
extern std::vector<CPersonDialogInfo> gPersonDialogs;
extern std::vector<CStoreItem> gStoreItems;
// (level, count) pairs in file order.
extern std::vector<std::pair<int32_t, int32_t>> gTownPersonsCount;
// The persons' trails: start alpha 0..1, alpha lost per second, seconds between trail images.
extern float gTailStartAlpha;
extern float gTailDecAlphaSpeed;
extern float gTailAddImageDelta;
extern std::vector<CAbilitySettings> gAbilities;
extern std::map<std::string, int32_t> gBuildingUpgradeLevels;
extern std::map<std::string, int32_t> gTownBuildingBuildLevels;
extern std::map<std::string, int32_t> gTownBuildingUpgradeLevels;

// By group name (a person kind), one entry per listed frame, in file order.
extern std::map<std::string, std::vector<CInteractionAction>> gInteractionActions;
extern std::set<std::string> gInteractionAnimNames;
// By NormalizePath of the sequence's first frame.
extern std::map<std::string, int32_t> gSequenceLoopFrames;
// By person kind; operator[] gives a kind the rules do not list a record of defaults.
extern std::map<std::string, CPersonSettings> gPersonSettings;
extern std::map<std::string, CProducerSettings> gProducerSettings;
extern std::map<std::string, CBuildingSettings> gBuildingSettings;

// Puts every rule back to its default and empties every list.
void ResetGameRules();
// Empties every list and map of the rules (the town trees among them), leaving the single values.
void ClearGameRuleLists();

}  // namespace Lark
