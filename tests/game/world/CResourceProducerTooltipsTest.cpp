/*
 * Draws the two panels of a producer, the one telling what it yields and the one warning that no
 * worker is free, and checks frames, icons and text against positions worked out by hand. Image
 * draws go to a recorder and glyphs to a fixed-width test font, so widths are plain sums of tens.
 * Some tests set a panel's alpha directly and draw; another lets hovering and updates fade the
 * panels. The recorder keeps what it got until it is cleared, so a repeated check clears it first.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameImageFiles.h"
#include "game/app/rules/GameRules.h"
#include "game/app/text/CGameTexts.h"
#include "game/app/widgets/GameInfoPanel.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CResourceProducer.h"
#include "game/world/CTooltipLayout.h"
#include "game/world/TooltipDrawing.h"
#include "support/FakeLevelContext.h"
#include "support/MonoImageFont.h"

namespace {

// A started game whose texts 102, 103 and 105 are one or two letters, whose icons have sizes of
// their own, and whose frame pieces are those of WritePanelPieces; panels are written in a font
// of 10-pixel characters. Producers stand on 8 x 8 scene objects; the layout of "pine_tree" puts
// its panel marker 30 above the top of its scene object, 48 right of its left edge.
class ProducerPanelTest : public testing::Test, protected GameImageFiles {
protected:
    ProducerPanelTest() {
        // The three bytes before the first text are the UTF-8 byte order mark.
        program.write(Lark::CGameTexts::kFileName,
                      "\xEF\xBB\xBF"
                      "102 W\n103 G\n105 No\n");
        WritePanelPieces([this](const std::string& path, int32_t w, int32_t h) { Image(path, w, h); });
        Image("images/buildings/worker_icon.png", 12, 14);
        for (const char* resource : {"food", "wood", "gold", "coal"}) {
            Image(std::string("images/buildings/") + resource + "_cost.png", 16, 10);
        }
        Image("images/markers/info_panel_pos.png", 4, 4);
        Image("images/test/pine_tree.png", 8, 8);
        program.write("data/resource_producers/pine_tree/back.xml",
                      "<layout><Object image=\"images/test/pine_tree\" center_pos=\"48 64\"/>"
                      "<Object image=\"images/markers/info_panel_pos\" center_pos=\"48 -30\"/></layout>");
        // Texts, pictures and the layout are written before the game starts, so they are there
        // when it looks for them.
        Start();
        mono = std::make_unique<MonoImageFont>(&app);
        level.sceneBoard = &levelBoard;
        Settings().drawName = u"Pine";
    }
    // The panel images and the settings live outside the fixture. Dropping them keeps one test's
    // pictures and names out of the next.
    ~ProducerPanelTest() override {
        Lark::ForgetInfoPanelImages();
        Lark::gProducerSettings.clear();
    }

    static Lark::CProducerSettings& Settings() { return Lark::gProducerSettings["pine_tree"]; }
    // A "pine_tree" centred at (x, y), writing in the test's font.
    std::unique_ptr<CResourceProducer> Make(float x = 300, float y = 400) {
        sceneObjects.push_back(std::make_unique<Lark::CDrawableObject>("images/test/pine_tree", nullptr));
        sceneObjects.back()->SetPosition(x, y);
        auto producer = std::make_unique<CResourceProducer>(sceneObjects.back().get(), &level);
        // The font is replaced after construction and before anything is drawn; otherwise no
        // glyphs would be recorded and the widths below would not hold.
        producer->panelFont = mono->get();
        return producer;
    }
    Lark::LarkImage* Picture(const std::string& name) { return app.GetImage(name, false).image; }
    // The number tells the panels apart: the production panel has three lines and uses size 3, the
    // warning has two and uses size 2.
    Lark::LarkImage* FrameLeft(int32_t size) {
        return Picture("images/hud/info_panels/resources_dialog_0" + std::to_string(size) + "_left");
    }
    // The glyphs drawn since the last call, as one text per baseline, top to bottom.
    std::vector<std::u16string> Lines() {
        std::vector<std::u16string> lines;
        float baseline = 0;
        for (const MonoImageFont::Glyph& glyph : mono->drawn()) {
            // A line ends where the baseline changes, so glyphs must arrive line by line. When two
            // panels are drawn, the lines of the second follow those of the first.
            if (lines.empty() || glyph.baseline != baseline) {
                lines.emplace_back();
                baseline = glyph.baseline;
            }
            lines.back() += glyph.character;
        }
        return lines;
    }

    FakeLevelContext level;
    Lark::CBaseBoard levelBoard{"data/level.xml", false};
    std::vector<std::unique_ptr<Lark::CDrawableObject>> sceneObjects;
    std::unique_ptr<MonoImageFont> mono;
    ImagePlaceRecorder g;
};

TEST_F(ProducerPanelTest, TheProductionPanelShowsTheWorkerAndTheYieldOfAUseOfTheFourResources) {
    struct Row {
        const char* resource;
        int32_t batches;
        int32_t count;
        std::u16string yieldLine;
    };
    // The yield is batches times count, 3 x 10 = 30 and 2 x 7 = 14. Stone is none of the four
    // resources with an icon, so its line stays at the bare label, without picture or number.
    for (const Row& row : {Row{"wood", 3, 10, u"G30"}, Row{"food", 1, 10, u"G10"}, Row{"gold", 2, 7, u"G14"},
                           Row{"coal", 1, 1, u"G1"}, Row{"stone", 3, 10, u"G"}}) {
        Settings().resourceName = row.resource;
        Settings().spawnResourceBatchCount = row.batches;
        Settings().resourceCount = row.count;
        const std::unique_ptr<CResourceProducer> producer = Make();
        // Full alpha is set by hand, which spares the updates of a fade.
        producer->productionTipAlpha = 1;
        g.placed.clear();
        producer->DrawProductionTooltip(&g);

        EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"Pine", u"W1", row.yieldLine})) << row.resource;
        ASSERT_EQ(g.Of(Picture("images/buildings/worker_icon")).size(), 1u) << row.resource;
        const bool known = row.yieldLine != u"G";
        for (const char* resource : {"food", "wood", "gold", "coal"}) {
            const bool yielded = std::string(resource) == row.resource;
            EXPECT_EQ(g.Of(Picture(std::string("images/buildings/") + resource + "_cost")).size(), yielded ? 1u : 0u)
                    << row.resource << " " << resource;
        }
        // The widest of "Pine", W + icon + "1", and G + icon + the yield when one is listed.
        const int32_t yieldWidth = known ? 10 + 16 + 10 * static_cast<int32_t>(row.yieldLine.size() - 1) : 10;
        // For wood the yield line is 10 + 16 + 20 = 46 and is the widest, so the frame starts at
        // 344 - 23 - 15 = 306. For coal it is just 36, and the 40 of "Pine" decides.
        const int32_t width = std::max({40, 10 + 12 + 10, yieldWidth});
        const std::vector<ImagePlaceRecorder::Placed> frame = g.Of(FrameLeft(3));
        ASSERT_EQ(frame.size(), 1u) << row.resource;
        // The marker at (300 - 4 + 48, 400 - 4 - 30); size 3 is 62 high.
        EXPECT_EQ(frame[0].x, 344 - width / 2 - 15) << row.resource;
        EXPECT_EQ(frame[0].y, 366 - 31) << row.resource;
    }
}

TEST_F(ProducerPanelTest, APanelIsTintedByItsAlphaAndDrawnOnlyWhileItIsAboveNothing) {
    const std::unique_ptr<CResourceProducer> producer = Make();
    struct Row {
        float alpha;
        // -1: not drawn.
        int32_t tint;
    };
    // The tint is alpha times 255 with the fraction cut off: 127.5 becomes 127 and 2.55 becomes 2.
    // Zero and below draw nothing at all, not even a fully transparent panel.
    for (const Row row : {Row{1, 255}, Row{0.5f, 127}, Row{0.01f, 2}, Row{0, -1}, Row{-0.5f, -1}}) {
        for (const bool production : {true, false}) {
            // One alpha is set and the other is zero while both draw calls are made, so a panel
            // that looked at the wrong alpha would show up.
            producer->productionTipAlpha = production ? row.alpha : 0;
            producer->noWorkerTipAlpha = production ? 0 : row.alpha;
            g.placed.clear();
            producer->DrawProductionTooltip(&g);
            producer->DrawNameTooltip(&g);
            const std::vector<ImagePlaceRecorder::Placed> frame = g.Of(FrameLeft(production ? 3 : 2));
            // Read once and kept, because reading the glyphs also empties the font's record.
            const std::vector<MonoImageFont::Glyph> glyphs = mono->drawn();
            if (row.tint < 0) {
                EXPECT_TRUE(g.placed.empty()) << row.alpha;
                EXPECT_TRUE(glyphs.empty()) << row.alpha;
                continue;
            }
            ASSERT_EQ(frame.size(), 1u) << row.alpha;
            EXPECT_TRUE(frame[0].tinted);
            EXPECT_EQ(frame[0].alpha, row.tint) << row.alpha;
            ASSERT_FALSE(glyphs.empty());
            EXPECT_EQ(glyphs[0].color, Lark::Color(255, 255, 255, row.tint)) << row.alpha;
            EXPECT_FALSE(g.GetTintImages()) << "the context's tint comes back";
        }
    }
}

TEST_F(ProducerPanelTest, TheNoWorkerWarningFadesTheProductionPanelOutEvenWhileHovered) {
    const std::unique_ptr<CResourceProducer> producer = Make();
    // Hovering is what brings up the production panel during the updates below.
    level.hoveredObject = producer.get();
    // Gives the number of production frames, of warning frames and of text lines, each counted
    // from a cleared recorder.
    const auto drawnSizes = [&] {
        g.placed.clear();
        producer->DrawProductionTooltip(&g);
        producer->DrawNameTooltip(&g);
        const std::vector<std::u16string> lines = Lines();
        return std::vector<size_t>{g.Of(FrameLeft(3)).size(), g.Of(FrameLeft(2)).size(), lines.size()};
    };
    for (int32_t step = 0; step < 60; ++step) {
        producer->Update();
    }
    EXPECT_EQ(drawnSizes(), (std::vector<size_t>{1, 0, 3}));

    producer->ShowNoWorkerFeedback();
    // The pointer stays on the producer, yet the warning wins: one panel fades out while the other
    // fades in. The five lines are the three of the first and the two of the second.
    for (int32_t step = 0; step < 25; ++step) {
        producer->Update();
    }
    // Halfway, both panels show.
    EXPECT_EQ(drawnSizes(), (std::vector<size_t>{1, 1, 5}));
    // That makes 51 updates since the warning, just over twice the halfway point, so the
    // production panel is fully gone.
    for (int32_t step = 0; step < 26; ++step) {
        producer->Update();
    }
    EXPECT_EQ(drawnSizes(), (std::vector<size_t>{0, 1, 2}));
    g.placed.clear();
    producer->DrawNameTooltip(&g);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"Pine", u"No1"}));
    EXPECT_EQ(g.Of(Picture("images/buildings/worker_icon")).size(), 1u);
    // The marker at (344, 366); size 2 is 44 high; the widest line "No" + icon + "1" is 42.
    const std::vector<ImagePlaceRecorder::Placed> frame = g.Of(FrameLeft(2));
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].x, 344 - 21 - 15);
    EXPECT_EQ(frame[0].y, 366 - 22);

    // Past 2.5 s with the pointer gone, the warning fades and the production panel stays away.
    level.hoveredObject = nullptr;
    // With the 51 updates before, this is about 3.5 seconds since the warning: its 2.5 seconds and
    // the fade both fit in.
    for (int32_t step = 0; step < 300; ++step) {
        producer->Update();
    }
    EXPECT_EQ(drawnSizes(), (std::vector<size_t>{0, 0, 0}));
}

TEST_F(ProducerPanelTest, APanelNearTheLeftEdgeIsNotPushedBackOnScreen) {
    Settings().drawName = u"Pine of the marsh";  // 170 wide
    // The marker at 16 - 4 + 48 = 60: the panel starts at 60 - 85 - 15.
    const std::unique_ptr<CResourceProducer> producer = Make(16, 400);
    producer->productionTipAlpha = 1;
    producer->DrawProductionTooltip(&g);
    const std::vector<ImagePlaceRecorder::Placed> frame = g.Of(FrameLeft(3));
    ASSERT_EQ(frame.size(), 1u);
    // The name is 17 characters of 10 pixels, so 60 - 85 - 15 = -40. A panel kept on the screen
    // would start at 0 or more.
    EXPECT_EQ(frame[0].x, -40);
    // Its lines are centred in that frame as anywhere else: "Pine of the marsh" from its left edge
    // plus half the frame (14 + 21 x 8 + 12 = 194 for 190) minus half the line.
    const std::vector<MonoImageFont::Glyph> glyphs = mono->drawn();
    ASSERT_FALSE(glyphs.empty());
    // The result is -28. Half of the frame's real 194 is 97; half of the 190 asked for would put
    // the line two pixels further left.
    EXPECT_EQ(glyphs[0].x, static_cast<float>(-40 + 97 - 85));
}

TEST_F(ProducerPanelTest, AYieldBeyondTheIntRangeIsShownAsTheLargestInt) {
    Settings().resourceName = "wood";
    Settings().spawnResourceBatchCount = 100000;
    Settings().resourceCount = 100000;
    Settings().chargeAfterNUsings = 3;
    const std::unique_ptr<CResourceProducer> producer = Make();
    // 100000 x 100000 is ten thousand million, far above the largest 32-bit int, and three uses
    // triple it. Both results stop at the limit instead of wrapping round to a smaller or negative
    // number.
    EXPECT_EQ(producer->GetUseYield(), INT32_MAX);
    EXPECT_EQ(producer->GetRemainingYield(), INT32_MAX);
    producer->productionTipAlpha = 1;
    producer->DrawProductionTooltip(&g);
    EXPECT_EQ(Lines().back(), u"G2147483647");
}

}  // namespace
