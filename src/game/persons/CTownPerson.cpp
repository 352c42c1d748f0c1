/*
 * Builds a town person from its settings and image folders, chooses which frames it shows and
 * draws it with its attention icon. The constructor first decides from the name whether the person
 * is stationary, because the loaders and the pose choices depend on it. PickStaySet and
 * ShowInteraction point currentSet at one of the person's own sets, and Draw reads that set
 * together with frame and mirror. StartTalk and StartNoTalk record what the person should do and
 * can show it at once.
 */
#include "game/persons/CTownPerson.h"

#include <algorithm>

#include "framework/core/LarkFormat.h"
#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/Transform.h"
#include "game/app/CGameApp.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/maths/GameMaths.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/rules/CPersonSettings.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/rules/GameRules.h"
#include "game/app/xml/MissingResources.h"
#include "game/persons/CTownContext.h"
#include "game/persons/FacingLook.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CWalkPath.h"

namespace {

constexpr const char* kTownPersonFolder = "images/town_persons/";
// The numbered stay sets beside the first one: stay_2 up to stay_9.
constexpr int32_t kTownPersonFirstExtraStay = 2;
constexpr int32_t kTownPersonLastExtraStay = 9;
// A passer-by chats at a home point for 3 to 9 loops.
constexpr int32_t kTalkLoopsSpread = 7;
constexpr int32_t kTalkLoopsLeast = 3;
// The walk speed is raised by up to this share of the rules', drawn once per person.
constexpr float kTownPersonWalkSpeedSpread = 0.15f;
constexpr float kStandOffsetRadius = 25;
constexpr float kSmallStandOffsetRadius = 5;
constexpr float kFullTurn = 360;
// The attention icon stands this far from the feet, shifted further by the person's rules.
constexpr float kIconShiftX = -12;
constexpr float kIconShiftY = -80;
constexpr float kIconBlinkStep = 2.5f;
// On the 0 to 255 scale of the icon's highlight, not the 0 to 1 scale of hoverHighlight.
constexpr float kHighlightCeiling = 120.0f;

// Optional frames are tried on purpose: a miss is no missing resource.
bool ImageExists(const std::string& path) {
    const Lark::MissingResourceProbe probe;
    // Without a game app no image exists, so the optional sets simply stay empty.
    return Lark::gGameApp != nullptr && Lark::gGameApp->GetImage(path, false).image != nullptr;
}

// The record of "town_" plus the name wins over that of the plain name. When neither exists, the
// indexing adds a default record, so the result is never null.
const Lark::CPersonSettings* SettingsOf(const std::string& name) {
    const std::string town = "town_" + name;
    if (const auto found = Lark::gPersonSettings.find(town); found != Lark::gPersonSettings.end()) {
        return &found->second;
    }
    return &Lark::gPersonSettings[name];
}

}  // namespace

CTownPerson::CTownPerson(CTownContext* board, const std::string& name, float x, float y, int32_t index)
    : x(x),
      y(y),
      board(board),
      name(name),
      index(index),
      lastX(x),
      lastY(y),
      frameSounds("town_" + name, CFrameSoundPlayer::OneShot::Stopped) {
    talkCountdown = DrawTalkLoops();
    // Must be known before the frames are loaded: it decides on the walk sets, the dialog and the
    // folder layout LoadDirectionFrames expects.
    stationary = Lark::IsTownPerson(name);
    settings = SettingsOf(name);
    // A rules speed of 100 gives a person between 100 and 115, so passers-by do not all move
    // alike.
    walkSpeed = settings->walkSpeed + Lark::GameRandomFloat(settings->walkSpeed * kTownPersonWalkSpeedSpread);
    LoadStaySets();
    const std::string base = kTownPersonFolder + name;
    if (ImageExists(base + "/attention/attention_0000")) {
        attentionSet.Load(base + "/attention/attention_", true);
    }
    if (!stationary) {
        walkFrames.up.Load(base + "/walk/walk_up/walk_up_", true);
        walkFrames.down.Load(base + "/walk/walk_down/walk_down_", true);
        walkFrames.right.Load(base + "/walk/walk_right/walk_right_", true);
        walkFrames.rightUp.Load(base + "/walk/walk_right_up/walk_right_up_", true);
        walkFrames.rightDown.Load(base + "/walk/walk_right_down/walk_right_down_", true);
    }
    // Taken only after all stay sets are loaded, since a growing vector moves its elements and
    // would leave this pointer dangling. No stay set may be added later for the same reason.
    currentSet = &staySets.front();
    PickStandOffset(false);
    if (stationary) {
        dialogPath = Lark::GetPersonDialogPath(name);
        if (!dialogPath.empty()) {
            MakeAttentionIcon();
        }
    }
    LoadDirectionFrames("notalk", notalkFrames);
    LoadDirectionFrames("talk", talkFrames);
}

CTownPerson::~CTownPerson() = default;

void CTownPerson::LoadStaySets() {
    const std::string base = kTownPersonFolder + name;
    // The first set is added without a test, so staySets is never empty and front() in the
    // constructor is valid.
    staySets.emplace_back().Load(base + "/stay/stay_", true);
    for (int32_t number = kTownPersonFirstExtraStay; number <= kTownPersonLastExtraStay; ++number) {
        const std::string extra = base + Lark::Format("/stay_%i/stay_", number);
        if (!ImageExists(extra + "0000")) {
            // Stops at the first gap: with stay_2 and stay_4 present, only stay_2 is loaded. This
            // keeps a set's index one below its folder number, which PickStaySet relies on for the
            // name.
            break;
        }
        staySets.emplace_back().Load(extra, true);
    }
}

// For "talk", a stationary person's frames lie directly in the talk folder and go into the up
// slot, whatever way it faces. A passer-by has a folder for each direction, such as
// talk/talk_up/talk_0000.
void CTownPerson::LoadDirectionFrames(const std::string& animation, CPersonInteractionSet& frames) {
    const std::string base = kTownPersonFolder + name + "/" + animation + "/" + animation;
    if (stationary) {
        frames.up.Load(base + "_", true);
        return;
    }
    struct Slot {
        const char* suffix;
        CFrameSequence* set;
    };
    const Slot slots[] = {
            {"_right_down/", &frames.rightDown},
            {"_right_up/", &frames.rightUp},
            {"_up/", &frames.up},
            {"_down/", &frames.down},
            {"_right/", &frames.right},
    };
    for (const Slot& slot : slots) {
        const std::string sequence = base + slot.suffix + animation + "_";
        // A direction without a first frame leaves its set empty, and ShowInteraction falls back
        // to a stay set when it meets one.
        if (ImageExists(sequence + "0000")) {
            slot.set->Load(sequence, true);
        }
    }
}

void CTownPerson::MakeAttentionIcon() {
    attentionIcon = std::make_unique<Lark::CDrawableObject>("images/town_hud/attention_icon", nullptr);
    // With no shift in the rules, a person at (300, 500) has its icon at (288, 420).
    attentionIcon->SetPosition(x + kIconShiftX + settings->attentionIconShiftX,
                               y + kIconShiftY + settings->attentionIconShiftY);
    attentionIcon->blinkRiseStep = kIconBlinkStep;
    attentionIcon->blinkFallStep = kIconBlinkStep;
    // A person made while the main menu shows starts with its icon hidden.
    if (!board->IsTownMode()) {
        attentionIcon->HideAfter(0);
    }
}

int32_t CTownPerson::DrawTalkLoops() {
    // The draw gives 0 to 6, so the result is 3 to 9.
    return Lark::GameRandomInt(kTalkLoopsSpread) + kTalkLoopsLeast;
}

void CTownPerson::PickStaySet() {
    state = Standing;
    direction = 8;
    // A person with a single stay set draws no random number, so it does not disturb the sequence
    // for others.
    const size_t chosen =
            staySets.size() >= 2 ? static_cast<size_t>(Lark::GameRandomInt(static_cast<int32_t>(staySets.size()))) : 0;
    currentSet = &staySets[chosen];
    frame = 0;
    // A stationary person keeps the mirror the town gave it.
    if (!stationary) {
        mirror = 1;
    }
    // Index 0 is "stay" and index 1 is "stay_2", matching the folders.
    animationName = chosen == 0 ? std::string("stay") : Lark::Format("stay_%i", static_cast<int32_t>(chosen) + 1);
}

void CTownPerson::PickStandOffset(bool small) {
    // The offset is kept while the size stays the same, so a standing person does not jump about
    // its point.
    if (standOffsetChosen && small == standOffsetSmall) {
        return;
    }
    standOffsetChosen = true;
    standOffsetSmall = small;
    // The turned point has length 1, so the radius alone sets the distance. The angle is drawn
    // before the radius, and swapping them would change the random sequence.
    const CFloatPoint turned = Lark::TurnPointDeg({1, 0}, Lark::GameRandomFloat(kFullTurn));
    const float radius = Lark::GameRandomFloat(small ? kSmallStandOffsetRadius : kStandOffsetRadius);
    standOffset = {turned.x * radius, turned.y * radius};
}

void CTownPerson::ShowInteraction(CPersonInteractionSet& frames, const char* animation) {
    if (stationary) {
        animationName = animation;
        // The first set with frames is taken. If all are empty the up set remains, and Draw then
        // shows no picture.
        const CFrameSequence* chosen = &frames.up;
        for (const CFrameSequence* set :
             {&frames.up, &frames.down, &frames.right, &frames.rightUp, &frames.rightDown}) {
            if (!set->IsEmpty()) {
                chosen = set;
                break;
            }
        }
        // The frame restarts only when the set changes, so repeated calls do not make the loop
        // jump.
        if (chosen != currentSet) {
            currentSet = chosen;
            frame = 0;
        }
        return;
    }
    // The facing comes from the target way point; without one the passer-by just stands.
    if (targetWayPoint == nullptr) {
        PickStaySet();
        return;
    }
    animationName = animation;
    mirror = 1;
    state = Standing;
    direction = 8;
    frame = 0;
    if (const CFacingLook look = FacingLook(targetWayPoint->talk_direction, FacingSetsOf(frames));
        look.set != nullptr) {
        currentSet = look.set;
        mirror = look.mirror;
    }
    // The point's direction may have no frames for this animation; a stay set keeps the person
    // visible and also replaces the name set above.
    if (currentSet->IsEmpty()) {
        PickStaySet();
    }
}

// Talking and listening exclude each other, so each call clears the other's flag. With showNow
// false only the flags change, and the frames on show play on.
void CTownPerson::StartTalk(bool showNow) {
    talkFlag = true;
    notalkFlag = false;
    if (showNow) {
        ShowTalk();
    }
}

void CTownPerson::StartNoTalk(bool showNow) {
    notalkFlag = true;
    talkFlag = false;
    if (showNow) {
        ShowNoTalk();
    }
}

// Only the requests are dropped; the current frames stay until something else replaces them.
void CTownPerson::ClearTalkFlags() {
    talkFlag = false;
    notalkFlag = false;
}

bool CTownPerson::IsHomeWayPoint(const CWayPoint* point) const {
    return std::find(homeWayPoints.begin(), homeWayPoints.end(), point) != homeWayPoints.end();
}

void CTownPerson::Draw(Lark::Graphics* g) {
    if (g == nullptr) {
        return;
    }
    // A frame outside the set skips the picture only; the icon below is still drawn.
    if (!currentSet->IsEmpty() && frame >= 0 && frame < static_cast<float>(currentSet->GetCount())) {
        const Lark::CImageInfo& picture = currentSet->GetFrame(Lark::TruncateToInt(frame));
        if (picture.image != nullptr) {
            g->SetDrawMode(Lark::Graphics::DrawModeNormal);
            g->SetTintImages(false);
            g->SetLinearFiltering(settings->drawScale != 1);
            Lark::Transform transform;
            // A mirror of -1 makes the horizontal scale negative, which flips the picture.
            transform.Scale(settings->drawScale * mirror, settings->drawScale);
            const auto drawX =
                    static_cast<float>(Lark::TruncateToInt(x + static_cast<float>(picture.offsetX) * mirror));
            const auto drawY = static_cast<float>(Lark::TruncateToInt(y - static_cast<float>(settings->drawShiftY) +
                                                                      static_cast<float>(picture.offsetY)));
            transform.Translate(drawX, drawY);
            g->DrawImageTransform(picture.image, &transform, picture.sourceRect, 0, 0);
            // The same picture is added over itself to brighten it; a highlight of 0.4 gives an
            // alpha of 102. The draw mode and tint are put back afterwards for the drawing that
            // follows.
            if (hoverHighlight > 0) {
                g->SetDrawMode(Lark::Graphics::DrawModeAdditive);
                g->SetTintImages(true);
                g->SetColor(Lark::Color(255, 255, 255, Lark::TruncateToInt(hoverHighlight * 255)));
                g->DrawImageTransform(picture.image, &transform, picture.sourceRect, 0, 0);
                g->SetDrawMode(Lark::Graphics::DrawModeNormal);
                g->SetTintImages(false);
            }
        }
    }
    if (attentionIcon != nullptr) {
        // The icon's own highlight is put back after drawing, otherwise the hover share would add
        // up from one frame to the next.
        const float ownHighlight = attentionIcon->GetHighlight();
        if (hoverHighlight != 0) {
            // An own highlight of 50 with a hover of 0.4 makes 152, which is cut to 120.
            attentionIcon->SetHighlight(std::min(ownHighlight + hoverHighlight * 255, kHighlightCeiling));
        }
        attentionIcon->DrawDirect(g, nullptr);
        attentionIcon->SetHighlight(ownHighlight);
    }
}

void CTownPerson::DebugDrawPath(Lark::Graphics* g) const {
    if (walkPath != nullptr) {
        walkPath->DebugDraw(g);
    }
}
