/*
 * Runs a standing figure and its wish panel as two loosely coupled parts stepped by the same
 * update. The body plays one randomly picked frame set to its end and then picks another, and the
 * pick also sets the animation name by which frame sounds are started and faded. The panel is
 * steered by state alone: showing a wish or smiling only sets the wish text and a delay, and the
 * later updates move the panel accordingly. Body and panel are drawn by separate calls.
 */
#include "game/persons/CMinigamePerson.h"

#include <algorithm>

#include "framework/core/LarkFormat.h"
#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/Transform.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/NameTables.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CLevelContext.h"
#include "game/world/LayoutBoardFile.h"

namespace {

using Lark::kUpdateSeconds;

constexpr const char* kFolder = "images/town_persons/";
// The numbered stay sets beside the first one: stay_2 up to stay_9.
constexpr int32_t kFirstExtraStay = 2;
constexpr int32_t kLastExtraStay = 9;
// Waiting comes three times before the stay set, so it is picked three times as often.
constexpr int32_t kWaitingCopies = 3;
// At 5.5 a step the 250 pixels between the ends take 46 updates, a little under half a second.
constexpr float kPanelOut = -250;
constexpr float kPanelIn = 0;
constexpr float kPanelStep = 5.5f;
// Slots stack upwards: slot 0 lies at y 525, slot 1 at 410, slot 2 at 295.
constexpr float kFirstSlotY = 525;
constexpr float kSlotHeight = 115;
constexpr float kSmileHold = 1.2f;
constexpr float kIconX = 150;
constexpr float kIconY = 60;
constexpr const char* kStayAnimation = "stay.anm";

}  // namespace

CMinigamePerson::CMinigamePerson(CLevelContext* board, const std::string& name)
    : board(board),
      name(name),
      settings(&Lark::gPersonSettings[name]),
      frameSounds("minigame_" + name, CFrameSoundPlayer::OneShot::PlaysOn) {
    speedFactor = 0.9f + Lark::GameRandomFloat(0.2f);
    LoadSets();
    if (Lark::gGameApp != nullptr) {
        panelBackground = Lark::gGameApp->GetImage("images/hud/minigame_progress", true);
    }
    // Needs the sets loaded, since the pick draws among them and the random start depends on the
    // picked set's length.
    PickStaySet(true);
}

CMinigamePerson::~CMinigamePerson() = default;

void CMinigamePerson::LoadSets() {
    const std::string base = kFolder + name;
    // With three waiting copies first, the plain stay set has index 3; for the mayor it has index
    // 0.
    if (name != "mayor") {
        for (int32_t copy = 0; copy < kWaitingCopies; ++copy) {
            AppendSet(base + "/waiting/waiting_");
        }
    }
    AppendSet(base + "/stay/stay_");
    for (int32_t number = kFirstExtraStay; number <= kLastExtraStay; ++number) {
        const std::string extra = base + Lark::Format("/stay_%i/stay_", number);
        // Probes for the first frame of each numbered set and stops at the first gap: without
        // stay_4, a stay_5 is not looked for.
        if (Lark::gGameApp == nullptr || Lark::gGameApp->GetImage(extra + "0000", false).image == nullptr) {
            break;
        }
        AppendSet(extra);
    }
}

void CMinigamePerson::AppendSet(const std::string& base) {
    CFrameSequence set;
    // The result is ignored, so a set without frames still takes an index and can be picked;
    // drawing then shows nothing.
    set.Load(base, true);
    sets.push_back(set);
}

void CMinigamePerson::PickStaySet(bool randomStart) {
    const size_t index =
            sets.size() >= 2 ? static_cast<size_t>(Lark::GameRandomInt(static_cast<int32_t>(sets.size()))) : 0;
    // Outside the mayor's case indices 0 to 2 are waiting sets, yet they are named stay, stay_2
    // and stay_3, and the plain stay set becomes stay_4. Sound actions have to use these names,
    // and adding or reordering sets shifts them.
    currentSet = index;
    frame = 0;
    // The name follows the index, not the folder the frames came from.
    animationName = index == 0 ? std::string("stay") : Lark::Format("stay_%i", static_cast<int32_t>(index) + 1);
    if (randomStart && index < sets.size() && sets[index].GetCount() > 2) {
        frame = Lark::GameRandomFloat(static_cast<float>(sets[index].GetCount()));
    }
}

void CMinigamePerson::Update() {
    if (panelScene != nullptr) {
        panelScene->Update();
    }
    // Runs before the frame advances, so a set picked further down is noticed by the fade one
    // update later.
    frameSounds.Fade(animationName);
    SlidePanel();
    const int32_t before = Lark::TruncateToInt(frame);
    // A frame rate of 15 with a speed factor of 1 adds 0.15 a step, so a frame lasts about seven
    // updates.
    frame += settings->frameRate * kUpdateSeconds * speedFactor;
    // The end of a set leads to a new pick, not to its loop frame. An empty set has count 0 and is
    // therefore replaced at the very next update.
    if (sets.empty() || frame >= static_cast<float>(sets[currentSet].GetCount())) {
        PickStaySet(false);
    }
    // Compares whole frames so that an action runs once on entering its frame and not at each
    // update spent in it.
    if (const int32_t now = Lark::TruncateToInt(frame); now != before) {
        frameSounds.RunFrameActions(now, animationName);
    }
}

void CMinigamePerson::SlidePanel() {
    if (panelDelay > 0) {
        panelDelay -= kUpdateSeconds;
        return;
    }
    // The wish alone decides the direction. Clamping lands the panel exactly on an end value,
    // which the equality tests for a resting panel depend on.
    panelX = std::clamp(panelX + (wish.empty() ? -kPanelStep : kPanelStep), kPanelOut, kPanelIn);
}

void CMinigamePerson::ShowWish(const std::string& item) {
    // Asked for before the new wish is stored, because a customer with a wish counts as holding
    // its slot.
    slot = board->FindFreeMinigameSlot();
    panelY = kFirstSlotY - kSlotHeight * static_cast<float>(slot);
    wish = item;
    if (Lark::gGameApp != nullptr) {
        wishIcon = Lark::gGameApp->GetImage("images/minigame_icons/" + item, true);
    }
    // The old face goes even when the level offers no new one; the panel then has no face, and
    // Smile plays neither animation nor sound.
    panelScene.reset();
    if (const std::string face = board->PickMinigameDialog(); !face.empty()) {
        panelScene = LoadLayoutBoardFile(face, {});
    }
    Lark::PlaySoundOnce("sounds/minigame/start_show_panel");
}

void CMinigamePerson::Smile() {
    // The panel stands still for about 120 updates and then slides out because the wish is empty.
    // The icon is kept, so it stays visible until the panel is gone.
    panelDelay = kSmileHold;
    wish.clear();
    if (panelScene == nullptr) {
        return;
    }
    PlaySmileAnimations();
    // The underscores matter: a path with "_woman_" does not contain "_man_", and any path without
    // "_man_" gets the woman's sound.
    const bool man = panelScene->GetPath().find("_man_") != std::string::npos;
    Lark::PlaySoundOnce(man ? "sounds/minigame/man_smile/man_smile_0000"
                            : "sounds/minigame/woman_smile/woman_smile_0000");
}

void CMinigamePerson::PlaySmileAnimations() {
    for (Lark::CDrawableObject* const object : panelScene->objects) {
        CAnimation* const animation = object->GetAnimation();
        if (animation == nullptr) {
            continue;
        }
        const std::string path = animation->GetPath();
        const size_t stay = path.find(kStayAnimation);
        if (stay == std::string::npos) {
            continue;
        }
        // The stay animation has to stop looping and jump to its last frame, otherwise the queued
        // smile would wait for it. The smile's path swaps the file name in the same folder:
        // "a/stay.anm" gives "a/smile.anm".
        animation->SetLooped(false);
        animation->SetAutoRemove(true);
        animation->GoToLastFrame();
        animation->SetSpeed(2.0f);
        object->QueueAnimation(path.substr(0, stay) + "smile.anm", false, 0, false);
    }
}

bool CMinigamePerson::IsPanelHidden() const {
    // Also true when the panel is fully in, so it means "not sliding"; only IsPanelOut tells that
    // it is out of view.
    return panelX == kPanelIn || panelX == kPanelOut;
}

bool CMinigamePerson::IsPanelOut() const {
    return panelX <= kPanelOut;
}

CFloatPoint CMinigamePerson::GetWishIconPosition() const {
    return {panelX + kIconX, panelY + kIconY};
}

void CMinigamePerson::Draw(Lark::Graphics* g) {
    if (sets.empty()) {
        return;
    }
    const CFrameSequence& set = sets[currentSet];
    // GetFrame does not check its index, so an empty set or a frame past the end must be turned
    // away here.
    if (set.IsEmpty() || frame >= static_cast<float>(set.GetCount())) {
        return;
    }
    const Lark::CImageInfo& image = set.GetFrame(Lark::TruncateToInt(frame));
    if (image.image == nullptr) {
        return;
    }
    g->SetDrawMode(Lark::Graphics::DrawModeNormal);
    g->SetTintImages(false);
    g->SetLinearFiltering(settings->drawScale != 1);
    Lark::Transform transform;
    transform.Scale(settings->drawScale, settings->drawScale);
    // The frame's offset is added unscaled and the sum is cut to whole pixels. A positive
    // drawShiftY raises the figure: y 400, shift 10 and offset -90 give 300.
    transform.Translate(static_cast<float>(Lark::TruncateToInt(x + static_cast<float>(image.offsetX))),
                        static_cast<float>(Lark::TruncateToInt(y - static_cast<float>(settings->drawShiftY) +
                                                               static_cast<float>(image.offsetY))));
    g->DrawImageTransform(image.image, &transform, image.sourceRect, 0, 0);
}

void CMinigamePerson::DrawPanel(Lark::Graphics* g) {
    if (panelX <= kPanelOut) {
        return;
    }
    g->SetDrawMode(Lark::Graphics::DrawModeNormal);
    g->SetTintImages(false);
    g->SetLinearFiltering(false);
    if (const Lark::CImageInfo& back = panelBackground; back.image != nullptr) {
        g->DrawImageRect(
                back.image,
                Lark::Rect{Lark::TruncateToInt(panelX) + back.offsetX, Lark::TruncateToInt(panelY) + back.offsetY,
                           back.sourceRect.width, back.sourceRect.height},
                back.sourceRect);
    }
    if (wishIcon.image != nullptr) {
        Lark::Transform identity;
        const CFloatPoint centre = GetWishIconPosition();
        g->DrawImageTransform(wishIcon.image, &identity, wishIcon.sourceRect, centre.x, centre.y);
    }
    if (panelScene != nullptr) {
        // The face scene has its own coordinates, so it is given the panel's position before each
        // draw to travel with it. Drawn last, it lies over background and icon.
        panelScene->SetScrollOffset(panelX, panelY);
        panelScene->Draw(g);
    }
}
