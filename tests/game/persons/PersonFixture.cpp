#include "game/persons/PersonFixture.h"

#include "framework/core/LarkFormat.h"

PersonTest::PersonTest() {
    Start();
    for (int32_t id = 1; id <= 3; ++id) {
        points.push_back(std::make_unique<CWayPoint>(static_cast<float>(id * 100), 50.0f, id, nullptr));
        level.wayPoints.push_back(points.back().get());
    }
}

void PersonTest::Frames(const std::string& kind, const std::string& base, int32_t count) {
    for (int32_t index = 0; index < count; ++index) {
        Image(Lark::Format("images/persons/%s/%s%.4i.png", kind, base, index), 8, 12);
    }
}

std::unique_ptr<CPerson> PersonTest::Make(const std::string& kind, const std::vector<int32_t>* ids) {
    return std::make_unique<CPerson>(&level, nullptr, kind, ids);
}

void PersonTest::ScriptRandoms(const std::vector<float>& values) {
    for (const float value : values) {
        app.RecordRandom(value);
    }
    app.SetReplaying(true);
}
