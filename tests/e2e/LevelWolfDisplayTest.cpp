#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"

namespace level_wolf_display_test {

// The wolf of the demo's level 2 as a returning player meets it with the real mouse: seen at its
// post by the road beyond the broken bridge, pressed once the bridge stands, the main person walks
// up to it, the order's marker on the wolf meanwhile, and the wolf runs into its den at the top
// right, where the level draws no persons.
// Colours are those of tools/demo/images.tsv and tools/demo/atlases.tsv.
namespace {

using namespace std::chrono_literals;
using e2e::ShowsAt;

constexpr int32_t kRestX = 20;
constexpr int32_t kRestY = 200;
constexpr uint32_t kWolf = 0x808080;
constexpr uint32_t kMainPerson = 0x3060d0;
constexpr uint32_t kBridgeRepaired = 0x8a6a40;
// The bridge's picture about (600, 400), inside its frame at the right.
constexpr int32_t kBridgeX = 654;
constexpr int32_t kBridgeY = 346;

using Area = e2e::ScreenArea;

// Where the wolf stands at its post (760, 430): its picture, and the place the main person takes
// to scare it, 50 pixels to its left.
const Area kWolfAtPost{700, 370, 820, 450};
const Area kScarePlace{680, 360, 760, 450};
// The wolf's way from its post up to its den and the den's hidden corner.
const Area kWolfWay{700, 140, 1024, 460};
// The queue marker (a 24 x 24 disc) centred on the wolf's feet at its post: the four quarters
// about them.
constexpr uint32_t kQueueMarker = 0x405060;
const Area kMarkerQuarters[] = {{748, 418, 760, 430}, {760, 418, 772, 430}, {748, 430, 760, 442}, {760, 430, 772, 442}};

// The pixels of the colour in the area.
int32_t CountIn(const e2e::Screenshot& shot, const Area& area, uint32_t colour) {
    int32_t count = 0;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            count += ShowsAt(shot, x, y, colour) ? 1 : 0;
        }
    }
    return count;
}

// A wolf's or main person's picture shows at least this many of its pixels in an area.
constexpr int32_t kSeen = 200;

TEST(LevelWolfDisplay, ThePressedWolfRunsFromTheMainPersonIntoItsDenWhereItIsNotSeen) {
    e2e::GameInstall install;
    std::unique_ptr<e2e::GameProcess> started;
    ASSERT_NO_FATAL_FAILURE(e2e::StartOnLevelTwo(install, started, kRestX, kRestY, "wolf_level_2_opening.ppm"));
    e2e::GameProcess& game = *started;

    const auto wolfAtPost = [](const e2e::Screenshot& s) {
        return CountIn(s, kWolfAtPost, kWolf) >= kSeen;
    };
    ASSERT_TRUE(e2e::WaitForOrKeep(game, wolfAtPost, 10s, "wolf_at_post")) << "no wolf at its post";

    // The main person reaches the wolf over the bridge, which a worker repairs first.
    e2e::ClickAndLeave(game, 600, 380, kRestX, kRestY);
    const auto repaired = [](const e2e::Screenshot& s) {
        return ShowsAt(s, kBridgeX, kBridgeY, kBridgeRepaired);
    };
    ASSERT_TRUE(e2e::WaitForOrKeep(game, repaired, 90s, "wolf_bridge")) << "the bridge is not repaired";

    // The press orders the main person to the wolf, which shows the order's marker while he walks.
    // A wolf that left its post before the press came (a busy machine holds a press back) is
    // pressed again once it stands there, as a player presses it again.
    const auto markerAtWolf = [](const e2e::Screenshot& s) {
        for (const Area& quarter : kMarkerQuarters) {
            if (CountIn(s, quarter, kQueueMarker) < 40) {
                return false;
            }
        }
        return true;
    };
    bool marked = false;
    const e2e::GameDeadline pressing(game, 90s);
    while (!marked && !pressing.Passed()) {
        ASSERT_TRUE(e2e::WaitForOrKeep(game, wolfAtPost, 30s, "wolf_back_at_post")) << "no wolf at its post\n"
                                                                                    << game.LogEnd();
        ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, 760, 420, kRestX, kRestY));
        marked = e2e::WaitForOrKeep(game, markerAtWolf, 10s, "wolf_marker");
    }
    EXPECT_TRUE(marked) << "no queue marker centred on the wolf\n" << game.LogEnd();
    const auto heroAtWolf = [](const e2e::Screenshot& s) {
        return CountIn(s, kScarePlace, kMainPerson) >= kSeen;
    };
    ASSERT_TRUE(e2e::WaitForOrKeep(game, heroAtWolf, 60s, "wolf_hero")) << "the main person does not come to the wolf\n"
                                                                        << game.LogEnd();
    const auto wolfGone = [](const e2e::Screenshot& s) {
        return CountIn(s, kWolfWay, kWolf) == 0;
    };
    EXPECT_TRUE(e2e::WaitForOrKeep(game, wolfGone, 60s, "wolf_den")) << "the wolf stays in sight";
    EXPECT_EQ(game.Quit(), 0) << game.Output();
}

}  // namespace

}  // namespace level_wolf_display_test
