/*
 * Checks how a picture's name becomes a CImageInfo record: which file is taken, which part of it
 * is drawn and in what grid. Each test writes pictures and description files to the program
 * folder, calls Start and then asks the app by name. Comparing image pointers and the load count
 * shows whether a picture was shared or read again. The cases go from spellings of a name and
 * missing files through description files, atlases and season variants to numbered frames, whose
 * cache is global and is emptied after each test.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameImageFiles.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/GameNumberedFrames.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/level/LevelHudDrawing.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/QueueMarkerImage.h"

using Lark::CImageInfo;

namespace {

class CGameAppImages : public ::testing::Test, protected GameImageFiles {
protected:
    // The cache is global and its records come from this test's app; left filled, it would answer
    // the next test with them. The body runs before the GameImageFiles base is destroyed.
    ~CGameAppImages() override { Lark::gNumberedFramesCache.clear(); }

    // The file the record's picture came from, with '/' separators.
    static std::string FileOf(const CImageInfo& info) {
        // Works on a copy, so the record keeps its name as it is; "images\hud\way.png" and
        // "images/hud/way.png" then compare equal.
        std::string file = info.name;
        std::replace(file.begin(), file.end(), '\\', '/');
        return file;
    }
};

TEST_F(CGameAppImages, NamesInAnyFormShareOnePicture) {
    Image("images/hud/way.png", 30, 20);
    Start();
    // This request differs from the file's name in case; the second one uses backslashes and
    // leaves out the extension.
    const CImageInfo first = app.GetImage("images/HUD/Way.png", false);
    ASSERT_NE(first.image, nullptr);
    EXPECT_EQ(first.sourceRect, (Lark::Rect{0, 0, 30, 20}));
    EXPECT_TRUE(first.wholeImage);
    // Taken after the first request, so an equal count later means that the second was answered
    // without loading.
    const int64_t loads = app.GetImageLoadCount();
    const CImageInfo second = app.GetImage("images\\hud\\way", false);
    EXPECT_EQ(second.image, first.image);
    EXPECT_EQ(app.GetImageLoadCount(), loads);
    EXPECT_EQ(FileOf(second), "images/hud/way.png");
}

TEST_F(CGameAppImages, MissingPicturesGiveNullOrThePlaceholderAndAreTriedAgain) {
    Image("images/no_image.png", 8, 8);
    Start();
    ASSERT_NE(app.GetPlaceholderImage(), nullptr);
    EXPECT_EQ(app.GetImage("images/late", false).image, nullptr);
    // The name's stand-in, the same for every form of the name, shows the placeholder.
    const CImageInfo missing = app.GetImage("images/late", true);
    ASSERT_NE(missing.image, nullptr);
    EXPECT_EQ(&missing.image->GetContents(), app.GetPlaceholderImage());
    EXPECT_EQ(missing.image->StandsInFor(), "images/late");
    EXPECT_EQ(missing.sourceRect, (Lark::Rect{0, 0, 8, 8}));
    EXPECT_EQ(FileOf(missing), "images/no_image.png");
    EXPECT_EQ(app.GetImage("Images\\Late.png", true).image, missing.image);
    EXPECT_NE(app.GetImage("images/later", true).image, missing.image);
    Image("images/late.png", 4, 4);
    const CImageInfo late = app.GetImage("images/late", true);
    ASSERT_NE(late.image, nullptr);
    EXPECT_EQ(&late.image->GetContents(), late.image);
    EXPECT_EQ(late.sourceRect, (Lark::Rect{0, 0, 4, 4}));
}

TEST_F(CGameAppImages, AMissingPictureIsSaidOncePerNameWhereItsPlaceholderIsDrawn) {
    Image("images/no_image.png", 8, 8);
    Start();
    // Drops what the start logged, so the check below sees the look-ups alone.
    engineLog.clear();
    // The look-up itself says nothing; the stand-ins keep the names first asked for.
    EXPECT_EQ(&app.GetImage("images/gone_tree", true).image->GetContents(), app.GetPlaceholderImage());
    // Asked for with the extension here and without it in the drawing case below; the line there
    // still says "images/gone_panel.png", the form used first.
    EXPECT_EQ(&app.GetImage("images/gone_panel.png", true).image->GetContents(), app.GetPlaceholderImage());
    EXPECT_TRUE(engineLog.lines().empty()) << testing::PrintToString(engineLog.lines());

    Lark::Graphics g(nullptr);
    // Given the extension, while the look-up above had none, so its line must name
    // "images/gone_tree".
    Lark::CDrawableObject tree("images/gone_tree.png", nullptr);
    const struct {
        const char* where;
        std::function<void()> draw;
        // The name the line gives; empty when nothing is said.
        std::string named;
    } cases[] = {
            {"a scene object", [&] { tree.Draw(&g, tree.GetRenderQueue(), nullptr, 1); }, "images/gone_tree"},
            {"a picture of the HUD", [&] { Lark::DrawHudImage(&g, app.GetImage("images/gone_panel", true), 0, 0); },
             "images/gone_panel.png"},
            {"the same picture by another name",
             [&] { DrawCentredImage(&g, app.GetImage("Images\\Gone_Panel.png", true), 50, 50); }, ""},
            {"a picture that is there", [&] { Lark::DrawHudImage(&g, app.GetImage("images/no_image", true), 0, 0); },
             ""},
    };
    // The cases depend on their order: the third expects silence because the second has already
    // drawn the same missing picture under another name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        engineLog.clear();
        // Three frames each: the line may come at the first draw and must not come again.
        for (int32_t frame = 0; frame < 3; ++frame) {
            c.draw();
        }
        const std::vector<std::string> expected =
                c.named.empty() ? std::vector<std::string>{}
                                : std::vector<std::string>{"Picture " + c.named +
                                                           " cannot be loaded; the placeholder images/no_image is "
                                                           "drawn in its place"};
        EXPECT_EQ(engineLog.lines(), expected);
    }
}

TEST_F(CGameAppImages, ADescriptionFileSetsTheGridOfEveryRecord) {
    Image("images/fx/smoke.png", 64, 32);
    program.write("images/fx/smoke.xml", "<root cols=\"4\" rows=\"2\" frame_delay=\"3.5\"/>");
    Image("images/fx/bad.png", 64, 32);
    program.write("images/fx/bad.xml", "<root cols=\"0\" rows=\"-3\" frame_delay=\"0\"/>");
    Start();
    // Asks twice, so that a record given for a picture already loaded has the grid as well as the
    // first one.
    for (int32_t i = 0; i < 2; ++i) {
        const CImageInfo smoke = app.GetImage("images/fx/smoke", false);
        EXPECT_EQ(smoke.columns, 4);
        EXPECT_EQ(smoke.rows, 2);
        EXPECT_FLOAT_EQ(smoke.anim.frameDelay, 3.5f);
    }
    // A grid below 1 counts as 1, a delay of 0 takes the default.
    const CImageInfo bad = app.GetImage("images/fx/bad", false);
    EXPECT_EQ(bad.columns, 1);
    EXPECT_EQ(bad.rows, 1);
    EXPECT_FLOAT_EQ(bad.anim.frameDelay, 1.0f);
}

// The delay is in seconds and keeps its fraction; only what cannot be a delay takes the default.
TEST_F(CGameAppImages, ADescriptionFileKeepsFractionsOfASecondAsTheFrameDelay) {
    // One attribute as it is written in the description file, and the delay the record must hold;
    // the row with no attribute at all takes the default too.
    struct Case {
        const char* attribute;
        float delay;
    };
    const Case cases[] = {
            {R"(frame_delay="0.25")", 0.25f}, {R"(frame_delay="0.15")", 0.15f}, {R"(frame_delay="0.001")", 0.001f},
            {R"(frame_delay="2.5")", 2.5f},   {R"(frame_delay="0")", 1.0f},     {R"(frame_delay="-0.5")", 1.0f},
            {R"(frame_delay="nan")", 1.0f},   {R"(frame_delay="fast")", 1.0f},  {"", 1.0f},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "images/hud/sheet" + std::to_string(i);
        // Each row gets its own picture and description, so no delay can come from the row before.
        Image(name + ".png", 64, 32);
        program.write(name + ".xml", std::string(R"(<root cols="4" rows="2" )") + cases[i].attribute + " />");
    }
    Start();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].attribute);
        const CImageInfo sheet = app.GetImage("images/hud/sheet" + std::to_string(i), false);
        // The grid is checked for each row, since a delay that cannot be used must not spoil the
        // attributes beside it.
        EXPECT_EQ(sheet.columns, 4);
        EXPECT_EQ(sheet.rows, 2);
        EXPECT_FLOAT_EQ(sheet.anim.frameDelay, cases[i].delay);
    }
}

TEST_F(CGameAppImages, AtlasEntriesKeepTheirRectanglesAndShareTheAtlasPicture) {
    Image("images/hud/atlas_hud.png", 128, 64);
    // The first entry's w and h (40, 30) differ from the size in r (32, 24), so the record shows
    // which was used for the source rectangle: r. The names are written with backslashes and
    // requested with slashes.
    program.write(
            "images/atlases_info.xml",
            "<root><inf n=\"images\\hud\\coin\" fn=\"images/hud/atlas_hud\" w=\"40\" h=\"30\" r=\"10 20 32 24\" "
            "nr=\"2\" nc=\"3\" cx=\"4\" cy=\"3\"/>"
            "<inf n=\"images\\hud\\gem\" fn=\"images/hud/atlas_hud\" w=\"16\" h=\"16\" r=\"64 0 16 16\"/></root>");
    Start();
    const CImageInfo coin = app.GetImage("images/hud/Coin.png", false);
    ASSERT_NE(coin.image, nullptr);
    EXPECT_FALSE(coin.wholeImage);
    EXPECT_EQ(coin.sourceRect, (Lark::Rect{10, 20, 32, 24}));
    EXPECT_EQ(coin.rows, 2);
    EXPECT_EQ(coin.columns, 3);
    EXPECT_EQ(coin.offsetX, 4);
    // The atlas is loaded by now, so the second entry must add a rectangle and no load.
    const int64_t loads = app.GetImageLoadCount();
    const CImageInfo gem = app.GetImage("images/hud/gem", false);
    EXPECT_EQ(gem.image, coin.image);
    EXPECT_EQ(gem.sourceRect, (Lark::Rect{64, 0, 16, 16}));
    EXPECT_EQ(app.GetImageLoadCount(), loads);

    CImageInfo found;
    // The direct look-up reports a hit through its result and fills the record passed in; an
    // unknown name gives false.
    EXPECT_TRUE(Lark::FindAtlasImage(found, "images\\hud\\gem"));
    EXPECT_EQ(found.sourceRect, gem.sourceRect);
    EXPECT_FALSE(Lark::FindAtlasImage(found, "images\\hud\\none"));
}

TEST_F(CGameAppImages, SeasonVariantsComeFirstWhileAsked) {
    Image("images/x/back.png", 4, 4);
    Image("images/x/back_winter.png", 4, 4);
    Image("images/x/tree.png", 4, 4);
    Image("images/x/path.png", 4, 4);
    Image("images/x/path_winter.png", 4, 4);
    Start();
    // With this level the variant looked for is the winter one, as the requests below show.
    Lark::gSeasonLevelOverride = 25;
    EXPECT_EQ(FileOf(app.GetImage("images/x/back", false)), "images/x/back.png");
    // The same name was just answered with its plain picture; that answer must not be reused once
    // variants are asked for.
    Lark::gUseSeasonVariants = true;
    EXPECT_EQ(FileOf(app.GetImage("images/x/back", false)), "images/x/back_winter.png");
    // There is no winter tree, so the plain picture is the fallback.
    EXPECT_EQ(FileOf(app.GetImage("images/x/tree", false)), "images/x/tree.png");
    // A winter path does exist, yet the plain one is expected: this name is left out of the
    // season's choice.
    EXPECT_EQ(FileOf(app.GetImage("images/x/path", false)), "images/x/path.png");
    // The requests, fallbacks included, must leave the caller's flag as it was.
    EXPECT_TRUE(Lark::gUseSeasonVariants);
}

TEST_F(CGameAppImages, TheSpringBackIsLookedForByNumberFromTheCurrentLevelDown) {
    Image("images/town/back.png", 4, 4);
    Image("images/town/back_spring.png", 4, 4);
    Image("images/town/back_spring_31.png", 4, 4);
    // Stands lower than 31, so a search that ran upward, or took the lowest number, would end here
    // and fail.
    Image("images/town/back_spring_2.png", 4, 4);
    Start();
    // From 33 the search goes down: 33 and 32 have no file and 31 has one, so it stops there.
    AtLevel(33);
    Lark::gUseSeasonVariants = true;
    // Without the second flag the spring variant is the one with no number, although numbered
    // files are there.
    EXPECT_EQ(FileOf(app.GetImage("images/town/back", false)), "images/town/back_spring.png");
    Lark::gUseNumberedSpringBack = true;
    EXPECT_EQ(FileOf(app.GetImage("images/town/back", false)), "images/town/back_spring_31.png");
    // Only the spring back is numbered, and only from the request that asks for it.
    EXPECT_EQ(FileOf(app.GetImage("images/town/back_spring", false)), "images/town/back_spring.png");
}

TEST_F(CGameAppImages, NumberedFramesLoadOnceAndStopAtTheFirstGap) {
    // Twelve frames, 0000 to 0011, so the count passes from one digit to two within the four-digit
    // padding.
    for (int32_t n = 0; n < 12; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "images/fx/smoke_%04d.png", n);
        Image(name, 4, 4);
    }
    // This sequence has no 0000, so it ends before its first frame although 0001 exists.
    Image("images/fx/gap_0001.png", 4, 4);
    Start();
    std::vector<CImageInfo> frames;
    EXPECT_TRUE(Lark::LoadNumberedFrames(frames, "images/fx/smoke_"));
    EXPECT_EQ(frames.size(), 12u);
    const int64_t loads = app.GetImageLoadCount();
    // The vector still holds twelve frames from the first call. A size of 12 and not 24 shows that
    // it is replaced rather than added to, and the unchanged load count that no file was read
    // again.
    EXPECT_TRUE(Lark::LoadNumberedFrames(frames, "images/fx/smoke_"));
    EXPECT_EQ(frames.size(), 12u);
    EXPECT_EQ(app.GetImageLoadCount(), loads);
    EXPECT_FALSE(Lark::LoadNumberedFrames(frames, "images/fx/gap_"));
    // A failed load empties the vector too, so no frames of the earlier sequence remain in it.
    EXPECT_TRUE(frames.empty());
    // The empty result is entered in the cache like a full one.
    EXPECT_TRUE(Lark::gNumberedFramesCache.contains("images/fx/gap_"));
}

}  // namespace
