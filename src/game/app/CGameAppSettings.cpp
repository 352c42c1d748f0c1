#include <algorithm>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/UserDataFolder.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/GameRulesReader.h"
#include "game/app/xml/GameXmlAttributes.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/app/xml/MissingResources.h"

// The game's own settings file and rules file, in place of the framework's property files.
namespace Lark {

namespace {

constexpr const char* kSettingsFile = "settings.xml";
constexpr const char* kRulesFile = "data/game_settings.xml";
constexpr int32_t kDefaultMusicVolume = 20;
constexpr int32_t kDefaultSfxVolume = 70;

// The volume the file gives, taken into 0..100; the default when it gives none.
int32_t ReadVolume(const CXmlNode& root, const char* key, int32_t fallback) {
    return root.FindAttribute(key) != nullptr ? std::clamp(GetIntAttribute(root, key), 0, 100) : fallback;
}

void SetIntAttribute(CXmlNode& node, const char* key, int32_t value) {
    node.SetAttribute(key, Format("%i", value));
}

}  // namespace

void CGameApp::ReadSettings() {
    const std::u16string path = GetUserDataFolder() + WidenString(kSettingsFile);
    std::string why;
    std::unique_ptr<CXmlNode> root;
    {
        // The settings are the player's, not the game's: before the first start has written
        // them they are not there, and no resource is missing.
        const MissingResourceProbe probe;
        root = LoadXmlFile(path, &why);
    }
    if (root == nullptr) {
        // The defaults hold, but what could not be read is not written over.
        damagedSettings.NoteUnreadable(NarrowString(path), why);
        musicVolume = kDefaultMusicVolume;
        sfxVolume = kDefaultSfxVolume;
        return;
    }
    if (root->FindAttribute("IsWindowed") != nullptr) {
        isWindowed = GetBoolAttribute(*root, "IsWindowed");
    }
    musicVolume = ReadVolume(*root, "MusicVolume", kDefaultMusicVolume);
    sfxVolume = ReadVolume(*root, "SfxVolume", kDefaultSfxVolume);
    if (root->FindAttribute("WaitForVSync") != nullptr) {
        waitForVSync = GetBoolAttribute(*root, "WaitForVSync");
    }
    if (root->FindAttribute("Muted") != nullptr) {
        muteCount = GetBoolAttribute(*root, "Muted") ? 1 : 0;
        autoMuteCount = 0;
    }
    EnableCustomCursors(GetBoolAttribute(*root, "EnableCustomCursors"));
}

void CGameApp::WriteSettings() {
    const std::u16string folder = GetUserDataFolder();
    if (folder.empty()) {
        return;
    }
    const std::u16string path = folder + WidenString(kSettingsFile);
    if (!PathExists(path)) {
        MakeDirs(folder);
    }
    if (!damagedSettings.PrepareWrite(NarrowString(path))) {
        return;
    }
    CXmlNode root("root");
    SetIntAttribute(root, "IsWindowed", isWindowed ? 1 : 0);
    SetIntAttribute(root, "MusicVolume", musicVolume);
    SetIntAttribute(root, "SfxVolume", sfxVolume);
    SetIntAttribute(root, "Muted", muteCount > autoMuteCount ? 1 : 0);
    SetIntAttribute(root, "WaitForVSync", IsVSyncEnabled() ? 1 : 0);
    SetIntAttribute(root, "EnableCustomCursors", AreCustomCursorsEnabled() ? 1 : 0);
    // A failed write keeps the settings file as it was.
    static_cast<void>(SaveXmlFile(path, root));
}

void CGameApp::ReadGameSettings() {
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(std::string_view(kRulesFile));
    if (root != nullptr) {
        ReadGameRules(*root, [this](int32_t id) { return GetText(id); });
    }
}

}  // namespace Lark
