// The supply plane and its parcels: the flight over the level, the drop, the fall and the opening
// that drops the level's scarcest resource.

#include <algorithm>
#include <string>
#include <utility>

#include "framework/app/UpdateStep.h"
#include "game/app/profile/GameRandom.h"
#include "game/level/CGameBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/LayoutBoardFile.h"

namespace Lark {

namespace {

// A supply flight runs here as state that is advanced once per update. StartSupplyPlane sets the
// delay, position and target. UpdatePlane moves the plane and hands one parcel to the parcels list
// when the plane crosses its drop line. UpdateParcels lets each parcel fall on its own, whether or
// not the plane is still flying, and OpenParcel turns a landed one into resources on the ground.
// Scenes are placed by their scroll offset, so each change of a position has to be followed by
// SetScrollOffset.
constexpr const char* kPlaneScene = "data/buildings/plane/back.xml";
constexpr const char* kMirroredPlaneScene = "data/buildings/plane/back_mirror.xml";
constexpr const char* kParcelScene = "data/buildings/plane/parsel_back.xml";
constexpr const char* kPlaneSound = "sounds/plane";
constexpr const char* kParachuteSound = "sounds/parachute";
constexpr const char* kParcelCloseAnimation = "data/animations/town/plane/parsel/parsel_close.anm";
constexpr const char* kParachuteCloseAnimation = "data/animations/town/plane/parsel/brolly_close.anm";
// Seconds. UpdatePlane counts them down by kUpdateSeconds while the plane waits at its start.
constexpr float kLaunchDelay = 1.5f;
constexpr float kSoundFadeSpeed = 1;
// Pixels per second.
constexpr float kPlaneSpeed = 150;
constexpr float kParcelSpeed = 50;
// A plane flying right drops past this x, one flying left below the other.
constexpr float kDropLineRight = 500;
constexpr float kDropLineLeft = 400;
// Handed to each of the two SpawnResource calls in OpenParcel, so one parcel asks for 2 x 5 = 10.
constexpr int32_t kParcelAmount = 5;

// Takes the result of FindObjectByName as it comes: a scene without the named object is passed
// over.
void PlayOnceThenHide(CDrawableObject* object, const std::string& animation) {
    if (object != nullptr) {
        object->PlayAnimation(animation, false, true, false);
        object->HideWhenAnimationEnds();
    }
}

}  // namespace

void CGameBoard::StartSupplyPlane() {
    planeLaunchDelay = kLaunchDelay;
    AddSound(kPlaneSound, true, 0, kSoundFadeSpeed);
    const float y0 = GameRandomFloat(200) - 150;
    std::string scene = kPlaneScene;
    // The plane sinks 1 pixel for every 3 it flies, 460 over 1380 here and 440 over 1320 when
    // mirrored. The sign of target x minus start x is what later tells UpdatePlane the direction
    // of flight.
    CFloatPoint start{-230, y0};
    CFloatPoint target{1150, y0 + 460};
    // A draw of 51 or more gives the mirrored flight from right to left.
    if (GameRandomInt(100) > 50) {
        scene = kMirroredPlaneScene;
        start = {1050, y0};
        target = {-270, y0 + 440};
    }
    // The scene of the last flight serves again when it shows the same plane.
    if (plane != nullptr && plane->GetPath() != scene) {
        plane.reset();
    }
    if (plane == nullptr) {
        plane = LoadLayoutBoardFile(scene, start);
    }
    planePosition = start;
    planeTarget = target;
    plane->SetScrollOffset(start.x, start.y);
    // The end of a flight hides these objects, so a reused scene would stay unseen without this.
    for (CDrawableObject* const object : plane->objects) {
        object->Show();
    }
}

void CGameBoard::UpdatePlane() {
    if (plane == nullptr) {
        return;
    }
    plane->Update();
    // Arrival is known only by this exact match, so the flight counts as over until new
    // coordinates are set. The scene is updated before the test and so goes on after arrival.
    if (planePosition == planeTarget) {
        return;
    }
    if (!parcelDropped) {
        // Flying right, the first update that finds x above 500, say at 501, drops a parcel at x
        // 651.
        if (planeTarget.x > planePosition.x && planePosition.x > kDropLineRight) {
            DropParcel(planePosition.x + 150, planePosition.y + 150);
            parcelDropped = true;
        } else if (planeTarget.x < planePosition.x && planePosition.x < kDropLineLeft) {
            DropParcel(planePosition.x, planePosition.y + 150);
            parcelDropped = true;
        }
    }
    // The plane stands at its start until the delay is used up. A flight to the right is about
    // 1455 pixels long and takes some 9.7 seconds at 150 pixels per second.
    if (planeLaunchDelay > 0) {
        planeLaunchDelay -= kUpdateSeconds;
    } else if (MoveToward(planePosition, planeTarget, kPlaneSpeed * kUpdateSeconds)) {
        // Runs once per flight, since the next update returns at the match of position and target.
        FadeSoundsByPath(kPlaneSound, true, 0, kSoundFadeSpeed);
        for (CDrawableObject* const object : plane->objects) {
            object->HideAfter(0);
        }
    }
    plane->SetScrollOffset(planePosition.x, planePosition.y);
}

void CGameBoard::DropParcel(float x, float y) {
    CParcel parcel;
    parcel.position = {x, y};
    // The landing place is shifted by 100 minus the draw: with x 651, a draw of 30 gives 721 and a
    // draw of 180 gives 571.
    const float targetX = x + 100 - GameRandomFloat(200);
    parcel.target = {targetX, 550 + GameRandomFloat(80)};
    parcel.scene = LoadLayoutBoardFile(kParcelScene, parcel.position);
    PlayLevelSound(kParachuteSound);
    parcels.push_back(std::move(parcel));
}

void CGameBoard::UpdateParcels() {
    for (CParcel& parcel : parcels) {
        parcel.scene->Update();
        // An opened parcel no longer moves, but its scene is still updated above so that the
        // closing animations can run.
        if (!parcel.opened) {
            const bool landed = MoveToward(parcel.position, parcel.target, kParcelSpeed * kUpdateSeconds);
            parcel.scene->SetScrollOffset(parcel.position.x, parcel.position.y);
            if (landed) {
                OpenParcel(parcel);
            }
        }
    }
    // An opened parcel goes once its first object has vanished.
    std::erase_if(parcels, [](const CParcel& parcel) {
        // The empty test has to come first, as it keeps objects[0] from being read in an empty
        // list.
        return parcel.opened && (parcel.scene->objects.empty() || !parcel.scene->objects[0]->IsVisible());
    });
}

void CGameBoard::OpenParcel(CParcel& parcel) {
    PlayOnceThenHide(parcel.scene->FindObjectByName("parsel"), kParcelCloseAnimation);
    PlayOnceThenHide(parcel.scene->FindObjectByName("brolly"), kParachuteCloseAnimation);
    parcel.opened = true;
    // The stocks are compared at the moment of landing, not at the drop, so what was spent or
    // earned during the fall counts.
    const std::string resource = ScarcestResource(food, wood, coal, gold);
    for (const int32_t drop : {1, 2}) {
        SpawnResource(parcel.target.x, parcel.target.y, resource, kParcelAmount, drop, 0);
    }
}

// Ties go to the earlier of food, wood, coal, gold. With food 8, wood 5, coal 5 and gold 9, food
// fails against 5 and wood wins its tie with coal. Gold comes out only when it is strictly below
// the other three.
std::string CGameBoard::ScarcestResource(int32_t foodCount, int32_t woodCount, int32_t coalCount, int32_t goldCount) {
    if (foodCount <= std::min({woodCount, goldCount, coalCount})) {
        return "food";
    }
    if (woodCount <= std::min({foodCount, goldCount, coalCount})) {
        return "wood";
    }
    if (coalCount <= std::min({foodCount, goldCount, woodCount})) {
        return "coal";
    }
    return "gold";
}

void CGameBoard::DrawParcels(Graphics* g) {
    for (const CParcel& parcel : parcels) {
        parcel.scene->Draw(g);
    }
}

// Parcels are drawn first, so the plane covers a parcel that has just left it.
void CGameBoard::DrawPlaneAndParcels(Graphics* g) {
    DrawParcels(g);
    if (plane != nullptr) {
        plane->Draw(g);
    }
}

}  // namespace Lark
