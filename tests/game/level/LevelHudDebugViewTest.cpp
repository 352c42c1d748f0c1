/*
 * Checks what the level's debug view draws, by handing the board graphics contexts that record
 * primitives in place of drawing them. One test goes through combinations of cheat mode, F1,
 * instant actions and window focus, and compares the recorded counts and texts with numbers taken
 * from the loaded board. The other calls the marker methods of one producer and one person
 * directly and compares exact coordinates. Cheat mode and instant actions are globals, so the
 * fixture's destructor resets them for the tests that follow.
 */
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/Color.h"
#include "framework/ui/graphics/Rect.h"
#include "game/app/profile/CheatMode.h"
#include "game/level/CGameBoard.h"
#include "game/level/LevelHudFixture.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"
#include "game/world/PrimitiveRecorder.h"
#include "platform/window/WindowConstants.h"
#include "support/MonoImageFont.h"
#include "support/ShownText.h"

// The level's debug view on the demo's first level: only in cheat mode, and its markers only
// while F1 is held in the active game window.
namespace {

// A context that records the primitives it is asked to draw, with the colour of each and the
// rectangle of each fill.
class PrimitiveRecordingGraphics : public Lark::Graphics {
public:
    // The base gets no target, as the three overridden calls just append to primitives.
    PrimitiveRecordingGraphics() : Graphics(nullptr) {}

    // The colour is copied at the time of the call, so a later change of colour does not alter it.
    // The rectangle stays empty for lines and outlines.
    struct Primitive {
        std::string what;
        Lark::Color color;
        Lark::Rect rect;
    };

    void DrawLine(int32_t, int32_t, int32_t, int32_t) override { primitives.push_back({"line", color, {}}); }
    void DrawRect(int32_t, int32_t, int32_t, int32_t) override { primitives.push_back({"rect", color, {}}); }
    void FillRect(int32_t x, int32_t y, int32_t width, int32_t height) override {
        primitives.push_back({"fill", color, {x, y, width, height}});
    }

    // Compares alpha as well as the three colour channels, which keeps a translucent red apart
    // from a solid one.
    int32_t Count(const std::string& what, const Lark::Color& wanted) const {
        int32_t count = 0;
        for (const Primitive& primitive : primitives) {
            count += primitive.what == what && primitive.color.red == wanted.red &&
                     primitive.color.green == wanted.green && primitive.color.blue == wanted.blue &&
                     primitive.color.alpha == wanted.alpha;
        }
        return count;
    }
    int32_t Count(const std::string& what) const {
        int32_t count = 0;
        for (const Primitive& primitive : primitives) {
            count += primitive.what == what;
        }
        return count;
    }

    // A dark, mostly opaque fill drawn under the whole box: what a text on it reads against.
    bool OnPlate(const Lark::Rect& box) const {
        // One plate has to hold the whole box by itself; shared edges are enough, but two plates
        // covering half each are not.
        for (const Primitive& primitive : primitives) {
            const Lark::Rect& r = primitive.rect;
            if (IsPlate(primitive) && r.x <= box.x && r.y <= box.y && r.x + r.width >= box.x + box.width &&
                r.y + r.height >= box.y + box.height) {
                return true;
            }
        }
        return false;
    }
    int32_t Plates() const {
        int32_t count = 0;
        for (const Primitive& primitive : primitives) {
            count += IsPlate(primitive);
        }
        return count;
    }

    std::vector<Primitive> primitives;

private:
    static bool IsPlate(const Primitive& primitive) {
        const Lark::Color& c = primitive.color;
        // Dark means the channels add up to at most 96, and mostly opaque means an alpha of at
        // least 192. The layout fill (120, 0, 0, 120) misses both limits, so it is never taken for
        // a plate.
        return primitive.what == "fill" && c.red + c.green + c.blue <= 3 * 32 && c.alpha >= 192;
    }
};

// The box of a text of the fixed font with its pen at (x, baseline).
Lark::Rect BoxOf(const LevelHud::DrawnText& text) {
    // The top is the baseline less the ascent, and the width is one fixed advance per character,
    // so a text of four characters is 4 * kAdvance wide. Fractions of the pen position are cut
    // off.
    return Lark::Rect{static_cast<int32_t>(text.x), static_cast<int32_t>(text.baseline) - MonoImageFont::kAscent,
                      static_cast<int32_t>(text.text.size()) * MonoImageFont::kAdvance, MonoImageFont::kHeight};
}

class LevelHudDebugView : public LevelHud {
protected:
    // Done here and not at the end of a test, because a failed ASSERT leaves the test early and
    // would otherwise leave cheat mode on for later tests.
    ~LevelHudDebugView() override {
        Lark::gCheatMode = false;
        Lark::gCheatInstantActions = false;
    }

    // The links from interaction points to way points the view draws: objects with one way point
    // per interaction point, buildings only while enabled.
    int32_t WorkPointLinks() const {
        int32_t links = 0;
        const auto count = [&links](const CInteractionObj& object) {
            // An object whose two lists differ in length adds no links at all. In a matching list
            // a null way point is skipped: three entries with one null give two links.
            if (object.wayPoints.size() == object.interactionPoints.size()) {
                for (const CWayPoint* const wayPoint : object.wayPoints) {
                    links += wayPoint != nullptr;
                }
            }
        };
        for (const std::unique_ptr<CResourceProducer>& producer : board->producerOrder) {
            count(*producer);
        }
        for (CBuilding* const building : board->buildingOrder) {
            if (building->IsEnabled()) {
                count(*building);
            }
        }
        return links;
    }
};

TEST_F(LevelHudDebugView, TheDebugViewShowsOnlyInCheatModeWithF1Held) {
    ASSERT_TRUE(Open(1));
    // The fraction shows that the clock is cut to whole seconds: 42.9 must read "time: 42", not
    // 43.
    board->playTime = 42.9f;
    const int32_t wayPoints = static_cast<int32_t>(board->personWayPoints.size() + board->animalWayPoints.size());
    // Without these two checks, a level with no way points or links would let the counts below
    // pass while proving nothing.
    ASSERT_GT(wayPoints, 0);
    ASSERT_GT(WorkPointLinks(), 0);
    const auto buildings = static_cast<int32_t>(board->buildingOrder.size());
    const int32_t objects = buildings + static_cast<int32_t>(board->producerOrder.size());
    // Buildings mark their sort key with a small filled bar, producers and persons with a line.
    const int32_t sortLines = objects - buildings + static_cast<int32_t>(board->persons.size());
    const std::u16string path = u"data/levels/level_1.xml";
    struct Case {
        bool cheat;
        bool f1;
        bool instant;
        bool active;
        bool view;
    };
    // The last column says whether the markers are due. In the last case cheat mode and F1 are
    // both on, but the window is inactive, so they must not appear.
    const Case cases[] = {
            {false, false, false, true, false}, {false, true, true, true, false}, {true, false, false, true, false},
            {true, false, true, true, false},   {true, true, false, true, true},  {true, true, true, true, true},
            {true, true, true, false, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.cheat ? "cheat" : "no cheat") + (c.f1 ? ", F1" : "") +
                                 (c.instant ? ", instant actions" : "") + (c.active ? "" : ", inactive");
        Lark::gCheatMode = c.cheat;
        Lark::gCheatInstantActions = c.instant;
        SetWindowActive(c.active);
        if (c.f1) {
            // Held down just for the two draws and released after them, so that the next case does
            // not inherit it.
            platformWindows.pressKey(platform::VK_F1);
        }
        PrimitiveRecordingGraphics world;
        board->DrawDebugView(&world);
        const std::vector<DrawnText> worldTexts = Texts();
        PrimitiveRecordingGraphics overlay;
        board->DrawDebugOverlay(&overlay);
        const std::vector<DrawnText> overlayTexts = Texts();
        if (c.f1) {
            platformWindows.releaseKey(platform::VK_F1);
        }

        // The clock is looked up by its pen position, so a clock drawn elsewhere counts as not
        // drawn.
        const DrawnText* const time = TextAt(worldTexts, 920, 25);
        EXPECT_EQ(time != nullptr, c.view) << what;
        if (time != nullptr) {
            EXPECT_EQ(shownText(time->text), "time: 42");
            EXPECT_TRUE(world.OnPlate(BoxOf(*time))) << what;
        }
        EXPECT_EQ(world.Plates(), c.view ? 1 : 0) << what;
        // Way points are filled markers, and so is the plate under the clock, which has to be
        // taken off first.
        EXPECT_EQ(world.Count("fill") - world.Plates(), c.view ? wayPoints : 0) << what;
        EXPECT_EQ(world.Count("line", Lark::Color(255, 255, 0)), c.view ? WorkPointLinks() : 0) << what;
        // Each object gets one translucent layout fill, buildings and producers alike. The solid
        // red checked next marks the sort keys: fills for buildings, lines for producers and
        // persons.
        EXPECT_EQ(overlay.Count("fill", Lark::Color(120, 0, 0, 120)), c.view ? objects : 0) << what;
        EXPECT_EQ(overlay.Count("fill", Lark::Color(255, 0, 0)), c.view ? buildings : 0) << what;
        EXPECT_EQ(overlay.Count("line", Lark::Color(255, 0, 0)), c.view ? sortLines : 0) << what;
        EXPECT_EQ(overlay.Count("rect"), 0) << what;

        // The corner's lines from (15, 15) down, each on a plate of its own, each line's box below
        // the one before.
        std::vector<std::string> corner;
        // The lowest possible value, so that the first line passes the check against the line
        // above it.
        int32_t below = std::numeric_limits<int32_t>::min();
        for (const DrawnText& text : overlayTexts) {
            // The corner's lines are told apart from other overlay texts by their x of 15.
            if (text.x != 15) {
                continue;
            }
            corner.push_back(shownText(text.text));
            const Lark::Rect box = BoxOf(text);
            if (corner.size() == 1) {
                EXPECT_EQ(text.baseline, 15) << what;
            }
            // Touching boxes are accepted; a line that starts even one pixel inside the one above
            // is not.
            EXPECT_GE(box.y, below) << what << ": \"" << corner.back() << "\" over the line above";
            EXPECT_TRUE(overlay.OnPlate(box)) << what << ": \"" << corner.back() << "\"";
            below = box.y + box.height;
        }
        std::vector<std::string> expected;
        if (c.view) {
            expected.push_back(shownText(path));
        }
        // This line needs neither F1 nor an active window. In the last case it is therefore the
        // only corner line, and with the view on it stands second, below the level's path.
        if (c.cheat && c.instant) {
            expected.emplace_back("Cheat mode enabled!!!");
        }
        EXPECT_EQ(corner, expected) << what;
        // One plate per expected line, so 0, 1 or 2, which also rules out a plate left without
        // text.
        EXPECT_EQ(overlay.Plates(), static_cast<int32_t>(expected.size())) << what;
    }
    // The last case made the window inactive.
    SetWindowActive(true);
}

TEST_F(LevelHudDebugView, EachKindMarksItsSortKeyInItsOwnShape) {
    ASSERT_TRUE(Open(1));
    ASSERT_FALSE(board->producerOrder.empty());
    ASSERT_FALSE(board->persons.empty());
    CResourceProducer& producer = *board->producerOrder.front();
    // Fractional positions show how the markers reach whole pixels: sortY 300.75 must give 300, so
    // it is cut off and not rounded.
    producer.posX = 200.5f;
    producer.sortY = 300.75f;
    CPerson& person = *board->persons.front();
    person.x = 120.5f;
    person.y = 90.25f;

    PrimitiveRecorder g;
    // Set once by the caller. The markers have to draw in this colour and set none of their own,
    // which the loop below checks for each call.
    g.SetColor(Lark::Color(1, 2, 3, 4));
    producer.DrawSortPosMarker(&g);
    producer.DrawLayoutBounds(&g);
    person.DrawSortMarker(&g);

    // One primitive for each marker method, recorded in the order of the three calls above.
    ASSERT_EQ(g.calls.size(), 3u);
    const Lark::Rect bounds = producer.GetLayoutBounds();
    // An empty rectangle would make the comparison of the fill meaningless.
    ASSERT_GT(bounds.width, 0);
    struct Expected {
        const char* what;
        float x1, y1, x2, y2;
    };
    // The producer's line runs 3 pixels to each side of x 200, from 197 to 203. The person's runs
    // from 117 to 122 around 120.5, so its two ends are not equally far from 120. For the fill, x2
    // and y2 hold the width and height, not a second corner.
    const Expected expected[] = {
            {"line", 197, 300, 203, 300},
            {"fill", static_cast<float>(bounds.x), static_cast<float>(bounds.y), static_cast<float>(bounds.width),
             static_cast<float>(bounds.height)},
            {"line", 117, 90, 122, 90},
    };
    for (size_t index = 0; index < g.calls.size(); ++index) {
        const PrimitiveRecorder::Call& call = g.calls[index];
        SCOPED_TRACE(index);
        EXPECT_EQ(call.what, expected[index].what);
        EXPECT_EQ(call.x1, expected[index].x1);
        EXPECT_EQ(call.y1, expected[index].y1);
        EXPECT_EQ(call.x2, expected[index].x2);
        EXPECT_EQ(call.y2, expected[index].y2);
        EXPECT_EQ(call.color, Lark::Color(1, 2, 3, 4));
    }
}

}  // namespace
