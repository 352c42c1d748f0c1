#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoScreens.h"
#include "DemoTree.h"
#include "framework/core/LarkFormat.h"
#include "framework/ui/graphics/Rect.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/BuildingLookNames.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"
#include "support/DrawnPictures.h"

// The designed levels 0 to 4 as a player in hard mode meets them, the clock showing: nothing the
// player must see or press lies under the HUD that the level draws over its map. The HUD is
// measured where a frame of the started level draws it; the objects are the level's own, where
// its start placed them.
namespace demo_hud_clearance_test {

namespace {

using Lark::Rect;

constexpr int32_t kDesignedLevels = 5;

// The HUD's pictures drawn over the map, by their names: the resources panel along the top, the
// clock panel's pieces (the panel, the sand, the glass, the sticks and the frost), the bar at the
// bottom with the goals and the cutting picture laid over its right part.
const std::vector<std::string> kHudPictures = {
        "images/hud/resources_panel",
        "images/hud/time_panel_back",
        "images/hud/time_panel",
        "images/hud/time_panel_over",
        "images/hud/time_stick",
        "images/hud/frost",
        "images/hud/hud",
        "images/hud/cutting_hud",
};
constexpr const char* kClockPanel = "images/hud/time_panel_back";
constexpr const char* kHudBar = "images/hud/hud";
constexpr const char* kResourcesPanel = "images/hud/resources_panel";

// A drawn file is the picture of that name: the name with an extension, standing whole after the
// folder of the program's copy.
bool IsPicture(const std::string& file, const std::string& name) {
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos || dot < name.size() || file.find('/', dot) != std::string::npos) {
        return false;
    }
    const size_t at = dot - name.size();
    return file.compare(at, name.size(), name) == 0 && (at == 0 || file[at - 1] == '/');
}

std::string Describe(const std::string& what, const Rect& rect) {
    return Lark::Format("%s at x %d to %d, y %d to %d", what.c_str(), rect.x, rect.x + rect.width - 1, rect.y,
                        rect.y + rect.height - 1);
}

// A piece of the HUD where it lies on the screen.
struct HudPiece {
    std::string what;
    Rect area;
};

// A scene object the player must see or press, with its picture's box.
struct MustSee {
    std::string what;
    Rect box;
};

Rect BoxOf(const Lark::CDrawableObject& object) {
    const CFloatPoint topLeft = object.GetTopLeft();
    return Rect{static_cast<int32_t>(topLeft.x), static_cast<int32_t>(topLeft.y), object.GetFrameWidth(),
                object.GetFrameHeight()};
}

// How much of the box lies under the HUD: the share of its pixels under any piece, and the piece
// over its centre (null when its centre is clear).
struct Cover {
    double share = 0;
    const HudPiece* overCentre = nullptr;
};

Cover CoverOf(const Rect& box, const std::vector<HudPiece>& hud) {
    Cover cover;
    if (box.width <= 0 || box.height <= 0) {
        return cover;
    }
    int64_t covered = 0;
    for (int32_t y = box.y; y < box.y + box.height; ++y) {
        for (int32_t x = box.x; x < box.x + box.width; ++x) {
            covered += std::any_of(hud.begin(), hud.end(),
                                   [&](const HudPiece& piece) { return piece.area.Contains(x, y); })
                               ? 1
                               : 0;
        }
    }
    cover.share = static_cast<double>(covered) / (static_cast<double>(box.width) * box.height);
    const int32_t centreX = box.x + box.width / 2;
    const int32_t centreY = box.y + box.height / 2;
    for (const HudPiece& piece : hud) {
        if (piece.area.Contains(centreX, centreY)) {
            cover.overCentre = &piece;
            break;
        }
    }
    return cover;
}

class DemoHudClearance : public DemoScreens {
protected:
    // The HUD pieces drawn over the map in one frame of the level: its pictures where the frame
    // lays them, and its ability buttons and the menu button where the board lays them, which is
    // where they show and where they take the presses.
    std::vector<HudPiece> HudOf(Lark::CGameBoard& board) {
        const Rect screen{0, 0, app.GetWidth(), app.GetHeight()};
        std::vector<HudPiece> hud;
        const std::vector<DrawnPicture> frame = DrawnPictures([this] {
            app.GetWidgetManager()->MarkTreeDirty();
            app.Draw(app.GetGraphics());
        });
        for (const DrawnPicture& drawn : frame) {
            const auto name = std::find_if(kHudPictures.begin(), kHudPictures.end(),
                                           [&](const std::string& hudName) { return IsPicture(drawn.file, hudName); });
            if (drawn.alpha <= 0 || name == kHudPictures.end()) {
                continue;
            }
            const auto left = static_cast<int32_t>(drawn.left);
            const auto top = static_cast<int32_t>(drawn.top);
            const Rect area{left, top, static_cast<int32_t>(drawn.right) - left,
                            static_cast<int32_t>(drawn.bottom) - top};
            hud.push_back({*name, area.Intersection(screen)});
        }
        for (const std::unique_ptr<Lark::CMyButton>& button : board.abilityButtons) {
            if (button->IsVisible()) {
                hud.push_back({"an ability button", RectOf(*button)});
            }
        }
        if (board.toMenuButton != nullptr && board.toMenuButton->IsVisible()) {
            hud.push_back({"the menu button", RectOf(*board.toMenuButton)});
        }
        return hud;
    }

    // The buildings and their places, the resource producers, and the level decor that a goal or
    // a building's work names: the fires that the water pump puts out.
    static std::vector<MustSee> MustSeeOf(Lark::CGameBoard& board) {
        std::vector<MustSee> objects;
        const auto add = [&](const Lark::CDrawableObject& object) {
            const CFloatPoint centre = object.GetPosition();
            std::string image = object.GetImagePath();
            std::replace(image.begin(), image.end(), '\\', '/');
            objects.push_back({Lark::Format("%s at %g %g", image.c_str(), static_cast<double>(centre.x),
                                            static_cast<double>(centre.y)),
                               BoxOf(object)});
        };
        for (const CBuilding* const building : board.buildingOrder) {
            add(*building->sceneObject);
        }
        for (const std::unique_ptr<CResourceProducer>& producer : board.producerOrder) {
            add(*producer->sceneObject);
        }
        for (const char* const fire : BuildingLookNames::WaterPump::kFires) {
            for (const Lark::CDrawableObject* const object : board.FindObjectsByName(fire)) {
                add(*object);
            }
        }
        return objects;
    }
};

// Each object must show for the most part and be pressed at its middle: at least three quarters
// of its picture's box lies clear of every HUD piece, and so does the box's centre. An edge of an
// object may reach under a panel, for the player still knows it and presses it at its middle; a
// quarter or more under the HUD, or its middle, and the HUD hides what the level asks the player
// to work with.
constexpr double kMostCovered = 0.25;

TEST_F(DemoHudClearance, NothingAPlayerMustSeeOrPressOnTheDesignedLevelsLiesUnderTheHud) {
    std::vector<std::string> hidden;
    for (int32_t level = 0; level < kDesignedLevels; ++level) {
        SCOPED_TRACE(Lark::Format("level %d", level));
        const auto started = [&](const std::string& screen) {
            Lark::CGameBoard* const board = Level();
            ASSERT_NE(board, nullptr);
            const std::vector<HudPiece> hud = HudOf(*board);
            // The frame shows the HUD a player of the level sees in hard mode.
            std::vector<std::string> expected = {kClockPanel, kHudBar};
            if (level >= 1) {
                expected.emplace_back(kResourcesPanel);
            }
            for (const std::string& piece : expected) {
                EXPECT_TRUE(std::any_of(hud.begin(), hud.end(),
                                        [&](const HudPiece& drawn) {
                                            return drawn.what == piece && drawn.area.width > 0 && drawn.area.height > 0;
                                        }))
                        << screen << " draws no " << piece;
            }
            const std::vector<MustSee> objects = MustSeeOf(*board);
            EXPECT_FALSE(objects.empty()) << screen << " has nothing to check";
            for (const MustSee& object : objects) {
                const Cover cover = CoverOf(object.box, hud);
                if (cover.share > kMostCovered || cover.overCentre != nullptr) {
                    hidden.push_back(
                            Describe(screen + ": " + object.what, object.box) +
                            Lark::Format(", %d%% under the HUD", static_cast<int32_t>(cover.share * 100)) +
                            (cover.overCentre != nullptr
                                     ? ", its centre under " + Describe(cover.overCentre->what, cover.overCentre->area)
                                     : std::string()));
                }
            }
        };
        ASSERT_TRUE(VisitLevel(
                level, [](const std::string&) {}, started));
    }
    EXPECT_TRUE(hidden.empty()) << demo::report(hidden);
}

}  // namespace

}  // namespace demo_hud_clearance_test
