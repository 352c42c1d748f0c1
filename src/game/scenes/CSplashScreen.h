#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/scenes/CBaseBoard.h"

namespace Lark {

class Graphics;
class LarkImage;

// The first board a new player sees: the pictures "splashes/splash_1" to "splash_10" (up to the
// first one missing), each fading in from black, holding for three seconds and fading out to
// black; a click ends the fade-in or the hold at once. After the last picture it asks for the
// start cut scene, once. Its board type is 7. Times are seconds, stepped by 0.01 per update, so a
// fade takes one second.
class CSplashScreen : public CBaseBoard {
public:
    static constexpr int32_t kMaxSplashes = 10;
    static constexpr float kHoldTime = 3.0f;
    static constexpr const char* kStartCutScene = "data/cut_scenes/start_cut_scene/start_cut_scene.xml";

    // The fader starts its fade-in and gSplashesPending is cleared; the pictures come from the
    // application's image map (no placeholder), which keeps them. Only the first is loaded here:
    // the others are looked for once the first has faded in (or when they are counted), so that
    // the first frame does not wait for them.
    explicit CSplashScreen(const std::string& boardPath);

    // Waits for the screen fader's own fade-in, then fades, holds and moves on.
    void Update() override;
    // The current picture at (0, 0) under the black shade.
    void Draw(Graphics* g) override;
    // Keys do nothing.
    void KeyDown(int32_t /*key*/) override {}
    // Any button ends the fade-in or the hold: the fade-out starts from the current shade at the
    // next update. A fade-out goes on as it is.
    void MouseDown(int32_t x, int32_t y, int32_t code) override;
    int32_t GetBoardType() override { return 7; }

    // Looks for the pictures after the first when that has not been done yet.
    size_t GetSplashCount() const;
    int32_t GetCurrentSplash() const { return currentSplash; }
    float GetHoldTime() const { return holdTime; }
    float GetFadeProgress() const { return fadeProgress; }
    // 0 (the picture shows) to 1 (black).
    float GetShade() const { return shade; }
    bool IsNextRequested() const { return nextRequested; }
    // Towards black after the hold, before the next picture.
    bool IsFadingOut() const;

    // What the next frame shows of the current picture: coming from black (under the screen
    // fader's fade-in, or its own), at full colour (the first picture's own fade changes nothing
    // on it), or going to black (its fade-out, or the screen fader's once the cut scene is asked).
    enum class Phase { none, fadingIn, fullColour, fadingOut };
    Phase GetPhase() const;

private:
    // The fade, the hold and the move to the next picture, once the screen fader is idle.
    void Advance();
    // Each change of the picture or its phase is one line of the log, written by the update that
    // makes it with the widget manager's count of updates, the game's own clock (10 ms a step), and
    // the time of the application clock the update stands for: "Splash: picture 2 at full colour at
    // update 812 (8160.0 ms of the application clock)".
    void TracePhase();
    void UpdateFade();
    // The pictures after the first, up to the first one missing; once.
    void FindLaterSplashes() const;

    int32_t currentSplash = 0;
    // From the application's image map; not owned. The count finds the later ones, hence mutable.
    mutable std::vector<LarkImage*> splashes;
    mutable bool laterSplashesPending = false;
    float holdTime = 0;
    bool nextRequested = false;
    float fadeProgress = 0;
    float shade = 0;
    Phase tracedPhase = Phase::none;
    int32_t tracedSplash = -1;
};

// True until the first splash screen of the run is built; the town reads it to decide whether it
// shows splashes of its own.
extern bool gSplashesPending;

}  // namespace Lark
