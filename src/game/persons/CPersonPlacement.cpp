// Where a person of the level stands at the start: the options of its level object, the way
// points it takes near its place, and the target object heroes are sent to.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/maths/CWayPoint.h"
#include "game/app/text/GameTextUtils.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CLevelContext.h"
#include "game/world/CPersonsInteractionObj.h"

namespace {

// The reach of the way point a person takes near its place.
constexpr float kPlacementRadius = 150;
// How far a wolf's scare point lies from the wolf.
constexpr float kUsePointShift = 50;

struct ShiftWord {
    std::string_view word;
    float x;
    float y;
};

// Up is negative because y grows downwards.
constexpr std::array<ShiftWord, 4> kShiftWords = {{
        {"up", 0, -kUsePointShift},
        {"down", 0, kUsePointShift},
        {"left", -kUsePointShift, 0},
        {"right", kUsePointShift, 0},
}};

}  // namespace

// Reads pairs of option and value, so "wolf_use_point_shift left feed_bear_cost 5" gives a shift
// of (-50, 0) and a cost of 5. Call it before SetPosition, since CreateInteractionObject reads the
// shift only when it makes the target.
void CPerson::ParseOptions(const Lark::CDrawableObject* levelObject) {
    if (levelObject == nullptr || levelObject->secondCommand.empty()) {
        return;
    }
    std::vector<std::string> words;
    Lark::SplitWords(levelObject->secondCommand, words);
    for (size_t index = 0; index < words.size(); ++index) {
        const std::string& word = words[index];
        // Each option takes the next word as its value; as the last word it has none.
        if (index + 1 >= words.size()) {
            break;
        }
        if (word == "wolf_use_point_shift") {
            // Taking the value advances index, so it is not read again as an option. An unknown
            // direction leaves the shift as it was.
            const std::string& value = words[++index];
            for (const ShiftWord& shift : kShiftWords) {
                if (value == shift.word) {
                    usePointShiftX = shift.x;
                    usePointShiftY = shift.y;
                }
            }
        } else if (word == "feed_bear_cost") {
            // A negative cost would pay the player for feeding.
            feedCost = std::max(Lark::ReadDecimalInt(words[++index]), 0);
        }
    }
}

// Places the person, completes its way points and then makes its target. Way points given to the
// person must be set beforehand, because their number decides what is added here.
void CPerson::SetPosition(float newX, float newY) {
    if (isBear != 0 && heldWayPoint == nullptr) {
        heldWayPoint = board->FindNearestWayPoint(newX, newY, kPlacementRadius, nullptr);
    }
    x = lastPositionX = newX;
    y = lastPositionY = newY;
    if (isWolf != 0 && wayPoints.size() == 1) {
        if (CWayPoint* const post = board->FindNearestWayPoint(x, y, kPlacementRadius, nullptr)) {
            // The post goes in front, so the way point the wolf already had becomes wayPoints[1],
            // the one InteractWithHero sends it running to. With no post in reach the list stays
            // at one and the wolf stays at the given place.
            wayPoints.insert(wayPoints.begin(), post);
            x = lastPositionX = post->x;
            y = lastPositionY = post->y;
        }
    } else if (isRobber != 0 && wayPoints.empty()) {
        if (CWayPoint* const hideout = board->FindNearestWayPoint(x, y, kPlacementRadius, nullptr)) {
            wayPoints.push_back(hideout);
            x = lastPositionX = hideout->x;
            y = lastPositionY = hideout->y;
        }
    } else if (isSheriff != 0 && wayPoints.empty()) {
        // The sheriff keeps the exact place given; unlike the wolf and the robber, he is not moved
        // onto the way point found.
        sheriffPostX = x;
        sheriffPostY = y;
        if (CWayPoint* const post = board->FindNearestWayPoint(x, y, kPlacementRadius, nullptr)) {
            wayPoints.push_back(post);
        }
    }
    // Must follow the moves above, since the target copies the final position and the first way
    // point.
    CreateInteractionObject();
    // Needs the target made just before, as it becomes the holder. The way point stays blocked
    // until InteractWithHero frees it.
    if (isBear != 0 && heldWayPoint != nullptr) {
        heldWayPoint->blocked = 1;
        heldWayPoint->holder = ownTarget.get();
    }
}

// Makes the target once, for wolves, robbers and bears only. A later SetPosition leaves an
// existing target where it is.
void CPerson::CreateInteractionObject() {
    if (ownTarget != nullptr || (isWolf == 0 && isRobber == 0 && isBear == 0)) {
        return;
    }
    std::unique_ptr<CPersonsInteractionObj> target;
    if (isWolf != 0) {
        // A wolf at (300, 200) with the shift "left" gets its target at (250, 200), so the hero
        // works beside it.
        target = std::make_unique<CPersonsInteractionObj>(board, this, x + usePointShiftX, y + usePointShiftY,
                                                          "scare_wolf");
        if (wayPoints.size() == 2) {
            target->wayPoints.push_back(wayPoints.front());
        }
    } else if (isRobber != 0) {
        target = std::make_unique<CPersonsInteractionObj>(board, this, x, y, "scare_wolf");
        if (!wayPoints.empty()) {
            target->wayPoints.push_back(wayPoints.front());
        }
    } else {
        // The target lies on the bear's first way point, or at the bear itself if it has none.
        const CWayPoint* const feeding = GetFirstWayPoint();
        target = std::make_unique<CPersonsInteractionObj>(board, this, feeding != nullptr ? feeding->x : x,
                                                          feeding != nullptr ? feeding->y : y, "feeding");
        if (wayPoints.size() == 2) {
            target->wayPoints.push_back(wayPoints.front());
        }
    }
    target->heroWorks = true;
    ownTarget = std::move(target);
}

// Null for anyone but a bear, even when the person has way points.
CWayPoint* CPerson::GetFirstWayPoint() const {
    return isBear != 0 && !wayPoints.empty() ? wayPoints.front() : nullptr;
}
