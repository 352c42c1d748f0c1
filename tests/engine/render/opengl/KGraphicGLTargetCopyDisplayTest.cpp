/*
 * Checks how a render target reaches the window, as a framebuffer copy or as a quad, by counting
 * driver calls and comparing pixels. The first test fills targets from a known pattern and runs
 * each case twice, once with the copy entry in place and once with it removed, so that the quad
 * serves as the reference for the copy. The counting works by swapping entries in the shared table
 * of GL functions, so it has to span both the blit and the drawing of queued quads. The second
 * test paints into a target made without alpha and judges from the window whether any alpha shows
 * through.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/KBlendFactor.h"
#include "engine/render/KGraphicModes.h"
#include "engine/render/opengl/KGlFunctions.h"
#include "engine/render/opengl/KGlStateCache.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "support/GlTestWindow.h"

namespace kgraphic_gl_target_copy_display_test {

namespace {

// The window is larger than the target, so the target fits whole at 0, 0 yet runs over the right
// and bottom edges at 50, 40: 50 + 60 = 110 against 96, and 40 + 40 = 80 against 64.
constexpr int32_t kWindowWidth = 96;
constexpr int32_t kWindowHeight = 64;
constexpr int32_t kTargetWidth = 60;
constexpr int32_t kTargetHeight = 40;

// Colours and alpha that vary from pixel to pixel; no pixel is wholly transparent, as the upload
// gives such pixels the colours of their neighbours.
uint32_t pattern(int32_t x, int32_t y) {
    // The remainder lies in 0 to 254, so adding 1 keeps alpha in 1 to 255. At (10, 10), 130 + 290
    // = 420 leaves 165, giving an alpha of 166.
    return rgba(static_cast<uint32_t>(x * 41 + y * 7) & 0xFF, static_cast<uint32_t>(x * 3 + y * 59) & 0xFF,
                static_cast<uint32_t>(x * y) & 0xFF, 1 + static_cast<uint32_t>(x * 13 + y * 29) % 255);
}

// Counts the framebuffer copies and the draw calls that reach the driver while it lives; with
// copiesOff the copy entry is gone, so that render targets are drawn back as quads.
class CallCounter {
public:
    // Let one counter end before the next begins. The saved entries are static, so a second one
    // made meanwhile would save the counting wrapper as the real entry, and the wrapper would then
    // call itself without end.
    explicit CallCounter(bool copiesOff = false) {
        KGlFunctions& gl = KGlFunctions::get();
        realBlit = gl.blitFramebuffer;
        realDrawArrays = gl.drawArrays;
        realMultiDrawArrays = gl.multiDrawArrays;
        blits = 0;
        draws = 0;
        // The table holds plain function pointers, which a lambda can become only if it captures
        // nothing; that is why the counts and the saved entries are static.
        gl.blitFramebuffer = [](GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield mask,
                                GLenum filter) {
            ++blits;
            realBlit(a, b, c, d, e, f, g, h, mask, filter);
        };
        if (copiesOff) {
            gl.blitFramebuffer = nullptr;
        }
        gl.drawArrays = [](GLenum mode, GLint first, GLsizei count) {
            ++draws;
            realDrawArrays(mode, first, count);
        };
        // A driver may lack this entry. Wrapping a null one would make it look present and then
        // call through null. When it is there, a call counts once however many primitives it
        // carries.
        if (gl.multiDrawArrays != nullptr) {
            gl.multiDrawArrays = [](GLenum mode, const GLint* first, const GLsizei* count, GLsizei drawCount) {
                ++draws;
                realMultiDrawArrays(mode, first, count, drawCount);
            };
        }
    }
    // Puts back what the constructor found, a null entry included, so later drawing goes straight
    // to the driver again.
    ~CallCounter() {
        KGlFunctions& gl = KGlFunctions::get();
        gl.blitFramebuffer = realBlit;
        gl.drawArrays = realDrawArrays;
        gl.multiDrawArrays = realMultiDrawArrays;
    }
    CallCounter(const CallCounter&) = delete;
    CallCounter& operator=(const CallCounter&) = delete;

    // The count is shared and starts again at 0 with the next counter, so read it while this one
    // lives.
    int32_t copies() const { return blits; }
    int32_t drawCalls() const { return draws; }

private:
    static inline int32_t blits = 0;
    static inline int32_t draws = 0;
    static inline decltype(KGlFunctions::blitFramebuffer) realBlit = nullptr;
    static inline decltype(KGlFunctions::drawArrays) realDrawArrays = nullptr;
    static inline decltype(KGlFunctions::multiDrawArrays) realMultiDrawArrays = nullptr;
};

// A render target holding the pattern, alpha and all, drawn into it without blending.
void fillTarget(KGraphicGL& target, KGraphicGL& picture) {
    // Picture and target have the same size and the blit starts at 0, 0, so texel (x, y) of the
    // picture becomes texel (x, y) of the target.
    target.beginRenderToTarget();
    picture.drawOpaque(0, 0, kTargetWidth, kTargetHeight, 0, 0, false, false);
    target.endRenderToTarget();
}

}  // namespace

// An unblended blit of a render target onto the window whose texels each fall whole on one pixel
// goes out as one framebuffer copy and shows the pixels its quad shows, wherever it lands; every
// other blit of a target is still drawn as a quad.
TEST(KGraphicGLTargetCopyDisplay, CopiesWhereEachTexelFallsOnOnePixel) {
    GlTestWindow test(kWindowWidth, kWindowHeight);
    ASSERT_TRUE(test.isOpen());
    KWindowGL& window = test.window();
    // Without this capability no case could count a copy, so the test stops here instead of
    // failing case by case.
    ASSERT_TRUE(window.getCapabilities().framebufferBlit) << "the driver copies between framebuffers";
    std::vector<uint32_t> words;
    for (int32_t y = 0; y < kTargetHeight; ++y) {
        for (int32_t x = 0; x < kTargetWidth; ++x) {
            words.push_back(pattern(x, y));
        }
    }
    KGraphicGL picture;
    ASSERT_TRUE(picture.createFromPixels(words.data(), kTargetWidth, kTargetHeight, true, true, false, nullptr));
    KGraphicGL withAlpha;
    ASSERT_TRUE(withAlpha.createRenderTarget(kTargetWidth, kTargetHeight, true, true, false));
    fillTarget(withAlpha, picture);
    KGraphicGL withoutAlpha;
    // Differs from the target above just in the fourth argument, which asks for no alpha.
    ASSERT_TRUE(withoutAlpha.createRenderTarget(kTargetWidth, kTargetHeight, true, false, false));
    fillTarget(withoutAlpha, picture);
    KGraphicGL other;
    ASSERT_TRUE(other.createRenderTarget(16, 16, true, true, false));

    // Stands in for a step a case doesn't need. An empty std::function would throw when called.
    const std::function<void()> nothing = [] {
    };
    struct Case {
        std::string name;
        // Set-up and clean-up run outside the counter, so whatever they draw is not counted; only
        // the calls made by the blit are.
        std::function<void()> before;
        std::function<void()> blit;
        std::function<void()> after;
        bool copy;
    };
    const float w = kTargetWidth;
    const float h = kTargetHeight;
    const Case cases[] = {
            {"the whole target", nothing, [&] { withAlpha.drawOpaque(0, 0, w, h, 0, 0, false, false); }, nothing, true},
            {"a part at a place", nothing, [&] { withAlpha.drawOpaque(8, 4, 40, 20, 5, 9, false, false); }, nothing,
             true},
            {"as a frame is presented",
             [&] {
                 // Filtering and wrapping must not rule out the copy: where a texel falls whole on
                 // a pixel, the sample is taken at the texel's centre and gives that texel
                 // unmixed.
                 withAlpha.setFiltering(true);
                 withAlpha.setTextureWrap(static_cast<int32_t>(KTextureWrap::mirroredRepeat));
             },
             [&] { withAlpha.drawOpaque(0, 0, w, h, 0, 0, false, false); },
             [&] {
                 // The target is shared with the cases that follow, so its settings are put back.
                 withAlpha.setFiltering(false);
                 withAlpha.setTextureWrap(static_cast<int32_t>(KTextureWrap::clampToEdge));
             },
             true},
            {"a target without alpha", nothing, [&] { withoutAlpha.drawOpaque(0, 0, w, h, 3, 2, false, false); },
             nothing, true},
            {"in a view moved by whole pixels", [&] { window.set2DView(3, -2, 0, 1, false); },
             [&] { withAlpha.drawOpaque(0, 0, w, h, 4, 4, false, false); }, [&] { window.setDefault2DView(); }, true},
            {"partly outside the window", nothing, [&] { withAlpha.drawOpaque(0, 0, w, h, 50, 40, false, false); },
             nothing, true},
            {"partly left of and above the window", nothing,
             [&] { withAlpha.drawOpaque(0, 0, w, h, -7, -5, false, false); }, nothing, true},
            {"after queued blits", nothing,
             [&] {
                 // The two blits overlap: this one covers 10 to 30 on both axes and the next 20 to
                 // 40. The held-back quad must therefore be drawn before the copy, or it would end
                 // up on top in the shared square from 20 to 30.
                 picture.drawBlended(0, 0, 20, 20, 10, 10, false, false);
                 withAlpha.drawOpaque(0, 0, 20, 20, 20, 20, false, false);
             },
             nothing, true},
            {"blended", nothing, [&] { withAlpha.drawBlended(0, 0, w, h, 0, 0, false, false); }, nothing, false},
            {"mirrored", nothing, [&] { withAlpha.drawOpaque(0, 0, w, h, 0, 0, true, false); }, nothing, false},
            {"at a fractional place", nothing, [&] { withAlpha.drawOpaqueF(0, 0, w, h, 0.5f, 0, false, false); },
             nothing, false},
            {"tinted", [&] { withAlpha.setTint(1, 0.5f, 1, 1); },
             [&] { withAlpha.drawOpaque(0, 0, w, h, 0, 0, false, false); }, [&] { withAlpha.setTint(1, 1, 1, 1); },
             false},
            {"reaching beyond the target", nothing, [&] { withAlpha.drawOpaque(0, 0, w + 4, h, 0, 0, false, false); },
             nothing, false},
            {"in a zoomed view", [&] { window.set2DView(0, 0, 0, 2, false); },
             [&] { withAlpha.drawOpaque(0, 0, w, h, 0, 0, false, false); }, [&] { window.setDefault2DView(); }, false},
            {"inside a clip", [&] { window.setClipRect(true, 0, 0, 32, 32); },
             [&] { withAlpha.drawOpaque(0, 0, w, h, 0, 0, false, false); },
             [&] { window.setClipRect(false, 0, 0, 0, 0); }, false},
            {"in 3D", [&] { window.enable3D(false, false, 0); },
             [&] { withAlpha.drawOpaque(0, 0, w, h, 0, 0, false, false); }, [&] { window.disable3D(); }, false},
            {"into another target", [&] { other.beginRenderToTarget(); },
             [&] { withAlpha.drawOpaque(0, 0, 16, 16, 0, 0, false, false); }, [&] { other.endRenderToTarget(); },
             false},
    };
    // Draws one case on a freshly cleared window and returns the frame, handing back the counts
    // through its last two parameters.
    const auto frame = [&](const Case& c, bool copiesOff, int32_t& copies, int32_t& drawCalls) {
        test.clear(0.2f, 0.4f, 0.6f);
        c.before();
        {
            CallCounter counter(copiesOff);
            c.blit();
            // Quads still held back are drawn while the counter lives; drawn later, by the read
            // for instance, they would escape the count.
            KGlStateCache::get().drawQueuedQuads();
            copies = counter.copies();
            drawCalls = counter.drawCalls();
        }
        // The counter is gone by now, so leaving a view, a clip or a target uses the real entries.
        c.after();
        return test.read(0, 0, kWindowWidth, kWindowHeight);
    };
    for (const Case& c : cases) {
        int32_t copies = 0;
        int32_t drawCalls = 0;
        const std::vector<uint32_t> shown = frame(c, false, copies, drawCalls);
        EXPECT_EQ(copies, c.copy ? 1 : 0) << c.name;
        if (c.copy) {
            // A copy should need no draw call; the single exception is the blended blit queued
            // ahead of it.
            EXPECT_EQ(drawCalls, c.name == "after queued blits" ? 1 : 0) << c.name << ": only the queued blit draws";
        }
        int32_t quadCopies = 0;
        const std::vector<uint32_t> drawn = frame(c, true, quadCopies, drawCalls);
        EXPECT_EQ(quadCopies, 0) << c.name;
        // Guards the comparison below: if nothing were drawn without the copy, the reference frame
        // would be no reference.
        EXPECT_GT(drawCalls, 0) << c.name << ": drawn as a quad without the copy";
        int32_t differing = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            // Compared exactly, with no tolerance for rounding.
            differing += shown[i] != drawn[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << c.name << ": the copy shows what the quad shows";
    }
    // The copies land where the game's rows put them, top row first.
    test.clear(0, 0, 0);
    // Comparing two frames can't reveal a mistake common to both, so this checks one copy against
    // the pattern itself. The source runs from (8, 4) to (40, 20), hence 32 by 16 pixels at (5,
    // 9).
    withAlpha.drawOpaque(8, 4, 40, 20, 5, 9, false, false);
    const std::vector<uint32_t> part = test.read(5, 9, 32, 16);
    int32_t misplaced = 0;
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 32; ++x) {
            // The window reads back as opaque, so the pattern's alpha is overridden. The first
            // pixel is texel (8, 4): red 356 & 255 = 100, green 260 & 255 = 4, blue 32, with its
            // alpha of 221 replaced by 255.
            const uint32_t expected = pattern(x + 8, y + 4) | 0xFF000000u;
            misplaced += part[static_cast<size_t>(y * 32 + x)] != expected ? 1 : 0;
        }
    }
    EXPECT_EQ(misplaced, 0);
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// A render target made without alpha behaves as one without, though it may keep alpha: drawn
// blended it covers what lies below, and blending into it finds a destination alpha of 1.
TEST(KGraphicGLTargetCopyDisplay, ATargetWithoutAlphaShowsNone) {
    GlTestWindow test(32, 16);
    ASSERT_TRUE(test.isOpen());
    const uint32_t red = rgba(200, 30, 10, 64);
    const std::vector<uint32_t> half(16, red);
    KGraphicGL source;
    ASSERT_TRUE(source.createFromPixels(half.data(), 4, 4, true, true, false, nullptr));
    KGraphicGL target;
    ASSERT_TRUE(target.createRenderTarget(16, 8, true, false, false));
    // Cleared at its first begin (to colour 0, alpha 0), then: an opaque blit that carries alpha
    // 64, and blits whose factors read the destination's alpha onto the cleared pixels.
    struct Case {
        const char* name;
        KBlendFactor source;
        KBlendFactor destination;
        // The left column of a block 4 pixels wide. With the opaque blit at 0, the blocks at 4, 8
        // and 12 fill the target's 16 columns without overlapping.
        int32_t x;
        uint32_t expected;
    };
    // With a destination alpha of 1 the source factors are 1, 0 and min(64/255, 1 - 1) = 0, so the
    // first case keeps the source colour and the others stay black. Were it 0, the first would be
    // black, the second would show the full colour, and the third a red of about 200 * 64 / 255 =
    // 50.
    const Case cases[] = {
            {"destination alpha", KBlendFactor::destinationAlpha, KBlendFactor::zero, 4, rgba(200, 30, 10)},
            {"one minus destination alpha", KBlendFactor::oneMinusDestinationAlpha, KBlendFactor::one, 8,
             rgba(0, 0, 0)},
            {"saturated source alpha", KBlendFactor::sourceAlphaSaturate, KBlendFactor::zero, 12, rgba(0, 0, 0)},
    };
    target.beginRenderToTarget();
    source.drawOpaque(0, 0, 4, 4, 0, 0, false, false);
    for (const Case& c : cases) {
        // The factors are set on the source picture, so they have to be chosen anew before each
        // blit.
        source.setBlendFactors(static_cast<int32_t>(c.source), static_cast<int32_t>(c.destination));
        source.drawBlended(0, 0, 4, 4, c.x, 0, false, false);
    }
    target.endRenderToTarget();

    for (const bool blended : {true, false}) {
        // Blue occurs in none of the expected colours, so anything see-through in the target would
        // show up as a blue tint.
        test.clear(0, 0, 1);
        if (blended) {
            target.drawBlended(0, 0, 16, 8, 0, 0, false, false);
        } else {
            target.drawOpaque(0, 0, 16, 8, 0, 0, false, false);
        }
        const char* const how = blended ? "blended" : "opaque";
        EXPECT_EQ(test.pixel(1, 1), rgba(200, 30, 10)) << how << ": the opaque blit's colour, not its alpha";
        for (const Case& c : cases) {
            // One pixel in from the block's left and top edges, well inside it.
            EXPECT_EQ(test.pixel(c.x + 1, 1), c.expected) << how << ": " << c.name;
        }
        // The blits cover rows 0 to 3, so row 6 holds nothing but the clear.
        EXPECT_EQ(test.pixel(1, 6), rgba(0, 0, 0)) << how << ": the cleared pixels are black, not see-through";
    }
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

}  // namespace kgraphic_gl_target_copy_display_test
