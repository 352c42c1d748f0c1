#pragma once

#include <gtest/gtest.h>

#include "game/app/CGameApp.h"
#include "support/AppEnvironment.h"
#include "support/RecordingGraphic.h"

// The game started over a copy of the demo's program folder, for checks that run the game's own
// level start on the demo's maps.
class DemoLevels : public testing::Test, protected AppEnvironment {
protected:
    DemoLevels();
    ~DemoLevels() override;

    // Pictures have their files' sizes: the places of buildings and producers follow from them.
    RecordingGraphic::RealSizes realSizes;
    Lark::CGameApp app;
};
