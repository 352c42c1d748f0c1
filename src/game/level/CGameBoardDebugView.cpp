// What the level shows in cheat mode while F1 is held: the play time, the way points, the links of
// the objects' work points, the layout bounds and sort positions; and the cheat line.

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
    if (ImageFont* const font = HudFontOf(simpleFont, CGameApp::SimpleFont)) {
        font->DrawStringG(g, kTimeX, kTimeY, Format(u"time: %i", static_cast<int32_t>(playTime)));
    }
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
    ImageFont* const font = HudFontOf(simpleFont, CGameApp::SimpleFont);
    if (IsDebugViewShown()) {
        g->SetColor(kWhite);
        if (font != nullptr) {
            font->DrawStringG(g, kPathX, kPathY, WidenString(GetPath()));
        }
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
    if (gCheatInstantActions) {
        g->SetColor(kWhite);
        if (font != nullptr) {
            font->DrawStringG(g, kPathX, kPathY, kCheatLine);
        }
    }
}

}  // namespace Lark
