#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CImageInfo.h"
#include "game/level/CGameBoard.h"
#include "game/level/LevelHudFixture.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"
#include "support/CallLog.h"
#include "support/MainLoopPlay.h"
#include "support/MissingResourceLog.h"
#include "support/RecordingGraphic.h"

// A building's overlays on a demo level as the level draws them: the tutorial arrow that points at
// a building and the attention icon, over the sorted world and under the HUD; and what the scene
// layers hand to the world objects bound to their objects.
namespace {

// A draw as the back end received it, in the order of the whole frame.
struct Draw {
    std::string what;
    float centreX = 0;
    float centreY = 0;
    int32_t alpha = 255;
};

class LevelBuildingOverlays : public LevelHud {
protected:
    // Every recording picture gets a label of its own, so that the trace tells them apart.
    static void LabelPictures() {
        int32_t index = 0;
        for (RecordingGraphic* const graphic : RecordingGraphic::live()) {
            graphic->calls.setLabel("p" + std::to_string(index++));
        }
    }

    static std::string LabelOf(const Lark::CImageInfo& image) {
        if (image.image == nullptr || image.image->GetGraphic() == nullptr) {
            return {};
        }
        return static_cast<RecordingGraphic*>(image.image->GetGraphic())->calls.label();
    }

    // The trace's picture draws of the named images, in order, with the alpha each was tinted
    // with; an image is known by its picture and its place in the picture. A world object's turn
    // over its scene object comes in between, under the name of the call.
    static std::vector<Draw> Draws(const CallTrace& trace,
                                   const std::vector<std::pair<std::string, Lark::CImageInfo>>& named) {
        std::vector<Draw> draws;
        std::map<std::string, int32_t> tints;
        for (const RecordedCall& call : trace.log.calls()) {
            const size_t dot = call.name.find('.');
            const std::string label = call.name.substr(0, dot);
            const std::string operation = call.name.substr(dot + 1);
            if (operation == "setTint") {
                tints[label] = static_cast<int32_t>(std::lround(call.number(3) * 255));
                continue;
            }
            if (operation == "DrawOverSceneObject") {
                draws.push_back({call.name});
                continue;
            }
            if (operation != "drawToQuad") {
                continue;
            }
            for (const auto& [name, image] : named) {
                if (LabelOf(image) == label && call.number(0) == image.sourceRect.x &&
                    call.number(1) == image.sourceRect.y) {
                    const auto tint = tints.find(label);
                    draws.push_back({name, static_cast<float>((call.number(8) + call.number(12)) / 2),
                                     static_cast<float>((call.number(9) + call.number(13)) / 2),
                                     tint != tints.end() ? tint->second : 255});
                    break;
                }
            }
        }
        return draws;
    }

    static std::vector<std::string> Names(const std::vector<Draw>& draws) {
        std::vector<std::string> names;
        for (const Draw& draw : draws) {
            if (names.empty() || names.back() != draw.what) {
                names.push_back(draw.what);
            }
        }
        return names;
    }

    // The pictures of the building's layout, all named after the building.
    static void AddLayout(CBuilding& building, const std::string& name,
                          std::vector<std::pair<std::string, Lark::CImageInfo>>& named) {
        for (Lark::CDrawableObject* const object : building.GetLayoutBoard()->objects) {
            if (object->IsVisible() && object->GetCurrentImage().image != nullptr) {
                named.emplace_back(name, object->GetCurrentImage());
            }
        }
    }

    // A picture added to the level's scene, centred at (x, y).
    Lark::CDrawableObject* AddToScene(const std::string& image, float x, float y) {
        auto object = std::make_unique<Lark::CDrawableObject>(image, nullptr);
        object->SetPosition(x, y);
        Lark::CDrawableObject* const added = object.get();
        board->AddObject(object.release());
        return added;
    }

    // Moves the mouse onto the point, lets the level see it there, and presses it.
    void ClickOn(int32_t x, int32_t y) {
        app.GetWidgetManager()->MouseMove(x, y);
        Frame();
        ClickAt(app, x, y);
    }

    // A point of the building's layout on the screen, clear of the HUD.
    static std::pair<int32_t, int32_t> PointOn(CBuilding& building) {
        const Lark::Rect bounds = building.GetLayoutBoard()->GetBoundsOnScreen();
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
};

// A building and a producer that tell when the scene hands them its object's turn.
class OverDrawnBuilding : public CBuilding {
public:
    OverDrawnBuilding(Lark::CDrawableObject* object, Lark::CGameBoard* board, const std::string& label)
        : CBuilding(object, "farm", "stay", board), log(label) {}
    void DrawOverSceneObject(Lark::Graphics* /*g*/) override { log.record("DrawOverSceneObject"); }
    CallLog log;
};

class OverDrawnProducer : public CResourceProducer {
public:
    OverDrawnProducer(Lark::CDrawableObject* object, Lark::CGameBoard* board, const std::string& label)
        : CResourceProducer(object, board), log(label) {}
    void DrawOverSceneObject(Lark::Graphics* /*g*/) override { log.record("DrawOverSceneObject"); }
    CallLog log;
};

TEST_F(LevelBuildingOverlays, ASitesArrowFadesInWithTheLevelAndGoesWhenThePlayerPicksTheSite) {
    ASSERT_TRUE(Open(1));
    MissingResourceLog missing;
    CBuilding* const farm = BuildingOfType("farm");
    ASSERT_NE(farm, nullptr);
    ASSERT_EQ(board->selectedObject, nullptr);
    farm->ShowTutorialArrow();
    Lark::CDrawableObject* const arrow = farm->tutorialArrow.get();
    ASSERT_NE(arrow, nullptr);
    for (int32_t frame = 0; frame < 10; ++frame) {
        Frame();
    }
    EXPECT_EQ(arrow->GetAlpha(), 20) << "the level's updates bring it in by 2 each";

    // The player presses the site: it is selected and the arrow leaves.
    const auto [x, y] = PointOn(*farm);
    ClickOn(x, y);
    ASSERT_EQ(board->selectedObject, farm);
    EXPECT_TRUE(arrow->IsFadingOut());
    for (int32_t frame = 0; frame < 20; ++frame) {
        Frame();
    }
    EXPECT_FALSE(arrow->IsVisible());

    // Shown again over the selected site, the next press on it sends the arrow away too.
    farm->ShowTutorialArrow();
    Frame();
    EXPECT_TRUE(arrow->IsFadingIn());
    ClickOn(x, y);
    EXPECT_TRUE(arrow->IsFadingOut());

    const std::vector<std::string> unexpected = missing.unexpected();
    EXPECT_TRUE(unexpected.empty()) << ::testing::PrintToString(unexpected);
}

TEST_F(LevelBuildingOverlays, TheArrowAndTheIconAreDrawnOverTheirBuildingUnderTheHudAndNotWhenHidden) {
    ASSERT_TRUE(Open(1));
    MissingResourceLog missing;
    CBuilding* const farm = BuildingOfType("farm");
    ASSERT_NE(farm, nullptr);
    // The icon a building with a dialog of its own gets, 12 left of and 80 above it.
    Lark::CDrawableObject* const icon = AddToScene("images/town_hud/attention_icon", farm->posX - 12, farm->posY - 80);
    icon->SetDrawnByOwner(true);
    farm->attentionIcon = icon;
    farm->ShowTutorialArrow();
    Lark::CDrawableObject* const arrow = farm->tutorialArrow.get();
    ASSERT_NE(arrow, nullptr);
    for (int32_t frame = 0; frame < 200 && arrow->GetAlpha() < 255; ++frame) {
        Frame();
    }
    ASSERT_EQ(arrow->GetAlpha(), 255);

    std::vector<std::pair<std::string, Lark::CImageInfo>> named = {
            {"arrow", arrow->GetCurrentImage()}, {"icon", icon->GetCurrentImage()}, {"hud", board->hudImage}};
    AddLayout(*farm, "farm", named);
    ASSERT_GT(named.size(), 3u) << "the farm shows pictures of its own";
    LabelPictures();
    std::vector<Draw> draws;
    {
        CallTrace trace;
        board->Draw(&g);
        draws = Draws(trace, named);
    }
    const std::vector<std::string> order = Names(draws);
    const auto first = [&](const std::string& name) {
        return std::find(order.begin(), order.end(), name) - order.begin();
    };
    const auto last = [&](const std::string& name) {
        return std::find(order.rbegin(), order.rend(), name).base() - order.begin() - 1;
    };
    ASSERT_LT(first("farm"), static_cast<std::ptrdiff_t>(order.size())) << ::testing::PrintToString(order);
    EXPECT_LT(last("farm"), first("arrow")) << ::testing::PrintToString(order);
    EXPECT_LT(last("arrow"), first("icon")) << ::testing::PrintToString(order);
    EXPECT_LT(last("icon"), first("hud")) << ::testing::PrintToString(order);
    std::vector<Draw> arrows;
    std::vector<Draw> icons;
    for (const Draw& draw : draws) {
        if (draw.what == "arrow") {
            arrows.push_back(draw);
        } else if (draw.what == "icon" && icons.empty()) {
            icons.push_back(draw);
        }
    }
    // Drawn once each: the level's layers leave the icon to the building.
    ASSERT_EQ(arrows.size(), 1u);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(arrows[0].centreX, farm->posX);
    // 70 above the building, less the bounce of its animation (at most 1% of the screen).
    EXPECT_LE(arrows[0].centreY, farm->posY - 70);
    EXPECT_GE(arrows[0].centreY, farm->posY - 70 - 7.68f);
    EXPECT_EQ(arrows[0].alpha, 255);
    EXPECT_NEAR(icons[0].centreX, farm->posX - 12, 1);
    EXPECT_NEAR(icons[0].centreY, farm->posY - 80, 1);

    // Faded out and hidden, neither is drawn; the farm still is.
    farm->HideTutorialArrow();
    for (int32_t frame = 0; frame < 100 && arrow->IsVisible(); ++frame) {
        Frame();
    }
    ASSERT_FALSE(arrow->IsVisible());
    icon->HideAfter(0);
    {
        CallTrace trace;
        board->Draw(&g);
        draws = Draws(trace, named);
    }
    const std::vector<std::string> hidden = Names(draws);
    EXPECT_EQ(std::count(hidden.begin(), hidden.end(), "arrow"), 0) << ::testing::PrintToString(hidden);
    EXPECT_EQ(std::count(hidden.begin(), hidden.end(), "icon"), 0) << ::testing::PrintToString(hidden);
    EXPECT_EQ(std::count(hidden.begin(), hidden.end(), "farm"), 1) << ::testing::PrintToString(hidden);

    const std::vector<std::string> unexpected = missing.unexpected();
    EXPECT_TRUE(unexpected.empty()) << ::testing::PrintToString(unexpected);
}

TEST_F(LevelBuildingOverlays, AfterEachSceneObjectItsProducerElseItsBuildingDrawsOverIt) {
    ASSERT_TRUE(Open(1));
    // Three objects of one layer, drawn in the order they were added: one bound to a building, one
    // bound to a building and a producer, one bound to neither.
    Lark::CDrawableObject* const own = AddToScene("images/hud/checkbox_on", 200, 300);
    Lark::CDrawableObject* const shared = AddToScene("images/hud/checkbox_off", 400, 300);
    Lark::CDrawableObject* const loose = AddToScene("images/hud/line_left", 600, 300);
    shared->name = "pine_tree";
    board->buildings[own] = std::make_unique<OverDrawnBuilding>(own, board, "own_building");
    board->buildings[shared] = std::make_unique<OverDrawnBuilding>(shared, board, "shared_building");
    OverDrawnProducer producer(shared, board, "producer");
    board->producers[shared] = &producer;
    const std::vector<std::pair<std::string, Lark::CImageInfo>> named = {{"own", own->GetCurrentImage()},
                                                                         {"shared", shared->GetCurrentImage()},
                                                                         {"loose", loose->GetCurrentImage()}};
    LabelPictures();
    std::vector<std::string> order;
    {
        CallTrace trace;
        board->CBaseBoard::Draw(&g);
        for (const Draw& draw : Draws(trace, named)) {
            order.push_back(draw.what);
        }
    }
    board->producers.erase(shared);
    EXPECT_EQ(order, (std::vector<std::string>{"own", "own_building.DrawOverSceneObject", "shared",
                                               "producer.DrawOverSceneObject", "loose"}));
}

}  // namespace
