#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/ui/graphics/Rect.h"
#include "game/app/CImageInfo.h"
#include "game/app/maths/CDrawableDummy.h"
#include "game/app/rules/CProducerSettings.h"
#include "game/world/CInteractionObj.h"

class CLevelContext;
class CPulse;
class CTooltipLayout;
namespace Lark {
class CBaseBoard;
class CDrawableObject;
class ImageFont;
}  // namespace Lark

// A tree, a berry bush or any other level object a worker harvests: one worker at a time works it
// for the type's interaction time; each finished use drops the type's resources below it and
// changes its look; after the set number of uses it stands empty until its charge time has run
// out. It is drawn by a layout board of its own, data/resource_producers/<type>/back.xml, whose
// markers tell where the queue marker and the info panel go and where it sorts. The producer
// owns its layout and its pulse; the level owns the producer, its scene object and the way points.
// Times are seconds stepped by 0.01 per update; positions are scene pixels.
class CResourceProducer : public CInteractionObj, public CDrawableDummy {
public:
    enum State : int32_t { Ready = 0, Worked = 1, Empty = 2 };

    // The producer of the level scene object, named by the object's name. A type the rules do not
    // list gets a record of defaults, shared from then on by every producer of the type. A missing
    // layout file leaves an empty layout: no markers, the producer's own position as its one
    // interaction point.
    CResourceProducer(Lark::CDrawableObject* sceneObject, CLevelContext* board);
    ~CResourceProducer() override;

    // The level's questions.
    bool IsEmpty() const { return state == Empty; }
    // Enabled and the point inside the layout's bounds on screen.
    bool HitTest(int32_t x, int32_t y) const;
    Lark::Rect GetLayoutBounds() const;
    // Unless empty, pulses three times when the producer yields the resource.
    void PulseIfResource(const std::string& name);
    // No worker could be sent here: the warning panel shows for a while.
    void ShowNoWorkerFeedback() { noWorkerShown = true; }
    // Once per update, from the level: hover, progress, layout, pulse, glow, recharge, panels.
    // Nothing while disabled.
    void Update();
    // The use's progress circle at the worker's panel point, fading after the use.
    void DrawProgress(Lark::Graphics* g);
    // The hover panels (CResourceProducerTooltips.cpp): the production figures while hovered, and
    // the warning that no worker could be sent.
    void DrawProductionTooltip(Lark::Graphics* g);
    void DrawNameTooltip(Lark::Graphics* g);
    // What the cheat view shows (CResourceProducerDebugDraw.cpp), in the current colour: the sort
    // key as a short line under the producer, and its layout's rectangle filled.
    void DrawSortPosMarker(Lark::Graphics* g) const;
    void DrawLayoutBounds(Lark::Graphics* g) const;
    // The part of the current use done, 0..1; 1 outside a use and for a use of no length.
    float GetUseFraction() const;
    // The batches of a use times the resources of a batch, held to the int range.
    int32_t GetUseYield() const;
    // Uses still to come before the producer is empty, times the yield of a use; 0 when empty.
    int32_t GetRemainingYield() const;
    // Uses that empty the producer: a count of 0 or less from the rules counts as 1.
    int32_t GetUsesPerCharge() const;

    // The answers to CInteractionObj.
    bool CanInteract(bool /*checkCosts*/, bool /*force*/, bool /*showShortage*/) override { return state == Ready; }
    // One update of the worker's use; true when the use is over (finished, released or the level
    // won).
    bool DoWork(CWorldPerson* worker) override;
    std::string GetActionName() override { return settings->interactionAnimName; }
    void PayForAction(CActionKind /*kind*/) override {}
    void RefundAction(CActionKind /*kind*/) override {}
    void DrawOverSceneObject(Lark::Graphics* /*g*/) override {}
    // The HUD text of the selected producer: the yield still to come with its resource icon.
    void DrawInfoPanel(Lark::Graphics* g) override;
    bool UseRandomWorkSpeed() override { return false; }
    void DrawQueueMarker(Lark::Graphics* g) override;
    // Only a forced release while worked stops the use.
    void ReleaseWorker(bool force, int32_t unused) override;
    Lark::CBaseBoard* GetLayoutBoard() override { return layoutBoard.get(); }
    // The snow falls off once; the layout's action emitters start on the board.
    void SpawnWorkEffect(Lark::CBaseBoard* target, float x, float y) override;
    int32_t GetObjectKind() override { return 1; }
    // Also the level scene object's collidable flag.
    void SetEnabled(bool flag) override;
    int32_t GetCursorType() override;
    bool IsRobberTarget(bool onlyWorking) override;
    void FadeInLayoutBoard(float delay) override;
    // Of the layout's path objects (removed), the one whose nearest way point within 250 is
    // closest; without any, the producer's position and its way point within 150.
    void RebuildInteractionPoints() override;

    // The sorted pass: the layout with its glow, then the level's queue marker.
    void Draw(Lark::Graphics* g) override;
    float GetSortY() override { return sortY; }

    // The shared rules of the type; never null.
    Lark::CProducerSettings* settings = nullptr;
    // A worker can get here (refreshed by the level board).
    bool reachable = true;
    std::unique_ptr<Lark::CBaseBoard> layoutBoard;
    // Owned by the level.
    Lark::CDrawableObject* sceneObject = nullptr;
    State state = Ready;
    int32_t useCount = 0;
    Lark::ImageFont* panelFont = nullptr;
    float sortY = 0;
    bool releaseRequested = false;
    bool enabled = true;
    float workTimer = 0;
    float progressPosX = 0;
    float progressPosY = 0;
    float rechargeTimer = 0;
    float hoverAlpha = 0;
    Lark::CImageInfo progressIcon;
    CLevelContext* board = nullptr;
    // The layout's "snow" object until it falls off; only on winter levels.
    Lark::CDrawableObject* snowLayer = nullptr;
    Lark::CImageInfo queueMarkerImage;
    float queueMarkerX = 0;
    float queueMarkerY = 0;
    float productionTipAlpha = 0;
    float noWorkerTipAlpha = 0;
    float noWorkerTimer = 1.0f;
    bool noWorkerShown = false;
    Lark::CImageInfo workerImage;
    Lark::CImageInfo foodCostImage;
    Lark::CImageInfo woodCostImage;
    Lark::CImageInfo goldCostImage;
    Lark::CImageInfo coalCostImage;
    Lark::CImageInfo foodMissingImage;
    Lark::CImageInfo woodMissingImage;
    Lark::CImageInfo goldMissingImage;
    Lark::CImageInfo coalMissingImage;
    // The "info_panel_pos" marker on screen; (0, 0) without one.
    float infoPanelX = 0;
    float infoPanelY = 0;
    std::unique_ptr<CPulse> pulse;
    float progressAlpha = 0;

private:
    // Construction.
    void LoadLayout();
    void TakeSnowLayer();
    void ReadMarkers();
    void ParseCommandString();

    // Work and looks (CResourceProducerWork.cpp).
    //
    // The yield of one use, every batch from the same point below the producer.
    void SpawnResources();
    void UpdateRecharge();
    void ShowUseStageLook();
    void ShowEmptyLook();
    void ShowRechargedLook();
    // "/hud_empty_icon" while not ready, else "/hud_icon".
    void LoadHudIcon();
    Lark::CDrawableObject* FindLayer(const std::string& name) const;
    // Every object shows the image of its own name again.
    void ShowOwnImages();

    // The fades of the production and no-worker panels of one update.
    void UpdatePanelAlphas();
    // The missing-resource icon of the resource the producer yields; null for other names.
    const Lark::CImageInfo* YieldIcon() const;

    // Hover panels (CResourceProducerTooltips.cpp).
    //
    // The cost icon of the resource the producer yields; null for other names.
    const Lark::CImageInfo* YieldCostIcon() const;
    // The display name, then the text with the worker icon and "1".
    CTooltipLayout NameAndWorkerLines(int32_t textId) const;
    // The panel at its place, faded by the alpha.
    void DrawPanel(Lark::Graphics* g, const CTooltipLayout& layout, int32_t size, float alpha) const;
};
