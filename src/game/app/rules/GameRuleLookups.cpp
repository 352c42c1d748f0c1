/*
 * Answers questions about the town, its persons, dialogs and tips by comparing the active
 * profile's current level with the rule globals. The level is fetched anew on each call through an
 * installed function pointer, so an answer follows progress at once. Lookups that need a level
 * pass their own fallback for the case without a profile, 0 or 1, and that choice can change the
 * answer. Flags stored in the profile tell whether a change at exactly the right level has already
 * been shown. The rules must have been read before, since empty lists give only fallback answers.
 */
#include "game/app/rules/GameRuleLookups.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "game/app/profile/CUserProfile.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/NameTables.h"

namespace Lark {

// Neither ClearGameRuleLists nor ResetGameRules touches this set or the season override, so both
// survive a new reading of the rules.
std::set<std::string> gNewTownBuildings;
int32_t gSeasonLevelOverride = -1;

namespace {

constexpr int32_t kDefaultTownPersonsCount = 5;
constexpr int32_t kCheapestCostCeiling = 1000;
constexpr int32_t kEndGameLevel = 40;
constexpr const char* kEndGameDialog = "data/game_dialogs/dialog_end_game.xml";
constexpr const char* kYes = "yes";

ActiveProfileSource activeProfileSource = nullptr;

// Null covers both cases, no source installed and a source that has no profile, so callers need a
// single check.
const CUserProfile* ActiveUser() {
    return activeProfileSource != nullptr ? activeProfileSource() : nullptr;
}

int32_t CurrentLevelOr(int32_t withoutProfile) {
    const CUserProfile* const user = ActiveUser();
    return user != nullptr ? user->GetCurrentLevel() : withoutProfile;
}

// A missing profile counts as a flag not set, and so does any value other than exactly "yes".
bool HasFlagYes(const CUserProfile* user, const std::string& flag) {
    return user != nullptr && user->GetFlag(flag) == kYes;
}

bool IsStoreItem(std::string_view name) {
    return std::any_of(gStoreItems.begin(), gStoreItems.end(),
                       [name](const CStoreItem& item) { return item.name == name; });
}

bool IsNewTownBuilding(std::string_view name) {
    return gNewTownBuildings.contains(std::string(name));
}

// The entry of a name in one of the rules' maps; null when it is not listed.
const int32_t* FindValue(const std::map<std::string, int32_t>& values, std::string_view name) {
    // The maps compare std::string keys, so the view has to be copied for the search. The returned
    // pointer leads into the map and dies with its entry, for instance in ClearGameRuleLists; it
    // lets callers tell an unlisted name from a listed 0.
    const auto found = values.find(std::string(name));
    return found != values.end() ? &found->second : nullptr;
}

// N0 + (N1 - N0) x ((L - L0) / (L1 - L0)) in floats, truncated; the rules list increasing levels,
// and two pairs of the same level answer the later pair's count.
int32_t Interpolate(const std::pair<int32_t, int32_t>& from, const std::pair<int32_t, int32_t>& to, int32_t level) {
    // Equal levels would make the divisor below zero.
    if (to.first == from.first) {
        return to.second;
    }
    // The subtraction is done in 64 bits because the difference of two int32_t values can
    // overflow. From (1, 5) to (11, 10) at level 4 the fraction is 0.3, the count 6.5 and the
    // answer 6.
    const float fraction =
            static_cast<float>(int64_t{level} - from.first) / static_cast<float>(int64_t{to.first} - from.first);
    const float count =
            static_cast<float>(from.second) + static_cast<float>(int64_t{to.second} - from.second) * fraction;
    // Within the two counts but for rounding at the ends of the int range.
    return static_cast<int32_t>(std::clamp(count, -2147483648.0f, 2147483520.0f));
}

}  // namespace

ActiveProfileSource SetActiveProfileSource(ActiveProfileSource source) {
    // The old source is returned so that a caller can install it again later.
    return std::exchange(activeProfileSource, source);
}

int32_t GetCurrentLevelOrZero() {
    return CurrentLevelOr(0);
}

std::string GetSeasonSuffix() {
    // Only -1 means no override; 0 is taken as a real level. The tests below run from the highest
    // bound down and exclude the bound itself: level 20 gives "_autumn", level 21 "_winter".
    const int32_t level = gSeasonLevelOverride != -1 ? gSeasonLevelOverride : GetCurrentLevelOrZero();
    if (level > 30) {
        return "_spring";
    }
    if (level > 20) {
        return "_winter";
    }
    if (level > 10) {
        return "_autumn";
    }
    return {};
}

bool IsTownPerson(std::string_view name) {
    return std::any_of(gTownPersons.begin(), gTownPersons.end(),
                       [name](const CTownPersonInfo& person) { return person.name == name; });
}

bool IsTownPersonAvailable(std::string_view name) {
    // Without a profile the level is 1 here, so persons available from level 1 already count as
    // arrived.
    const int32_t level = CurrentLevelOr(1);
    const auto found = std::find_if(gTownPersons.begin(), gTownPersons.end(),
                                    [name](const CTownPersonInfo& person) { return person.name == name; });
    return found != gTownPersons.end() && level >= found->availableLevelId;
}

int32_t GetTownPersonsCount() {
    if (gTownPersonsCount.empty()) {
        return kDefaultTownPersonsCount;
    }
    const int32_t level = GetCurrentLevelOrZero();
    // Walks neighbouring pairs in file order and takes the first span that holds the level, both
    // ends included. A level on a shared end gives that pair's own count from either span.
    for (size_t i = 1; i < gTownPersonsCount.size(); ++i) {
        const std::pair<int32_t, int32_t>& from = gTownPersonsCount[i - 1];
        const std::pair<int32_t, int32_t>& to = gTownPersonsCount[i];
        if (from.first <= level && level <= to.first) {
            return Interpolate(from, to, level);
        }
    }
    // Reached with a single pair, where the loop never runs, and for a level that no span
    // encloses.
    return gTownPersonsCount.back().second;
}

int32_t GetCheapestStoreItemCost() {
    // Starting at the ceiling settles the empty store too: no items give 1000, and so do costs of
    // 1200 and 1500.
    int32_t cheapest = kCheapestCostCeiling;
    for (const CStoreItem& item : gStoreItems) {
        cheapest = std::min(cheapest, item.cost);
    }
    return cheapest;
}

bool IsTownBuildingUpgradeDue(std::string_view name, bool* pending) {
    const int32_t* const upgradeLevel = FindValue(gTownBuildingUpgradeLevels, name);
    if (upgradeLevel == nullptr) {
        return false;
    }
    const int32_t level = GetCurrentLevelOrZero();
    if (level == *upgradeLevel) {
        // *pending is only ever set to true, never cleared, so the caller must start it at false.
        // It stays untouched when the "building_upgraded_" flag of this name is already "yes".
        if (pending != nullptr && !HasFlagYes(ActiveUser(), "building_upgraded_" + std::string(name))) {
            *pending = true;
        }
        return true;
    }
    return *upgradeLevel < level;
}

bool IsTownBuildingDestroyed(std::string_view name, bool* restoreNow) {
    // Store items and trees leave before *restoreNow is written, so the caller's own value stands
    // for them.
    if (IsStoreItem(name) || gTownTrees.contains(std::string(name))) {
        return false;
    }
    if (restoreNow != nullptr) {
        *restoreNow = false;
    }
    // With a build level of 5, level 4 falls through to the last line, level 5 may ask for the
    // restoring to be shown, and level 6 is simply intact.
    if (const int32_t* const buildLevel = FindValue(gTownBuildingBuildLevels, name)) {
        const int32_t level = GetCurrentLevelOrZero();
        if (level == *buildLevel) {
            if (restoreNow != nullptr) {
                *restoreNow = !HasFlagYes(ActiveUser(), "building_restored_" + std::string(name));
            }
            return false;
        }
        if (level > *buildLevel) {
            return false;
        }
    }
    // Reached below the build level or when none is listed. A new building has no ruin to show
    // there; IsTownBuildingLocked covers it instead.
    return !IsNewTownBuilding(name);
}

bool IsTownBuildingLocked(std::string_view name) {
    // For store items the purchase alone decides and levels play no part; without a profile
    // nothing counts as bought.
    if (IsStoreItem(name)) {
        const CUserProfile* const user = ActiveUser();
        return user == nullptr || !user->IsPurchased(std::string(name));
    }
    if (!IsNewTownBuilding(name)) {
        return false;
    }
    const int32_t* const buildLevel = FindValue(gTownBuildingBuildLevels, name);
    if (buildLevel == nullptr) {
        return true;
    }
    // The answer is true at the upgrade level of "stores" and above it, so "provision" stays
    // locked from then on. Null is passed because the pending state is of no interest here.
    if (name == "provision" && IsTownBuildingUpgradeDue("stores", nullptr)) {
        return true;
    }
    return CurrentLevelOr(1) < *buildLevel;
}

bool IsBuildingUpgradeAvailable(std::string_view buildingType, int32_t level) {
    const int32_t* const upgradeLevel = FindValue(gBuildingUpgradeLevels, buildingType);
    return upgradeLevel != nullptr && level >= *upgradeLevel;
}

bool HasProducerSettings(std::string_view producerType) {
    return gProducerSettings.contains(std::string(producerType));
}

int32_t GetSequenceLoopFrame(std::string_view fileName) {
    // ReadSequenceLoopFrames stores its keys through the same NormalizePath; changing one side
    // alone would make the lookups miss.
    const int32_t* const frame = FindValue(gSequenceLoopFrames, NormalizePath(fileName));
    return frame != nullptr ? *frame : 0;
}

std::string GetPersonDialogPath(std::string_view personName) {
    const int32_t level = CurrentLevelOr(1);
    // From level 40 the mayor never reaches the list below: he has the end dialog until its flag
    // is "yes", then none.
    if (personName == "mayor" && level >= kEndGameLevel) {
        return HasFlagYes(ActiveUser(), "was_game_end_dialog") ? std::string() : std::string(kEndGameDialog);
    }
    for (const CPersonDialogInfo& dialog : gPersonDialogs) {
        // The level must match exactly, so a dialog is not offered again at later levels; the
        // first match in file order wins.
        if (dialog.availableLevel == level && dialog.personName == personName) {
            return dialog.xmlPath;
        }
    }
    return {};
}

const CLoadScreenTip* PickLoadScreenTip(int32_t level) {
    std::vector<const CLoadScreenTip*> tips;
    for (const CLoadScreenTip& tip : gLoadScreenTips) {
        // Tips forced for this level displace the general ones entirely; those are gathered only
        // when no forced tip exists.
        if (tip.forcedLevelId == level) {
            tips.push_back(&tip);
        }
    }
    if (tips.empty()) {
        for (const CLoadScreenTip& tip : gLoadScreenTips) {
            if (tip.forcedLevelId == -1 && tip.availableLevelId <= level) {
                tips.push_back(&tip);
            }
        }
    }
    // With one tip or none no random number is drawn, so GameRandomInt is called only for a real
    // choice.
    if (tips.size() <= 1) {
        return tips.empty() ? nullptr : tips.front();
    }
    return tips[static_cast<size_t>(GameRandomInt(static_cast<int32_t>(tips.size())))];
}

}  // namespace Lark
