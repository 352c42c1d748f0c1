// Abilities: their buttons, their use, their charging and working, and the speed factors and frost
// they set.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "framework/app/UpdateStep.h"
#include "framework/core/Color.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/GameRules.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
#include "game/level/CGameDialog.h"
#include "game/level/LevelHudDrawing.h"
#include "game/scenes/CDrawableObject.h"

namespace Lark {

namespace {

// What the board makes of an ability of the rules. A record of another name gets no button.
struct AbilityLook {
    const char* name;
    // Without ".png"; the over, down, disabled and gold (work bar) pictures add their suffixes.
    const char* image;
    // 0 for an empty label.
    int32_t labelText;
    // Null for an ability that starts silently or is no timed ability.
    const char* startSound;
    // Null for an ability without an introduction.
    const char* introductionFlag;
    const char* introductionDialog;
};

constexpr AbilityLook kAbilityLooks[] = {
        {"fast_run", "images/hud/button_run", 230, "sounds/abilities/fast_run_ab_start", "was_fast_run_dialog",
         "data/game_dialogs/level_4_dialog_fast_run.xml"},
        {"fast_work", "images/hud/button_work", 231, "sounds/abilities/fast_work_ab_start", "was_fast_work_dialog",
         "data/game_dialogs/level_7_dialog_fast_work.xml"},
        {"fast_res", "images/hud/button_res", 0, nullptr, nullptr, nullptr},
        {"froze_time", "images/hud/button_froze_time", 232, "sounds/abilities/froze_time_ab_start",
         "was_froze_time_dialog", "data/game_dialogs/level_10_dialog_froze_time.xml"},
        {"drop_resources", "images/hud/button_drop_resources", 233, nullptr, "was_drop_resources_dialog",
         "data/game_dialogs/level_20_dialog_drop_resources.xml"},
};

constexpr const char* kFrozeTime = "froze_time";
constexpr const char* kDropResources = "drop_resources";
constexpr const char* kEndWarningSound = "sounds/abilities/ab_end_work";
constexpr const char* kClickSound = "sounds/button_click";
// The row of buttons is centred on this x, one button every kAbilityButtonStep pixels.
constexpr int32_t kAbilityRowCentre = 512;
constexpr int32_t kAbilityButtonStep = 64;
constexpr int32_t kAbilityRowY = 41;
// The warning that an ability's work ends sounds with this much work left.
constexpr float kEndWarningSeconds = 2;
constexpr float kFrostSpeed = 2;
// The charge bar leaves this margin of the button's picture on each side.
constexpr int32_t kChargeBarMargin = 3;

const AbilityLook* FindLook(const std::string& name) {
    for (const AbilityLook& look : kAbilityLooks) {
        if (name == look.name) {
            return &look;
        }
    }
    return nullptr;
}

LarkImage* AbilityImage(const std::string& name) {
    return gGameApp != nullptr ? gGameApp->GetImage(name, true).image : nullptr;
}

int32_t AbilityWidthOf(const LarkImage* image) {
    return image != nullptr ? image->GetWidth() : 0;
}

int32_t AbilityHeightOf(const LarkImage* image) {
    return image != nullptr ? image->GetHeight() : 0;
}

// A bar's width in whole pixels, lowered to an even number.
int32_t EvenBarWidth(int32_t fullWidth, float part) {
    const auto width = static_cast<int32_t>(std::floor(static_cast<float>(fullWidth) * part));
    return width - width % 2;
}

float StepTowards(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

void CGameBoard::CreateAbilityButtons() {
    RemoveAbilityButtons();
    for (const CAbilitySettings& settings : gAbilities) {
        const AbilityLook* const look = FindLook(settings.name);
        if (look == nullptr || levelNumber < settings.availableLevel || (settings.name == kFrozeTime && !hardMode)) {
            continue;
        }
        const auto id = kFirstAbilityButtonId + static_cast<int32_t>(abilityButtons.size());
        auto button = std::make_unique<CMyButton>(id, this);
        const std::string image = look->image;
        button->SetButtonImage(AbilityImage(image));
        button->SetOverImage(AbilityImage(image + "_over"));
        button->SetDownImage(AbilityImage(image + "_down"));
        button->SetDisabledImage(AbilityImage(image + "_disabled"));
        button->SetDisabled(true);
        button->SetSkipInTree(true);
        if (manager != nullptr) {
            manager->AddWidget(button.get());
        }
        abilityBarImages[button.get()] = AbilityImage(image + "_gold");
        abilities[button.get()] = settings;
        buttonLabels[button.get()] = ButtonLabel{0, look->labelText != 0 ? GameText(look->labelText) : u""};
        abilityButtons.push_back(std::move(button));
    }
    // Left to right in the order of the rules, whatever their positions there.
    std::vector<CMyButton*> row;
    for (const std::unique_ptr<CMyButton>& button : abilityButtons) {
        row.push_back(button.get());
    }
    std::stable_sort(row.begin(), row.end(), [this](CMyButton* left, CMyButton* right) {
        return abilities.at(left).index < abilities.at(right).index;
    });
    const auto count = static_cast<int32_t>(row.size());
    for (int32_t k = 0; k < count; ++k) {
        CMyButton* const button = row[static_cast<size_t>(k)];
        const LarkImage* const normal = button->GetButtonImage();
        button->Resize(kAbilityRowCentre - kAbilityButtonStep / 2 * count + kAbilityButtonStep * k, kAbilityRowY,
                       AbilityWidthOf(normal), AbilityHeightOf(normal));
    }
}

void CGameBoard::RemoveAbilityButtons() {
    for (const std::unique_ptr<CMyButton>& button : abilityButtons) {
        if (button->GetParent() != nullptr) {
            button->GetParent()->RemoveWidget(button.get());
        }
        abilities.erase(button.get());
        buttonLabels.erase(button.get());
        abilityBarImages.erase(button.get());
    }
    abilityButtons.clear();
}

bool CGameBoard::ActivateAbility(int32_t id) {
    const auto used = std::find_if(abilityButtons.begin(), abilityButtons.end(),
                                   [id](const std::unique_ptr<CMyButton>& button) { return button->GetId() == id; });
    if (used == abilityButtons.end()) {
        return false;
    }
    CMyButton* const button = used->get();
    CAbilitySettings& ability = abilities.at(button);
    ability.active = true;
    ability.chargeProgress = 0;
    ability.endWarningPlayed = false;
    ability.workLeft = ability.workTime;
    const float chargeTime = ability.chargeTime;
    button->SetDisabled(true);
    const AbilityLook* const look = FindLook(ability.name);
    if (look != nullptr && look->startSound != nullptr) {
        PlayLevelSound(look->startSound);
    }
    if (ability.name == kFrozeTime) {
        timeFrozen = true;
    } else if (ability.name == kDropResources) {
        PlayLevelSound(kClickSound);
        // The plane is all this ability does: it does not work over time.
        ability.active = false;
        StartSupplyPlane();
        parcelDropped = false;
    }
    if (chargeTime <= 0) {
        return false;
    }
    DrainAbilityCharge(chargeTime);
    return true;
}

void CGameBoard::DrainAbilityCharge(float chargeTime) {
    for (const std::unique_ptr<CMyButton>& button : abilityButtons) {
        CAbilitySettings& ability = abilities.at(button.get());
        ability.chargeProgress = std::max(std::min(ability.chargeProgress, ability.chargeTime) - chargeTime, 0.0f);
        button->SetDisabled(true);
    }
}

void CGameBoard::UpdateAbilities() {
    frostAlpha = std::clamp(frostAlpha + (timeFrozen ? kFrostSpeed : -kFrostSpeed) * kUpdateSeconds, 0.0f, 1.0f);
    // In the order the buttons were made, so that what two abilities do in one update comes out
    // the same on every run.
    for (const std::unique_ptr<CMyButton>& button : abilityButtons) {
        CAbilitySettings& ability = abilities.at(button.get());
        if (!button->IsDisabled() || ability.active) {
            ability.chargeProgress = 0;
            continue;
        }
        ability.chargeProgress += kUpdateSeconds;
        if (ability.chargeTime <= ability.chargeProgress) {
            ability.chargeProgress = 0;
            button->SetDisabled(false);
        }
    }
    // One introduction at a time: of two abilities ready in one update, the second is introduced
    // once the first one's dialog has closed, rather than opening over it.
    for (const std::unique_ptr<CMyButton>& button : abilityButtons) {
        if (gameDialog != nullptr) {
            break;
        }
        if (!button->IsDisabled()) {
            IntroduceAbility(abilities.at(button.get()), *button);
        }
    }
    for (const std::unique_ptr<CMyButton>& button : abilityButtons) {
        if (CAbilitySettings& ability = abilities.at(button.get()); ability.active) {
            UpdateAbilityWork(ability);
        }
    }
    UpdateSpeedFactors();
}

void CGameBoard::IntroduceAbility(const CAbilitySettings& ability, const CMyButton& button) {
    const AbilityLook* const look = FindLook(ability.name);
    // Without a profile nothing would remember that the introduction was seen.
    if (look == nullptr || look->introductionFlag == nullptr || profile == nullptr ||
        profile->GetFlag(look->introductionFlag) == "yes") {
        return;
    }
    profile->SetFlag(look->introductionFlag, "yes");
    gameDialog = OpenGameDialog(look->introductionDialog);
    // The introduction's arrow moves over the button's centre, at the height its file gave it.
    const CDialogPhrase* const first = gameDialog != nullptr ? gameDialog->GetPhrase(0) : nullptr;
    if (first != nullptr && first->arrow != nullptr) {
        PlaceGameDialogArrow(static_cast<float>(button.GetX()) + static_cast<float>(button.GetWidth()) / 2,
                             first->arrow->center.y);
    }
}

void CGameBoard::UpdateAbilityWork(CAbilitySettings& ability) {
    ability.workLeft -= kUpdateSeconds;
    const bool frost = ability.name == kFrozeTime;
    if (frost) {
        frostLeft = ability.workTime > 0 ? std::clamp(ability.workLeft / ability.workTime, 0.0f, 1.0f) : 0.0f;
    }
    if (ability.workLeft <= 0) {
        ability.active = false;
        if (frost) {
            timeFrozen = false;
        }
    }
    if (ability.workLeft <= kEndWarningSeconds && !ability.endWarningPlayed) {
        PlayLevelSound(kEndWarningSound);
        ability.endWarningPlayed = true;
    }
}

void CGameBoard::UpdateSpeedFactors() {
    for (const std::unique_ptr<CMyButton>& button : abilityButtons) {
        const CAbilitySettings& ability = abilities.at(button.get());
        float* factor = nullptr;
        if (ability.name == "fast_run") {
            factor = &runSpeedFactor;
        } else if (ability.name == "fast_work") {
            factor = &workSpeedFactor;
        }
        if (factor != nullptr) {
            *factor = StepTowards(*factor, ability.active ? ability.maxMultValue : 1.0f, kUpdateSeconds);
        }
    }
}

void CGameBoard::DrawAbilityButtons(Graphics* g) {
    g->SetColor(Color::White);
    g->SetTintImages(false);
    g->SetDrawMode(Graphics::DrawModeNormal);
    g->SetLinearFiltering(false);
    for (const std::unique_ptr<CMyButton>& button : abilityButtons) {
        button->DrawAtOwnPosition(g);
        if (button->IsDisabled()) {
            DrawAbilityBar(g, *button, abilities.at(button.get()));
        }
    }
}

void CGameBoard::DrawAbilityBar(Graphics* g, const CMyButton& button, const CAbilitySettings& ability) {
    LarkImage* const normal = button.GetButtonImage();
    const int32_t height = AbilityHeightOf(normal);
    if (ability.active) {
        LarkImage* const gold = abilityBarImages.at(&button);
        const int32_t width =
                ability.workTime > 0 ? EvenBarWidth(AbilityWidthOf(gold), ability.workLeft / ability.workTime) : 0;
        if (width > 0) {
            g->DrawImageRect(gold, Rect{button.GetX(), button.GetY(), width, height}, Rect{0, 0, width, height});
        }
        return;
    }
    const int32_t width = ability.chargeTime > 0 ? EvenBarWidth(AbilityWidthOf(normal) - 2 * kChargeBarMargin,
                                                                ability.chargeProgress / ability.chargeTime)
                                                 : 0;
    if (width > 0) {
        g->DrawImageRect(normal, Rect{button.GetX() + kChargeBarMargin, button.GetY(), width, height},
                         Rect{kChargeBarMargin, 0, width, height});
    }
}

}  // namespace Lark
