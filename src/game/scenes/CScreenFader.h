#pragma once

#include <cstdint>
#include <memory>

namespace Lark {

class Graphics;
class LarkImage;

// The one black quad over the whole 1024 x 768 screen: it fades a new board in from black and an
// ending board out to black, and boards borrow it as a shade (behind dialogs, for weather
// darkness). The application steps it once per update; the current board draws it last. Alpha
// runs 0 (clear) to 255 (black) and moves by a fixed step per update, so a fade replays exactly.
class CScreenFader {
public:
    enum State : int32_t {
        Idle = 0,
        // Towards alpha 0: the scene appears.
        FadingIn = 1,
        // Towards alpha 255: black.
        FadingOut = 2,
    };
    // Alpha per update.
    static constexpr float kFadeInStep = 2.0f;
    static constexpr float kFadeOutStep = 8.0f;

    // The instance, made at the first call.
    static CScreenFader& Get();
    // Deletes the instance (application shutdown); the next Get makes a new one.
    static void Destroy();

    CScreenFader();
    ~CScreenFader();
    CScreenFader(const CScreenFader&) = delete;
    CScreenFader& operator=(const CScreenFader&) = delete;

    // Black at once, then clearing.
    void StartFadeIn();
    // From the current alpha towards black.
    void StartFadeOut();
    void SetAlpha(float value) { alpha = value; }
    float GetAlpha() const { return alpha; }
    int32_t GetState() const { return state; }
    // A fade counts as finished only once its end has been drawn, so a board that waits for the
    // fader to go idle never switches before the black screen was shown.
    bool IsIdle() const { return state == Idle; }

    void Update();
    // Ends a fade whose last step has been reached: the fader is idle from then on.
    void EndFinishedFade();
    // EndFinishedFade, then draws the quad at the fader's alpha.
    void Draw(Graphics* g);
    // The quad at the alpha clamped to 0..255, whatever the fader's own state; nothing at 0.
    void DrawWithAlpha(Graphics* g, float shadeAlpha);
    // Deletes the black image; the fader draws nothing afterwards.
    void ReleaseImage();

private:
    void DrawQuad(Graphics* g, float quadAlpha);

    std::unique_ptr<LarkImage> blackImage;
    float alpha = 255.0f;
    int32_t state = Idle;
};

}  // namespace Lark
