/*
 * Starts a game application for each test: it writes a small picture and a particle file,
 * initialises the application and only then publishes it and sets up its particles. The destructor
 * takes this apart again, with the board first and the global pointer cleared after shutdown.
 */
#include "game/scenes/BoardGameFixture.h"

#include <cstdint>

#include <unistd.h>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "game/scenes/CAnimationCache.h"
#include "support/PngFixture.h"

BoardGameFixture::BoardGameFixture() {
    const std::vector<uint8_t> png = PngFixture{2, 2, 6, 8, false, std::vector<uint8_t>(16, 255)}.encode();
    program.write("images/particles/dot.png", std::string(png.begin(), png.end()));
    std::string emitters;
    for (const char* name : {"fire", "smoke", "weather_rain_1", "weather_rain_2"}) {
        emitters += Lark::Format("<emitter name=\"%s\" texture=\"dot.png\" rate=\"50\" loop=\"1\"/>", name);
    }
    program.write("particles/demo.ptc", "<particles>" + emitters + "</particles>");
    // Process id and counter together keep titles distinct, both within one run and between test
    // processes running side by side.
    static int32_t started = 0;
    app.SetTitle(Lark::WidenString(Lark::Format("BoardGameFixture-%d-%d", getpid(), ++started)));
    EXPECT_TRUE(app.Init());
    Lark::gGameApp = &app;
    app.SetUpParticles(device);
    device.SetGraphics(&g);
    Lark::gSceneScale = {1, 1};
    Lark::gScreenShake = {};
    CAnimationCache::Destroy();
}

BoardGameFixture::~BoardGameFixture() {
    // The board hands its emitters back to the application it was made with.
    boardHolder.reset();
    device.SetGraphics(nullptr);
    app.Shutdown();
    app.DeleteQueuedWidgets();
    Lark::gGameApp = nullptr;
    CAnimationCache::Destroy();
}

void BoardGameFixture::ScriptRandoms(const std::vector<float>& values) {
    for (const float value : values) {
        app.RecordRandom(value);
    }
    // Replay is switched on only after all values are recorded.
    app.SetReplaying(true);
}

std::vector<DrawnCall> BoardGameFixture::TakeParticleDraws() {
    std::vector<DrawnCall> draws;
    for (const DrawnCall& call : g.calls) {
        if (call.what == "mesh") {
            draws.push_back(call);
        }
    }
    // Drops the other recorded calls too, so the next take starts from nothing.
    g.calls.clear();
    return draws;
}
