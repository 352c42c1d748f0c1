#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/CGameApp.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "support/AppEnvironment.h"

// A scene object that writes its draws and updates into a shared log instead of drawing. It can
// be hit at its centre within a square of the given half side (0: never hit).
class ProbeObject : public Lark::CDrawableObject {
public:
    ProbeObject(std::string label, int32_t layer, std::vector<std::string>& log, int32_t hitHalfSide = 0);

    bool Draw(Lark::Graphics* g, int32_t layer, Lark::CBaseBoard* board, float sceneAlpha) override;
    void Update(bool hovered) override;

    std::string label;
    std::vector<std::string>& log;
    // Runs at the end of every update.
    std::function<void()> onUpdate;
    // Counts deletions of probes.
    static inline int32_t deleted = 0;
    ~ProbeObject() override { ++deleted; }
};

// A board that writes its layer and after-object hooks into the log and counts the switch and
// loading hooks.
class ProbeBoard : public Lark::CBaseBoard {
public:
    explicit ProbeBoard(std::vector<std::string>& log, const std::string& path = "", bool load = false)
        : CBaseBoard(path, load), log(log) {}

    void DrawLayer(Lark::Graphics* g, int32_t layer) override;
    void DrawAfterObject(Lark::Graphics* g, Lark::CDrawableObject* object) override;
    void BeforeBoardSwitch() override { ++switches; }
    void LevelLoaded() override { ++levelsLoaded; }

    // Adds a probe and returns it.
    ProbeObject* Add(const std::string& label, int32_t layer, int32_t hitHalfSide = 0);

    std::vector<std::string>& log;
    int32_t switches = 0;
    int32_t levelsLoaded = 0;
};

// Boards in a started game: the application is initialised in the environment's program folder
// (under a title no other test process uses, for the single-instance check) and published as
// gGameApp; its sounds go to the recording sound backend.
class StartedGameTest : public ::testing::Test, protected AppEnvironment {
protected:
    StartedGameTest();
    ~StartedGameTest() override;

    Lark::CGameApp app;
};
