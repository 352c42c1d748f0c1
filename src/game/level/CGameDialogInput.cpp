// What the running dialog does with board clicks, HUD presses and tutorial events: a tutorial
// step's marker names the object it waits for, and only that object ends the step.

#include <string_view>

#include "game/level/CGameDialog.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"
#include "game/world/CInteractionObj.h"

namespace {

// How a marker chooses the object its phrase requires.
enum class Required {
    // No required object: a target, when the owner set one, is the only object let through.
    None,
    TypeName,
    FullTypeName,
    Target,
    // The target for a click, but not for hovering.
    TargetOnClick,
    Wolf,
};

struct MarkerRule {
    std::string_view marker;
    Required required;
    std::string_view name;
};

constexpr MarkerRule kMarkerRules[] = {
        {"tutorial_click_on_broken_bridge", Required::TypeName, "bridge"},
        {"tutorial_click_on_research_point", Required::Target, ""},
        {"tutorial_click_on_main_building", Required::TypeName, "camp"},
        {"tutorial_select_gold_mine", Required::TargetOnClick, ""},
        {"tutorial_select_bridge_rope", Required::TargetOnClick, ""},
        {"tutorial_wolf", Required::Wolf, ""},
        {"select_fish_river", Required::FullTypeName, "fish_river_mirror"},
        {"tutorial_golden_foundry", Required::FullTypeName, "golden_foundry"},
        {"minigame_tutorial", Required::FullTypeName, "luggage_01"},
};

MarkerRule RuleFor(const std::string& marker) {
    for (const MarkerRule& rule : kMarkerRules) {
        if (rule.marker == marker) {
            return rule;
        }
    }
    return {marker, Required::None, ""};
}

// Whether the object is the one the rule requires; a target rule takes a null object for a null
// target.
bool IsRequired(const MarkerRule& rule, const CInteractionObj* object, const CDialogPhrase& phrase) {
    switch (rule.required) {
        case Required::TypeName:
            return object != nullptr && object->baseType == rule.name;
        case Required::FullTypeName:
            return object != nullptr && object->typeName == rule.name;
        case Required::Target:
        case Required::TargetOnClick:
            return object == phrase.target;
        case Required::Wolf:
            return object != nullptr && object->person != nullptr && object->person->IsWolf();
        case Required::None:
            break;
    }
    return false;
}

}  // namespace

bool CGameDialog::HandleClick(CInteractionObj* object) {
    CDialogPhrase* const phrase = GetCurrentPhrase();
    if (phrase == nullptr || closed) {
        return false;
    }
    if (phrase->skipByClick && !phrase->IsTalking()) {
        phrase->End();
    } else {
        phrase->CompleteText();
    }
    const MarkerRule rule = RuleFor(phrase->specialMarker);
    if (rule.required != Required::None) {
        if (IsRequired(rule, object, *phrase)) {
            phrase->End();
            return false;
        }
        return true;
    }
    if (phrase->target != nullptr) {
        return object != phrase->target;
    }
    return phrase->modal;
}

bool CGameDialog::IsClickAllowed(CInteractionObj* object) const {
    if (object == nullptr) {
        return false;
    }
    const CDialogPhrase* const phrase = GetCurrentPhrase();
    if (phrase == nullptr || closed) {
        return true;
    }
    const MarkerRule rule = RuleFor(phrase->specialMarker);
    if (rule.required != Required::None && rule.required != Required::TargetOnClick) {
        return IsRequired(rule, object, *phrase);
    }
    return phrase->target != nullptr && object == phrase->target;
}

void CGameDialog::OnClickSkip() {
    CDialogPhrase* const phrase = GetCurrentPhrase();
    if (phrase == nullptr) {
        return;
    }
    if (!phrase->skipByClick) {
        phrase->CompleteText();
    } else if (phrase->IsTalking()) {
        phrase->End();
    }
}

void CGameDialog::OnWorkerAdded(CBuilding* building) {
    CDialogPhrase* const phrase = GetCurrentPhrase();
    if (phrase == nullptr || building == nullptr) {
        return;
    }
    if ((building->baseType == "gold_mine" && phrase->specialMarker == "tutorial_click_add_worker") ||
        (building->baseType == "bridge_rope" && phrase->specialMarker == "tutorial_click_add_worker_bridge_rope")) {
        phrase->End();
    }
}

void CGameDialog::OnWolfTutorial() {
    if (CDialogPhrase* const phrase = GetCurrentPhrase();
        phrase != nullptr && phrase->specialMarker == "tutorial_wolf") {
        phrase->End();
    }
}

void CGameDialog::OnWorkerBought() {
    if (CDialogPhrase* const phrase = GetCurrentPhrase();
        phrase != nullptr && phrase->specialMarker == "tutorial_buy_worker") {
        phrase->End();
    }
}
