#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameImageFiles.h"
#include "game/app/maths/CWayPoint.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "support/FakeLevelContext.h"

// A started application over a program folder of the test's own, with the layout markers as 4 x 4
// pictures, and a level stand-in whose scene is an empty board. Buildings stand on 128 x 128 scene
// objects; layouts and way points are made by each test.
class BuildingTest : public testing::Test, protected GameImageFiles {
protected:
    BuildingTest();
    ~BuildingTest() override;

    // Writes data/buildings/<type>/<folder>/back.xml holding the objects.
    void Layout(const std::string& type, const std::string& folder, const std::string& objects);
    // An Object element of the picture centred at (x, y) of the layout, with further attributes.
    static std::string Object(const std::string& image, float x, float y, const std::string& more = "");
    // A level scene object of 128 x 128 pixels centred at (x, y) with the "command_2" text.
    Lark::CDrawableObject& SceneObject(float x, float y, const std::string& command = "");
    std::unique_ptr<CBuilding> Build(const std::string& type, const std::string& state, float x = 300, float y = 400,
                                     const std::string& command = "");
    // A way point of the level at (x, y).
    CWayPoint& WayPoint(float x, float y, bool blocked = false, int32_t id = 0);
    // The costs of the type count up from 1 in the order gold, food, wood, coal: building 1 to 4,
    // repairing 5 to 8, upgrading 9 to 12. The type's settings, for more.
    static CBuildingSettings& NumberedCosts(const std::string& type);
    // A key-frame animation at the path (".anm" included) of seconds x fps frames standing still.
    void Animation(const std::string& path, float seconds, float fps = 10);
    // An 8 x 8 picture for each name under images/test/, so that layouts can hold objects of
    // those names.
    void Pictures(const std::vector<std::string>& names);
    // An Object element of the picture images/test/<name> at (x, y) of the layout.
    static std::string Named(const std::string& name, float x = 64, float y = 64, const std::string& more = "");

    FakeLevelContext level;
    Lark::CBaseBoard levelBoard{"data/level.xml", false};
    std::vector<std::unique_ptr<CWayPoint>> points;
    std::vector<std::unique_ptr<Lark::CDrawableObject>> sceneObjects;
};
