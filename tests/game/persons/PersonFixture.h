#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameImageFiles.h"
#include "game/app/maths/CWayPoint.h"
#include "game/persons/CPerson.h"
#include "support/FakeLevelContext.h"

// A started application over a program folder of the test's own and a level stand-in with the
// way points 1, 2 and 3. Frames are written by each test as numbered pictures.
class PersonTest : public testing::Test, protected GameImageFiles {
protected:
    PersonTest();

    // Writes count pictures base0000.png, base0001.png ... of 8 x 12 pixels under
    // images/persons/<kind>/.
    void Frames(const std::string& kind, const std::string& base, int32_t count);
    std::unique_ptr<CPerson> Make(const std::string& kind, const std::vector<int32_t>* ids = nullptr);
    // The game's random requests are answered with these values, in order.
    void ScriptRandoms(const std::vector<float>& values);

    FakeLevelContext level;
    std::vector<std::unique_ptr<CWayPoint>> points;
};
