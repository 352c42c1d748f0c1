/*
 * Advances the board by one step and draws it. Update runs sounds, fades, weather, delayed
 * requests, emitters and objects in a fixed order and leaves the switch to another board for last.
 * Draw sorts the objects by layer, while the free emitters and the screen fade of a top-level
 * board wait for DrawOverlay. Timers count down by kUpdateSeconds per update, so they stand still
 * whenever updates are skipped. A running screen animation writes the global scene scale and
 * shake.
 */
#include <algorithm>

#include "framework/app/LarkAppBase.h"
#include "framework/app/UpdateStep.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/Dialog.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/scenes/CAmbientSound.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDialogShadeRequest.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/CParticleDevice.h"
#include "game/scenes/CScreenFader.h"

// The board's update and draw passes: the order of the steps, the scene fade, the dialog shade
// and the screen animation.
namespace Lark {

namespace {

// Seconds between two searches for the object under the mouse.
constexpr float kHoverRepickTime = 0.5f;
// Scene alpha per second.
constexpr float kSceneFadeSpeed = 2.0f;
// Dialog shade alpha per second, and its ceiling.
constexpr float kDialogShadeSpeed = 150.0f;
constexpr float kDialogShadeMax = 130.0f;
// The game dialogs that darken the board behind them.
constexpr int32_t kShadedDialogIds[] = {1, 2, 3, 4, 6};
// This id is not among the shaded ones: the dialog in it darkens the board only if it is a
// CDialogShadeRequest that asks for it.
constexpr int32_t kShadeRequestSlot = 0;

}  // namespace

// With no app object the window counts as active, so the board keeps updating.
bool IsGameWindowActive() {
    return gAppBase == nullptr || gAppBase->IsWindowActive();
}

void CBaseBoard::Update() {
    if (frozen) {
        return;
    }
    Widget::Update();
    MarkDirty();
    // An inactive window still gets the widget update and the redraw, but the steps below, with
    // their timers, pause.
    if (!IsGameWindowActive()) {
        return;
    }
    UpdateAmbientSounds();
    UpdateMusic();
    UpdateSceneFade();
    UpdateDelayedSounds();
    UpdateWeather();
    UpdateDelayedRequests();
    UpdateEmitters();
    UpdateObjects();
    RepickHoveredObject();
    UpdateScreenAnimation();
    // Comes last because it may load another board. A delayed request that falls due above is
    // already seen here in the same update.
    if (!pendingBoardPath.empty()) {
        UpdateBoardSwitch();
    }
}

void CBaseBoard::UpdateAmbientSounds() {
    for (const std::unique_ptr<CAmbientSound>& sound : ambientSounds) {
        sound->Update();
    }
    // Erased after the loop, so the list does not change while the sounds are being updated.
    std::erase_if(ambientSounds, [](const std::unique_ptr<CAmbientSound>& sound) { return sound->finished; });
}

void CBaseBoard::UpdateDelayedRequests() {
    if (!delayedRequestPath.empty()) {
        requestDelay -= kUpdateSeconds;
        if (requestDelay <= 0) {
            // The path is moved out and the member cleared before the call, since an empty path is
            // what marks that no request waits. The delay of 0 makes RequestBoard act now instead
            // of storing the request again.
            const std::string path = std::move(delayedRequestPath);
            delayedRequestPath.clear();
            RequestBoard(path, 0);
        }
    }
    if (!delayedScreenAnimationPath.empty()) {
        screenAnimationDelay -= kUpdateSeconds;
        if (screenAnimationDelay <= 0) {
            const std::string path = std::move(delayedScreenAnimationPath);
            delayedScreenAnimationPath.clear();
            PlayScreenAnimation(path, 0);
        }
    }
}

void CBaseBoard::UpdateObjects() {
    // An object's update may reach the board (owners, hooks) and remove objects; the pass works
    // on the list as it was and leaves removed objects alone until it is over.
    const std::vector<CDrawableObject*> pass(objects.begin(), objects.end());
    updatingObjects = true;
    for (CDrawableObject* const object : pass) {
        // Checked before each call, because the update of an earlier object may have removed a
        // later one that this copy of the list still names.
        if (std::find(removedDuringUpdate.begin(), removedDuringUpdate.end(), object) == removedDuringUpdate.end()) {
            object->Update(object == hoveredObject);
        }
    }
    // The flag and both lists are reset only after the loop, so the next pass starts with no
    // object marked as removed.
    updatingObjects = false;
    removedDuringUpdate.clear();
    deletedAfterUpdate.clear();
}

// Searches again on a timer, so the hovered object changes even when objects move under a resting
// mouse.
void CBaseBoard::RepickHoveredObject() {
    hoverRepickTime -= kUpdateSeconds;
    if (hoverRepickTime <= 0) {
        hoveredObject = FindObjectAt(gMouseX, gMouseY);
        hoverRepickTime = kHoverRepickTime;
    }
}

void CBaseBoard::UpdateScreenAnimation() {
    if (screenAnimation == nullptr) {
        return;
    }
    screenAnimation->Update();
    if (screenAnimation->IsFinished()) {
        screenAnimation.reset();
        // Scale and shake are globals; without this reset the scene would keep the last values of
        // the finished animation.
        gSceneScale = {1, 1};
        gScreenShake = {};
        return;
    }
    gSceneScale = screenAnimation->GetScale();
    const CFloatPoint position = screenAnimation->GetPosition();
    // The position is a fraction of the screen with its sign turned: 0.01 on a screen 1000 wide
    // shakes by -10.
    gScreenShake = {-position.x * static_cast<float>(gScreenSize[0]), -position.y * static_cast<float>(gScreenSize[1])};
}

// A positive delay only stores the request, replacing one that already waits; otherwise the new
// animation replaces a running one at once. It is not looped, so that UpdateScreenAnimation can
// see it finish.
void CBaseBoard::PlayScreenAnimation(const std::string& path, float delay) {
    if (delay > 0) {
        delayedScreenAnimationPath = path;
        screenAnimationDelay = delay;
        return;
    }
    screenAnimation = std::make_unique<CAnimation>(path, nullptr);
    screenAnimation->SetLooped(false);
}

void CBaseBoard::Draw(Graphics* g) {
    if (frozen) {
        return;
    }
    // Emitters rendered during this draw go to this context.
    if (CParticleDevice* const device = CParticleDevice::GetCurrent()) {
        device->SetGraphics(g);
    }
    DrawLayers(g);
    // The free emitters are drawn on one path only: a top-level board leaves them to DrawOverlay,
    // another draws them now.
    if (topLevel) {
        QueueOverlay(0);
    } else {
        DrawFreeEmitters(g);
    }
}

void CBaseBoard::DrawLayers(Graphics* g) {
    // An object draws only in its own layer, so walking the layers that hold objects gives the
    // same picture as walking every layer of the range, however wide the range read from data.
    drawOrder.clear();
    for (CDrawableObject* const object : objects) {
        if (lowestLayer <= object->renderQueue && object->renderQueue <= highestLayer) {
            drawOrder.push_back(object);
        }
    }
    // The stable sort keeps list order inside a layer: layers 2, 1, 2 become 1, then the first 2,
    // then the second.
    std::stable_sort(drawOrder.begin(), drawOrder.end(), [](const CDrawableObject* a, const CDrawableObject* b) {
        return a->renderQueue < b->renderQueue;
    });
    for (size_t index = 0; index < drawOrder.size(); ++index) {
        const int32_t layer = drawOrder[index]->renderQueue;
        // True for the first object of each layer, so DrawLayer runs once per layer and before
        // that layer's objects.
        if (index == 0 || drawOrder[index - 1]->renderQueue != layer) {
            DrawLayer(g, layer);
        }
        if (drawOrder[index]->Draw(g, layer, this, sceneAlpha)) {
            DrawAfterObject(g, drawOrder[index]);
        }
    }
}

void CBaseBoard::DrawOverlay(Graphics* g) {
    if (frozen || g == nullptr) {
        return;
    }
    // Drawn without the board's translation; the fader comes last and so covers the emitters too.
    g->translateX = 0;
    g->translateY = 0;
    DrawFreeEmitters(g);
    CScreenFader::Get().Draw(g);
}

void CBaseBoard::FadeOutScene() {
    sceneFadingOut = true;
    sceneFadingIn = false;
}

void CBaseBoard::FadeInScene(float delay) {
    sceneFadingIn = true;
    sceneFadeInDelay = delay;
    sceneFadingOut = false;
}

void CBaseBoard::SetSceneAlpha(float alpha) {
    sceneAlpha = std::clamp(alpha, 0.0f, 1.0f);
}

// At 2 alpha per second a full fade takes half a second. Clamping makes the alpha hit exactly 0 or
// 1, which ends the fade.
void CBaseBoard::UpdateSceneFade() {
    if (sceneFadingOut) {
        sceneAlpha = std::max(sceneAlpha - kSceneFadeSpeed * kUpdateSeconds, 0.0f);
        sceneFadingOut = sceneAlpha > 0;
    } else if (sceneFadingIn) {
        if (sceneFadeInDelay > 0) {
            sceneFadeInDelay -= kUpdateSeconds;
            return;
        }
        sceneAlpha = std::min(sceneAlpha + kSceneFadeSpeed * kUpdateSeconds, 1.0f);
        sceneFadingIn = sceneAlpha < 1;
    }
}

void CBaseBoard::UpdateDialogShade() {
    WidgetManager* const widgets = gAppBase != nullptr ? gAppBase->GetWidgetManager() : nullptr;
    bool rises = false;
    if (widgets != nullptr) {
        rises = std::any_of(std::begin(kShadedDialogIds), std::end(kShadedDialogIds),
                            [widgets](int32_t id) { return widgets->GetDialog(id) != nullptr; });
        // The cast gives null for an empty slot or another kind of dialog, and neither raises the
        // shade.
        const auto* const request = dynamic_cast<const CDialogShadeRequest*>(widgets->GetDialog(kShadeRequestSlot));
        rises = rises || (request != nullptr && request->RaisesDialogShade());
    }
    // Rising from 0 to 130 at 150 per second takes about 0.87 seconds, and falling takes as long.
    const float change = rises ? kDialogShadeSpeed * kUpdateSeconds : -kDialogShadeSpeed * kUpdateSeconds;
    dialogShadeAlpha = std::clamp(dialogShadeAlpha + change, 0.0f, kDialogShadeMax);
}

// The translation is zeroed so that the shade does not shift with the board, then restored for
// whatever is drawn next.
void CBaseBoard::DrawDialogShade(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    const float savedX = g->translateX;
    const float savedY = g->translateY;
    g->translateX = 0;
    g->translateY = 0;
    CScreenFader::Get().DrawWithAlpha(g, dialogShadeAlpha);
    g->translateX = savedX;
    g->translateY = savedY;
}

}  // namespace Lark
