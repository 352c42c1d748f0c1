#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "game/app/rules/CLoadScreenTip.h"

// Answers to what the level, the town and their persons keep asking about the player's progress,
// from the active profile's current level and the game rules. None of them keeps state.
namespace Lark {

class CUserProfile;

// Where the answers find the active profile: the application installs its source when it is made.
// Without a source, or while it gives null, there is no profile. Returns the source it replaces.
using ActiveProfileSource = const CUserProfile* (*)();
ActiveProfileSource SetActiveProfileSource(ActiveProfileSource source);

// The town buildings that are built new rather than restored; the application fills it at start.
extern std::set<std::string> gNewTownBuildings;

// The level the season follows instead of the active profile's progress; -1 for none. The town
// and level boards set it to the level they show.
extern int32_t gSeasonLevelOverride;

// The active profile's current level; 0 without a profile.
int32_t GetCurrentLevelOrZero();
// "_spring" above level 30, "_winter" above 20, "_autumn" above 10, else empty (summer).
std::string GetSeasonSuffix();

bool IsTownPerson(std::string_view name);
// The first listed person of that name has arrived by the current level (1 without a profile).
bool IsTownPersonAvailable(std::string_view name);
// The passers-by of the town: interpolated between the listed (level, count) pairs that enclose
// the current level, else the last pair's count; 5 without pairs.
int32_t GetTownPersonsCount();
// The lowest cost in the store, and never above 1000.
int32_t GetCheapestStoreItemCost();

// At exactly its upgrade level the building is due and *pending (when given) tells whether the
// profile has still to show the upgrade; above that level it simply is upgraded.
bool IsTownBuildingUpgradeDue(std::string_view name, bool* pending);
// Old town buildings stand destroyed below their build level; at it they are restored, with
// *restoreNow (when given) telling whether the profile has still to show the restoring.
bool IsTownBuildingDestroyed(std::string_view name, bool* restoreNow);
// Store items until bought; new town buildings below their build level (and "provision" while
// the stores' upgrade is due).
bool IsTownBuildingLocked(std::string_view name);
// False for a building type without an upgrade level.
bool IsBuildingUpgradeAvailable(std::string_view buildingType, int32_t level);
bool HasProducerSettings(std::string_view producerType);
// The loop frame of an image sequence, looked up in normalised form; 0 when not listed.
int32_t GetSequenceLoopFrame(std::string_view fileName);
// The dialog the person holds at the current level (1 without a profile); empty for none.
std::string GetPersonDialogPath(std::string_view personName);
// The tip forced for the level, else one offered by then; several are chosen between with
// GameRandomInt. Null when there is none. Points into gLoadScreenTips.
const CLoadScreenTip* PickLoadScreenTip(int32_t level);

}  // namespace Lark
