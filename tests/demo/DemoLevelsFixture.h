#pragma once

#include <gtest/gtest.h>

#include "game/app/CGameApp.h"
#include "game/scenes/CParticleDevice.h"
#include "support/AppEnvironment.h"
#include "support/RecordingGraphic.h"

// The game started over a copy of the demo's program folder, with its particle effects, for checks
// that run the game's own level start on the demo's maps and load the town's scenes.
class DemoLevels : public testing::Test, protected AppEnvironment {
protected:
    DemoLevels();
    ~DemoLevels() override;

    // Pictures have their files' sizes: the places of buildings and producers follow from them.
    RecordingGraphic::RealSizes realSizes;
    Lark::CGameApp app;
    Lark::CParticleDevice device{1024, 768, nullptr};
};
