#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app/LarkAppBase.h"
#include "framework/core/DamagedFileKeeper.h"
#include "game/app/CEmitterPool.h"
#include "game/app/CImageInfo.h"
#include "game/app/GameSpeed.h"
#include "game/app/InputTrace.h"
#include "game/app/ResourceIndexes.h"
#include "game/app/profile/GameRandomJournal.h"
#include "game/app/profile/RecordedRandoms.h"
#include "game/app/rules/GameRuleLookups.h"

namespace platform::particles {
class ParticleEmitter;
class ParticleHost;
class ParticleManager;
}  // namespace platform::particles

namespace Lark {

class CBaseBoard;
class CGameTexts;
class CParticleDevice;
class CMouseWidget;
class CProfileManager;
class CUserProfile;
class ImageFont;
class StandInImage;

// The game's application object: the framework's application with the game's start-up, texts,
// fonts, cursors and debug game speed. Exactly one exists, reached through gGameApp. The services
// that later parts of the game add (rules, profiles, caches, images by name, particles, boards,
// recordings) take their steps in Init, Update and Shutdown as they come.
class CGameApp : public LarkAppBase, public GameRandomJournal {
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
    // The first frame presented: what the start left for later is done at the first update after
    // it in which no fade runs (LoadDeferredData).
    void PresentFrame(int32_t* lastTime, double* timeAccumulator) override;
    // Each press and release is said in the log as it comes (InputTrace).
    void QueueEngineEvent(const KEngineEvent* event) override;
    // The widget manager's count of updates, the game's own clock in steps of 10 ms, which the
    // log's traces give (and a line of its own every kClockLineUpdates); 0 without the manager.
    uint32_t GetUpdateCount();
    static constexpr uint32_t kClockLineUpdates = 100;

    // The per-user settings.xml: window mode, volumes, mute, vertical sync, custom cursors. A
    // file that cannot be read gives the defaults and is moved aside before it is written over.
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

    // The current board, or null.
    CBaseBoard* GetBoard() const { return currentBoard.get(); }

    bool HasText(int32_t id) const;
    // The empty text for an id not in the table.
    std::u16string GetText(int32_t id) const;

    // A font not loaded yet is loaded when first asked for; the rest come after the first frame,
    // once no fade runs (LoadDeferredData). Null after Shutdown. A font whose descriptor or
    // glyph picture cannot be read is drawn as a copy of the first of the simple, dialog and hint
    // fonts that loads, or, when none does, draws nothing; one log line names the file, what is
    // wrong and what is drawn instead (CGameAppFonts.cpp).
    ImageFont* GetFont(FontSlot slot);
    // Whether the font has been loaded (GetFont would load it).
    bool IsFontLoaded(FontSlot slot) const { return fonts[slot] != nullptr; }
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

    // Recording and replaying a play-through (the files: RecordFiles.h). The command line chooses
    // the mode before the first board. StartRecording picks the record name and saves the
    // profiles as they are; SaveRecording (at shutdown) writes the events and random numbers.
    void StartRecording() override;
    void SaveRecording() override;
    // Loads recording n; when its events file cannot be read the run goes on as a normal game.
    virtual void StartPlayback(int32_t number);
    // Once per update while the window has the focus: delivers every recorded event whose update
    // count has come, in recorded order, up to a board switch (ReplayBoardSwitch takes that). At
    // the first update with nothing left to deliver it says on standard error that the replay is over.
    virtual void PlaybackStep();
    // Once per update while the window has the focus, before the screen fader's step: while
    // recording or replaying, a fade ends at the update after its last step, drawn or not.
    void EndFadesForReplay();
    bool IsRecording() const override { return recording; }
    bool IsPlayingBack() const override { return replaying; }
    const std::string& GetRecordName() const { return recordName; }
    void RecordRandom(float value) override { randoms.Record(value); }
    float NextRecordedRandom() override { return randoms.Next(); }
    const RecordedRandoms& GetRecordedRandoms() const { return randoms; }

    // The atlas index, sound groups, image groups, town resources and animation list, read from
    // their caches or built by Init, and unchanged afterwards.
    const ResourceIndexes& GetResourceIndexes() const { return indexes; }

    // Boards. The current board is owned here; LoadBoard replaces it (CGameAppBoards.cpp).
    //
    // Builds the board the XML path describes and makes it the focused current board. The old
    // board is frozen, stops the ambient sounds the new board does not loop too, and is deleted
    // at the end of the main loop's pass (this may run inside its own update).
    void LoadBoard(const std::string& path);
    // The entry function's first board: the splash screens (or, without them, the start cut
    // scene) for a new player, else the town.
    static const char* ChooseFirstBoard(bool newPlayer, bool showSplashes);
    // The board kind of the file's "level_type": 1 level, 2 level select, 3 town (also for an
    // unknown value, no value or a file that cannot be read), 4 trophy room, 5 credits, 6 cut
    // scene, 7 splash screen.
    static int32_t GetBoardKind(const std::string& path);
    // The file's "sounds" attribute; empty when it cannot be read or has none.
    static std::string GetBoardSoundsFile(const std::string& path);
    // The "path" of every entry of the sounds XML whose "looped" is there and not "0", in file
    // order.
    static std::vector<std::string> ReadLoopedSoundPaths(const std::string& soundsPath);

    // The game's dialogs, each in its fixed slot of the widget manager (CGameAppDialogs.cpp).
    // Each Show...Dialog centres the dialog on the 1024 x 768 screen by its picture (or the
    // placeholder picture; 0 x 0 at the centre without either), replaces the dialog in its slot
    // and gives it the focus.
    enum DialogSlot : int32_t {
        LevelWin,
        Options,
        UserManager,
        CreateUser,
        DeleteUser,
        PurchaseConfirmation,
        SelectDifficulty,
        DialogSlotCount,
    };
    // The level number is not used.
    void ShowLevelWinDialog(int32_t level, int32_t stars, float value);
    void ShowOptionsDialog(bool fromTown, bool fromLevel);
    void ShowUserManagerDialog();
    void ShowCreateUserDialog(int32_t renameTechnicalUser);
    void ShowDeleteUserDialog(const std::u16string& userName);
    void ShowPurchaseConfirmationDialog(const std::string& itemName);
    // Images by name (CGameAppImages.cpp). The name is a path with or without extension, with '/'
    // or '\\' separators; it may name an image of its own or an entry of the atlas index, and
    // seasonal and numbered variants are tried first while the switches ask for them. Pictures are
    // loaded once and kept until Shutdown. Nothing found gives a null image, or when
    // usePlaceholder the name's stand-in, which shows the placeholder picture in the record's
    // layout; a failed name is tried again at the next request. The look-up says nothing: where
    // a stand-in is first drawn, one log line names the picture asked for.
    CImageInfo GetImage(std::string_view name, bool usePlaceholder);
    // Pictures GetImage has loaded so far.
    int64_t GetImageLoadCount() const { return imageLoads; }

    // Sounds by name (CGameAppSounds.cpp), in the sound manager's slots 0 to 255 (-1: none). A
    // sound group (a name ending in _0000 with numbered variants) plays one of its variants chosen
    // by GameRandomInt. Without a sound manager or a sound device nothing plays: -1, false, 0 or
    // an empty name.
    // Plays the name in a free slot, unless maxCopies (below 10; 10 or more is no limit) copies
    // of it or its group already play. When every slot is taken, the idle ones are released
    // first. chosenName, when given, receives the name played.
    int32_t PlaySound(std::string_view name, bool loop, int32_t volume, int32_t maxCopies, std::string* chosenName);
    // Loads the name (or finds it loaded) and sets its volume; plays nothing.
    void PreloadSound(std::string_view name, int32_t volume);
    // Loads the name (or finds it loaded) at volume 100; slot, when given, receives its slot.
    bool IsSoundPlayingByName(std::string_view name, int32_t* slot);
    int32_t CountPlayingSounds(std::string_view name);
    std::string GetSoundName(int32_t slot);
    void SetSoundVolume(int32_t slot, int32_t volume);
    bool IsSoundPlaying(int32_t slot);
    void StopSound(int32_t slot);
    // Only while the window is active: frees every loaded slot that does not play.
    void ReleaseIdleSounds();
    // The file is in a mounted archive or in the program folder.
    static bool ResourceFileExists(std::string_view path);
    // Music by path: each path (any case, '/' or '\\') keeps one stream slot for the run, numbered
    // in order of first use; a track that plays already is not restarted, the one before fades
    // out. -1 without a music manager or sound device, and for a path past the 256 slots.
    int32_t PlayMusic(std::string_view path, bool loop);
    const std::string& GetCurrentMusicPath() const { return currentMusicPath; }
    int32_t GetCurrentMusicId() const { return currentMusicId; }

    // Starts the pressed picture of the current cursor kind.
    void MouseDownHook(int32_t x, int32_t y, int32_t buttonCode) override;
    // The game's cursor, made and put into the widget tree at the first call; it stays until
    // Shutdown.
    CMouseWidget* EnsureMouseWidget();
    CMouseWidget* GetMouseWidget() const { return mouseWidget.get(); }

private:
    // A profile manager that tells this application's board of a change of player and asks for
    // the difficulty through this application.
    std::unique_ptr<CProfileManager> MakeProfileManager();
    // Puts the application's title on the game window's caption.
    void ShowTitle();
    // Init's cursor step: the normal and pressed pictures of the kinds that have them.
    void LoadCursorImages();
    // The stand-in of the missing picture with that image key, made with the name at the first
    // request (CGameAppImages.cpp).
    LarkImage* StandInFor(const std::string& key, std::string_view name);
    // The drawing contexts' stand-in hook while the application runs: the first draw of a
    // stand-in says in one log line which picture the placeholder is drawn for, once per name.
    void SayPlaceholderDrawn(const LarkImage& image);
    // The stream slot of a music key, loading the stream at the key's first use; -1 past 255.
    int32_t MusicSlot(const std::string& key);

    // The last step of Init: the three resource lists, built from the rules when not cached.
    void LoadResourceLists();
    void CopyMousePosition();
    void ReportPlaybackEnd();
    void RunGameSpeedUpdates();
    // F5 with the rule gCanEnableF5 (CGameAppDebugBoard.cpp); while replaying, the recorded
    // switches instead.
    void RunDebugBoardLoader();
    // The path the board was loaded by, relative to the program folder; none when the chosen
    // file lies outside it.
    std::optional<std::string> LoadChosenBoard(const std::string& chosen);
    // The recorded switch of the debug board loader due at this update, if any (CGameAppRecording.cpp).
    void ReplayBoardSwitch();
    void ReadSpeedKeys();
    void ReleaseCursorImages();
    // Shutdown's step: the current board leaves the widget tree and is deleted.
    void DeleteCurrentBoard();

    // What the first board's first picture does not need, done in the first update after the
    // first frame is presented in which the screen fader is idle: the progress circle's images and
    // the fonts not asked for yet. Until then, from the first frame on, the updates do not save the
    // profiles either: a write's stall would make the first board's fade-in jump when the updates
    // caught up with the clock.
    void LoadDeferredData();
    bool IsStartFading() const { return firstFramePresented && !deferredDataLoaded; }

    // The first of the fallback fonts, other than the broken one, that loaded; null for none.
    ImageFont* FallbackFont(FontSlot broken);

    // Loaded on demand between Init and Shutdown (fontsDue); the rest after the first frame.
    std::array<std::unique_ptr<ImageFont>, FontCount> fonts;
    bool fontsDue = false;
    bool firstFramePresented = false;
    // For the start's trace: an update has run, and a frame has been presented after one.
    bool updated = false;
    bool updatedFramePresented = false;
    InputTrace inputTrace;
    bool deferredDataLoaded = false;
    std::map<std::string, std::unique_ptr<LarkImage>> imageMap;
    std::unique_ptr<CGameTexts> texts;
    std::unique_ptr<LarkImage> placeholderImage;
    // A stand-in for each missing picture asked for with the placeholder, by its image key, made
    // at the first request with the name then asked for; each shows placeholderImage.
    std::map<std::string, std::unique_ptr<StandInImage>> standIns;
    // The names that stand-ins drawn so far stand in for, each said once (copies of a stand-in
    // keep its name).
    std::set<std::string> placeholdersSaid;
    std::unique_ptr<CProfileManager> profileManager;
    // The per-user settings.xml when it was there but could not be read.
    DamagedFileKeeper damagedSettings;
    GameSpeed gameSpeed;
    int32_t pendingSystemCursor = 0;
    // Set while the F5 that opened the board chooser is still held: one press, one chooser.
    bool debugBoardKeyHeld = false;
    std::unique_ptr<platform::particles::ParticleHost> particleHost;
    std::unique_ptr<platform::particles::ParticleManager> particleManager;
    CEmitterPool emitterPool;
    // The stem of the recording's files; empty unless recording or replaying.
    std::string recordName;
    RecordedRandoms randoms;
    // The next recorded event a replay delivers.
    size_t playbackPosition = 0;
    // Set once the replay has said that it is over.
    bool playbackEndReported = false;
    ResourceIndexes indexes;
    int64_t imageLoads = 0;
    std::string currentMusicPath;
    int32_t currentMusicId = -1;
    std::map<std::string, int32_t> musicIds;
    std::unique_ptr<CMouseWidget> mouseWidget;
    // LoadBoard hands the board it replaces to the deferred deletion.
    std::unique_ptr<CBaseBoard> currentBoard;
};

// The program's entry: makes the application, starts it, reads the command line ("record", or
// "play" and a recording number), runs the main loop and deletes the application. Always 0.
int RunGame(std::string_view commandLine);

extern CGameApp* gGameApp;
// Plays a sound once at full volume, at most two copies at a time: how the game plays its clicks,
// chimes and one-off effects. The sound's slot, or -1 when nothing plays or no application exists.
int32_t PlaySoundOnce(std::string_view name);
// The logical screen size.
extern const std::array<int32_t, 2> gScreenSize;
// The program folder, recorded by Init.
extern std::u16string gStartFolder;
// The widget manager's last mouse position, copied at every update.
extern int32_t gMouseX;
extern int32_t gMouseY;
// The pressed pictures of the cursor kinds; not owned.
extern std::map<int32_t, LarkImage*> gDownCursorImages;
// While set, GetImage (and the emitters by name) first try the name with the season's suffix.
extern bool gUseSeasonVariants;
// While set, a seasonal image named back_spring is first looked for as back_spring_<level>, from
// the current level down to 1.
extern bool gUseNumberedSpringBack;
// Set by an ambient sound before it plays again: the next PlaySound plays the sample loaded under
// the name instead of loading another copy, and clears it.
extern bool gReuseSoundOnce;

}  // namespace Lark
