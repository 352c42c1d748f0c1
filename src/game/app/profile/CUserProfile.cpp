/*
 * Keeps one player's name, level results and flags in memory and carries them to and from XML.
 * Stars and purchases have no storage of their own: both are entries in the flag map, so they are
 * saved and loaded with the other flags. Star and purchase changes go through SetFlag, which asks
 * the manager for a save, while a level result ends in SaveNow. Read fills the maps directly, so
 * loading starts no save and awards no stars.
 */
#include "game/app/profile/CUserProfile.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "framework/core/LarkFormat.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/rules/GameRules.h"
#include "game/app/text/GameTextUtils.h"
#include "game/app/xml/GameXmlAttributes.h"

namespace Lark {

namespace {

constexpr char16_t kDefaultName[] = u"UserName";

// Adds in 64 bits so that the sum can't wrap, then clips it to the int32_t range: 2147483647 + 1
// stays 2147483647.
int32_t SaturatedSum(int64_t a, int64_t b) {
    const int64_t sum = a + b;
    return static_cast<int32_t>(
            std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

CUserProfile::CUserProfile(std::u16string_view name, CProfileManager* manager)
    : name(name.empty() ? std::u16string(kDefaultName) : std::u16string(name)), manager(manager) {
}

int32_t CUserProfile::GetCurrentLevel() const {
    int32_t level = 1;
    // Walks up from 1 to the first gap, so results for 1, 2 and 4 give 3. The upper bound keeps
    // the increment from overflowing.
    while (level < std::numeric_limits<int32_t>::max() && levelResults.contains(level)) {
        ++level;
    }
    return level;
}

std::string CUserProfile::GetCurrentLevelFile() const {
    return Format("data/levels/level_%i.xml", GetCurrentLevel());
}

bool CUserProfile::GetLevelResult(int32_t level, int32_t* out) const {
    const auto found = levelResults.find(level);
    if (found == levelResults.end()) {
        return false;
    }
    if (out != nullptr) {
        *out = found->second;
    }
    return true;
}

void CUserProfile::SetLevelResult(int32_t level, int32_t result) {
    result = std::max(result, 0);
    const auto found = levelResults.find(level);
    if (found == levelResults.end()) {
        // Even a result of 0 makes an entry, which is what moves GetCurrentLevel past this level.
        levelResults[level] = result;
        AddStars(result);
    } else if (found->second < result) {
        // Only the gain is paid: going from 2 to 3 adds 1 star. It is worked out before the old
        // result is overwritten.
        AddStars(SaturatedSum(result, -static_cast<int64_t>(found->second)));
        found->second = result;
    }
    SaveNow();
}

std::string CUserProfile::GetFlag(const std::string& flag) const {
    const auto found = flags.find(flag);
    return found != flags.end() ? found->second : std::string();
}

void CUserProfile::SetFlag(const std::string& flag, const std::string& value) {
    flags[flag] = value;
    if (manager != nullptr) {
        manager->Save(u"", true);
    }
}

int32_t CUserProfile::GetStars() const {
    return ReadDecimalInt(GetFlag(kStarsFlag));
}

void CUserProfile::AddStars(int32_t count) {
    SetFlag(kStarsFlag, Format("%i", SaturatedSum(GetStars(), count)));
}

void CUserProfile::SpendStars(int32_t count) {
    // The count is negated in 64 bits, since the smallest int32_t has no positive counterpart.
    // Spending 5 of 3 stars leaves 0.
    SetFlag(kStarsFlag, Format("%i", std::max(SaturatedSum(GetStars(), -static_cast<int64_t>(count)), 0)));
}

bool CUserProfile::IsPurchased(const std::string& item) const {
    return GetFlag(item + kPurchasedSuffix) == kYes;
}

void CUserProfile::SetPurchased(const std::string& item) {
    SetFlag(item + kPurchasedSuffix, kYes);
}

bool CUserProfile::HasAnyPurchase() const {
    // With an empty store list this is false, whatever purchase flags are set.
    return std::any_of(gStoreItems.begin(), gStoreItems.end(),
                       [this](const CStoreItem& item) { return IsPurchased(item.name); });
}

void CUserProfile::Read(const CXmlNode& user) {
    if (const CXmlAttribute* const encoded = user.FindAttribute("name")) {
        name = DecodeName(encoded->value);
    }
    if (const CXmlNode* const flagList = user.FindChild("flags")) {
        for (int32_t i = 0; i < flagList->GetChildCount(); ++i) {
            const CXmlNode& flag = *flagList->GetChild(i);
            // Indexing the map lets a later entry of the same name win over an earlier one or a
            // value already held.
            flags[GetStringAttribute(flag, "name")] = GetStringAttribute(flag, "val");
        }
    }
    if (const CXmlNode* const results = user.FindChild("level_results")) {
        for (int32_t i = 0; i < results->GetChildCount(); ++i) {
            const CXmlNode& result = *results->GetChild(i);
            levelResults[GetIntAttribute(result, "level_id")] = GetIntAttribute(result, "result");
        }
    }
}

void CUserProfile::Write(CXmlNode& user) const {
    user.SetAttribute("name", EncodeName(name));
    CXmlNode* const flagList = user.AddChild("flags");
    for (const auto& [flag, value] : flags) {
        CXmlNode* const entry = flagList->AddChild("flag");
        entry->SetAttribute("name", flag);
        entry->SetAttribute("val", value);
    }
    CXmlNode* const results = user.AddChild("level_results");
    for (const auto& [level, result] : levelResults) {
        CXmlNode* const entry = results->AddChild("level_result");
        entry->SetAttribute("level_id", Format("%i", level));
        entry->SetAttribute("result", Format("%i", result));
    }
}

std::string CUserProfile::EncodeName(std::u16string_view text) {
    std::string encoded;
    for (const char16_t unit : text) {
        // The trailing blank separates the numbers: "Al" becomes "65 108 ".
        encoded += Format("%i ", static_cast<int32_t>(unit));
    }
    return encoded;
}

std::u16string CUserProfile::DecodeName(std::string_view text) {
    std::vector<std::string> words;
    SplitWords(text, words);
    std::u16string decoded;
    for (const std::string& word : words) {
        const int32_t unit = ReadDecimalInt(word);
        // The range check comes before the cast, which would otherwise wrap 65601 to 65, an "A".
        if (unit >= 1 && unit <= 0xFFFF) {
            decoded.push_back(static_cast<char16_t>(unit));
        }
    }
    return decoded;
}

void CUserProfile::SaveNow() const {
    if (manager != nullptr) {
        manager->Save(u"", false);
    }
}

}  // namespace Lark
