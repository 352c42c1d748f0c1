/*
 * Builds a screen's scene from XML and answers questions about its objects. The constructor takes
 * the playlist and the sounds path from the board file; LoadObjects later turns an objects file
 * into drawable objects, passes the accepted ones to AddObject and settles the bounds. The object
 * list owns the objects, while hoveredObject, clickedObject and weatherObjects are plain pointers
 * to them, so an object leaves through RemoveObject, which drops those pointers before the object
 * can be deleted. The bounds stay in scene coordinates, and boardOffset is applied when they are
 * compared with or turned into screen positions.
 */
#include "game/scenes/CBaseBoard.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "framework/core/LarkLog.h"
#include "framework/core/Truncate.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/text/GameTextUtils.h"
#include "game/app/xml/CXmlNode.h"
#include "game/app/xml/GameXmlAttributes.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/scenes/CAmbientSound.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/CScreenFader.h"
#include "game/scenes/PlaceReach.h"

namespace Lark {

CFloatPoint gScreenShake;
CFloatPoint gSceneScale{1, 1};
const std::set<std::string>* gPreloadNames = nullptr;

namespace {

// The corners ComputeObjectsBounds starts from.
constexpr int32_t kBoundsStart = 1000;
// Why the object read from the element has no place on a scene: a place written without a number
// (it would read as 0), or one beyond the reach of places; empty when it has one. Path objects out
// of reach are said and left out when the walking graphs are built.
std::string WhyUnplaced(const CXmlNode& element, const CDrawableObject& object) {
    const CXmlAttribute* const place = CDrawableObject::FindPlace(element);
    std::vector<std::string> words;
    if (place != nullptr) {
        SplitWords(place->value, words);
    }
    // An element without a place, or with a blank one, gives no words; all_of is true for an empty
    // list, so such an object goes on to the reach check.
    if (!std::all_of(words.begin(), words.end(), [](const std::string& word) { return IsDecimalNumber(word); })) {
        return Format("has the place \"%s\", which is not a number", place->value.c_str());
    }
    const CFloatPoint position = object.GetPosition();
    if (!object.pathObject && !IsWithinPlaceReach(position)) {
        return Format("at (%.7g, %.7g) lies beyond %.7g pixels", static_cast<double>(position.x),
                      static_cast<double>(position.y), static_cast<double>(kMaxPlaceReach));
    }
    return {};
}

}  // namespace

CBaseBoard::CBaseBoard(const std::string& boardPath, bool load) : boardPath(boardPath) {
    // A sub-board made without load leaves the fader and the scene-wide shake and scale alone,
    // since these globals are shared with the board that is on screen.
    if (!load) {
        return;
    }
    // The fade and the resets come before the file is read, so they take effect even when the
    // board XML cannot be loaded.
    CScreenFader::Get().StartFadeIn();
    gScreenShake = {};
    gSceneScale = {1, 1};
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(boardPath);
    if (root == nullptr) {
        return;
    }
    SplitWords(GetStringAttribute(*root, "music"), musicPlaylist);
    soundsPath = GetStringAttribute(*root, "sounds");
}

CBaseBoard::~CBaseBoard() {
    objects.Clear();
    hoveredObject = nullptr;
    // These are plain pointers to objects the list owned; after the Clear above they may only be
    // dropped, not followed.
    weatherObjects.clear();
    ReleaseEmitters();
    ambientSounds.clear();
    screenAnimation.reset();
}

void CBaseBoard::AddedToManager(WidgetManager* newManager) {
    Widget::AddedToManager(newManager);
}

void CBaseBoard::RemovedFromManager(WidgetManager* oldManager) {
    Widget::RemovedFromManager(oldManager);
}

void CBaseBoard::MouseMove(int32_t /*x*/, int32_t /*y*/) {
    hoverRepickTime = 0;
}

void CBaseBoard::MouseDrag(int32_t x, int32_t y) {
    // Goes through the virtual MouseMove, so a subclass that overrides just that one receives
    // drags as well.
    MouseMove(x, y);
}

void CBaseBoard::GoToNextBoard() {
    RequestBoard(nextBoardPath, 0);
}

int32_t CBaseBoard::LoadObjects(const std::string& path) {
    std::string why;
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(path, &why);
    if (root == nullptr) {
        LogMessage("Scene objects %s cannot be read (%s); the scene goes without them", path.c_str(), why.c_str());
        return -1;
    }
    int32_t elements = 0;
    for (int32_t index = 0; index < root->GetChildCount(); ++index) {
        const CXmlNode* const child = root->GetChild(index);
        if (child->name != "Object") {
            continue;
        }
        // The unique_ptr owns the object until AddObject takes it over; one that is left out is
        // deleted at the end of this pass of the loop.
        auto object = std::make_unique<CDrawableObject>(std::string(), this);
        object->ReadXml(*child);
        if (const std::string unplaced = WhyUnplaced(*child, *object); !unplaced.empty()) {
            // The image as the file writes it: the object's own path is a look-up key.
            LogMessage("Scene objects %s, object %i (%s) %s; it is left out", path.c_str(), elements,
                       GetStringAttribute(*child, "image").c_str(), unplaced.c_str());
        } else {
            AddObject(object.release());
        }
        // Left-out objects count too, so the number in the log line is the zero-based position
        // among the Object elements: with two good objects before it, a bad one is reported as
        // object 2.
        ++elements;
    }
    const CXmlAttribute* const boundsAttribute = root->FindAttribute("bounds");
    if (boundsAttribute != nullptr) {
        std::vector<std::string> words;
        SplitWords(boundsAttribute->value, words);
        // With any other number of words the bounds stay as they were, and the check below
        // computes them if their width or height is 0.
        if (words.size() == 4) {
            bounds = Rect{ReadDecimalInt(words[0]), ReadDecimalInt(words[1]), ReadDecimalInt(words[2]),
                          ReadDecimalInt(words[3])};
        }
    }
    if (boundsAttribute == nullptr || bounds.width == 0 || bounds.height == 0) {
        bounds = ComputeObjectsBounds();
    }
    return elements;
}

void CBaseBoard::ApplyObjectCommands() {
    for (CDrawableObject* const object : objects) {
        if (object->secondCommand.empty()) {
            continue;
        }
        std::vector<std::string> words;
        SplitWords(object->secondCommand, words);
        // Emptied after splitting, so a second call skips this object until it is given a new
        // command.
        object->secondCommand.clear();
        for (size_t index = 0; index < words.size(); ++index) {
            if (words[index] == "disable_after_end_anim") {
                // Both numbers must follow the command. With three words and the command at index
                // 0, 0 + 2 < 3 holds; with one number missing the command is ignored and the loop
                // moves on to the next word.
                if (index + 2 < words.size()) {
                    const float minimum = ReadDecimalFloat(words[index + 1]);
                    const float maximum = ReadDecimalFloat(words[index + 2]);
                    // Steps over the two numbers; the loop's own increment then reaches the word
                    // after them.
                    index += 2;
                    object->reshowDelayMin = minimum;
                    object->reshowDelayMax = maximum;
                    // For "disable_after_end_anim 2 5" the first delay is 2 plus
                    // GameRandomFloat(3); both limits also stay on the object.
                    object->SetShowDelay(minimum + GameRandomFloat(maximum - minimum));
                    object->SetLooped(false);
                }
            } else if (words[index] == "set_random_sequence_frame") {
                object->SetRandomFrame();
            }
        }
    }
}

void CBaseBoard::AddObject(CDrawableObject* object) {
    if (forceRectHits) {
        object->collideByRect = true;
    }
    objects.Add(std::unique_ptr<CDrawableObject>(object));
    hoveredObject = FindObjectAt(gMouseX, gMouseY);
    // The range starts inverted (highest -255, lowest 255), so a first object in layer 10 sets
    // both ends to 10. RemoveObject does not narrow it again.
    if (!object->pathObject) {
        highestLayer = std::max(highestLayer, object->renderQueue);
        lowestLayer = std::min(lowestLayer, object->renderQueue);
    }
}

void CBaseBoard::RemoveObject(CDrawableObject* object, bool keep) {
    // Release hands ownership back, or null when the object is not on the list, in which case
    // nothing else on the board is touched.
    std::unique_ptr<CDrawableObject> removed = objects.Release(object);
    if (removed == nullptr) {
        return;
    }
    // Runs while the object still exists, whether it is to be kept or deleted.
    ForgetEmitterAndWeatherObject(object);
    if (hoveredObject == object) {
        hoveredObject = nullptr;
    }
    if (clickedObject == object) {
        clickedObject = nullptr;
    }
    if (keep) {
        // The caller owns the object again.
        removed.release();
    }
    // Outside an update pass, an object that is not kept is deleted when removed goes out of scope
    // on return. During a pass a kept object is recorded too, because the pass must skip it just
    // the same.
    if (updatingObjects) {
        // The update pass still holds it: it is skipped there and deleted when the pass is over.
        removedDuringUpdate.push_back(object);
        if (removed != nullptr) {
            deletedAfterUpdate.push_back(std::move(removed));
        }
    }
}

CDrawableObject* CBaseBoard::FindObjectAt(int32_t x, int32_t y) {
    CDrawableObject* best = nullptr;
    // One below the lowest layer, so that an object in that layer passes the strict comparison.
    int32_t bestLayer = lowestLayer - 1;
    // Walks from the end of the list and replaces the best only for a strictly higher layer, so
    // the latest of equals wins: for hit objects in layers 3, 5, 5 the last one is taken and the
    // other 5 fails 5 > 5. The layer is compared first, which spares hit tests that could not
    // change the result.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if ((*it)->renderQueue > bestLayer && (*it)->HitTest(x, y)) {
            best = *it;
            bestLayer = (*it)->renderQueue;
        }
    }
    return best;
}

CDrawableObject* CBaseBoard::FindObjectByName(const std::string& name) {
    const auto found = std::find_if(objects.begin(), objects.end(),
                                    [&name](const CDrawableObject* object) { return object->GetName() == name; });
    return found != objects.end() ? *found : nullptr;
}

std::vector<CDrawableObject*> CBaseBoard::FindObjectsByName(const std::string& name) {
    std::vector<CDrawableObject*> found;
    std::copy_if(objects.begin(), objects.end(), std::back_inserter(found),
                 [&name](const CDrawableObject* object) { return object->GetName() == name; });
    return found;
}

bool CBaseBoard::HasPathObjects() const {
    return std::any_of(objects.begin(), objects.end(),
                       [](const CDrawableObject* object) { return object->pathObject; });
}

void CBaseBoard::SetHighlightAll(float value) {
    for (CDrawableObject* const object : objects) {
        object->SetHighlight(value);
    }
}

void CBaseBoard::SetHighlightTargetAll(float value) {
    for (CDrawableObject* const object : objects) {
        object->SetHighlightTarget(value);
    }
}

void CBaseBoard::SetAnimationSpeedAll(float speed) {
    for (CDrawableObject* const object : objects) {
        if (CAnimation* const animation = object->GetAnimation()) {
            animation->SetSpeed(speed);
        }
    }
}

void CBaseBoard::SetAnimationsPaused(bool paused) {
    for (CDrawableObject* const object : objects) {
        if (CAnimation* const animation = object->GetAnimation()) {
            animation->SetPaused(paused);
        }
    }
}

bool CBaseBoard::AllAnimationsFinished() const {
    // Objects without an animation and looped ones count as finished; otherwise a single looping
    // picture would keep the answer false. A board without objects gives true.
    return std::all_of(objects.begin(), objects.end(), [](const CDrawableObject* object) {
        const CAnimation* const animation = object->GetAnimation();
        return animation == nullptr || animation->IsLooped() || animation->IsFinished();
    });
}

Rect CBaseBoard::ComputeObjectsBounds() const {
    int32_t minX = kBoundsStart;
    int32_t minY = kBoundsStart;
    int32_t maxX = 0;
    int32_t maxY = 0;
    for (const CDrawableObject* const object : objects) {
        const Rect hit = object->GetHitRect(0, 0);
        minX = std::min(minX, hit.x);
        minY = std::min(minY, hit.y);
        // The edge is summed in 64 bits, because position plus width could overflow an int. Hit
        // rectangles (100, 50, 200, 100) and (400, 300, 50, 60) give right edges 300 and 450 and
        // bottom edges 150 and 360, hence bounds of (100, 50, 350, 310).
        maxX = std::max(maxX, ClampToInt(int64_t{hit.x} + hit.width));
        maxY = std::max(maxY, ClampToInt(int64_t{hit.y} + hit.height));
    }
    // The negative size of a board without objects makes IsInsideBounds false for every point,
    // since no x is both at least 1000 and below 0.
    return Rect{minX, minY, ClampToInt(int64_t{maxX} - minX), ClampToInt(int64_t{maxY} - minY)};
}

bool CBaseBoard::IsInsideBounds(int32_t x, int32_t y) const {
    // In 64 bits: bounds read from a file may lie anywhere in the int range.
    const int64_t localX = int64_t{x} - TruncateToInt(boardOffset.x);
    const int64_t localY = int64_t{y} - TruncateToInt(boardOffset.y);
    // The left and top edges belong to the bounds, the right and bottom ones do not: with bounds.x
    // 100, width 50 and an offset of 20, screen x 120 to 169 is inside and 170 is not.
    return bounds.x <= localX && localX < int64_t{bounds.x} + bounds.width && bounds.y <= localY &&
           localY < int64_t{bounds.y} + bounds.height;
}

Rect CBaseBoard::GetBoundsOnScreen() const {
    // Uses the same truncated offset as IsInsideBounds, so the rectangle and the point test agree
    // to the pixel.
    return Rect{ClampToInt(int64_t{bounds.x} + TruncateToInt(boardOffset.x)),
                ClampToInt(int64_t{bounds.y} + TruncateToInt(boardOffset.y)), bounds.width, bounds.height};
}

void CBaseBoard::SetScrollOffset(float x, float y) {
    // The offset replaces the previous one rather than adding to it. The bounds are left unmoved,
    // as the two methods above apply the offset themselves.
    boardOffset = {x, y};
    for (CDrawableObject* const object : objects) {
        object->SetBoardOffset(x, y);
    }
}

}  // namespace Lark
