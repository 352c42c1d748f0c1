/*
 * Provides scene objects and a board that write each draw and update into a shared log, so that
 * tests can check their order, and a fixture that starts and stops a game application.
 */
#include "BoardProbes.h"

#include <utility>

#include <unistd.h>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "game/scenes/CScreenFader.h"

ProbeObject::ProbeObject(std::string label, int32_t layer, std::vector<std::string>& log, int32_t hitHalfSide)
    : CDrawableObject(std::string(), nullptr), label(std::move(label)), log(log) {
    renderQueue = layer;
    fadingIn = false;
    if (hitHalfSide > 0) {
        // An object without a picture has no size; a negative margin grows its hit rectangle.
        collideByRect = true;
        // A half side of 10 gives a margin of -10.
        hitMargin = -hitHalfSide;
    }
}

bool ProbeObject::Draw(Lark::Graphics* /*g*/, int32_t layer, Lark::CBaseBoard* /*board*/, float sceneAlpha) {
    if (layer != renderQueue) {
        return false;
    }
    // Alpha is logged as a whole percentage, cut off: 0.5 gives 50.
    log.push_back("draw " + label + " alpha " + std::to_string(static_cast<int32_t>(sceneAlpha * 100)));
    return true;
}

void ProbeObject::Update(bool hovered) {
    log.push_back("update " + label + (hovered ? " hovered" : ""));
    if (onUpdate) {
        // Runs after the entry is logged, so whatever the callback logs follows it.
        onUpdate();
    }
}

void ProbeBoard::DrawLayer(Lark::Graphics* /*g*/, int32_t layer) {
    log.push_back("layer " + std::to_string(layer));
}

void ProbeBoard::DrawAfterObject(Lark::Graphics* /*g*/, Lark::CDrawableObject* object) {
    // The cast is unchecked, so this board may hold only ProbeObjects.
    log.push_back("after " + static_cast<ProbeObject*>(object)->label);
}

ProbeObject* ProbeBoard::Add(const std::string& label, int32_t layer, int32_t hitHalfSide) {
    auto* const object = new ProbeObject(label, layer, log, hitHalfSide);
    // The probe's constructor passes no board to its base, so it is set here.
    object->board = this;
    AddObject(object);
    return object;
}

StartedGameTest::StartedGameTest() {
    static int32_t started = 0;
    app.SetTitle(Lark::WidenString(Lark::Format("StartedGameTest-%d-%d", getpid(), ++started)));
    EXPECT_TRUE(app.Init());
    Lark::gGameApp = &app;
}

StartedGameTest::~StartedGameTest() {
    Lark::gGameApp = nullptr;
    app.Shutdown();
    Lark::CScreenFader::Destroy();
}
