/*
 * Shows a row of pictures, with the current step encoded in fadeProgress and holdTime instead of a
 * named state. While the window is active and the screen fader idle, each update takes one branch
 * of Advance: fade, hold, begin the fade-out, or request the next board. A fade with holdTime 0
 * opens a picture, and one with the full holdTime closes it. MouseDown skips ahead by writing the
 * same two fields.
 */
#include "game/scenes/CSplashScreen.h"

#include <algorithm>
#include <string>

#include "framework/app/UpdateStep.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkLog.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/CGameApp.h"
#include "game/app/xml/MissingResources.h"
#include "game/scenes/CScreenFader.h"

namespace Lark {

bool gSplashesPending = true;

namespace {

constexpr float kSplashScreenOpaque = 255.0f;

}  // namespace

CSplashScreen::CSplashScreen(const std::string& boardPath) : CBaseBoard(boardPath, true) {
    // Cleared before the application check, so it holds even when no picture can be loaded.
    gSplashesPending = false;
    if (gGameApp == nullptr) {
        return;
    }
    if (LarkImage* const first = gGameApp->GetImage(Format("splashes/splash_%i", 1), false).image) {
        splashes.push_back(first);
        laterSplashesPending = true;
    }
}

size_t CSplashScreen::GetSplashCount() const {
    FindLaterSplashes();
    return splashes.size();
}

void CSplashScreen::FindLaterSplashes() const {
    if (!laterSplashesPending || gGameApp == nullptr) {
        return;
    }
    // Cleared before the search, so a search that finds nothing is not repeated.
    laterSplashesPending = false;
    for (int32_t number = 2; number <= kMaxSplashes; ++number) {
        // The pictures end at the first one missing.
        const MissingResourceProbe probe;
        LarkImage* const image = gGameApp->GetImage(Format("splashes/splash_%i", number), false).image;
        if (image == nullptr) {
            break;
        }
        splashes.push_back(image);
    }
}

void CSplashScreen::Update() {
    CBaseBoard::Update();
    // A frozen board has been replaced.
    if (frozen) {
        return;
    }
    if (IsGameWindowActive() && CScreenFader::Get().IsIdle()) {
        Advance();
    }
    TracePhase();
}

void CSplashScreen::Advance() {
    // The first picture stands still from here on: the time to load the others.
    if (fadeProgress >= 1) {
        FindLaterSplashes();
    }
    if (fadeProgress < 1) {
        UpdateFade();
    } else if (holdTime < kHoldTime) {
        // The cap makes the hold end exactly on kHoldTime, which UpdateFade and IsFadingOut
        // compare for equality.
        holdTime = std::min(holdTime + kUpdateSeconds, kHoldTime);
    } else if (static_cast<size_t>(currentSplash) + 1 < splashes.size()) {
        // The fade-out to black; the next picture then fades in.
        fadeProgress = 0;
    } else if (!nextRequested) {
        // The last picture has no fade-out of its own. With no pictures at all, the fade and the
        // hold still run before this request.
        RequestBoard(kStartCutScene, 0);
        nextRequested = true;
    }
}

void CSplashScreen::UpdateFade() {
    fadeProgress = std::min(fadeProgress + kUpdateSeconds, 1.0f);
    // In before the hold, out after it.
    const float direction = holdTime == 0 ? -1.0f : (holdTime == kHoldTime ? 1.0f : 0.0f);
    // Shade starts at 0, so the first picture's opening fade is clamped there and changes nothing;
    // later pictures open from the 1 that the previous fade-out left.
    shade = std::clamp(shade + direction * kUpdateSeconds, 0.0f, 1.0f);
    // Only a closing fade moves on. An opening one stops with progress 1 and holdTime 0, which
    // sends Advance to the hold.
    if (direction > 0 && fadeProgress >= 1) {
        ++currentSplash;
        holdTime = 0;
        fadeProgress = 0;
    }
}

void CSplashScreen::Draw(Graphics* g) {
    if (frozen || g == nullptr) {
        return;
    }
    CBaseBoard::Draw(g);
    if (currentSplash >= 0 && static_cast<size_t>(currentSplash) < splashes.size()) {
        g->DrawImage(splashes[static_cast<size_t>(currentSplash)], 0, 0);
    }
    CScreenFader::Get().DrawWithAlpha(g, shade * kSplashScreenOpaque);
}

void CSplashScreen::MouseDown(int32_t /*x*/, int32_t /*y*/, int32_t /*code*/) {
    // A fade-out runs to its end: begun again at every click, it would hold the screen black for
    // as long as the player clicks.
    if (IsFadingOut()) {
        return;
    }
    // These are the values at the end of a hold, so the next Advance starts the fade-out or, on
    // the last picture, requests the board. Shade is left alone: a click at shade 0.4 darkens from
    // 0.4 without a jump.
    holdTime = kHoldTime;
    fadeProgress = 1;
}

bool CSplashScreen::IsFadingOut() const {
    return holdTime == kHoldTime && fadeProgress < 1;
}

CSplashScreen::Phase CSplashScreen::GetPhase() const {
    if (nextRequested || IsFadingOut()) {
        return Phase::fadingOut;
    }
    return shade > 0 || !CScreenFader::Get().IsIdle() ? Phase::fadingIn : Phase::fullColour;
}

void CSplashScreen::TracePhase() {
    const Phase phase = GetPhase();
    // tracedPhase starts as none, which GetPhase never returns, so the first call always logs.
    if (phase == tracedPhase && currentSplash == tracedSplash) {
        return;
    }
    tracedPhase = phase;
    tracedSplash = currentSplash;
    const char* const said =
            phase == Phase::fadingIn ? "fading in" : (phase == Phase::fullColour ? "at full colour" : "fading out");
    LogMessage("Splash: picture %i %s at update %u (%.1f ms of the application clock)", currentSplash + 1, said,
               gGameApp != nullptr ? gGameApp->GetUpdateCount() : 0u,
               gGameApp != nullptr ? gGameApp->GetUpdateTime() : 0.0);
}

}  // namespace Lark
