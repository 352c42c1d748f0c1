/*
 * Moves one alpha value between clear and black and paints it as a black picture stretched over
 * the screen. StartFadeIn and StartFadeOut choose the direction, Update takes the steps, and Draw
 * ends a fade that has reached its limit before it paints. DrawWithAlpha uses the same quad but
 * leaves the fader's alpha and state alone.
 */
#include "game/scenes/CScreenFader.h"

#include <algorithm>

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/GameImageOps.h"

namespace Lark {

namespace {

constexpr float kClear = 0.0f;
constexpr float kBlack = 255.0f;
constexpr int32_t kImageSide = 2;

std::unique_ptr<CScreenFader>& FaderInstance() {
    static std::unique_ptr<CScreenFader> instance;
    return instance;
}

}  // namespace

CScreenFader& CScreenFader::Get() {
    std::unique_ptr<CScreenFader>& instance = FaderInstance();
    if (instance == nullptr) {
        instance = std::make_unique<CScreenFader>();
    }
    return *instance;
}

void CScreenFader::Destroy() {
    FaderInstance().reset();
}

CScreenFader::CScreenFader() : blackImage(std::make_unique<LarkImage>()) {
    blackImage->Create(kImageSide, kImageSide);
    // A created image has no pixels of its own until it is cleared: without them the fill would
    // change nothing and the picture would never be uploaded, so no quad would reach the screen.
    blackImage->Clear();
    FillImage(blackImage.get(), 255, 0, 0, 0);
}

CScreenFader::~CScreenFader() = default;

void CScreenFader::StartFadeIn() {
    state = FadingIn;
    alpha = kBlack;
}

void CScreenFader::StartFadeOut() {
    state = FadingOut;
}

void CScreenFader::Update() {
    // The steps never change, so nothing needs resetting when a fade completes.
    if (state == FadingIn) {
        // From 255, 127 steps of 2 lead to 1 and the 128th is clamped to 0.
        alpha = std::clamp(alpha - kFadeInStep, kClear, kBlack);
    } else if (state == FadingOut) {
        // From 0, 31 steps of 8 lead to 248 and the 32nd is clamped from 256 to 255.
        alpha = std::clamp(alpha + kFadeOutStep, kClear, kBlack);
    }
}

void CScreenFader::EndFinishedFade() {
    // The exact comparison works because the clamps in Update land on these very constants.
    if ((state == FadingOut && alpha == kBlack) || (state == FadingIn && alpha == kClear)) {
        state = Idle;
    }
}

void CScreenFader::Draw(Graphics* g) {
    EndFinishedFade();
    if (alpha != kClear) {
        DrawQuad(g, alpha);
    }
}

void CScreenFader::DrawWithAlpha(Graphics* g, float shadeAlpha) {
    const float clamped = std::clamp(shadeAlpha, kClear, kBlack);
    if (clamped != kClear) {
        DrawQuad(g, clamped);
    }
}

void CScreenFader::DrawQuad(Graphics* g, float quadAlpha) {
    if (g == nullptr) {
        return;
    }
    g->SetTintImages(true);
    g->SetDrawMode(Graphics::DrawModeNormal);
    // The cast drops the fraction, so an alpha of 0.5 is drawn as 0.
    g->SetColor(Color(255, 255, 255, static_cast<int32_t>(quadAlpha)));
    g->SetLinearFiltering(false);
    const float savedX = g->translateX;
    const float savedY = g->translateY;
    // The quad must start at the screen's corner wherever the caller has moved the origin, which
    // is put back afterwards.
    g->translateX = 0;
    g->translateY = 0;
    g->DrawImageStretched(blackImage.get(), 0, 0, gScreenSize[0], gScreenSize[1]);
    g->translateX = savedX;
    g->translateY = savedY;
    g->SetTintImages(false);
}

void CScreenFader::ReleaseImage() {
    blackImage.reset();
}

}  // namespace Lark
