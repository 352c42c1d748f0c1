#pragma once

#include <cstdint>
#include <string>

#include "game/app/CGameApp.h"
#include "support/AppEnvironment.h"
#include "support/RecordingGraphic.h"

// A started game application over a program folder of the test's own, with the rules at their
// defaults and no season override; Image writes opaque PNG pictures into the folder, and pictures
// take the size of their files.
class GameImageFiles : protected AppEnvironment {
protected:
    GameImageFiles();
    ~GameImageFiles();

    // Writes a width x height PNG at the path (relative to the program folder).
    void Image(const std::string& path, int32_t width, int32_t height);
    void Start();
    // Ann, the active profile, with results for levels 1 to level - 1.
    void AtLevel(int32_t level);

    RecordingGraphic::RealSizes realSizes;
    Lark::CGameApp app;
};
