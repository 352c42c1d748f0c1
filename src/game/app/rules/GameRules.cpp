/*
 * Holds the storage of the rule globals and puts them back to their starting state. The reader
 * fills them and the lookups read them directly, with no lock or notification between. Clearing
 * the lists is a step of its own, because a new reading must empty them while keeping the single
 * values.
 */
#include "game/app/rules/GameRules.h"

namespace Lark {

// These initial values are repeated in ResetGameRules; change both places together, or a reset
// would give other defaults than a fresh start.
bool gShowMoreGames = false;
bool gShowSplashes = true;
bool gCanEnableF5 = false;
bool gCanEnableCheats = false;
float gPlaneFlyPeriod = 50.0f;
float gTrainRidePeriod = 50.0f;
int32_t gPlaneStartFlyLevel = 7;
int32_t gTrainStartRideLevel = 5;
// A gold time of 100 seconds gives 130 for silver and 160 for bronze.
float gSilverTimeMult = 1.3f;
float gBronzeTimeMult = 1.6f;
std::set<std::string> gTownTrees;
float gWolfRadiusForWorker = 100.0f;
float gRobberRadiusForEndWalk = 70.0f;
float gRobberCoolDownTime = 50.0f;
bool gLoadAllImages = true;

std::vector<CLoadScreenTip> gLoadScreenTips;
std::vector<CTownPersonInfo> gTownPersons;
std::map<std::string, std::vector<CAnimFrameSound>> gAnimFrameSounds;
std::vector<CPersonDialogInfo> gPersonDialogs;
std::vector<CStoreItem> gStoreItems;
std::vector<std::pair<int32_t, int32_t>> gTownPersonsCount;
// With these defaults a trail image fades out after one second, and a new one every 0.05 seconds
// makes about 20 visible at once.
float gTailStartAlpha = 1.0f;
float gTailDecAlphaSpeed = 1.0f;
float gTailAddImageDelta = 0.05f;
std::vector<CAbilitySettings> gAbilities;
std::map<std::string, int32_t> gBuildingUpgradeLevels;
std::map<std::string, int32_t> gTownBuildingBuildLevels;
std::map<std::string, int32_t> gTownBuildingUpgradeLevels;

std::map<std::string, std::vector<CInteractionAction>> gInteractionActions;
std::set<std::string> gInteractionAnimNames;
std::map<std::string, int32_t> gSequenceLoopFrames;
std::map<std::string, CPersonSettings> gPersonSettings;
std::map<std::string, CProducerSettings> gProducerSettings;
std::map<std::string, CBuildingSettings> gBuildingSettings;

void ResetGameRules() {
    gShowMoreGames = false;
    gShowSplashes = true;
    gCanEnableF5 = false;
    gCanEnableCheats = false;
    gPlaneFlyPeriod = 50.0f;
    gTrainRidePeriod = 50.0f;
    gPlaneStartFlyLevel = 7;
    gTrainStartRideLevel = 5;
    gSilverTimeMult = 1.3f;
    gBronzeTimeMult = 1.6f;
    gWolfRadiusForWorker = 100.0f;
    gRobberRadiusForEndWalk = 70.0f;
    gRobberCoolDownTime = 50.0f;
    gLoadAllImages = true;
    gTailStartAlpha = 1.0f;
    gTailDecAlphaSpeed = 1.0f;
    gTailAddImageDelta = 0.05f;
    ClearGameRuleLists();
}

// ReadGameRules calls this before reading, so a new list or map filled there must be added here,
// or its entries would pile up or outlive the file. Pointers and references into these containers
// end here, among them a tip from PickLoadScreenTip.
void ClearGameRuleLists() {
    gTownTrees.clear();
    gLoadScreenTips.clear();
    gTownPersons.clear();
    gAnimFrameSounds.clear();
    gPersonDialogs.clear();
    gStoreItems.clear();
    gTownPersonsCount.clear();
    gAbilities.clear();
    gBuildingUpgradeLevels.clear();
    gTownBuildingBuildLevels.clear();
    gTownBuildingUpgradeLevels.clear();

    gInteractionActions.clear();
    gInteractionAnimNames.clear();
    gSequenceLoopFrames.clear();
    gPersonSettings.clear();
    gProducerSettings.clear();
    gBuildingSettings.clear();
}

}  // namespace Lark
