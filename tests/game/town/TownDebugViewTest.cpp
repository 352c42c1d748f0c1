#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TownLifeFixture.h"
#include "framework/core/Color.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/profile/CheatMode.h"
#include "game/persons/CTownPerson.h"
#include "platform/window/WindowConstants.h"

// The town's debug view: in cheat mode, while F1 is held in the active game window, the town
// draws its way points with their links and the paths of its walking persons over the scene.
//
//   1 (100,300) -- 2 (300,300) -- 3 (500,300) -- 4 (700,300)        10 (100,500) -- 11 (300,500)
//
// The baker owns 2 and 4; of the two passers-by one chats at 2, the other walks to 4.
namespace {

// Records the filled rectangles and the lines it is asked to draw, with their colours.
class TownDebugRecording : public Lark::Graphics {
public:
    TownDebugRecording() : Graphics(nullptr) {}

    void DrawLine(int32_t, int32_t, int32_t, int32_t) override { lines.push_back(color); }
    void FillRect(int32_t, int32_t, int32_t, int32_t) override { fills.push_back(color); }

    std::vector<Lark::Color> lines;
    std::vector<Lark::Color> fills;
};

class TownDebugViewTest : public TownLifeFixture {
protected:
    const std::vector<std::string> kTown = {Path(1, 1, "2", 100, 300),         Path(1, 2, "3", 300, 300),
                                            Path(1, 3, "4", 500, 300),         Path(1, 4, "3", 700, 300),
                                            Path(2, 10, "11", 100, 500),       Path(2, 11, "10", 300, 500),
                                            Resident("baker", 300, 340, "2 4")};

    TownDebugViewTest() {
        WriteTown(kTown);
        Passers(2);
        ScriptRandomsAll(0);
        OpenTown();
    }
    ~TownDebugViewTest() override { Lark::gCheatMode = false; }

    size_t WayPoints() { return Board().GetWayPoints(1).size() + Board().GetWayPoints(2).size(); }
    size_t Links() {
        size_t links = 0;
        for (const int32_t graph : {1, 2}) {
            for (const auto& point : Board().GetWayPoints(graph)) {
                links += point->links.size();
            }
        }
        return links;
    }
    TownDebugRecording Drawn(bool cheat, bool f1, bool active) {
        Lark::gCheatMode = cheat;
        SetWindowActive(active);
        if (f1) {
            platformWindows.pressKey(platform::VK_F1);
        }
        TownDebugRecording drawn;
        Board().Draw(&drawn);
        if (f1) {
            platformWindows.releaseKey(platform::VK_F1);
        }
        SetWindowActive(true);
        return drawn;
    }
};

TEST_F(TownDebugViewTest, TheWayPointsAndTheWalkersPathsShowOnlyInCheatModeWithF1HeldInTheActiveWindow) {
    const auto& persons = Board().GetTownPersons();
    ASSERT_EQ(persons.size(), 3u);
    ASSERT_EQ(persons[2]->GetState(), CTownPerson::Walking);
    ASSERT_NE(persons[2]->GetWalkPath(), nullptr);
    ASSERT_EQ(persons[1]->GetWalkPath(), nullptr);
    ASSERT_EQ(WayPoints(), 6u);
    ASSERT_EQ(Links(), 8u);

    const struct {
        bool cheat;
        bool f1;
        bool active;
        bool view;
    } cases[] = {
            {false, false, true, false}, {false, true, true, false}, {true, false, true, false},
            {true, true, false, false},  {true, true, true, true},
    };
    for (const auto& c : cases) {
        const std::string what =
                std::string(c.cheat ? "cheat" : "no cheat") + (c.f1 ? ", F1" : "") + (c.active ? "" : ", inactive");
        const TownDebugRecording drawn = Drawn(c.cheat, c.f1, c.active);
        if (!c.view) {
            EXPECT_TRUE(drawn.fills.empty()) << what;
            EXPECT_TRUE(drawn.lines.empty()) << what;
            continue;
        }
        // A green square for every way point of both graphs, none of them blocked.
        ASSERT_EQ(drawn.fills.size(), WayPoints()) << what;
        for (const Lark::Color& fill : drawn.fills) {
            EXPECT_EQ(fill.red, 0);
            EXPECT_EQ(fill.green, 255);
            EXPECT_EQ(fill.blue, 0);
        }
        // A line for every link, then the walker's path three pixels wide: three lines a step.
        ASSERT_GT(drawn.lines.size(), Links()) << what;
        EXPECT_EQ((drawn.lines.size() - Links()) % 3, 0u) << what;
    }

    // A blocked way point shows red.
    Board().GetWayPoints(1)[0]->blocked = 1;
    const TownDebugRecording blocked = Drawn(true, true, true);
    ASSERT_EQ(blocked.fills.size(), WayPoints());
    EXPECT_EQ(blocked.fills[0].red, 255);
    EXPECT_EQ(blocked.fills[0].green, 0);

    // Without the passers-by no one walks, and only the links are drawn.
    WriteTown(kTown);
    Passers(0);
    OpenTown();
    ASSERT_EQ(Board().GetTownPersons().size(), 1u);
    const TownDebugRecording alone = Drawn(true, true, true);
    EXPECT_EQ(alone.fills.size(), WayPoints());
    EXPECT_EQ(alone.lines.size(), Links());
    EXPECT_EQ(Missing(), std::vector<std::string>{});
}

}  // namespace
