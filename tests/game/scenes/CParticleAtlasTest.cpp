/*
 * Checks the particle atlas in its two roles: collecting particles into batches of coloured
 * triangles, and holding the picture those triangles are cut from. Particles go through
 * AddParticle into a batch that is drawn on Flush or when it is full, using whichever context the
 * device was last given. Most tests give it a recorder that keeps the triangles, one gives it a
 * real context and looks at the calls below it. The triangle count is static and not tied to one
 * atlas, so the fixture empties the batch after each test. Texture changes are checked pixel by
 * pixel in the atlas picture.
 */
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/scenes/CParticleAtlas.h"
#include "game/scenes/CParticleDevice.h"
#include "support/FileRegistryScope.h"
#include "support/PngFixture.h"
#include "support/RecordingApp.h"
#include "support/RecordingBatch.h"
#include "support/RecordingGraphic.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

using Lark::CParticleAtlas;
using Lark::CParticleDevice;
using Lark::Graphics;
using Lark::TriVertex;
using platform::particles::AtlasChange;
using platform::particles::ParticleVertices;

namespace {

// A drawing context that keeps the triangles it is asked to draw, with the image and draw mode.
class TriangleRecorder : public Graphics {
public:
    TriangleRecorder() : Graphics(nullptr) {}

    // Holds one DrawTrianglesTex call, so the number of entries in draws is the number of batches
    // drawn.
    struct Draw {
        Lark::LarkImage* image;
        int32_t drawMode;
        std::vector<std::array<TriVertex, 3>> triangles;
    };

    void DrawTrianglesTex(Lark::LarkImage* image, const TriVertex triangles[][3], int32_t count) override {
        // The draw mode is a state of the context and no argument of the call, so it has to be
        // read at this moment.
        Draw draw{image, GetDrawMode(), {}};
        for (int32_t i = 0; i < count; ++i) {
            // The corners are copied, so the record does not depend on what the caller does with
            // its array afterwards.
            draw.triangles.push_back({triangles[i][0], triangles[i][1], triangles[i][2]});
        }
        draws.push_back(std::move(draw));
    }

    std::vector<Draw> draws;
};

class CParticleAtlasTest : public ::testing::Test {
protected:
    // Connects the device to the recorder before any test body runs; tests that want another
    // context, or none, replace it.
    CParticleAtlasTest() { device.SetGraphics(&g); }
    // Flushes through a throwaway atlas, so triangles left by a failed test do not reach the next
    // one. The device and the recorder are still alive here, as members are destroyed after the
    // destructor's body.
    ~CParticleAtlasTest() override { CParticleAtlas(1, 1, "", device).Flush(); }

    // An opaque white particle, a 10-pixel square at (x, y).
    static ParticleVertices Particle(float x, float y, uint32_t color = 0xFFFFFFFFu) {
        ParticleVertices v;
        // The corners run from the top left through top right and bottom right to bottom left,
        // with texture coordinates spanning the whole atlas.
        v.corners[0] = {x, y, 0, 0};
        v.corners[1] = {x + 10, y, 1, 0};
        v.corners[2] = {x + 10, y + 10, 1, 1};
        v.corners[3] = {x, y + 10, 0, 1};
        v.color = color;
        return v;
    }

    void WritePng(const std::string& name, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba) {
        const std::vector<uint8_t> bytes = PngFixture{width, height, 6, 8, false, rgba}.encode();
        // Builds the string from both iterators, since the encoded picture may contain zero bytes
        // that would end a C string.
        program.write(name, std::string(bytes.begin(), bytes.end()));
    }

    // Members are created in this order and destroyed in reverse. The folder must exist before the
    // two scopes that use its path, and the recorder outlives the device that points to it.
    TempFolder program;
    FileRegistryScope files{program.path().string()};
    WorkingFolderScope working{program.path()};
    RecordingApp app;
    TriangleRecorder g;
    CParticleDevice device{1024, 768, nullptr};
};

// The factor is held between 0 and 1, so 7 acts as 1 and -3 as 0, and products lose their
// fraction. At 0.25 the additive colour C8643210 has the channels 200, 100, 50 and 16, which
// become 50, 25, 12 and 4, or 32190C04. In normal mode just the top byte changes: 255 x 0.999 is
// cut to 254, or FE.
TEST_F(CParticleAtlasTest, TheAlphaFactorScalesAllChannelsWhenAdditiveAndOnlyAlphaOtherwise) {
    struct Case {
        bool additive;
        float factor;
        uint32_t color;
        uint32_t drawn;
    };
    const std::vector<Case> cases = {
            {true, 0.5f, 0xFFFFFFFFu, 0x7F7F7F7Fu},  {false, 0.5f, 0xFFFFFFFFu, 0x7FFFFFFFu},
            {true, 1.0f, 0x80402010u, 0x80402010u},  {false, 7.0f, 0x80402010u, 0x80402010u},
            {true, 0.0f, 0xFFFFFFFFu, 0x00000000u},  {false, -3.0f, 0xFF123456u, 0x00123456u},
            {true, 0.25f, 0xC8643210u, 0x32190C04u}, {false, 0.999f, 0xFF0000FFu, 0xFE0000FFu},
    };
    CParticleAtlas atlas(16, 16, "", device);
    for (const Case& c : cases) {
        g.draws.clear();
        atlas.SetBlendMode(c.additive);
        atlas.AddParticle(Particle(0, 0, c.color), c.factor);
        atlas.Flush();
        ASSERT_EQ(g.draws.size(), 1u);
        EXPECT_EQ(g.draws[0].drawMode, c.additive ? Graphics::DrawModeAdditive : Graphics::DrawModeNormal);
        for (const std::array<TriVertex, 3>& triangle : g.draws[0].triangles) {
            for (const TriVertex& vertex : triangle) {
                EXPECT_EQ(vertex.color, c.drawn) << std::hex << c.color << " x " << c.factor;
            }
        }
    }
}

TEST_F(CParticleAtlasTest, AParticleIsTwoTrianglesMovedByTheTranslation) {
    g.TranslateF(5, -2);
    CParticleAtlas atlas(16, 16, "", device);
    atlas.AddParticle(Particle(100, 50), 1);
    // The count is in triangles, two for each particle, and drops back to 0 once the batch has
    // been drawn.
    EXPECT_EQ(CParticleAtlas::GetBatchedTriangles(), 2);
    atlas.Flush();
    EXPECT_EQ(CParticleAtlas::GetBatchedTriangles(), 0);
    ASSERT_EQ(g.draws.size(), 1u);
    EXPECT_EQ(g.draws[0].image, atlas.GetImage());
    // Compares position and texture coordinates in one go and leaves the colour out.
    const auto corner = [](const TriVertex& v) {
        return std::array<float, 4>{v.x, v.y, v.u, v.v};
    };
    const std::vector<std::array<TriVertex, 3>>& t = g.draws[0].triangles;
    ASSERT_EQ(t.size(), 2u);
    // Corners 0, 1, 3 and 1, 2, 3.
    EXPECT_EQ(corner(t[0][0]), (std::array<float, 4>{105, 48, 0, 0}));
    EXPECT_EQ(corner(t[0][1]), (std::array<float, 4>{115, 48, 1, 0}));
    EXPECT_EQ(corner(t[0][2]), (std::array<float, 4>{105, 58, 0, 1}));
    EXPECT_EQ(corner(t[1][0]), (std::array<float, 4>{115, 48, 1, 0}));
    EXPECT_EQ(corner(t[1][1]), (std::array<float, 4>{115, 58, 1, 1}));
    EXPECT_EQ(corner(t[1][2]), (std::array<float, 4>{105, 58, 0, 1}));
}

TEST_F(CParticleAtlasTest, AFullBatchIsDrawnAtTheTwoHundredFiftiethParticle) {
    CParticleAtlas atlas(16, 16, "", device);
    // 249 particles make 498 triangles, which still wait. The next one brings the batch to 500,
    // and AddParticle draws it without a Flush.
    for (int32_t i = 0; i < 249; ++i) {
        atlas.AddParticle(Particle(static_cast<float>(i), 0), 1);
    }
    EXPECT_TRUE(g.draws.empty());
    atlas.AddParticle(Particle(249, 0), 1);
    ASSERT_EQ(g.draws.size(), 1u);
    EXPECT_EQ(g.draws[0].triangles.size(), 500u);
    for (int32_t i = 0; i < 3; ++i) {
        atlas.AddParticle(Particle(0, 0), 1);
    }
    atlas.Flush();
    ASSERT_EQ(g.draws.size(), 2u);
    // The batch starts empty again after the automatic draw, so it holds just the three later
    // particles.
    EXPECT_EQ(g.draws[1].triangles.size(), 6u);
    atlas.Flush();
    EXPECT_EQ(g.draws.size(), 2u) << "an empty batch draws nothing";
}

TEST_F(CParticleAtlasTest, WithoutADrawingContextParticlesAreDropped) {
    CParticleAtlas atlas(16, 16, "", device);
    // The device loses its context after the atlas is made. Setting the blend mode then has
    // nothing to act on, and the recorder's mode checked below stays normal.
    device.SetGraphics(nullptr);
    atlas.SetBlendMode(true);
    atlas.AddParticle(Particle(0, 0), 1);
    atlas.Flush();
    EXPECT_EQ(CParticleAtlas::GetBatchedTriangles(), 0);
    EXPECT_EQ(g.GetDrawMode(), Graphics::DrawModeNormal);
}

TEST_F(CParticleAtlasTest, ThroughTheRealContextOneFlushIsOneBatchOfTheAtlasPicture) {
    Graphics real(nullptr);
    device.SetGraphics(&real);
    CParticleAtlas atlas(16, 16, "", device);
    // Has to be set before the flush that draws the picture.
    static_cast<RecordingGraphic&>(*atlas.GetImage()->GetGraphic()).sliced = false;
    for (int32_t i = 0; i < 3; ++i) {
        atlas.AddParticle(Particle(static_cast<float>(i), 0), 1);
    }
    atlas.Flush();
    RecordingBatch& batch = *RecordingBatch::live().back();
    // Three particles become six triangles between one begin and one flush.
    EXPECT_EQ(batch.calls.names({"begin", "addPerspectiveTriangleColored", "flush"}),
              (std::vector<std::string>{"begin", "addPerspectiveTriangleColored", "addPerspectiveTriangleColored",
                                        "addPerspectiveTriangleColored", "addPerspectiveTriangleColored",
                                        "addPerspectiveTriangleColored", "addPerspectiveTriangleColored", "flush"}));
    EXPECT_EQ(batch.calls.last("begin")->pointer(0), atlas.GetImage()->GetGraphic());
}

TEST_F(CParticleAtlasTest, AnEmptyNameMakesATransparentAtlasAFileNameLoadsThatTexture) {
    WritePng("images/particles/two.png", 2, 1, {10, 20, 30, 255, 40, 50, 60, 128});
    CParticleAtlas blank(8, 4, "", device);
    ASSERT_NE(blank.GetImage(), nullptr);
    EXPECT_EQ(blank.GetImage()->GetWidth(), 8);
    EXPECT_EQ(blank.GetImage()->GetHeight(), 4);
    // 31 is the last of the 8 x 4 pixels.
    EXPECT_EQ(blank.GetImage()->GetBits()[31], 0u);
    const CParticleAtlas own(2, 1, "two.png", device);
    ASSERT_NE(own.GetImage(), nullptr);
    // A pixel keeps alpha in the top byte and red in the lowest, so the second one, 40, 50, 60
    // with alpha 128, reads 80 3C 32 28.
    EXPECT_EQ(own.GetImage()->GetBits()[1], 0x803C3228u);
    // A named texture that cannot be found leaves the atlas without any picture instead of a blank
    // one.
    EXPECT_EQ(CParticleAtlas(2, 1, "gone.png", device).GetImage(), nullptr);
    blank.ReleaseImage();
    EXPECT_EQ(blank.GetImage(), nullptr);
}

TEST_F(CParticleAtlasTest, LoadTextureDropsTheExtensionAndScalesByNearestNeighbour) {
    // 2 x 2: red, green / blue, white.
    WritePng("images/particles/quad.png", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    CParticleAtlas atlas(8, 8, "", device);
    // The change gives x, y, width and height: columns 2 to 5 of rows 1 to 4. Stretching 2 x 2 to
    // 4 x 4 turns each source pixel into a block of 2 x 2. The name ends in .tga, yet the .png
    // file is found.
    atlas.LoadTexture(AtlasChange{2, 1, 4, 4, "quad.tga"});
    const uint32_t* const pixels = atlas.GetImage()->GetBits();
    const uint32_t red = 0xFF0000FFu;
    const uint32_t green = 0xFF00FF00u;
    const uint32_t blue = 0xFFFF0000u;
    const uint32_t white = 0xFFFFFFFFu;
    const std::array<std::array<uint32_t, 8>, 8> expected = {{
            {0, 0, 0, 0, 0, 0, 0, 0},
            {0, 0, red, red, green, green, 0, 0},
            {0, 0, red, red, green, green, 0, 0},
            {0, 0, blue, blue, white, white, 0, 0},
            {0, 0, blue, blue, white, white, 0, 0},
            {0, 0, 0, 0, 0, 0, 0, 0},
            {0, 0, 0, 0, 0, 0, 0, 0},
            {0, 0, 0, 0, 0, 0, 0, 0},
    }};
    for (size_t y = 0; y < 8; ++y) {
        for (size_t x = 0; x < 8; ++x) {
            EXPECT_EQ(pixels[y * 8 + x], expected[y][x]) << x << ", " << y;
        }
    }
    EXPECT_TRUE(app.messageBoxes.empty());
    // Shrunk to 1 x 1 it takes the first pixel; a rectangle reaching out of the atlas is cut.
    atlas.LoadTexture(AtlasChange{7, 7, 1, 1, "quad.png"});
    EXPECT_EQ(atlas.GetImage()->GetBits()[63], red);
    // Just columns and rows 6 and 7 of the 4 x 4 area lie inside the atlas. Its scale still
    // follows the full width, so pixel (7, 7) takes source pixel 1 x 2 / 4 = 0, the red one.
    atlas.LoadTexture(AtlasChange{6, 6, 4, 4, "quad.png"});
    EXPECT_EQ(atlas.GetImage()->GetBits()[63], red);
    // The y position lies far below the atlas, and y plus height is beyond the range of a signed
    // 32-bit number. The call has to return without going through the requested size.
    atlas.LoadTexture(AtlasChange{-1000000, 2000000000, 2000000000, 2000000000, "quad.png"});
}

TEST_F(CParticleAtlasTest, AMissingTextureIsReportedByNameAndLeavesItsRectangle) {
    WritePng("images/particles/one.png", 1, 1, {1, 2, 3, 4});
    CParticleAtlas atlas(4, 4, "", device);
    // Fills the whole atlas first, so that an untouched rectangle differs from an emptied one.
    atlas.LoadTexture(AtlasChange{0, 0, 4, 4, "one.png"});
    atlas.LoadTexture(AtlasChange{0, 0, 2, 2, "%s%n.png"});
    ASSERT_EQ(app.messageBoxes.size(), 1u);
    EXPECT_EQ(app.messageBoxes[0].first, u"ERROR");
    // The percent signs come through unchanged: the name is inserted as plain text and not read as
    // a format.
    EXPECT_EQ(app.messageBoxes[0].second, u"TEXTURE WAS NOT LOADED := %s%n.png");
    EXPECT_EQ(atlas.GetImage()->GetBits()[0], 0x04030201u);
}

TEST_F(CParticleAtlasTest, ClearRectEmptiesOnlyItsRectangle) {
    WritePng("images/particles/one.png", 1, 1, {1, 2, 3, 4});
    CParticleAtlas atlas(4, 4, "", device);
    atlas.LoadTexture(AtlasChange{0, 0, 4, 4, "one.png"});
    atlas.ClearRect(AtlasChange{1, 2, 2, 5, "one.png"});
    const uint32_t* const pixels = atlas.GetImage()->GetBits();
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            // The rectangle covers columns 1 and 2 and would reach from row 2 to row 6. The atlas
            // ends at row 3, so the condition needs no lower edge.
            const bool cleared = x >= 1 && x < 3 && y >= 2;
            EXPECT_EQ(pixels[y * 4 + x], cleared ? 0u : 0x04030201u) << x << ", " << y;
        }
    }
}

TEST_F(CParticleAtlasTest, TheDeviceMakesAtlasesAndBeginsAFrameInBlack) {
    // Creating a device makes it the current one.
    EXPECT_EQ(CParticleDevice::GetCurrent(), &device);
    const std::unique_ptr<platform::particles::ParticleAtlas> atlas = device.CreateAtlas(32, 16, "");
    ASSERT_NE(dynamic_cast<CParticleAtlas*>(atlas.get()), nullptr);
    EXPECT_EQ(atlas->getWidth(), 32);
    Graphics real(nullptr);
    // Sets a different colour first, so the opaque black found after BeginScene must come from
    // that call.
    real.SetColor(Lark::Color(10, 20, 30, 40));
    device.SetGraphics(&real);
    device.BeginScene();
    EXPECT_EQ(real.GetColor(), Lark::Color(0, 0, 0, 255));
}

}  // namespace
