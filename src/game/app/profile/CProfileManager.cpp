/*
 * Keeps the list of player profiles, which of them is active, and the cheat mode that follows from
 * the active one's name. Load fills the list from XML and selects a profile; selecting, deleting
 * and renaming mark the list dirty through a deferred Save, and a later immediate Save writes the
 * file. The list owns the profiles, and the active pointer refers into it, so it must be replaced
 * whenever its profile is removed. Cheat mode is a global that has to be recomputed after each
 * change of the active profile or its name.
 */
#include "game/app/profile/CProfileManager.h"

#include <algorithm>
#include <utility>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/UserDataFolder.h"
#include "game/app/profile/CheatMode.h"
#include "game/app/rules/GameRules.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/app/xml/MissingResources.h"

namespace Lark {

namespace {

// The given path, or profiles.xml in the per-user folder for the empty path ("" when the system
// names no per-user folder).
std::u16string ProfilesPath(std::u16string_view path) {
    if (!path.empty()) {
        return std::u16string(path);
    }
    const std::u16string folder = GetUserDataFolder();
    return folder.empty() ? std::u16string() : folder + WidenString(CProfileManager::kFileName);
}

// Both conditions are needed, and the name must match exactly, including case.
bool IsCheatProfile(std::u16string_view name) {
    return gCanEnableCheats && name == CProfileManager::kCheatProfileName;
}

bool IsTechnical(const CUserProfile& profile) {
    return profile.GetFlag(CUserProfile::kTechUserFlag) == CUserProfile::kYes;
}

}  // namespace

CProfileManager::CProfileManager(Callbacks callbacks) : callbacks(std::move(callbacks)) {
}

void CProfileManager::Load(std::u16string_view path) {
    const std::u16string file = ProfilesPath(path);
    std::string why;
    std::unique_ptr<CXmlNode> root;
    if (!file.empty()) {
        // The players' file is the player's, not the game's: before the first player it is not
        // there, and no resource is missing.
        const MissingResourceProbe probe;
        root = LoadXmlFile(file, &why);
    }
    // Covers a failed parse as well as an empty path. The note made here is what Save consults
    // through PrepareWrite before it writes over the file.
    if (root == nullptr) {
        // Read as no profiles, but what could not be read is not written over.
        damagedFile.NoteUnreadable(NarrowString(file), why);
        return;
    }
    const CXmlAttribute* const activeName = root->FindAttribute("active_user");
    // The name is stored encoded; Save uses the matching EncodeName.
    const std::u16string activeUser = activeName != nullptr ? CUserProfile::DecodeName(activeName->value) : u"";
    for (int32_t i = 0; i < root->GetChildCount(); ++i) {
        auto profile = std::make_unique<CUserProfile>(u"", this);
        profile->Read(*root->GetChild(i));
        profiles.push_back(std::move(profile));
    }
    // Selecting goes through SelectUser, so loading at least one profile marks the list dirty and
    // can call userChanged. When the stored name matches no profile and nothing is active yet, the
    // first profile is taken.
    if (!profiles.empty()) {
        SelectUser(activeUser);
        if (active == nullptr) {
            SelectUser(profiles.front()->GetName());
        }
    }
}

void CProfileManager::Save(std::u16string_view path, bool deferred) {
    // The path is dropped here: a deferred request only sets the flag, and whoever acts on it
    // chooses the path.
    if (deferred) {
        dirty = true;
        return;
    }
    dirty = false;
    const std::u16string file = ProfilesPath(path);
    if (file.empty()) {
        return;
    }
    // The folder may not exist before the first save, so it is made when the file is not there
    // yet.
    if (!PathExists(file)) {
        MakeDirs(PathFolder(file, false));
    }
    // When the unreadable file cannot be dealt with, nothing is written, which keeps its contents.
    if (!damagedFile.PrepareWrite(NarrowString(file))) {
        return;
    }
    CXmlNode root("root");
    // With no active profile the first one's name is written, the same choice Load falls back to.
    std::u16string activeName;
    if (active != nullptr) {
        activeName = active->GetName();
    } else if (!profiles.empty()) {
        activeName = profiles.front()->GetName();
    }
    root.SetAttribute("active_user", CUserProfile::EncodeName(activeName));
    for (const std::unique_ptr<CUserProfile>& profile : profiles) {
        profile->Write(*root.AddChild("user"));
    }
    // A failed write keeps the old file.
    static_cast<void>(SaveXmlFile(file, root));
}

// The pointer stays owned by the list and is valid until that profile is deleted.
CUserProfile* CProfileManager::GetUser(int32_t index) const {
    return index >= 0 && index < GetUserCount() ? profiles[static_cast<size_t>(index)].get() : nullptr;
}

std::u16string CProfileManager::GetActiveUserName() const {
    return active != nullptr ? active->GetName() : std::u16string();
}

// Technical profiles can be left out so that their placeholder name does not count as taken.
bool CProfileManager::UserExists(std::u16string_view name, bool ignoreTechnical) const {
    return std::any_of(profiles.begin(), profiles.end(), [&](const std::unique_ptr<CUserProfile>& profile) {
        return profile->GetName() == name && !(ignoreTechnical && IsTechnical(*profile));
    });
}

void CProfileManager::SelectUser(std::u16string_view name) {
    gCheatMode = false;
    const auto found = std::find_if(profiles.begin(), profiles.end(),
                                    [name](const std::unique_ptr<CUserProfile>& p) { return p->GetName() == name; });
    if (found == profiles.end()) {
        // The active profile stays; its cheat mode comes back with it.
        UpdateCheatMode();
        return;
    }
    CUserProfile* const chosen = found->get();
    // The callback runs only for a real change, and before the switch: inside it GetActiveUser
    // still gives the previous profile, while gCheatMode already belongs to the new one. Selecting
    // the active profile again skips the callback, and SetActive restores the cheat mode cleared
    // above.
    if (chosen != active) {
        gCheatMode = IsCheatProfile(chosen->GetName());
        if (callbacks.userChanged) {
            callbacks.userChanged();
        }
    }
    SetActive(chosen);
    Save(u"", true);
}

void CProfileManager::DeleteUser(std::u16string_view name) {
    const auto found = std::find_if(profiles.begin(), profiles.end(),
                                    [name](const std::unique_ptr<CUserProfile>& p) { return p->GetName() == name; });
    if (found == profiles.end()) {
        return;
    }
    // Must be found out before the erase, which destroys the profile and would leave the active
    // pointer dangling. With A, B and C in the list and B active, deleting B activates C; with C
    // active, deleting C activates A. The userChanged callback is not called from here.
    const bool wasActive = found->get() == active;
    if (wasActive) {
        active = nullptr;
    }
    const auto next = profiles.erase(found);
    // The profile after a deleted active one takes its place; in every other case the first profile
    // of the list becomes active, also when the deleted one was not active.
    if (wasActive && next != profiles.end()) {
        SetActive(next->get());
    } else {
        SetActive(profiles.empty() ? nullptr : profiles.front().get());
    }
    Save(u"", true);
}

void CProfileManager::CreateUser(std::u16string_view name, bool hard) {
    // Profiles are held by pointer, so growing the list does not move them and the active pointer
    // stays valid. No check for an existing name is made; lookups by name find the first match.
    profiles.push_back(std::make_unique<CUserProfile>(name, this));
    CUserProfile* const created = profiles.back().get();
    if (hard) {
        created->SetFlag(CUserProfile::kHardModeFlag, CUserProfile::kYes);
    }
    // In a list of one the lookup by name can only find the new profile. In a longer list the
    // active profile stays as it is.
    if (profiles.size() == 1) {
        SelectUser(created->GetName());
    }
    AskForDifficulty();
}

void CProfileManager::RenameTechnicalUser(std::u16string_view name, bool hard) {
    if (active == nullptr || !IsTechnical(*active)) {
        return;
    }
    active->SetName(name);
    // From here on the profile counts as an ordinary one, so a second call does nothing and its
    // name is taken for UserExists.
    active->SetFlag(CUserProfile::kTechUserFlag, CUserProfile::kNo);
    if (hard) {
        active->SetFlag(CUserProfile::kHardModeFlag, CUserProfile::kYes);
    }
    // The active pointer has not changed but the name has, and cheat mode depends on the name.
    UpdateCheatMode();
    AskForDifficulty();
    Save(u"", true);
}

void CProfileManager::CreateTechnicalUser() {
    const std::u16string base = callbacks.text ? callbacks.text(kTechnicalNameTextId) : std::u16string();
    std::u16string name = base;
    // The number is added to the base text, not to the previous attempt: with "Player" and
    // "Player1" taken, the result is "Player2". Without a text callback the base is empty.
    for (int32_t number = 1; UserExists(name, true); ++number) {
        name = base + Format(u"%i", number);
    }
    // The flag is set after CreateUser returns, so the difficulty callback runs while the profile
    // is not yet technical.
    CreateUser(name, true);
    // The profile just made, which is the active one whenever the list was empty.
    profiles.back()->SetFlag(CUserProfile::kTechUserFlag, CUserProfile::kYes);
}

void CProfileManager::UpdateCheatMode() {
    gCheatMode = active != nullptr && IsCheatProfile(active->GetName());
}

// Assigning the pointer and recomputing cheat mode belong together; null is allowed and turns
// cheat mode off.
void CProfileManager::SetActive(CUserProfile* profile) {
    active = profile;
    UpdateCheatMode();
}

void CProfileManager::AskForDifficulty() const {
    if (callbacks.askForDifficulty) {
        callbacks.askForDifficulty();
    }
}

}  // namespace Lark
