#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "framework/core/LarkAppBase.h"
#include "game/app/CEmitterPool.h"
#include "game/app/GameSpeed.h"

namespace platform::particles {
class ParticleEmitter;
class ParticleHost;
class ParticleManager;
}  // namespace platform::particles

namespace Lark {

class CGameTexts;
class CParticleDevice;
class CProfileManager;
class CUserProfile;
class ImageFont;

// The game's application object: the framework's application with the game's start-up, texts,
// fonts, cursors and debug game speed. Exactly one exists, reached through gGameApp. The services
// that later parts of the game add (rules, profiles, caches, images by name, particles, boards,
// recordings) take their steps in Init, Update and Shutdown as they come.
class CGameApp : public LarkAppBase {
public:
    // The eight image fonts, in the order Init creates them.
    enum FontSlot : int32_t {
        SimpleFont,
        HintFont,
        DigitsFont,
        HudFont,
        MainMenuFont,
        DialogFont,
        LetterFont,
        HudHeaderFont,
        FontCount,
    };
    static constexpr const char* kPlaceholderImage = "images/no_image";
    static constexpr const char* kArchive = "main.pak";
    // Text ids of the table.
    static constexpr int32_t kTitleText = -1;

    CGameApp();
    ~CGameApp() override;

    bool Init() override;
    void RunMainLoop() override;
    void Shutdown() override;
    void Update() override;
    void Draw(Graphics* g) override;
    // The framework's game-properties file is not used.
    bool LoadGameProperties() override { return true; }
    // With custom cursors off the kind only chooses a system cursor, applied at the next update:
    // the arrow for kinds 4 and 5, the hand for every other.
    void SetCursor(int32_t kind) override;

    // The per-user settings.xml: window mode, volumes, mute, vertical sync, custom cursors.
    void ReadSettings() override;
    void WriteSettings() override;
    // The game rules from data/game_settings.xml, over their defaults.
    void ReadGameSettings();

    // Profiles: the manager exists from Init to Shutdown.
    CProfileManager* GetProfileManager() const { return profileManager.get(); }
    // Null without an active profile.
    CUserProfile* GetActiveUser() const;
    void EnsureTechnicalUser();
    // No active profile, or no result for level 0.
    bool IsNewPlayer() const;
    // The difficulty choice, opened when a profile is created or named.
    void ShowSelectDifficultyDialog();

    bool HasText(int32_t id) const;
    // The empty text for an id not in the table.
    std::u16string GetText(int32_t id) const;

    ImageFont* GetFont(FontSlot slot) const { return fonts[slot].get(); }
    LarkImage* GetPlaceholderImage() const { return placeholderImage.get(); }
    const GameSpeed& GetGameSpeed() const { return gameSpeed; }
    // -1 when no system cursor waits for the next update.
    int32_t GetPendingSystemCursor() const { return pendingSystemCursor; }

    // Particles. The entry function sets them up after Init: every emitter of the particle files
    // is loaded, its atlases built through the device, and pre-warmed. Shutdown releases them.
    void SetUpParticles(CParticleDevice& device);
    // Null before the set-up and after Shutdown.
    platform::particles::ParticleManager* GetParticleManager() const { return particleManager.get(); }
    // An emitter of that name of the game's own, to run and move as the caller likes and to hand
    // back with ReleaseEmitter; null for an unknown name.
    platform::particles::ParticleEmitter* GetEmitter(const std::string& name);
    // Back to the pool, stopped; null is ignored.
    void ReleaseEmitter(platform::particles::ParticleEmitter* emitter);
    // Every emitter handed out is stopped and back in the pool.
    void StopAllEmitters();
    const CEmitterPool& GetEmitterPool() const { return emitterPool; }

private:
    void CopyMousePosition();
    void RunGameSpeedUpdates();
    void ReadSpeedKeys();
    void ReleaseCursorImages();

    std::array<std::unique_ptr<ImageFont>, FontCount> fonts;
    std::map<std::string, std::unique_ptr<LarkImage>> imageMap;
    std::unique_ptr<CGameTexts> texts;
    std::unique_ptr<LarkImage> placeholderImage;
    std::unique_ptr<CProfileManager> profileManager;
    GameSpeed gameSpeed;
    int32_t pendingSystemCursor = 0;
    std::unique_ptr<platform::particles::ParticleHost> particleHost;
    std::unique_ptr<platform::particles::ParticleManager> particleManager;
    CEmitterPool emitterPool;
};

// The program's entry: makes the application, starts it, reads the command line ("record", or
// "play" and a recording number), runs the main loop and deletes the application. Always 0.
int RunGame(std::string_view commandLine);

extern CGameApp* gGameApp;
// The logical screen size.
extern const std::array<int32_t, 2> gScreenSize;
// The program folder, recorded by Init.
extern std::u16string gStartFolder;
// The widget manager's last mouse position, copied at every update.
extern int32_t gMouseX;
extern int32_t gMouseY;
// The pressed pictures of the cursor kinds; not owned.
extern std::map<int32_t, LarkImage*> gDownCursorImages;
// The town buildings that are built new rather than restored.
extern std::set<std::string> gNewTownBuildings;

}  // namespace Lark
