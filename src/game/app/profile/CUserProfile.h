#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/app/xml/CXmlNode.h"

namespace Lark {

class CProfileManager;

// One player: a name, the best result (stars) of each finished level and named flags for all
// else the game remembers of the player ("stars_count", "hard_mode", "tech_user", bought items,
// tutorials shown). Changes ask the manager to save.
class CUserProfile {
public:
    static constexpr const char* kStarsFlag = "stars_count";
    static constexpr const char* kHardModeFlag = "hard_mode";
    static constexpr const char* kTechUserFlag = "tech_user";
    static constexpr const char* kPurchasedSuffix = "_purchased";
    static constexpr const char* kYes = "yes";
    static constexpr const char* kNo = "no";

    // An empty name becomes "UserName". The manager may be null (nothing is saved then).
    CUserProfile(std::u16string_view name, CProfileManager* manager);

    const std::u16string& GetName() const { return name; }
    void SetName(std::u16string_view newName) { name = newName; }

    // The smallest level from 1 upward without a result.
    int32_t GetCurrentLevel() const;
    // "data/levels/level_<n>.xml" of the current level.
    std::string GetCurrentLevelFile() const;
    // Whether the level has a result; the result goes to out when out is not null.
    bool GetLevelResult(int32_t level, int32_t* out) const;
    // Keeps only improvements, adds the gain to the stars and saves the profiles at once.
    // Results below 0 count as 0.
    void SetLevelResult(int32_t level, int32_t result);
    const std::map<int32_t, int32_t>& GetLevelResults() const { return levelResults; }

    // The empty text for a flag that is not set.
    std::string GetFlag(const std::string& flag) const;
    // Sets or replaces the flag and asks for a deferred save.
    void SetFlag(const std::string& flag, const std::string& value);
    const std::map<std::string, std::string>& GetFlags() const { return flags; }

    // The stars to spend: 0 when unset. Sums saturate at the ends of the int range.
    int32_t GetStars() const;
    void AddStars(int32_t count);
    // Never below 0.
    void SpendStars(int32_t count);

    bool IsPurchased(const std::string& item) const;
    void SetPurchased(const std::string& item);
    // Some item of the town store is bought.
    bool HasAnyPurchase() const;

    // From and into a "user" element of profiles.xml. Reading keeps the name when the element
    // has none and adds to the flags and results.
    void Read(const CXmlNode& user);
    void Write(CXmlNode& user) const;

    // A name as its UTF-16 code units, each written in decimal followed by one blank.
    static std::string EncodeName(std::u16string_view text);
    // The reverse; words that are not a code unit 1..0xFFFF are passed over.
    static std::u16string DecodeName(std::string_view text);

private:
    void SaveNow() const;

    std::u16string name;
    std::map<int32_t, int32_t> levelResults;
    std::map<std::string, std::string> flags;
    CProfileManager* manager;
};

}  // namespace Lark
