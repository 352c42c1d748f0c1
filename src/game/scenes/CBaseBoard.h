#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/graphics/Rect.h"
#include "framework/ui/widgets/ButtonListener.h"
#include "framework/ui/widgets/Widget.h"
#include "game/scenes/CBoardEmitter.h"
#include "game/scenes/CSortedSpawnedEmitterInfo.h"
#include "game/world/CFloatPoint.h"

class CAnimation;
namespace platform::particles {
class ParticleEmitter;
}

namespace Lark {

class CDrawableObject;
class CXmlNode;
class Graphics;
struct CInteractionAction;

// The base of every screen of the game and of the layout sub-scenes of buildings: a widget that
// owns the scene objects read from an objects XML and draws them layer by layer, keeps the object
// under the mouse, plays a screen-wide animation and asks the application for the next board.
// Subclasses override the hooks below; each default is what a plain board does.
class CBaseBoard : public Widget, public ButtonListener {
public:
    // With load the board XML is read (its music playlist and sounds file); layout sub-boards pass
    // false.
    CBaseBoard(const std::string& boardPath, bool load);
    // Deletes the scene objects and the screen animation.
    ~CBaseBoard() override;

    // Drawn after the board's own objects by the level board (its medals).
    virtual void DrawExtras(Graphics* /*g*/, float /*alpha*/) {}
    // After every object drawn in the current layer: the free emitters attached to that object.
    virtual void DrawAfterObject(Graphics* g, CDrawableObject* object);
    // Asked by objects flagged to ask the board first; true when the board drew the object itself.
    virtual bool DrawObjectOverride(Graphics* /*g*/, CDrawableObject* /*object*/) { return false; }
    // Before the objects of each layer.
    virtual void DrawLayer(Graphics* /*g*/, int32_t /*layer*/) {}
    // The darkening behind open dialogs.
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
    // Asks for the board the path describes, after the delay in seconds (at once for 0 or less).
    // Ignored while a switch is pending.
    virtual void RequestBoard(const std::string& path, float delay);
    // Before an object flagged need_predraw_pers is drawn.
    virtual void PredrawPersons(Graphics* /*g*/, CBaseBoard* /*board*/) {}
    // 0 here; 1 level, 2 level select, 3 town, 4 trophy room, 5 credits, 6 cut scene, 7 splash.
    virtual int32_t GetBoardType() { return 0; }
    virtual void LevelWinDialogClosed() {}
    // Once, when preloading is complete.
    virtual void LevelLoaded() {}

    const std::string& GetPath() const { return boardPath; }

    // Appends an owned object: switches it to rectangle hits when forceRectHits is set, picks the
    // hovered object again, and widens the layer range unless it is a path object.
    void AddObject(CDrawableObject* object);
    // Takes the object off the list and deletes it unless keep is set; nothing for an object that
    // is not on the list.
    void RemoveObject(CDrawableObject* object, bool keep);
    // The hit object in the highest layer (the latest in the list among equals); null for none.
    CDrawableObject* FindObjectAt(int32_t x, int32_t y);
    // The first object whose GetName equals the name exactly; null for none.
    CDrawableObject* FindObjectByName(const std::string& name);
    std::vector<CDrawableObject*> FindObjectsByName(const std::string& name);
    // Takes an emitter by name and places it at (x, y) shifted by the board offset; null when no
    // emitter has that name.
    platform::particles::ParticleEmitter* SpawnEmitter(float x, float y, const std::string& name, bool loop,
                                                       CDrawableObject* afterObject, bool sorted);
    // At once for a delay of 0 or less (replacing the current one, not looped), else when the
    // delay has run out.
    void PlayScreenAnimation(const std::string& path, float delay);

    // The sound services the switch and the weather use; their stand-ins (CBaseBoardSoundStandIns.cpp)
    // do nothing until the board's sounds are joined in.
    void AddSound(const std::string& name, bool fadeIn, float delay, float speed);
    void FadeSoundsByPath(const std::string& name, bool fade, float delay, float speed);
    void StopSoundsForSwitch(const std::vector<std::string>& loopedPaths);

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
    std::string pendingBoardPath;
    std::string delayedRequestPath;
    float requestDelay = -1;

    // Scene objects, owned; list order is draw order within a layer.
    std::vector<CDrawableObject*> objects;
    int32_t highestLayer = -255;
    int32_t lowestLayer = 255;
    CDrawableObject* hoveredObject = nullptr;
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

    // The board XML's music playlist.
    std::vector<std::string> musicPlaylist;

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
};

// The offset of the whole scene in pixels, from the board's screen animation; (0, 0) at start.
extern CFloatPoint gScreenShake;
// The scale of the whole scene about the screen centre (512, 384); (1, 1) at start.
extern CFloatPoint gSceneScale;

}  // namespace Lark
