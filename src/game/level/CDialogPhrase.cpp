/*
 * Turns one element of a dialog file into a phrase and works out its timing from the length of its
 * text. Read starts from the defaults in the class and overwrites only what the element names,
 * building the optional arrow on the way. GetShownShare then turns the talk time that has run into
 * the part of the text to reveal.
 */
#include "game/level/CDialogPhrase.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "game/app/CGameApp.h"
#include "game/app/text/GameTextUtils.h"
#include "game/app/xml/CXmlNode.h"
#include "game/app/xml/GameXmlAttributes.h"
#include "game/scenes/CDrawableObject.h"

using Lark::CDrawableObject;
using Lark::CXmlAttribute;
using Lark::CXmlNode;

namespace {

constexpr float kShowTimePerCharacter = 0.15f;
constexpr float kMinShowTime = 7;
constexpr float kTalkTimePerCharacter = 0.025f;

// A coordinate or angle from the file: NaN reads as 0, the rest is kept near the screen.
float Bounded(float value) {
    // Needs its own test: every comparison with NaN is false, so the clamp would let it through.
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, -CDialogPhrase::kMaxCoordinate, CDialogPhrase::kMaxCoordinate);
}

// Integers written for booleans: 0 false, any other number true.
void ReadFlag(const CXmlNode& element, const char* name, bool& flag) {
    // An absent attribute must not read as 0, since some flags, such as skipByTime, are true by
    // default.
    if (element.FindAttribute(name) != nullptr) {
        flag = Lark::GetIntAttribute(element, name) != 0;
    }
}

std::unique_ptr<CDrawableObject> ReadArrow(const CXmlNode& element, const std::string& image) {
    auto arrow = std::make_unique<CDrawableObject>(image, nullptr);
    std::vector<float> position;
    Lark::SplitFloats(Lark::GetStringAttribute(element, "arrow_pos"), position);
    // Anything but exactly two numbers leaves the arrow at its initial place.
    if (position.size() == 2) {
        arrow->SetPosition(Bounded(position[0]), Bounded(position[1]));
    }
    if (element.FindAttribute("arrow_angle") != nullptr) {
        arrow->SetAngle(Bounded(Lark::ReadDecimalFloat(Lark::GetStringAttribute(element, "arrow_angle"))));
    }
    const CXmlAttribute* const animation = element.FindAttribute("anim_file");
    arrow->SetAnimation(animation != nullptr ? animation->value : CDialogPhrase::kDefaultArrowAnimation, true, true);
    // Starts invisible, like the phrase, whose alpha is 0 at first.
    arrow->SetAlpha(0);
    return arrow;
}

}  // namespace

// These are defined here because the header only declares CDrawableObject, and destroying the
// arrow's unique_ptr needs the complete type.
CDialogPhrase::CDialogPhrase() = default;
CDialogPhrase::~CDialogPhrase() = default;
CDialogPhrase::CDialogPhrase(CDialogPhrase&& other) noexcept = default;
CDialogPhrase& CDialogPhrase::operator=(CDialogPhrase&& other) noexcept = default;

CDialogPhrase CDialogPhrase::Read(const CXmlNode& element) {
    CDialogPhrase phrase;
    // Without this attribute SetText is not called, and both durations stay at 10 s.
    if (const CXmlAttribute* const id = element.FindAttribute("text")) {
        phrase.SetText(Lark::gGameApp != nullptr ? Lark::gGameApp->GetText(Lark::ReadDecimalInt(id->value))
                                                 : std::u16string());
    }
    phrase.specialMarker = Lark::GetStringAttribute(element, "special_marker");
    ReadFlag(element, "skip_by_time", phrase.skipByTime);
    ReadFlag(element, "skip_by_click", phrase.skipByClick);
    ReadFlag(element, "need_persons_update", phrase.needPersonsUpdate);
    ReadFlag(element, "modal", phrase.modal);
    ReadFlag(element, "letter_phrase", phrase.letterPhrase);
    if (const CXmlAttribute* const image = element.FindAttribute("arrow_image")) {
        phrase.arrow = ReadArrow(element, image->value);
    }
    return phrase;
}

void CDialogPhrase::SetText(std::u16string newText) {
    text = std::move(newText);
    const float characters = static_cast<float>(text.size());
    // 40 characters would give 6 s and are raised to 7; 60 give 9 s, with 1.5 s of talk.
    showTime = std::max(kShowTimePerCharacter * characters, kMinShowTime);
    talkDuration = kTalkTimePerCharacter * characters;
}

float CDialogPhrase::GetShownShare() const {
    // An empty text has a talk time of 0; this avoids dividing by it and counts the text as fully
    // shown.
    if (talkDuration <= 0) {
        return 1;
    }
    return std::clamp(talkElapsed / talkDuration, 0.0f, 1.0f);
}
