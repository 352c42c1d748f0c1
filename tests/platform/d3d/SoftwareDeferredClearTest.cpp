/*
 * Checks that a colour clear held back by the device cannot be told apart from one written at
 * once. Each parameterised case runs through drawCase twice on fresh devices, once with the clear
 * still pending when the drawing starts and once with it forced out by a read-back, and the two
 * final frames must match. The other two tests look at what a pair of frames cannot show: readers
 * that draw nothing into the target, and which parts of single rows the clear has reached. Order
 * matters throughout, since a read-back between a clear and the step under test writes the clear
 * and leaves nothing pending to test.
 */
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestDevice.h"

// The device writes a clear of its render target only when the pixels are needed: every read and
// every drawing sees the cleared colour exactly where the clear put it, and a drawing that covers
// cleared pixels with opaque ones replaces them as if they had been written.
namespace software_deferred_clear_test {

using namespace d3dtest;

namespace {

constexpr uint32_t kWidth = 48;
constexpr uint32_t kHeight = 32;
// The three colour bytes all differ, so a swapped channel would show as a wrong colour.
constexpr uint32_t kCleared = 0xFF2040A0u;
constexpr uint32_t kSeed = 5;

// Starts from the same size and seed as the translucent texture in drawCase and forces every alpha
// to 255.
std::vector<uint32_t> opaqueTexels(uint32_t width, uint32_t height) {
    std::vector<uint32_t> out = mixedTexels(width, height, kSeed);
    for (uint32_t& texel : out) {
        // Only the top byte changes: 0x40123456 would become 0xFF123456.
        texel |= 0xFF000000u;
    }
    return out;
}

// The states stay set on the device. No case undoes them, because drawCase makes a new device for
// each run.
void blend(Device& device, Blend source, Blend destination) {
    device.SetRenderState(RenderState::alphaBlendEnable, kTrue);
    device.SetRenderState(RenderState::srcBlend, static_cast<uint32_t>(source));
    device.SetRenderState(RenderState::destBlend, static_cast<uint32_t>(destination));
}

// Direct3D confines a clear without rectangles to the viewport, so the cases use this to clear
// only part of the target. The depth range is the full 0 to 1.
void setViewport(Device& device, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const Viewport viewport{x, y, width, height, 0, 1};
    device.SetViewport(&viewport);
}

// What a scene does after the first clear.
struct ClearCase {
    // The suite is instantiated without a name generator, so GoogleTest numbers the cases and this
    // text reaches the output through operator<<.
    std::string name;
    // Called once per run, with the opaque texture bound to stage 0 and the 2D states set. It must
    // leave the frame ready to be read back.
    std::function<void(TestDevice&)> draw;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failing case
// would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const ClearCase& c) {
    return out << c.name;
}

// Draws the case after a clear, reading the cleared frame back in between when asked (which
// writes the clear there and then); the frame it leaves.
std::vector<uint32_t> drawCase(const ClearCase& c, bool readFirst) {
    // A device for each run keeps the states and viewports of one run out of the other.
    TestDevice t(kWidth, kHeight);
    t.use2DStates();
    const Ref<Texture> opaque = t.makeTexture(16, 16, Format::x8r8g8b8, opaqueTexels(16, 16));
    const Ref<Texture> mixed = t.makeTexture(16, 16, Format::a8r8g8b8, mixedTexels(16, 16, kSeed));
    // The frame before holds other pixels, which the clear must hide.
    t.device().SetTexture(0, mixed.get());
    // Direct3D 9 puts pixel centres on whole coordinates, so edges at -0.5 and 47.5 cover columns
    // 0 to 47 exactly. Texture coordinates up to 3 and 2 repeat the 16-texel texture over 48 by 32
    // pixels, one texel to a pixel.
    t.drawRect(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0, 0, 3, 2);
    t.clear(kCleared);
    if (readFirst) {
        // Only the side effect is wanted, so the returned pixels are dropped.
        t.readBack();
    }
    t.device().SetTexture(0, opaque.get());
    c.draw(t);
    return t.readBack();
}

class SoftwareDeferredClear : public ::testing::TestWithParam<ClearCase> {};

}  // namespace

TEST_P(SoftwareDeferredClear, DrawingSeesTheClearAsIfWritten) {
    // The expected frame is a second run and not a table of colours, so a new case needs only its
    // drawing, with no pixels worked out by hand.
    const std::vector<uint32_t> deferred = drawCase(GetParam(), false);
    const std::vector<uint32_t> written = drawCase(GetParam(), true);
    expectSamePixels(deferred, written, kWidth);
}

INSTANTIATE_TEST_SUITE_P(
        Cases, SoftwareDeferredClear,
        ::testing::Values(ClearCase{"nothing_drawn",
                                    [](TestDevice&) {
                                    }},
                          ClearCase{"opaque_blit_over_everything",
                                    [](TestDevice& t) {
                                        // With source alpha 1 these factors give source * 1 +
                                        // destination * 0, so blending is switched on and yet an
                                        // opaque pixel still replaces the cleared one.
                                        blend(t.device(), Blend::srcAlpha, Blend::invSrcAlpha);
                                        t.drawRect(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0, 0, 3, 2);
                                    }},
                          ClearCase{"opaque_blits_left_then_right",
                                    [](TestDevice& t) {
                                        // The two blits meet at 19.5: columns 0 to 19 first, then
                                        // 20 to 47. Each row is thus replaced whole, but in two
                                        // steps. The coordinates keep one texel to a pixel: 20 /
                                        // 16 = 1.25 and 28 / 16 = 1.75.
                                        t.drawRect(-0.5f, -0.5f, 19.5f, kHeight - 0.5f, 0, 0, 1.25f, 2);
                                        t.drawRect(19.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0, 0, 1.75f, 2);
                                    }},
                          ClearCase{"opaque_blits_right_then_left_part",
                                    [](TestDevice& t) {
                                        // Covers columns 24 to 47 of rows 4 to 19, so the cleared
                                        // part left in each of these rows is on the left.
                                        t.drawRect(23.5f, 3.5f, kWidth - 0.5f, 19.5f, 0, 0, 1.5f, 1);
                                        // Covers columns 0 to 31 of rows 8 to 11, overlapping the
                                        // first blit in columns 24 to 31. Those four rows end up
                                        // fully covered, while rows 4 to 7 and 12 to 19 keep 24
                                        // cleared pixels on the left.
                                        t.drawRect(-0.5f, 7.5f, 31.5f, 11.5f, 0, 0, 2, 0.25f);
                                    }},
                          ClearCase{"opaque_blit_in_the_middle",
                                    [](TestDevice& t) {
                                        // Columns 10 to 25 of rows 6 to 21, which leaves cleared
                                        // pixels on both sides of the blit in the same row.
                                        t.drawRect(9.5f, 5.5f, 25.5f, 21.5f);
                                    }},
                          ClearCase{"translucent_blit",
                                    [](TestDevice& t) {
                                        // The vertex colour below has alpha 0x80, about half, so
                                        // the blend needs the cleared colour as its destination
                                        // and cannot simply replace it.
                                        blend(t.device(), Blend::srcAlpha, Blend::invSrcAlpha);
                                        t.drawRect(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0, 0, 3, 2,
                                                   0x80FFFFFFu);
                                    }},
                          ClearCase{"scaled_linear_blit",
                                    [](TestDevice& t) {
                                        t.device().SetSamplerState(0, SamplerState::magFilter,
                                                                   static_cast<uint32_t>(TextureFilter::linear));
                                        t.drawRect(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f);
                                    }},
                          ClearCase{"triangle_lines_and_points",
                                    [](TestDevice& t) {
                                        // The slanted edges give each row a different span, with
                                        // cleared pixels around it.
                                        t.drawList({{3, 2, 0, 1, 0xFFFF0000u, 0, 0},
                                                    {40, 9, 0, 1, 0xFFFF0000u, 1, 0},
                                                    {12, 30, 0, 1, 0xFFFF0000u, 0, 1}});
                                        // With no texture bound, the lines and points do not take
                                        // their colour from the opaque texture.
                                        t.device().SetTexture(0, nullptr);
                                        const TransformedVertex line[] = {{1.5f, 30.5f, 0, 1, 0xFF00FF00u, 0, 0},
                                                                          {46.5f, 1.5f, 0, 1, 0xFF00FF00u, 0, 0}};
                                        // DrawPrimitiveUP is called directly here, so the case has
                                        // to open and close the scene itself.
                                        t.device().BeginScene();
                                        t.device().DrawPrimitiveUP(PrimitiveType::lineList, 1, line,
                                                                   sizeof(TransformedVertex));
                                        // The same two vertices serve again: one line uses both,
                                        // and two points fall on its ends.
                                        t.device().DrawPrimitiveUP(PrimitiveType::pointList, 2, line,
                                                                   sizeof(TransformedVertex));
                                        t.device().EndScene();
                                    }},
                          ClearCase{"rectangles_cleared_over_it",
                                    [](TestDevice& t) {
                                        // Right and bottom edges are exclusive: columns 4 to 19 of
                                        // rows 4 to 11, and columns 30 to 47 of every row. The
                                        // first clear must survive around them.
                                        const platform::Rect rects[] = {{4, 4, 20, 12}, {30, 0, 48, 32}};
                                        t.device().Clear(2, rects, clear::target, 0xFF00FF00u, 1, 0);
                                    }},
                          ClearCase{"smaller_clear_over_it",
                                    [](TestDevice& t) {
                                        // Confines the second clear to columns 8 to 27 of rows 4
                                        // to 13, so two clear colours are in play in one frame.
                                        setViewport(t.device(), 8, 4, 20, 10);
                                        t.clear(0xFF808080u);
                                        // The blit that follows covers columns 30 to 47 and would
                                        // be clipped away by the small viewport.
                                        setViewport(t.device(), 0, 0, kWidth, kHeight);
                                        t.drawRect(29.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f);
                                    }},
                          ClearCase{"larger_clear_over_a_smaller_one",
                                    [](TestDevice& t) {
                                        setViewport(t.device(), 8, 4, 20, 10);
                                        t.clear(0xFF808080u);
                                        // Columns 4 to 43 of rows 2 to 29 contain the whole of the
                                        // smaller clear, so its grey must vanish, while the first
                                        // clear still shows at the border. The viewport stays in
                                        // force, and the blit lies inside it.
                                        setViewport(t.device(), 4, 2, 40, 28);
                                        t.clear(0xFF102030u);
                                        t.drawRect(9.5f, 5.5f, 25.5f, 21.5f);
                                    }},
                          ClearCase{"scissored_clear", [](TestDevice& t) {
                                        // Columns 5 to 32 of rows 6 to 26. The test stays enabled
                                        // for the blit too, which therefore loses its columns 0 to
                                        // 4.
                                        const platform::Rect scissor{5, 6, 33, 27};
                                        t.device().SetScissorRect(&scissor);
                                        t.device().SetRenderState(RenderState::scissorTestEnable, kTrue);
                                        t.clear(0xFFC0C0C0u);
                                        t.drawRect(-0.5f, 9.5f, 21.5f, 15.5f);
                                    }}));

// What reads the target without drawing into it sees the cleared colour: the presented frame,
// the locked back buffer, and a render target texture sampled after its own clear.
TEST(SoftwareDeferredClearReads, EveryReaderSeesTheClear) {
    TestDeviceOptions options;
    options.width = kWidth;
    options.height = kHeight;
    // Without this flag the back buffer could not be locked further down.
    options.flags = presentFlag::lockableBackBuffer;
    TestDevice t(options);
    t.use2DStates();
    t.clear(kCleared);
    EXPECT_EQ(t.device().Present(nullptr, nullptr, nullptr, nullptr), Result::ok);
    ASSERT_NE(t.screen().lastFrame(), nullptr);
    // The presented pixel carries zero in its top byte, so the alpha of the clear is masked off
    // before comparing.
    EXPECT_EQ(t.screen().lastFrame()->at(17, 9), kCleared & 0x00FFFFFFu);

    // A colour unlike the first, so that pixels left from the presented frame cannot pass for this
    // clear.
    t.clear(0xFF405060u);
    Ref<Surface> backBuffer;
    ASSERT_EQ(t.device().GetBackBuffer(0, 0, BackBufferType::mono, backBuffer.put()), Result::ok);
    LockedRect locked;
    ASSERT_EQ(backBuffer->LockRect(&locked, nullptr, lock::readOnly), Result::ok);
    uint32_t first = 0;
    // Reads the very last pixel, column 47 of row 31. The row offset goes through the pitch, which
    // may be wider than 48 * 4 bytes.
    std::memcpy(&first, static_cast<const uint8_t*>(locked.bits) + locked.pitch * 31 + 47 * 4, 4);
    EXPECT_EQ(first & 0x00FFFFFFu, 0x405060u);
    backBuffer->UnlockRect();
    backBuffer.reset();

    Ref<Texture> target;
    ASSERT_EQ(t.device().CreateTexture(16, 16, 1, usage::renderTarget, Format::x8r8g8b8, Pool::defaultPool,
                                       target.put(), nullptr),
              Result::ok);
    Ref<Surface> level;
    ASSERT_EQ(target->GetSurfaceLevel(0, level.put()), Result::ok);
    Ref<Surface> screen;
    // Keeps the original target so that it can be set back after the clear of the texture.
    ASSERT_EQ(t.device().GetRenderTarget(0, screen.put()), Result::ok);
    t.device().SetRenderTarget(0, level.get());
    t.clear(0xFF00C000u);
    // The texture has to stop being the render target before it is sampled. Nothing has been drawn
    // into it, so its clear may still be pending when the blit reads it.
    t.device().SetRenderTarget(0, screen.get());
    t.device().SetTexture(0, target.get());
    t.drawRect(-0.5f, -0.5f, 15.5f, 15.5f);
    // The screen still holds 0x405060 from the clear before, so green can only have come through
    // the texture.
    EXPECT_EQ(t.pixel(7, 7) & 0x00FFFFFFu, 0x00C000u);
}

// The device's own drawing into a row that replaces part of it writes none of the clear there, and
// leaves the rest of the row to be written later: a row covered in two parts is never written; a
// row drawn into otherwise is written whole first.
TEST(SoftwareDeferredClearRows, APartReplacedIsNotWrittenAndTheRestWaits) {
    // Stands for the pixels already in memory: where this colour is still found after the second
    // clear, that clear has not been written.
    constexpr uint32_t kBefore = 0xFF123456u;
    TestDevice t(kWidth, kHeight);
    t.clear(kBefore);
    // Forces the first clear into memory, so that only the second one is pending below.
    t.readBack();
    t.clear(kCleared);
    Ref<Surface> backBuffer;
    ASSERT_EQ(t.device().GetBackBuffer(0, 0, BackBufferType::mono, backBuffer.put()), Result::ok);
    // Takes a pointer to column 0 of a row and leaves out the top byte, so only colour is
    // compared.
    const auto wordAt = [](const uint8_t* row, uint32_t x) {
        uint32_t word = 0;
        std::memcpy(&word, row + size_t{x} * 4, 4);
        return word & 0x00FFFFFFu;
    };
    // The end column is exclusive: this promises to overwrite columns 0 to 19. The test then
    // writes nothing, which leaves the old pixels visible.
    const uint8_t* const left = backBuffer->drawRowReplacing(5, 0, 20);
    EXPECT_EQ(wordAt(left, 19), kBefore & 0x00FFFFFFu);
    EXPECT_EQ(wordAt(left, 20), kBefore & 0x00FFFFFFu) << "the rest of the row waits";
    // Columns 20 to 47 complete the row, so none of its clear remains to be written.
    backBuffer->drawRowReplacing(5, 20, kWidth);
    // Asks for the row without promising to replace any of it, so the clear has to be in place
    // from the first column to the last.
    const uint8_t* const whole = backBuffer->drawRow(6);
    EXPECT_EQ(wordAt(whole, 0), kCleared & 0x00FFFFFFu);
    EXPECT_EQ(wordAt(whole, kWidth - 1), kCleared & 0x00FFFFFFu);
    backBuffer.reset();
    const std::vector<uint32_t> frame = t.readBack();
    // Row 5 was replaced whole by drawing that left it as it was: the clear never reached it.
    EXPECT_EQ(frame[5 * kWidth + 30], kBefore);
    // Rows 4 and 7 were never asked for, so their clear was still pending until the read-back
    // wrote it.
    EXPECT_EQ(frame[4 * kWidth + 30], kCleared);
    EXPECT_EQ(frame[7 * kWidth + 30], kCleared);
}

}  // namespace software_deferred_clear_test
