#include "game/world/BuildingFixture.h"

#include "framework/core/LarkFormat.h"
#include "game/app/rules/GameRules.h"

BuildingTest::BuildingTest() {
    for (const char* marker : {"path", "queue_marker", "worker_icon", "button_upgrade", "remove_by_robber_path",
                               "info_panel_pos", "interaction_dircetion_marker", "y_sort_pos", "obstacle_path"}) {
        Image(std::string("images/markers/") + marker + ".png", 4, 4);
    }
    Image("images/buildings/common/selection.png", 140, 140);
    Image("images/buildings/common/mouse_over.png", 140, 140);
    Image("images/test/place.png", 128, 128);
    Image("images/no_image.png", 8, 8);
    Start();
    level.sceneBoard = &levelBoard;
}

// These switches are global and outlive the fixture, so a test that turns one on would otherwise
// change the tests after it.
BuildingTest::~BuildingTest() {
    Lark::gUseSeasonVariants = false;
    Lark::gDeferActionEmitters = false;
}

void BuildingTest::Layout(const std::string& type, const std::string& folder, const std::string& objects) {
    // The objects are inserted unescaped, so they must already be well-formed elements; several
    // results of Object() can simply be joined.
    program.write("data/buildings/" + type + "/" + folder + "/back.xml", "<layout>" + objects + "</layout>");
}

std::string BuildingTest::Object(const std::string& image, float x, float y, const std::string& more) {
    return Lark::Format("<Object image=\"%s\" center_pos=\"%g %g\" %s/>", image, static_cast<double>(x),
                        static_cast<double>(y), more);
}

Lark::CDrawableObject& BuildingTest::SceneObject(float x, float y, const std::string& command) {
    // Each object has its own allocation, so returned references stay valid when the vector grows.
    sceneObjects.push_back(std::make_unique<Lark::CDrawableObject>("images/test/place", nullptr));
    Lark::CDrawableObject& object = *sceneObjects.back();
    object.SetPosition(x, y);
    object.secondCommand = command;
    return object;
}

std::unique_ptr<CBuilding> BuildingTest::Build(const std::string& type, const std::string& state, float x, float y,
                                               const std::string& command) {
    // The building is given plain pointers to the scene object and the level, so it must not be
    // used after the fixture is gone.
    return std::make_unique<CBuilding>(&SceneObject(x, y, command), type, state, &level);
}

CWayPoint& BuildingTest::WayPoint(float x, float y, bool blocked, int32_t id) {
    points.push_back(std::make_unique<CWayPoint>(x, y, id, nullptr));
    points.back()->blocked = blocked ? 1 : 0;
    level.wayPoints.push_back(points.back().get());
    return *points.back();
}

void BuildingTest::Animation(const std::string& path, float seconds, float fps) {
    // Adding 0.5 rounds to the nearest whole frame. The file starts with the last frame's index,
    // not the count: 4 seconds at 10 per second give 40 frames, a first line of 39 and 40 lines of
    // positions.
    const int32_t frames = static_cast<int32_t>(seconds * fps + 0.5f);
    std::string text = Lark::Format("%d\n%g\n", frames - 1, static_cast<double>(fps));
    for (int32_t frame = 0; frame < frames; ++frame) {
        text += "0 0\n";
    }
    program.write(path, text);
}

void BuildingTest::Pictures(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        Image("images/test/" + name + ".png", 8, 8);
    }
}

std::string BuildingTest::Named(const std::string& name, float x, float y, const std::string& more) {
    return Object("images/test/" + name, x, y, more);
}

CBuildingSettings& BuildingTest::NumberedCosts(const std::string& type) {
    CBuildingSettings& settings = Lark::gBuildingSettings[type];
    // The position in this list decides the value: foodRepairCost has index 5 and so costs 6. All
    // twelve differ, so a mixed-up cost shows in a test.
    int32_t* const costs[] = {&settings.goldBuildCost,   &settings.foodBuildCost,   &settings.woodBuildCost,
                              &settings.coalBuildCost,   &settings.goldRepairCost,  &settings.foodRepairCost,
                              &settings.woodRepairCost,  &settings.coalRepairCost,  &settings.goldUpgradeCost,
                              &settings.foodUpgradeCost, &settings.woodUpgradeCost, &settings.coalUpgradeCost};
    for (int32_t index = 0; index < 12; ++index) {
        *costs[index] = index + 1;
    }
    return settings;
}
