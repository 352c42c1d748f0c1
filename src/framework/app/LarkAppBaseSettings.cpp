/*
 * Moves the player's settings between two XML files, the property store and the fields of the
 * application. ReadSettings parses both files into the store and copies the known keys to fields;
 * the setters for window mode, volume and muting change those fields at run time; WriteSettings
 * copies them back and saves the whole store. Other settings go through the typed getters and
 * StoreSetting, which return false while no store exists. Muting is counted, not switched, so that
 * automatic mutes and the player's own can overlap.
 */
#include <algorithm>

#include "engine/render/KWindow.h"
#include "framework/app/LarkAppBase.h"
#include "framework/core/LarkLog.h"
#include "framework/core/LarkProperties.h"
#include "framework/core/LarkPropertiesParser.h"
#include "framework/core/LarkPropertiesWriter.h"
#include "framework/core/MusicManager.h"
#include "framework/core/MusicSoundBase.h"
#include "framework/core/UserDataFolder.h"

namespace Lark {

namespace {

// ReadSettings and WriteSettings share these keys; renaming one makes the values already saved
// under the old name go unread.
constexpr char16_t kIsWindowed[] = u"IsWindowed";
constexpr char16_t kMusicVolume[] = u"MusicVolume";
constexpr char16_t kSfxVolume[] = u"SfxVolume";
constexpr char16_t kMuted[] = u"Muted";
constexpr char16_t kWaitForVSync[] = u"WaitForVSync";
// Passed as the fallback of the volume reads, which run only when the key is present. A missing
// key therefore leaves the field as it was, not at 70.
constexpr int32_t kDefaultVolume = 70;

std::u16string SettingsFilePath() {
    return GetUserDataFolder() + u"settings.xml";
}

}  // namespace

// Before there is a window the answer comes from the setting, that is, from the mode the window
// would be opened in.
bool LarkAppBase::IsShownFullScreen() {
    KWindow* const gameWindow = GetWindow();
    return gameWindow != nullptr ? gameWindow->isFullScreen() : !isWindowed;
}

void LarkAppBase::SetWindowed(bool windowed) {
    KWindow* const gameWindow = GetWindow();
    if (windowed == isWindowed || gameWindow == nullptr) {
        return;
    }
    // The argument is the wanted full-screen state, hence the negation. The field follows only
    // when the switch succeeds, so it keeps matching the window after a refusal.
    if (gameWindow->toggleFullScreen(!windowed)) {
        isWindowed = windowed;
    }
}

void LarkAppBase::ToggleWindowed() {
    KWindow* const gameWindow = GetWindow();
    // The current value serves as the request: windowed now (true) asks for full screen (true),
    // and the other way round.
    if (gameWindow != nullptr && gameWindow->toggleFullScreen(isWindowed)) {
        isWindowed = !isWindowed;
    }
}

void LarkAppBase::SetWindowedMode(bool windowed) {
    KWindow* const gameWindow = GetWindow();
    // Only a repeated request for windowed mode is dropped. Unlike in SetWindowed, a request for
    // full screen reaches the window even when isWindowed is already false.
    if ((windowed && isWindowed) || gameWindow == nullptr) {
        return;
    }
    if (gameWindow->toggleFullScreen(!windowed)) {
        isWindowed = windowed;
    }
}

void LarkAppBase::SetMusicVolume(int32_t volume) {
    // The field keeps the volume as set, and only the value from AudibleVolume goes to the sound
    // side. Muting thus never overwrites the number that is saved.
    musicVolume = volume;
    if (GetMusicManager() != nullptr) {
        MusicSoundBase::SetGlobalMusicVolume(AudibleVolume(volume));
    }
}

void LarkAppBase::SetSfxVolume(int32_t volume) {
    sfxVolume = volume;
    if (GetMusicManager() != nullptr) {
        MusicSoundBase::SetGlobalSoundVolume(AudibleVolume(volume));
    }
}

void LarkAppBase::Mute(bool automatic) {
    // Each mute needs its own unmute. After Mute(false) and Mute(true) the counts are 2 in all and
    // 1 automatic, which leaves 1 for the player.
    ++muteCount;
    if (automatic) {
        ++autoMuteCount;
    }
    // The volumes do not change here; setting them again makes AudibleVolume run with the new
    // count.
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);
}

void LarkAppBase::Unmute(bool automatic) {
    if (muteCount > 0) {
        --muteCount;
        // An automatic unmute with no automatic mute left takes none away, so the player's own
        // mute is never counted as automatic (and lost from the settings).
        if (automatic && autoMuteCount > 0) {
            --autoMuteCount;
        }
        // Keeps the automatic count within the total. With one automatic mute, counts 1 and 1,
        // Unmute(false) brings the total to 0 and this line takes the automatic count to 0 as
        // well.
        if (autoMuteCount > muteCount) {
            autoMuteCount = muteCount;
        }
    }
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);
}

// An empty stored list is reported like a missing one. On false the caller's value is untouched,
// here and in the getters below, so a default can be put there beforehand.
bool LarkAppBase::GetSettingStringVector(const std::u16string& key, std::vector<std::u16string>* value) {
    if (settings == nullptr || value == nullptr || !settings->HasStringVector(key)) {
        return false;
    }
    std::vector<std::u16string> stored = settings->GetStringVector(key);
    if (stored.empty()) {
        return false;
    }
    *value = std::move(stored);
    return true;
}

bool LarkAppBase::GetSettingString(const std::u16string& key, std::u16string* value) {
    if (settings == nullptr || value == nullptr || !settings->HasString(key)) {
        return false;
    }
    *value = settings->GetString(key);
    return true;
}

bool LarkAppBase::GetSettingInteger(const std::u16string& key, int32_t* value) {
    if (settings == nullptr || value == nullptr || !settings->HasInteger(key)) {
        return false;
    }
    *value = settings->GetInteger(key);
    return true;
}

bool LarkAppBase::GetSettingBoolean(const std::u16string& key, bool* value) {
    if (settings == nullptr || value == nullptr || !settings->HasBoolean(key)) {
        return false;
    }
    *value = settings->GetBoolean(key);
    return true;
}

bool LarkAppBase::SetSettingString(const std::u16string& key, const std::u16string& value, bool writeNow) {
    return StoreSetting([&](LarkProperties& store) { store.SetString(key, value); }, writeNow);
}

bool LarkAppBase::SetSettingInteger(const std::u16string& key, int32_t value, bool writeNow) {
    return StoreSetting([&](LarkProperties& store) { store.SetInteger(key, value); }, writeNow);
}

bool LarkAppBase::SetSettingBoolean(const std::u16string& key, bool value, bool writeNow) {
    return StoreSetting([&](LarkProperties& store) { store.SetBoolean(key, value); }, writeNow);
}

// Without writeNow the change stays in memory until a later write saves the whole store. True
// means that the value was stored, not that the file was written.
bool LarkAppBase::StoreSetting(const std::function<void(LarkProperties& store)>& set, bool writeNow) {
    if (settings == nullptr) {
        return false;
    }
    set(*settings);
    if (writeNow) {
        WriteSettingsFile();
    }
    return true;
}

// Init ignores the result, so a properties file that cannot be parsed does not stop the start.
bool LarkAppBase::LoadGameProperties() {
    if (gameProperties == nullptr) {
        gameProperties = std::make_unique<LarkProperties>();
    }
    LarkPropertiesParser parser(gameProperties.get());
    return parser.ParsePropertiesFile(gGamePropertiesPath);
}

void LarkAppBase::WriteSettings() {
    if (settings == nullptr) {
        return;
    }
    // The fields are the current truth and the store may lag behind them, so they are copied over
    // just before saving. At shutdown this has to run before the store is reset.
    settings->SetBoolean(kIsWindowed, isWindowed);
    settings->SetInteger(kMusicVolume, musicVolume);
    settings->SetInteger(kSfxVolume, sfxVolume);
    // Only the player's own mutes are saved. Muted once automatically, 1 - 1 = 0 saves false; with
    // a mute by the player on top, 2 - 1 = 1 saves true.
    settings->SetBoolean(kMuted, muteCount - autoMuteCount > 0);
    settings->SetBoolean(kWaitForVSync, IsVSyncEnabled());
    WriteSettingsFile();
}

void LarkAppBase::WriteSettingsFile() {
    // Needs a store; both callers have checked for one. A failed write is logged and otherwise
    // ignored.
    LarkPropertiesWriter writer(settings.get());
    if (!writer.WritePropertiesFile(SettingsFilePath())) {
        LogMessage("WARNING : Could not write the settings file.");
    }
}

void LarkAppBase::ReadSettings() {
    if (settings == nullptr) {
        settings = std::make_unique<LarkProperties>();
    }
    LarkPropertiesParser parser(settings.get());
    // The shipped defaults go in first and the player's file after them, into the same store.
    // Neither result is checked, so a first start without a settings file carries on.
    parser.ParsePropertiesFile(gDefaultSettingsPath);
    parser.ParsePropertiesFile(SettingsFilePath());

    if (settings->HasBoolean(kIsWindowed)) {
        isWindowed = settings->GetBooleanOr(kIsWindowed, isWindowed);
    }
    // The file is the player's to edit: volumes outside 0..100 are taken as the nearest end.
    if (settings->HasInteger(kMusicVolume)) {
        musicVolume = std::clamp(settings->GetIntegerOr(kMusicVolume, kDefaultVolume), 0, 100);
    }
    if (settings->HasInteger(kSfxVolume)) {
        sfxVolume = std::clamp(settings->GetIntegerOr(kSfxVolume, kDefaultVolume), 0, 100);
    }
    if (settings->HasBoolean(kMuted)) {
        // A saved mute returns as one mute by the player, whatever the count was when it was
        // saved, so a single Unmute(false) lifts it.
        muteCount = settings->GetBooleanOr(kMuted, false) ? 1 : 0;
    }
    if (settings->HasBoolean(kWaitForVSync)) {
        waitForVSync = settings->GetBooleanOr(kWaitForVSync, true);
    }
}

}  // namespace Lark
