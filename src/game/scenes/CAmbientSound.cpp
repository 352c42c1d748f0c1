/*
 * Runs a board sound on one of three courses chosen by its XML flags: a loop, a start after a
 * countdown, or a one-shot repeated after random waits. ReadXml sets the path and flags that the
 * rest depends on; Update then advances countdowns, fades and repeats by one fixed step. The slot
 * of the last play links the record to the application's sounds, and because slots can pass to
 * other sounds, Stop and FadeOut compare names before acting.
 */
#include "game/scenes/CAmbientSound.h"

#include <algorithm>

#include "framework/app/UpdateStep.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/MersenneTwister.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/NameTables.h"
#include "game/app/text/GameTextUtils.h"
#include "game/app/xml/CXmlNode.h"

namespace Lark {

namespace {

// A play-on-start sound never starts in the reading update itself.
constexpr float kShortestStartDelay = 0.01f;

float FloatAttribute(const CXmlNode& element, const char* name, float fallback) {
    const CXmlAttribute* const attribute = element.FindAttribute(name);
    return attribute != nullptr ? ReadDecimalFloat(attribute->value) : fallback;
}

bool FlagAttribute(const CXmlNode& element, const char* name) {
    const CXmlAttribute* const attribute = element.FindAttribute(name);
    return attribute != nullptr && ReadDecimalInt(attribute->value) != 0;
}

}  // namespace

void CAmbientSound::ReadXml(const CXmlNode& element) {
    const CXmlAttribute* const pathAttribute = element.FindAttribute("path");
    const std::string normalized = NormalizePath(pathAttribute != nullptr ? pathAttribute->value : std::string());
    path = PathFolder(normalized, true) + PathFileName(normalized, true);
    looped = FlagAttribute(element, "looped");
    // play_on_start="0" reads like an absent attribute: its loop starts at once instead of never.
    playOnStart = FlagAttribute(element, "play_on_start");
    if (playOnStart) {
        playOnStartDelay = FloatAttribute(element, "delay_before_play_on_start", 0);
        if (playOnStartDelay == 0) {
            playOnStartDelay = kShortestStartDelay;
        }
    }
    if (gGameApp == nullptr) {
        return;
    }
    if (!looped && !playOnStart) {
        minWait = FloatAttribute(element, "min_wait", minWait);
        maxWait = FloatAttribute(element, "max_wait", maxWait);
        PickNextWait();
        // Loads the sample silently, so that the first repeat finds it.
        gGameApp->PlaySound(path, false, 0, kMaxCopies, nullptr);
        return;
    }
    if (playOnStartDelay > 0) {
        return;
    }
    if (!looped) {
        slot = gGameApp->PlaySound(path, false, GetPlayVolume(), kMaxCopies, nullptr);
    } else if (gGameApp->IsSoundPlayingByName(path, &slot)) {
        // The previous board left this loop running: carry it on instead of starting a copy.
        gGameApp->PreloadSound(path, GetPlayVolume());
    } else {
        slot = gGameApp->PlaySound(path, true, GetPlayVolume(), kMaxCopies, nullptr);
    }
}

void CAmbientSound::Update() {
    if (startDelay > 0) {
        startDelay -= kUpdateSeconds;
        return;
    }
    // The flag stays set once the sound has started, so a one-shot of this kind never reaches the
    // repeat timer.
    if (playOnStart) {
        UpdatePlayOnStart();
        return;
    }
    UpdateFade();
    if (!looped) {
        UpdateRepeat();
    }
}

void CAmbientSound::UpdatePlayOnStart() {
    if (playOnStartDelay <= 0) {
        return;
    }
    // Once the countdown drops to 0 or below, the test above turns back later calls, so there is a
    // single attempt even if no sound comes of it.
    playOnStartDelay -= kUpdateSeconds;
    if (playOnStartDelay > 0 || gGameApp == nullptr) {
        return;
    }
    if (looped && gGameApp->IsSoundPlayingByName(path, nullptr)) {
        return;
    }
    slot = gGameApp->PlaySound(path, looped, GetPlayVolume(), kMaxCopies, nullptr);
}

// Volume moves in a straight line: a fade-in at speed 0.5 adds 0.005 per update and needs about
// 198 updates, two seconds, from 0.01 to 1. The clamps land exactly on 1 and 0, which is what ends
// each fade.
void CAmbientSound::UpdateFade() {
    if (fadingIn) {
        volume = std::min(volume + fadeInSpeed * kUpdateSeconds, 1.0f);
        if (gGameApp != nullptr) {
            gGameApp->SetSoundVolume(slot, GetPlayVolume());
        }
        fadingIn = volume < 1.0f;
    } else if (fadingOut) {
        volume = std::max(volume - fadeOutSpeed * kUpdateSeconds, 0.0f);
        if (gGameApp != nullptr) {
            gGameApp->SetSoundVolume(slot, GetPlayVolume());
        }
        if (volume <= 0) {
            fadingOut = false;
            if (gGameApp != nullptr) {
                gGameApp->StopSound(slot);
            }
            finished = finished || removeWhenStopped;
        }
    }
}

// Time runs from the start of the previous play, not from its end, and a new wait is drawn even if
// the play was refused.
void CAmbientSound::UpdateRepeat() {
    timeSinceLastPlay += kUpdateSeconds;
    if (!(nextWait < timeSinceLastPlay)) {
        return;
    }
    if (gGameApp != nullptr) {
        gReuseSoundOnce = true;
        slot = gGameApp->PlaySound(path, false, GetPlayVolume(), kMaxCopies, nullptr);
        // A refused play leaves the request behind; it must not reach an unrelated sound.
        gReuseSoundOnce = false;
    }
    timeSinceLastPlay = 0;
    PickNextWait();
}

void CAmbientSound::PickNextWait() {
    // The framework's own generator: repeat waits are not part of a recorded play-through.
    nextWait = minWait + RandomFloat(maxWait - minWait);
}

void CAmbientSound::Play() {
    if (!path.empty() && gGameApp != nullptr) {
        slot = gGameApp->PlaySound(path, looped, GetPlayVolume(), kMaxCopies, nullptr);
    }
}

void CAmbientSound::StartFadeIn(float speed) {
    if (path.empty()) {
        return;
    }
    fadingIn = true;
    fadeInSpeed = speed;
    // At the ambient level this gives 0.01 x 70 = 0.7, truncated to 0, so the sound starts at
    // volume 0.
    volume = 0.01f;
    if (gGameApp != nullptr) {
        slot = gGameApp->PlaySound(path, looped, GetPlayVolume(), kMaxCopies, nullptr);
    }
}

// Slots are reused, so the name is compared before this record touches one. The order matters: -1
// and a null application are ruled out before the name is asked for, and a true result lets
// callers use gGameApp without testing it.
bool CAmbientSound::SlotHoldsPath() const {
    return slot != -1 && gGameApp != nullptr && PathsEqual(gGameApp->GetSoundName(slot), path);
}

void CAmbientSound::Stop() {
    if (SlotHoldsPath()) {
        gGameApp->StopSound(slot);
    }
    finished = finished || removeWhenStopped;
}

void CAmbientSound::FadeOut(float speed) {
    if (!looped) {
        Stop();
    } else if (SlotHoldsPath()) {
        // UpdateFade does the actual lowering. Speed 2 takes full volume to 0 in about 50 updates,
        // half a second.
        fadingOut = true;
        fadeOutSpeed = speed;
    }
}

}  // namespace Lark
