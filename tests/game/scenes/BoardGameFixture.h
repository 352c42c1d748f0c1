#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/CGameApp.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CParticleDevice.h"
#include "game/scenes/SceneObjectFixture.h"
#include "support/AppEnvironment.h"

// A started game application with the particle emitters "fire", "smoke", "weather_rain_1" and
// "weather_rain_2" (all repeating), published as gGameApp, drawing its particles into a recording
// drawing context; and a board without a file. Scripted randoms answer the game's random requests
// in the order given.
class BoardGameFixture : public testing::Test, protected AppEnvironment {
protected:
    BoardGameFixture();
    ~BoardGameFixture() override;

    // The game's random requests are answered with these values, in order.
    void ScriptRandoms(const std::vector<float>& values);
    // Particle draws (batches of triangles) recorded since the last call.
    std::vector<DrawnCall> TakeParticleDraws();

    Lark::CGameApp app;
    Lark::CParticleDevice device{1024, 768, nullptr};
    RecordingGraphics g;
    std::unique_ptr<Lark::CBaseBoard> boardHolder = std::make_unique<Lark::CBaseBoard>("data/board.xml", false);
    Lark::CBaseBoard& board = *boardHolder;
};
