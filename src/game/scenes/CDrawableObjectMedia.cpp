/*
 * Gives a scene object its media and replaces it later. ReadXml drives the loading: LoadMedia
 * turns the image path into a picture, a particle emitter or a video, and the attributes read
 * afterwards act on whatever that created, so their order matters. ChangeImage swaps the picture
 * at once or stores the request in pendingChange, which holds a single request. Both ways refresh
 * fileName, imagePath and interactionActions together and then look for a numbered image sequence.
 * The remaining methods start blinking, choose a random frame or pass state changes to the
 * emitter.
 */
#include <algorithm>

#include "engine/core/video/KVideo.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/Truncate.h"
#include "game/app/CGameApp.h"
#include "game/app/GameNumberedFrames.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/NameTables.h"
#include "game/app/text/GameTextUtils.h"
#include "game/app/xml/GameXmlAttributes.h"
#include "game/app/xml/MissingResources.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CDrawableObject.h"
#include "platform/particles/ParticleEmitter.h"

namespace Lark {

// While this is set, LoadMedia only marks emitters with "action_" in their path as deferred and
// does not create them.
bool gDeferActionEmitters = false;

namespace {

// Emitters and videos have no picture of their own, so these stand in as mainImage and give the
// object a size.
constexpr const char* kEmitterPlaceholder = "images/ps";
constexpr const char* kVideoPlaceholder = "images/video";

bool MediaPathContains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Changes only A to Z ('A' is 65, plus 32 gives 'a', 97) and leaves other bytes alone, so the
// result does not depend on the locale.
std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return text;
}

// Nothing is found while there is no application.
CImageInfo FetchImage(const std::string& name, bool usePlaceholder) {
    return gGameApp != nullptr ? gGameApp->GetImage(name, usePlaceholder) : CImageInfo{};
}

}  // namespace

// Picks the kind of media from the path: ".emt" is an emitter, ".ogv" a video, anything else a
// picture. Half the media's size is added to center, which is therefore taken as the top left
// corner on entry; a second call would shift it again.
void CDrawableObject::LoadMedia(const std::string& path, bool fromXml) {
    const std::string folder = PathFolder(path, true);
    const std::string stem = PathFileName(path, true);
    if (MediaPathContains(path, ".emt")) {
        mainImage = FetchImage(kEmitterPlaceholder, true);
        const bool action = MediaPathContains(path, "action_");
        // Once set, this stays set; only a load from XML can set it.
        actionEmitter = actionEmitter || (fromXml && action);
        if (gDeferActionEmitters && action) {
            emitterDeferred = true;
        } else {
            emitter = gGameApp != nullptr ? gGameApp->GetEmitter(stem) : nullptr;
            if (fromXml && emitter != nullptr) {
                emitter->restart();
            }
        }
    } else if (MediaPathContains(path, ".ogv")) {
        // For "clip.ogv" the companion is "clip_.ogv" in the same folder. It has to be opened
        // first, because the main video is given a pointer to it, and it is kept in a member so
        // that the pointer stays valid. If it is absent or fails to open, the main video gets
        // null.
        const std::string companion = folder + stem + "_.ogv";
        if (PathExists(companion)) {
            alphaVideo = std::make_unique<KVideo>();
            if (!alphaVideo->openVideo(companion.c_str(), false, nullptr, nullptr, false, false)) {
                alphaVideo.reset();
            }
        }
        mainImage = FetchImage(kVideoPlaceholder, true);
        video = std::make_unique<KVideo>();
        // After a failure video is null again, so the size below comes from the placeholder and
        // Draw treats the object as an ordinary image.
        if (!video->openVideo(path.c_str(), false, alphaVideo.get(), nullptr, false, false)) {
            video.reset();
        }
    } else {
        imagePath = NormalizePath(folder + stem);
        mainImage = FetchImage(imagePath, true);
    }
    if (video != nullptr) {
        // Halves are whole numbers, so a width of 101 moves the centre by 50 and the corner stays
        // on a whole pixel.
        center.x += static_cast<float>(TruncateToInt(video->getFrameWidth()) / 2);
        center.y += static_cast<float>(TruncateToInt(video->getFrameHeight()) / 2);
    } else {
        center.x += static_cast<float>(mainImage.sourceRect.width / 2);
        center.y += static_cast<float>(mainImage.sourceRect.height / 2);
    }
    fileName = LowerCase(stem);
    imagePath = NormalizePath(folder + stem);
    const auto actions = gInteractionActions.find(fileName);
    // Points into the shared table, so the entry must stay there for as long as the object uses
    // it. Null means that the name has no actions.
    interactionActions = actions == gInteractionActions.end() ? nullptr : &actions->second;
}

// Treats the name up to its last underscore as the stem of numbered frames: "fire_0000" gives
// "fire_". Any name with an underscore is tried, so "door_open" looks for "door_0000" and, if that
// is absent, stays a single picture.
void CDrawableObject::DetectImageSequence() {
    const size_t underscore = fileName.rfind('_');
    if (underscore == std::string::npos) {
        return;
    }
    const std::string prefix = fileName.substr(0, underscore + 1);
    const std::string base = PathFolder(imagePath, false) + "/" + prefix;
    {
        // Most pictures start no sequence.
        const MissingResourceProbe probe;
        if (FetchImage(base + "0000", false).image == nullptr) {
            return;
        }
    }
    LoadNumberedFrames(sequence, base);
    sequenceLoopFrame = GetSequenceLoopFrame(prefix + "0000");
    sequenceFrame = 0;
}

// Swaps the picture now, or after a delay by storing the request. Asking for the name already
// shown returns before anything is touched, so a waiting change stays in place.
void CDrawableObject::ChangeImage(const std::string& newName, float delay, bool crossFade, bool keepNameAsPath) {
    if (PathsEqual(newName, fileName)) {
        return;
    }
    // A new request replaces the one still waiting, whether it is carried out now or stored.
    pendingChange.reset();
    if (delay > 0) {
        pendingChange =
                std::make_unique<PendingChange>(PendingChange{false, crossFade, delay, newName, keepNameAsPath});
        return;
    }
    sequenceSpeed = 1.0f;
    // A scale saved for the next picture is used once; -1 then marks that none is waiting.
    if (pendingScale > 0) {
        scale = {pendingScale, pendingScale};
        pendingScale = -1;
    }
    if (crossFade) {
        // The old picture must be saved before mainImage is overwritten below. Its fade starts
        // from the object's present alpha, so there is no jump in brightness.
        previousImage = mainImage;
        previousFileName = fileName;
        crossFadeAlpha = alpha;
    } else {
        // Only a plain swap goes back to the first cel. In a cross-fade the outgoing picture is
        // still drawn with currentCel and would visibly jump.
        currentCel = 0;
    }
    const std::string path = keepNameAsPath ? newName : NormalizePath(GetImageFolder() + newName);
    imagePath = path;
    mainImage = FetchImage(path, true);
    fileName = LowerCase(PathFileName(path, true));
    imagePath = NormalizePath(PathFolder(path, true) + PathFileName(path, true));
    const auto actions = gInteractionActions.find(fileName);
    interactionActions = actions == gInteractionActions.end() ? nullptr : &actions->second;
    // DetectImageSequence returns early when it finds no frames, so without this the old picture's
    // frames would stay with the new one.
    sequence.clear();
    DetectImageSequence();
}

// Stores the request with the sequence flag set, where ChangeImage stores false. It replaces any
// waiting change and does not compare the name with the present one.
void CDrawableObject::QueueSequence(const std::string& newName, bool crossFade, bool keepNameAsPath) {
    pendingChange = std::make_unique<PendingChange>(PendingChange{true, crossFade, 1000, newName, keepNameAsPath});
}

// For "door" this looks for "door_over". Without a placeholder a missing file leaves the image
// null, and drawing then skips the glow.
void CDrawableObject::LoadOverImage() {
    overImage = FetchImage(GetImageFolder() + fileName + "_over", false);
}

// An empty path keeps the highlight picture from before. A count of 0 leaves both the rising and
// falling flags off.
void CDrawableObject::StartBlink(const std::string& highlightPath, int32_t count) {
    if (!highlightPath.empty()) {
        highlightImage = FetchImage(highlightPath, false);
    }
    blinksLeft = count;
    blinkRising = count > 0;
    blinkFalling = false;
    blinkHoldTime = 0;
    blinkPauseTime = 0;
}

void CDrawableObject::SetRandomFrame() {
    // With a single frame or none there is nothing to choose, and sequenceFrame is left alone.
    if (sequence.size() > 1) {
        sequenceFrame = GameRandomFloat(static_cast<float>(sequence.size()));
    }
}

// Absent attributes leave their fields as they are. The image is loaded first because looping,
// placement and the sequence search depend on it, and the animation is created before its loop
// frame and position are set.
void CDrawableObject::ReadXml(const CXmlNode& element) {
    const CXmlAttribute* const image = element.FindAttribute("image");
    if (image != nullptr) {
        LoadMedia(image->value, true);
    }
    const CXmlAttribute* const looping = element.FindAttribute("animation_looped");
    if (looping != nullptr) {
        if (emitter != nullptr) {
            emitter->setLoopMode(looping->value == "0" ? platform::particles::kLoopOnce
                                                       : platform::particles::kLoopRepeat);
        } else if (image != nullptr) {
            looped = ReadDecimalInt(looping->value) != 0;
        }
    }
    if (const CXmlAttribute* value = element.FindAttribute("id")) {
        id = ReadDecimalInt(value->value);
    }
    if (const CXmlAttribute* value = element.FindAttribute("linked_to_id")) {
        SplitInts(value->value, linkedIds);
    }
    if (const CXmlAttribute* value = element.FindAttribute("animation")) {
        animation = std::make_unique<CAnimation>(value->value, this);
        smoothAnimation = !animation->IsStatic();
        // An animation loops unless the attribute is exactly "0"; leaving it out means looping.
        animation->SetLooped(looping == nullptr || looping->value != "0");
        UpdateEffectiveAlpha();
    }
    if (const CXmlAttribute* value = element.FindAttribute("loop_frame"); value != nullptr && animation != nullptr) {
        animation->SetLoopFrame(ReadDecimalInt(value->value));
    }
    if (const CXmlAttribute* value = element.FindAttribute("scroll_x_speed")) {
        scrollSpeedU = ReadDecimalFloat(value->value);
    }
    if (const CXmlAttribute* value = element.FindAttribute("command_2")) {
        secondCommand = value->value;
    }
    if (const CXmlAttribute* value = element.FindAttribute("blend_mode")) {
        // Any other word keeps the present mode.
        if (value->value == "normal") {
            blendMode = 0;
        } else if (value->value == "additive") {
            blendMode = 1;
        }
    }
    if (const CXmlAttribute* value = element.FindAttribute("color")) {
        std::vector<int32_t> parts;
        SplitInts(value->value, parts);
        // A colour needs all four parts, otherwise it is ignored. Its alpha is stored twice
        // because drawing reads both tint.alpha and alpha.
        if (parts.size() == 4) {
            tint = Color(parts[0], parts[1], parts[2], parts[3]);
            alpha = static_cast<float>(parts[3]);
        }
    }
    if (const CXmlAttribute* value = element.FindAttribute("scroll_y_speed")) {
        scrollSpeedV = ReadDecimalFloat(value->value);
    }
    if (const CXmlAttribute* value = element.FindAttribute("colladable")) {
        collidable = ReadDecimalInt(value->value) != 0;
    }
    if (const CXmlAttribute* value = element.FindAttribute("collide_by_rect")) {
        collideByRect = ReadDecimalInt(value->value) != 0;
    }
    std::vector<float> pair;
    // The indexing below counts on FindPlace returning only attributes with exactly two words.
    if (const CXmlAttribute* const place = FindPlace(element); place != nullptr) {
        SplitFloats(place->value, pair);
        if (place->name == "center_pos") {
            center = {pair[0], pair[1]};
            if (animation != nullptr) {
                animation->SetPosition(pair[0], pair[1]);
            }
            if (emitter != nullptr) {
                PlaceEmitter(pair[0], pair[1], false);
            }
        } else {
            // "pos" names the top left corner, so half a frame is added: "100 50" with a 64x32
            // frame gives a centre of (132, 66). Either form replaces the centre that LoadMedia
            // worked out.
            center = {pair[0] + static_cast<float>(GetFrameWidth() / 2),
                      pair[1] + static_cast<float>(GetFrameHeight() / 2)};
        }
    }
    if (const CXmlAttribute* value = element.FindAttribute("angle")) {
        SetAngle(ReadDecimalFloat(value->value));
    }
    if (const CXmlAttribute* value = element.FindAttribute("render_queue")) {
        renderQueue = ReadDecimalInt(value->value);
    }
    pair.clear();
    const CXmlAttribute* const scaling = element.FindAttribute("scale");
    // The comma operator fills pair before its size is tested. It was cleared above because it may
    // still hold the numbers of the place.
    if (scaling != nullptr && (SplitFloats(scaling->value, pair), pair.size() == 2)) {
        scale = {pair[0], pair[1]};
    }
    // Repeated here so that an animation also follows a "pos" place, or the centre left by
    // LoadMedia, and not only "center_pos".
    if (animation != nullptr) {
        const CFloatPoint place = GetDrawPosition(true);
        animation->SetPosition(place.x, place.y);
    }
    // Needs the fileName and imagePath that LoadMedia has set.
    DetectImageSequence();
    if (fileName == "path" || fileName == "path_2") {
        pathObject = true;
        pathNumber = fileName == "path" ? 1 : 2;
    }
    if (MediaPathContains(fileName, "need_predraw_pers")) {
        needPredrawPersons = true;
    }
}

// "center_pos" wins over "pos" whenever it is present. If it does not have two words the result is
// null, and "pos" is not tried instead.
const CXmlAttribute* CDrawableObject::FindPlace(const CXmlNode& element) {
    const CXmlAttribute* const centre = element.FindAttribute("center_pos");
    const CXmlAttribute* const place = centre != nullptr ? centre : element.FindAttribute("pos");
    std::vector<std::string> words;
    if (place != nullptr) {
        SplitWords(place->value, words);
    }
    return words.size() == 2 ? place : nullptr;
}

// Like the three methods after it, this does nothing for an object without an emitter, which
// includes one that LoadMedia deferred.
void CDrawableObject::StartEmitter() {
    if (emitter != nullptr) {
        emitter->setState(platform::particles::EmitterState::Running);
    }
}

void CDrawableObject::StopEmitter() {
    if (emitter != nullptr) {
        emitter->setState(platform::particles::EmitterState::Stopped);
    }
}

void CDrawableObject::LetEmitterDieOut() {
    if (emitter != nullptr) {
        emitter->setState(platform::particles::EmitterState::Interrupted);
    }
}

void CDrawableObject::RestartEmitter() {
    if (emitter != nullptr) {
        emitter->restart();
    }
}

}  // namespace Lark
