#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/graphics/Rect.h"
#include "framework/ui/widgets/ButtonListener.h"
#include "framework/ui/widgets/Widget.h"
#include "game/world/CFloatPoint.h"

class CAnimation;
namespace platform::particles {
class ParticleEmitter;
}

namespace Lark {

class CDrawableObject;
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
};

// The offset of the whole scene in pixels, from the board's screen animation; (0, 0) at start.
extern CFloatPoint gScreenShake;
// The scale of the whole scene about the screen centre (512, 384); (1, 1) at start.
extern CFloatPoint gSceneScale;

}  // namespace Lark
