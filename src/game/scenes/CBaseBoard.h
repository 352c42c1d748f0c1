#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/ui/graphics/Rect.h"
#include "framework/ui/widgets/ButtonListener.h"
#include "framework/ui/widgets/Widget.h"
#include "game/app/maths/CFloatPoint.h"
#include "game/scenes/CBoardEmitter.h"
#include "game/scenes/CSceneObjectList.h"
#include "game/scenes/CSortedSpawnedEmitterInfo.h"

class CAnimation;
namespace platform::particles {
class ParticleEmitter;
}

namespace Lark {

class CAmbientSound;
class CDrawableObject;
class CXmlNode;
class Graphics;
class LarkImage;
struct CInteractionAction;
struct CLoadScreenTip;

// The base of every screen of the game and of the layout sub-scenes of buildings: a widget that
// owns the scene objects read from an objects XML and draws them layer by layer, keeps the object
// under the mouse, plays the board's music and ambient sounds, fades its scene, shades the screen
// behind dialogs, plays a screen-wide animation, preloads behind a loading screen and asks the
// application for the next board. Subclasses override the hooks below; each default is what a
// plain board does. Times are seconds, stepped by 0.01 per update.
class CBaseBoard : public Widget, public ButtonListener {
public:
    // A one-off sound waiting for its delay.
    struct DelayedSound {
        std::string path;
        float delay = 0;
        int32_t maxCopies = 0;
    };

    // With load the screen fader starts fading in, the scene shake and scale are reset and the
    // board XML is read (its music playlist and sounds file); layout sub-boards pass false.
    CBaseBoard(const std::string& boardPath, bool load);
    // Deletes the scene objects, the ambient sound records (their sounds play on: the switch
    // decides which stop) and the screen animation.
    ~CBaseBoard() override;
    CBaseBoard(const CBaseBoard&) = delete;
    CBaseBoard& operator=(const CBaseBoard&) = delete;

    void AddedToManager(WidgetManager* newManager) override;
    void RemovedFromManager(WidgetManager* oldManager) override;
    // One step of the scene; a frozen board does nothing, and while the window is inactive only
    // the widget's own update runs.
    void Update() override;
    // The objects layer by layer, lowest first; a top-level board leaves its free emitters and
    // the fader to the overlay.
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;
    // The object under the mouse is picked again at the next update.
    void MouseMove(int32_t x, int32_t y) override;
    void MouseDrag(int32_t x, int32_t y) override;

    // Drawn after the board's own objects by the level board (its medals).
    virtual void DrawExtras(Graphics* /*g*/, float /*alpha*/) {}
    // After every object drawn in the current layer: the free emitters attached to that object.
    virtual void DrawAfterObject(Graphics* g, CDrawableObject* object);
    // Asked by objects flagged to ask the board first; true when the board drew the object itself.
    virtual bool DrawObjectOverride(Graphics* /*g*/, CDrawableObject* /*object*/) { return false; }
    // Before the objects of each layer.
    virtual void DrawLayer(Graphics* /*g*/, int32_t /*layer*/) {}
    // The darkening behind open dialogs, at the dialog shade alpha.
    virtual void DrawDialogShade(Graphics* g);
    // After an object flagged to notify the board has drawn itself.
    virtual void AfterObjectDrawn(Graphics* /*g*/, CDrawableObject* /*object*/) {}
    // Key-frame animations carry no action records, so nothing calls this.
    virtual void OnAnimationAction(const CInteractionAction* /*action*/, CDrawableObject* /*owner*/) {}
    virtual void OptionsChanged() {}
    virtual void UnnamedHook1(int32_t /*value*/) {}
    virtual void UnnamedHook2(int32_t /*value*/) {}
    virtual void UserChanged() {}
    // RequestBoard(next board path, 0).
    virtual void GoToNextBoard();
    // Right before the application loads the next board.
    virtual void BeforeBoardSwitch() {}
    // Asks for the board the path describes, after the delay in seconds (at once for 0 or less:
    // the screen fades to black, then the application switches). Ignored while a switch is
    // pending; a later delayed request replaces an earlier one.
    virtual void RequestBoard(const std::string& path, float delay);
    // Before an object flagged need_predraw_pers is drawn.
    virtual void PredrawPersons(Graphics* /*g*/, CBaseBoard* /*board*/) {}
    // 0 here; 1 level, 2 level select, 3 town, 4 trophy room, 5 credits, 6 cut scene, 7 splash.
    virtual int32_t GetBoardType() { return 0; }
    virtual void LevelWinDialogClosed() {}
    // Once, when preloading is complete.
    virtual void LevelLoaded() {}

    std::string GetPath() const { return boardPath; }

    // Adds one scene object per Object element of the file, in file order, then takes the
    // bounds from the root's "bounds" (x y width height), computing them from the objects when
    // that is absent or has a width or height of 0. A file that cannot be read changes nothing
    // but for one log line naming it and what is wrong with it. An object whose place is written
    // without a number, or lies beyond the reach of places (kMaxPlaceReach; path objects are held
    // to it when the walking graphs are built), is left out, and one log line names the file and
    // the object's image as written. The number of Object elements read, left out or not; -1 for
    // a file that cannot be read.
    int32_t LoadObjects(const std::string& path);
    // Reads the board XML again and loads the objects file its root names in "background";
    // nothing when the board XML cannot be read or names none.
    void LoadBackgroundObjects();
    // Interprets and empties every object's second command: "disable_after_end_anim min max" and
    // "set_random_sequence_frame".
    void ApplyObjectCommands();

    // Appends an owned object: switches it to rectangle hits when forceRectHits is set, picks the
    // hovered object again, and widens the layer range unless it is a path object.
    void AddObject(CDrawableObject* object);
    // Takes the object off the list and deletes it unless keep is set; nothing for an object that
    // is not on the list. No pointer to it stays behind on the board.
    void RemoveObject(CDrawableObject* object, bool keep);
    // The hit object in the highest layer (the latest in the list among equals); null for none.
    CDrawableObject* FindObjectAt(int32_t x, int32_t y);
    // The first object whose GetName equals the name exactly; null for none.
    CDrawableObject* FindObjectByName(const std::string& name);
    std::vector<CDrawableObject*> FindObjectsByName(const std::string& name);
    bool HasPathObjects() const;
    void SetHighlightAll(float value);
    void SetHighlightTargetAll(float value);
    void SetAnimationSpeedAll(float speed);
    void SetAnimationsPaused(bool paused);
    // False as soon as one object's animation is neither looped nor finished.
    bool AllAnimationsFinished() const;
    // Takes an emitter by name and places it at (x, y) shifted by the board offset; null when no
    // emitter has that name.
    platform::particles::ParticleEmitter* SpawnEmitter(float x, float y, const std::string& name, bool loop,
                                                       CDrawableObject* afterObject, bool sorted);

    // The hit rectangles of all objects together; (1000, 1000, -1000, -1000) without objects.
    Rect ComputeObjectsBounds() const;
    // Whether the point, less the board offset, lies inside the bounds.
    bool IsInsideBounds(int32_t x, int32_t y) const;
    Rect GetBoundsOnScreen() const;
    // Moves the whole board: every object gets the offset.
    void SetScrollOffset(float x, float y);
    CFloatPoint GetScrollOffset() const { return boardOffset; }

    // The scene alpha handed to every object's draw falls to 0 or, after the delay, rises to 1,
    // at 2 per second.
    void FadeOutScene();
    void FadeInScene(float delay);
    bool IsSceneFadingOut() const { return sceneFadingOut; }
    float GetSceneAlpha() const { return sceneAlpha; }
    // Clamped to 0..1.
    void SetSceneAlpha(float alpha);
    void UpdateSceneFade();
    // Rises by 1.5 per update, up to 130, while a game dialog is open; falls otherwise.
    void UpdateDialogShade();

    // At once for a delay of 0 or less (replacing the current one, not looped), else when the
    // delay has run out.
    void PlayScreenAnimation(const std::string& path, float delay);

    // Music and ambient sounds.
    //
    // One ambient sound per entry of the sounds XML, at the root's volume (percent, default 100).
    // A file that cannot be read gives none, and one log line says why.
    void LoadSounds(const std::string& path);
    // The sounds XML named by the board XML, if any.
    void LoadBoardSounds();
    // A loop at full level, under its name as given. With fadeIn it starts nearly silent and
    // rises at speed per second once the delay has passed; without, it plays at once.
    void AddSound(const std::string& name, bool fadeIn, float delay, float speed);
    // Every ambient sound of that name (case and slash direction ignored) stops at once, or with
    // fade falls at speed per second after the delay and then goes away.
    void FadeSoundsByPath(const std::string& name, bool fade, float delay, float speed);
    // Plays the sound once at full volume after the delay, unless maxCopies of it play then.
    void AddDelayedSound(const std::string& name, float delay, int32_t maxCopies);
    void UpdateDelayedSounds();
    // Normalises the playlist and adopts the track already playing when it is on it.
    void InitMusic();
    // Starts another track of the playlist, at random and not the last one if it can, when the
    // board's track is over.
    void UpdateMusic();

    // Switching and preloading.
    //
    // Hands the pending path to the application once the fade to black has been drawn.
    void UpdateBoardSwitch();
    // Stops the ambient sounds whose paths the next board does not loop too.
    void StopSoundsForSwitch(const std::vector<std::string>& loopedPaths);
    // Starts preloading the names of gPreloadNames (none while it is null) behind the loading
    // screen, with a tip for a level (or null). The names are copied: the next level board empties
    // and refills its set while this board still exists.
    void StartPreloading(const CLoadScreenTip* tip);
    // One step of preloading, called instead of the board's own update while the loading screen
    // is shown: ten names per call, then LevelLoaded, then (once mayFinish allows) the fade to
    // the board.
    void UpdateLoading(bool mayFinish);
    // Called instead of the board's own overlay while the loading screen is shown.
    void DrawLoadingScreen(Graphics* g);

    // Emitters spawned on the board (CBaseBoardEmitters.cpp).
    //
    // Moves followed emitters and hands back the ones that have stopped: free emitters once a
    // second, sorted ones at every update.
    void UpdateEmitters();
    // The free emitters attached to no object, in spawn order, with linear filtering.
    void DrawFreeEmitters(Graphics* g);
    // Of the objects that hold an action emitter, keeps the one nearest to the point (the first of
    // equals) and removes the others.
    void KeepNearestActionObject(float x, float y);
    // Every free and sorted emitter goes back to the application's pool.
    void ReleaseEmitters();
    // For objects leaving the board: the emitters drawn after it go back to the pool, those that
    // followed it stay where they are, and it leaves the weather.
    void ForgetEmitterAndWeatherObject(const CDrawableObject* object);

    // Weather (CBaseBoardWeather.cpp): active periods run the weather emitters and its sound and
    // darken the screen; quiet periods let the after-weather pictures play once.
    //
    // "enabled_time", "disabled_time", "work_on_start_level_prob", "need_dark_color", "name" and
    // "after_weather_effect"; then the lengths of the first periods. The weather starts quiet.
    void ReadWeather(const CXmlNode& element);
    // The emitters "weather_<name>_1", "_2", ... as hidden objects above the screen, and the
    // sound "sounds/weather/<name>" when its .ogg exists.
    void LoadWeatherEffect(const std::string& name);
    // The Object elements of the file as hidden pictures shown after each active period.
    void LoadWeatherObjects(const std::string& path);
    void UpdateWeather();
    // The darkness, then every weather object; called by the level and town boards after their
    // scene.
    void DrawWeather(Graphics* g);

    // Board identity and switching.
    bool topLevel = true;
    bool frozen = false;
    std::string boardPath;
    std::string soundsPath;
    std::string nextBoardPath;
    // Not empty once a switch is pending; the board is then replaced and never clears it.
    std::string pendingBoardPath;
    std::string delayedRequestPath;
    float requestDelay = -1;

    // Loading screen and preloading.
    const CLoadScreenTip* loadScreenTip = nullptr;
    bool tipAcknowledged = false;
    float promptTime = 0;
    bool loadScreenShown = false;
    bool loadingDone = true;
    bool waitingForEnd = false;
    int32_t totalCount = 1;
    int32_t loadedCount = 0;
    uint32_t loadingStartTime = 0;
    bool loadingStarted = false;
    std::vector<std::string> preloadNames;
    size_t namePosition = 0;
    // From the application's image map; not owned.
    LarkImage* loadScreenImage = nullptr;
    LarkImage* progressLeftImage = nullptr;
    LarkImage* progressMiddleImage = nullptr;
    LarkImage* progressRightImage = nullptr;
    bool loadScreenImagesLoaded = false;

    // Scene objects; list order is draw order within a layer.
    CSceneObjectList objects;
    int32_t highestLayer = -255;
    int32_t lowestLayer = 255;
    CDrawableObject* hoveredObject = nullptr;
    // The object the last press of the level found under the mouse; null for none.
    CDrawableObject* clickedObject = nullptr;
    float hoverRepickTime = 0.5f;
    bool forceRectHits = false;
    bool actionObjectsResolved = false;
    Rect bounds;
    CFloatPoint boardOffset;

    // Scene fade, dialog shade and screen animation.
    float sceneAlpha = 1;
    bool sceneFadingOut = false;
    bool sceneFadingIn = false;
    float sceneFadeInDelay = 0;
    float dialogShadeAlpha = 0;
    std::unique_ptr<CAnimation> screenAnimation;
    std::string delayedScreenAnimationPath;
    float screenAnimationDelay = -1;

    // Music and ambient sounds.
    std::vector<std::unique_ptr<CAmbientSound>> ambientSounds;
    std::vector<DelayedSound> delayedSounds;
    // The board XML's music playlist.
    std::vector<std::string> musicPlaylist;
    std::string lastTrack;
    // -2 before the board's first track.
    int32_t musicId = -2;

    // Emitters spawned on the board, in spawn order; the emitters belong to the application's
    // pool.
    std::vector<CBoardEmitter> freeEmitters;
    std::vector<std::unique_ptr<CSortedSpawnedEmitterInfo>> sortedEmitters;

    // Weather. Its objects are also on the object list, which owns them.
    std::vector<CDrawableObject*> weatherObjects;
    bool weatherActive = false;
    float activeTimeLeft = 0;
    // Mean lengths of the active and quiet periods, in seconds.
    float enabledTime = 50;
    float inactiveTimeLeft = 0;
    float disabledTime = 50;
    // 0..0.15 of black over the scene.
    float darkness = 0;
    bool needDarkColor = true;
    // Read and kept; nothing uses it.
    float startProbability = 0;
    std::string weatherName;
    // Without extension; empty when there is no sound.
    std::string weatherSound;

private:
    void UpdateAmbientSounds();
    void UpdateDelayedRequests();
    void UpdateScreenAnimation();
    void UpdateObjects();
    void RepickHoveredObject();
    // The objects of each layer in list order, for the layers that hold any.
    void DrawLayers(Graphics* g);
    void LoadNextNames();
    void DrawLoadingTip(Graphics* g);

    // Set while the objects are being updated: removals then wait until the pass is over, so
    // that an object removed by another's update is neither updated nor deleted under it.
    bool updatingObjects = false;
    std::vector<CDrawableObject*> removedDuringUpdate;
    std::vector<std::unique_ptr<CDrawableObject>> deletedAfterUpdate;
    // The objects of the current draw, sorted by layer; kept to spare an allocation per frame.
    std::vector<CDrawableObject*> drawOrder;
};

// The offset of the whole scene in pixels, from the board's screen animation; (0, 0) at start.
extern CFloatPoint gScreenShake;
// The scale of the whole scene about the screen centre (512, 384); (1, 1) at start.
extern CFloatPoint gSceneScale;
// The names the board being built preloads: the level's preload set or the town's resource list.
extern const std::set<std::string>* gPreloadNames;

// Whether the game window is active (true without an application): boards do no more than the
// widget's own update while it is not.
bool IsGameWindowActive();

}  // namespace Lark
