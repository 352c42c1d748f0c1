/*
 * Builds the nodes of a walking graph from scene objects and lets them be linked and drawn for
 * debugging. A node takes its position and id from its creator and reads its options from the
 * object's second command once, during construction. Links are added afterwards, one direction per
 * call, as plain pointers to other nodes, so the nodes must outlive each other's use of them.
 */
#include "game/app/maths/CWayPoint.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/maths/GameDirections.h"
#include "game/app/text/GameTextUtils.h"
#include "game/scenes/CDrawableObject.h"

namespace {

// The direction words of "talk_direction", by direction number.
constexpr std::array<std::string_view, 8> kTalkDirections = {"up",       "down",       "left",    "right",
                                                             "right_up", "right_down", "left_up", "left_down"};

constexpr int32_t kMarkerSize = 10;

}  // namespace

CWayPoint::CWayPoint(float x, float y, int32_t id, const Lark::CDrawableObject* sceneObject) : x(x), y(y), id(id) {
    ParseOptions(sceneObject);
}

void CWayPoint::ParseOptions(const Lark::CDrawableObject* sceneObject) {
    // No object or no command text leaves the options at their defaults.
    if (sceneObject == nullptr || sceneObject->secondCommand.empty()) {
        return;
    }
    std::vector<std::string> words;
    Lark::SplitWords(sceneObject->secondCommand, words);
    for (size_t index = 0; index < words.size(); ++index) {
        if (words[index] == "talk_direction") {
            // A keyword at the very end has no value, so the default direction stays.
            if (index + 1 == words.size()) {
                return;
            }
            // Steps past the value so that it is not read as an option itself. "talk_direction
            // left minimal_noise" gives direction 2 and sets minimal_noise; an unknown word is
            // skipped without changing the direction.
            const std::string& value = words[++index];
            const auto found = std::find(kTalkDirections.begin(), kTalkDirections.end(), value);
            if (found != kTalkDirections.end()) {
                talk_direction = static_cast<int32_t>(found - kTalkDirections.begin());
            }
        } else if (words[index] == "minimal_noise") {
            minimal_noise = 1;
        }
    }
}

void CWayPoint::AddLink(CWayPoint* other) {
    // The same link can be asked for from both ends, so a repeated one is dropped.
    if (std::find(links.begin(), links.end(), other) == links.end()) {
        links.push_back(other);
    }
}

void CWayPoint::DebugDraw(Lark::Graphics* g) const {
    g->SetDrawMode(Lark::Graphics::DrawModeNormal);
    g->SetColor(blocked != 0 ? Lark::Color(255, 0, 0) : Lark::Color(0, 255, 0));
    const int32_t ix = Lark::TruncateToInt(x);
    const int32_t iy = Lark::TruncateToInt(y);
    // The subtraction is done in 64 bits because a coordinate near the lowest int32 value would
    // overflow when half the marker is taken off.
    g->FillRect(Lark::ClampToInt(int64_t{ix} - kMarkerSize / 2), Lark::ClampToInt(int64_t{iy} - kMarkerSize / 2),
                kMarkerSize, kMarkerSize);
    for (const CWayPoint* const link : links) {
        const CFloatPoint unit = CFloatPoint{link->x - x, link->y - y}.GetNormalized();
        // The colour shows which of the directions the link is taken for.
        g->SetColor(Lark::GetDirectionDebugColor(Lark::GetDirection(unit.x, unit.y, false)));
        g->DrawLine(ix, iy, Lark::TruncateToInt(link->x), Lark::TruncateToInt(link->y));
    }
}
