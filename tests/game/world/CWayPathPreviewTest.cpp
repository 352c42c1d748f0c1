/*
 * Tests the row of dots that previews a route: how many are made and where, which picture each one
 * takes, and how they fade in, stay and fade out. The constructor makes the dots from the way
 * points it is given; after that, Update moves a timer and an alpha, hands the alpha to the dots
 * and returns true once they have faded out. Many checks read the preview's fields directly. The
 * tests about pictures use a fixture that supplies its own, so that the dots can be told apart and
 * measured.
 */
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/LarkImage.h"
#include "game/app/maths/CWayPoint.h"
#include "game/scenes/BoardGameFixture.h"
#include "game/world/CWayPathPreview.h"
#include "game/world/PrimitiveRecorder.h"
#include "support/PngFixture.h"
#include "support/RecordingGraphic.h"

namespace {

// Way points in a row, the flagged ones blocked.
class Route {
public:
    // The way points are made and flagged first, then their addresses are collected in the same
    // order. Indices in blocked must be below the number of places, as nothing checks them here.
    Route(const std::vector<CFloatPoint>& places, const std::vector<size_t>& blocked = {}) {
        for (const CFloatPoint& place : places) {
            points.push_back(std::make_unique<CWayPoint>(place.x, place.y, 0, nullptr));
        }
        for (const size_t index : blocked) {
            points[index]->blocked = 1;
        }
        for (const std::unique_ptr<CWayPoint>& point : points) {
            route.push_back(point.get());
        }
    }

    // Owns the way points that route only points to, so a Route must outlive every use of those
    // pointers.
    std::vector<std::unique_ptr<CWayPoint>> points;
    std::vector<CWayPoint*> route;
};

std::vector<CFloatPoint> DotPlaces(const CWayPathPreview& preview) {
    std::vector<CFloatPoint> places;
    for (const std::unique_ptr<CDrawWayPoint>& dot : preview.dots) {
        places.push_back({dot->x, dot->y});
    }
    return places;
}

TEST(CWayPathPreview, ADotAboutEveryTwentyFivePixelsWithBothEndsIncluded) {
    // On a straight route of length L along x, sample j lies at x = j * L / trunc(L).
    const Route hundred({{0, 0}, {100, 0}});
    const CWayPathPreview preview(hundred.route);
    // 25 / 100, the share of the route that lies between two neighbouring dots.
    EXPECT_FLOAT_EQ(preview.step, 0.25f);
    // Parameters 0, .25, .5, .75 and 1 over 100 samples: indices trunc(t * 99).
    EXPECT_EQ(DotPlaces(preview), (std::vector<CFloatPoint>{{0, 0}, {24, 0}, {49, 0}, {74, 0}, {100, 0}}));

    struct Case {
        std::vector<CFloatPoint> route;
        size_t dots;
    };
    // There is one dot more than there are spaces: 200 / 25 gives 8 spaces and 9 dots, and a
    // length of 25 gives 1 and 2. Length is measured along the bends, so the last route counts 50
    // + 50 = 100 and gets 5.
    const std::vector<Case> cases = {
            {{{0, 0}, {200, 0}}, 9},
            // 175 / 25 is 7, but the single-precision double reciprocal gives 6.999..., so 6 spaces.
            {{{0, 0}, {175, 0}}, 7},
            {{{0, 0}, {0, 175}}, 7},
            {{{0, 0}, {25, 0}}, 2},
            {{{100, 100}, {130, 140}, {130, 190}}, 5},
    };
    for (const Case& c : cases) {
        const Route route(c.route);
        const CWayPathPreview sized(route.route);
        EXPECT_EQ(sized.dots.size(), c.dots) << c.route.back().x << "," << c.route.back().y;
        // Both ends carry a dot even where the length is no multiple of 25; the spaces stretch to
        // fit.
        EXPECT_EQ(sized.dots.front()->x, c.route.front().x);
        EXPECT_EQ(sized.dots.back()->y, c.route.back().y);
    }
}

// The three routes are all shorter than 25: about 19.3, 0 for the single point, and 23.8. The
// dot's place is truncated to whole pixels, so 40.7,50.2 becomes 40,50.
TEST(CWayPathPreview, AShortRouteShowsOneDotAtItsStartAndAnEmptyOneNone) {
    for (const std::vector<CFloatPoint>& places :
         {std::vector<CFloatPoint>{{40.7f, 50.2f}, {60, 50}}, std::vector<CFloatPoint>{{40.7f, 50.2f}},
          std::vector<CFloatPoint>{{40.7f, 50.2f}, {40.7f, 74}}}) {
        const Route route(places);
        const CWayPathPreview preview(route.route);
        EXPECT_EQ(DotPlaces(preview), (std::vector<CFloatPoint>{{40, 50}})) << places.size();
    }
    // A route without way points is valid input and must not be read at its front or back.
    const CWayPathPreview empty({});
    EXPECT_TRUE(empty.dots.empty());
}

TEST(CWayPathPreview, DotsAreMadeOnlyOnTheBoard) {
    // Two million pixels across the board, from way points as far out as a graph takes them.
    const Route across({{-1e6f, 400}, {1e6f, 400}});
    const CWayPathPreview preview(across.route);
    // About one dot every 30 pixels of the 1024 the board is wide.
    EXPECT_GT(preview.dots.size(), 30u);
    // With its margin of 64 on either side the board spans 1152 pixels, and 1152 / 30 is about 38,
    // so the two limits leave room for uneven spacing.
    EXPECT_LT(preview.dots.size(), 45u);
    for (const std::unique_ptr<CDrawWayPoint>& dot : preview.dots) {
        EXPECT_TRUE(CWayPathPreview::IsOnBoard(dot->x, dot->y)) << dot->x << "," << dot->y;
        EXPECT_GT(dot->x, -100);
        EXPECT_LT(dot->x, 1124);
    }
    // A route that stays away from the board shows nothing; one along its edge shows all.
    const Route away({{3000, -2000}, {9000, -2000}, {9000, 5000}});
    EXPECT_TRUE(CWayPathPreview(away.route).dots.empty());
    const Route edge({{0, 0}, {1024, 0}, {1024, 768}, {0, 768}, {0, 0}});
    // Once around the board is 2 x (1024 + 768) = 3584 pixels, and 3584 / 25 = 143.36 gives 143
    // spaces and 144 dots. The first and the last dot share the corner 0,0.
    EXPECT_EQ(CWayPathPreview(edge.route).dots.size(), 144u);
    // The margin includes its lower bound and excludes its upper one: -64 is on and -65 off, 1087
    // is on and 1088 = 1024 + 64 off, and likewise 832 = 768 + 64 down the board. 1e30 is beyond
    // any 32-bit integer and still has to be answered.
    for (const auto& [x, y, on] : std::vector<std::tuple<float, float, bool>>{{0, 0, true},
                                                                              {1023, 767, true},
                                                                              {-64, -64, true},
                                                                              {1087, 831, true},
                                                                              {-65, 0, false},
                                                                              {0, 832, false},
                                                                              {1088, 10, false},
                                                                              {1e30f, 0, false}}) {
        EXPECT_EQ(CWayPathPreview::IsOnBoard(x, y), on) << x << "," << y;
    }
}

TEST(CWayPathPreview, TheDotsFadeInStayAndFadeOutAfterOnePointThreeSeconds) {
    const Route route({{0, 0}, {60, 0}});
    CWayPathPreview preview(route.route);
    // 60 / 25 leaves room for two whole spaces, hence three dots.
    ASSERT_EQ(preview.dots.size(), 3u);
    int32_t updates = 0;
    int32_t firstFull = 0;
    int32_t lastFull = 0;
    bool finished = false;
    // The limit of 1000 keeps the test from hanging should Update never return true.
    while (!finished && updates < 1000) {
        finished = preview.Update();
        ++updates;
        ASSERT_GE(preview.alpha, 0);
        ASSERT_LE(preview.alpha, 1);
        for (const std::unique_ptr<CDrawWayPoint>& dot : preview.dots) {
            // A dot has an alpha of its own, so the preview's value has to reach every dot at each
            // update.
            ASSERT_EQ(dot->alpha, preview.alpha);
        }
        // The exact comparison works because alpha stops at 1: 33 steps of 0.03 give 0.99, and the
        // 34th would give 1.02.
        if (preview.alpha == 1) {
            // 0 stands for not reached yet, so the first full update is kept while lastFull moves
            // on.
            firstFull = firstFull == 0 ? updates : firstFull;
            lastFull = updates;
        }
    }
    // 0.03 an update: full after 34, then held until 1.3 s, then 34 more to nothing.
    EXPECT_EQ(firstFull, 34);
    // 130 updates for 1.3 s means 0.01 s each. A sum of floats may cross the limit one update
    // early or late, hence the tolerance.
    EXPECT_NEAR(lastFull, 130, 1);
    EXPECT_EQ(updates - lastFull, 34);
    EXPECT_EQ(preview.alpha, 0);
}

TEST(CWayPathPreview, AfterItsTimeAPreviewFadesFromWhereverItWas) {
    const Route route({{0, 0}, {60, 0}});
    CWayPathPreview preview(route.route);
    // The next update takes the timer past 1.3, so the fade out begins at once from 0.5, giving
    // 0.5 - 0.03 = 0.47, instead of rising to full first.
    preview.timer = 1.295f;
    preview.alpha = 0.5f;
    EXPECT_FALSE(preview.Update());
    EXPECT_FLOAT_EQ(preview.alpha, 0.47f);
}

// Dot pictures of their own: the way dot 4 x 4, the warning dot 6 x 6.
class CWayPathPreviewImagesTest : public BoardGameFixture {
protected:
    // The pixel data holds four bytes a pixel: 4 x 4 x 4 = 64 for the way dot and 6 x 6 x 4 = 144
    // for the warning dot.
    CWayPathPreviewImagesTest() {
        const std::vector<uint8_t> way = PngFixture{4, 4, 6, 8, false, std::vector<uint8_t>(64, 200)}.encode();
        program.write("images/hud/way.png", std::string(way.begin(), way.end()));
        const std::vector<uint8_t> blocked = PngFixture{6, 6, 6, 8, false, std::vector<uint8_t>(144, 100)}.encode();
        program.write("images/hud/way_impassable.png", std::string(blocked.begin(), blocked.end()));
    }

    // "way" or "blocked" per dot.
    std::vector<std::string> Kinds(const CWayPathPreview& preview) {
        // Pictures are told apart by pointer, which relies on the application giving the same
        // image object for the same path each time.
        const Lark::LarkImage* const way = app.GetImage("images/hud/way", false).image;
        const Lark::LarkImage* const blocked = app.GetImage("images/hud/way_impassable", false).image;
        // Were a picture missing, a dot without an image would match its null pointer and pass as
        // that kind; these two checks make such a case fail.
        EXPECT_NE(way, nullptr);
        EXPECT_NE(blocked, nullptr);
        std::vector<std::string> kinds;
        for (const std::unique_ptr<CDrawWayPoint>& dot : preview.dots) {
            const Lark::LarkImage* const image = dot->image.image;
            kinds.push_back(image == way ? "way" : image == blocked ? "blocked" : "other");
        }
        return kinds;
    }

    RecordingGraphic::RealSizes realSizes;
};

// With B blocked, the dot at 50, right on B, already warns while the one at 25 does not: the
// stretch after a blocked point is marked, not the one leading to it.
TEST_F(CWayPathPreviewImagesTest, WarningDotsFromTheBlockedWayPointOn) {
    struct Case {
        std::vector<size_t> blocked;
        std::vector<std::string> kinds;
    };
    // Dots at 0, 25, 50, 75 and 100 along A (0, 0), B (50, 0), C (100, 0).
    const std::vector<Case> cases = {
            {{}, {"way", "way", "way", "way", "way"}},
            {{1}, {"way", "way", "blocked", "blocked", "blocked"}},
            {{0}, {"blocked", "blocked", "blocked", "blocked", "blocked"}},
            // The goal's own flag is not read: the path is passable up to its end.
            {{2}, {"way", "way", "way", "way", "way"}},
    };
    for (const Case& c : cases) {
        const Route route({{0, 0}, {50, 0}, {100, 0}}, c.blocked);
        const CWayPathPreview preview(route.route);
        // The message shows -1 for the case with nothing blocked, because an empty list has no
        // first element to read.
        EXPECT_EQ(Kinds(preview), c.kinds) << (c.blocked.empty() ? -1 : static_cast<int>(c.blocked[0]));
    }
}

TEST_F(CWayPathPreviewImagesTest, ADotIsDrawnWhiteAtItsAlphaUnfilteredAndCentredOnItsPlace) {
    // Half a pixel long, so the preview holds a single dot, at the start.
    const Route route({{10, 20}, {10, 20.5f}});
    CWayPathPreview preview(route.route);
    ASSERT_EQ(preview.dots.size(), 1u);
    // 17 x 0.03 = 0.51, so the alpha is partway up, about 130 of 255, and cannot be mistaken for
    // full or for none.
    for (int32_t step = 0; step < 17; ++step) {
        preview.Update();
    }
    PrimitiveRecorder recorder;
    // Filtering and additive mode are the opposite of what the dot is drawn with, so the recorded
    // call shows that Draw changes both itself.
    recorder.SetLinearFiltering(true);
    recorder.SetDrawMode(Lark::Graphics::DrawModeAdditive);
    preview.dots[0]->Draw(&recorder);
    ASSERT_EQ(recorder.calls.size(), 1u);
    const PrimitiveRecorder::Call& call = recorder.calls[0];
    EXPECT_EQ(call.what, "image");
    EXPECT_EQ(call.image, preview.wayImage.image);
    EXPECT_EQ(call.source, (Lark::Rect{0, 0, 4, 4}));
    // The recorded place is the dot's own 10,20, not the corner 8,18 that a 4 x 4 picture centred
    // there would have.
    EXPECT_EQ(call.x1, 10);
    EXPECT_EQ(call.y1, 20);
    EXPECT_TRUE(call.tinted);
    EXPECT_FALSE(call.filtering);
    EXPECT_EQ(call.mode, Lark::Graphics::DrawModeNormal);
    EXPECT_EQ(std::vector<int32_t>({call.color.red, call.color.green, call.color.blue, call.color.alpha}),
              std::vector<int32_t>({255, 255, 255, static_cast<int32_t>(preview.alpha * 255)}));
    // The sort value is the y of the dot's place, not the lower edge of its picture.
    EXPECT_EQ(preview.dots[0]->GetSortY(), 20);
}

}  // namespace
