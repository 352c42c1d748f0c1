// What the level shows in cheat mode while F1 is held: the play time, the way points, the links of
// the objects' work points, the layout bounds and sort positions; and the cheat line. Its texts
// stand on dark plates of their own, each line under the one before, so that they read over
// whatever part of the level lies behind them.

#include <memory>

#include "engine/core/KEngineInput.h"
#include "framework/core/Color.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/profile/CheatMode.h"
#include "game/level/CGameBoard.h"
#include "game/level/LevelHudDrawing.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"
#include "platform/window/WindowConstants.h"

namespace Lark {

namespace {

constexpr int32_t kTimeX = 920;
constexpr int32_t kTimeY = 25;
constexpr int32_t kPathX = 15;
constexpr int32_t kPathY = 15;
constexpr const char16_t* kCheatLine = u"Cheat mode enabled!!!";
// The plate reaches this far beyond a line's glyph boxes; the plates of two lines meet.
constexpr int32_t kPlateMargin = 2;
const Color kPlate(0, 0, 0, 210);
const Color kWhite(255, 255, 255, 255);
const Color kYellow(255, 255, 0, 255);
const Color kRed(255, 0, 0, 255);
const Color kLayoutBounds(120, 0, 0, 120);

// A line from each interaction point to its way point, for an object with one way point each.
void DrawWorkPointLinks(Graphics* g, const CInteractionObj& object) {
    if (object.wayPoints.size() != object.interactionPoints.size()) {
        return;
    }
    for (size_t index = 0; index < object.wayPoints.size(); ++index) {
        const CWayPoint* const wayPoint = object.wayPoints[index];
        if (wayPoint == nullptr) {
            continue;
        }
        const CFloatPoint& point = object.interactionPoints[index];
        g->DrawLine(static_cast<int32_t>(point.x), static_cast<int32_t>(point.y), static_cast<int32_t>(wayPoint->x),
                    static_cast<int32_t>(wayPoint->y));
    }
}

// The text in white with its left edge at x and its baseline at y, on a plate.
void DrawPlatedLine(Graphics* g, ImageFont& font, int32_t x, int32_t y, const std::u16string& text) {
    g->SetColor(kPlate);
    g->FillRect(x - kPlateMargin, y - font.GetAscent() - kPlateMargin, font.StringWidth(text) + 2 * kPlateMargin,
                font.GetHeight() + 2 * kPlateMargin);
    g->SetColor(kWhite);
    font.DrawStringG(g, x, y, text);
}

}  // namespace

bool CGameBoard::IsDebugViewShown() {
    return gCheatMode && IsGameWindowActive() &&
           KEngineInput::isKeyDown(KEngineInput::getKeyFromVirtualKey(platform::VK_F1));
}

void CGameBoard::DrawDebugView(Graphics* g) {
    if (!IsDebugViewShown()) {
        return;
    }
    g->SetColor(kWhite);
    g->SetDrawMode(Graphics::DrawModeNormal);
    DrawWayPointsDebug(g);
    g->SetColor(kYellow);
    for (const std::unique_ptr<CResourceProducer>& producer : producerOrder) {
        DrawWorkPointLinks(g, *producer);
    }
    for (CBuilding* const building : buildingOrder) {
        if (building->IsEnabled()) {
            DrawWorkPointLinks(g, *building);
        }
    }
    // The time goes last, over the links.
    if (ImageFont* const font = HudFontOf(simpleFont, CGameApp::SimpleFont)) {
        DrawPlatedLine(g, *font, kTimeX, kTimeY, Format(u"time: %i", static_cast<int32_t>(playTime)));
    }
    g->SetColor(kWhite);
}

void CGameBoard::DrawWayPointsDebug(Graphics* g) {
    for (const std::unique_ptr<CWayPoint>& wayPoint : personWayPoints) {
        wayPoint->DebugDraw(g);
    }
    for (const std::unique_ptr<CWayPoint>& wayPoint : animalWayPoints) {
        wayPoint->DebugDraw(g);
    }
}

void CGameBoard::DrawDebugOverlay(Graphics* g) {
    if (!gCheatMode) {
        return;
    }
    const bool viewShown = IsDebugViewShown();
    if (viewShown) {
        for (CBuilding* const building : buildingOrder) {
            g->SetColor(kLayoutBounds);
            building->DrawLayoutBounds(g);
            g->SetColor(kRed);
            building->DrawSortPosMarker(g);
        }
        for (const std::unique_ptr<CResourceProducer>& producer : producerOrder) {
            g->SetColor(kLayoutBounds);
            producer->DrawLayoutBounds(g);
            g->SetColor(kRed);
            producer->DrawSortPosMarker(g);
        }
        g->SetColor(kRed);
        for (const std::unique_ptr<CPerson>& person : persons) {
            person->DrawSortMarker(g);
        }
    }
    // The texts go last, over the markers: the board's path, then the cheat line under it.
    ImageFont* const font = HudFontOf(simpleFont, CGameApp::SimpleFont);
    if (font == nullptr) {
        g->SetColor(kWhite);
        return;
    }
    int32_t y = kPathY;
    if (viewShown) {
        DrawPlatedLine(g, *font, kPathX, y, WidenString(GetPath()));
        y += font->GetHeight() + 2 * kPlateMargin;
    }
    if (gCheatInstantActions) {
        DrawPlatedLine(g, *font, kPathX, y, kCheatLine);
    }
    g->SetColor(kWhite);
}

}  // namespace Lark
