#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/DamagedFileKeeper.h"
#include "game/app/profile/CUserProfile.h"

namespace Lark {

// The players' profiles, the active one among them, and their file profiles.xml in the per-user
// folder. Everything runs on the main thread.
class CProfileManager {
public:
    // What the manager tells or asks of the application that owns it; each may be left empty.
    struct Callbacks {
        // A different profile became active through SelectUser.
        std::function<void()> userChanged;
        // A profile was created or named: the player is to choose the difficulty.
        std::function<void()> askForDifficulty;
        // The text of an id of the text table; empty for an id the table lacks.
        std::function<std::u16string(int32_t id)> text;
    };

    static constexpr const char* kFileName = "profiles.xml";
    // The profile that switches cheat mode on where the rules allow cheats.
    static constexpr std::u16string_view kCheatProfileName = u"plimbus";
    // The text id of the technical profile's name.
    static constexpr int32_t kTechnicalNameTextId = 150;

    // Without callbacks nobody is told and texts are empty.
    CProfileManager() = default;
    explicit CProfileManager(Callbacks callbacks);

    // Appends the profiles of the file and selects its active profile (the first when it names
    // none). The empty path is profiles.xml in the per-user folder. A missing or broken file
    // changes nothing; a broken one is moved aside before the first Save over it.
    void Load(std::u16string_view path);
    // Deferred only marks the profiles dirty; the application saves them at its next update.
    // Otherwise writes at once (the empty path as for Load); a failed write keeps the old file.
    void Save(std::u16string_view path, bool deferred);
    bool IsDirty() const { return dirty; }

    // Null when the index is out of range.
    CUserProfile* GetUser(int32_t index) const;
    int32_t GetUserCount() const { return static_cast<int32_t>(profiles.size()); }
    // Null when there is none.
    CUserProfile* GetActiveUser() const { return active; }
    std::u16string GetActiveUserName() const;
    // Some profile has exactly that name; with ignoreTechnical, technical profiles do not count.
    bool UserExists(std::u16string_view name, bool ignoreTechnical) const;

    // Makes the first profile of that name active; nothing when there is none.
    void SelectUser(std::u16string_view name);
    // Removes the first profile of that name. When it was the active one, the profile after it
    // becomes active, else the first; deleting another profile keeps the active one.
    void DeleteUser(std::u16string_view name);
    // Appends a profile (hard mode set when hard), makes it active when it is the only one, and
    // asks for the difficulty.
    void CreateUser(std::u16string_view name, bool hard);
    // Names the active technical profile; nothing when the active profile is not technical.
    void RenameTechnicalUser(std::u16string_view name, bool hard);
    // At a start without profiles: a profile named by text 150, made unique among the ordinary
    // profiles by a number after it, created in hard mode and flagged technical.
    void CreateTechnicalUser();
    // gCheatMode from the active profile and the rules.
    void UpdateCheatMode();

private:
    // Makes the profile active and recomputes cheat mode.
    void SetActive(CUserProfile* profile);
    void AskForDifficulty() const;

    Callbacks callbacks;
    bool dirty = false;
    DamagedFileKeeper damagedFile;
    CUserProfile* active = nullptr;
    std::vector<std::unique_ptr<CUserProfile>> profiles;
};

}  // namespace Lark
