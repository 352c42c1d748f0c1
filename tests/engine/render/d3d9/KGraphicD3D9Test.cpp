/*
 * Runs the Direct3D 9 picture class on the software device and checks what comes out of it:
 * texture shapes and formats, raw texels, counted or recorded device calls, log lines and window
 * pixels. A test opens its window first, since pictures take no device of their own and find the
 * current one through shared state; the pictures are declared after the window and so are
 * destroyed before it. Options such as mipmaps or the transparent colour are set before the upload
 * they should affect. Faults are armed on the window just before the call that should meet them.
 * Pixel words hold red in the low byte, whereas a raw 32-bit texel reads alpha, red, green, blue
 * from the top byte down.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KEngineSystem.h"
#include "engine/render/d3d9/KD3D9State.h"
#include "engine/render/d3d9/KGraphicD3D9.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "platform/d3d/PixelFormat.h"
#include "support/CapturingLogSink.h"
#include "support/D3D9TestWindow.h"
#include "support/PngFixture.h"
#include "support/RenderScenes.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

namespace kgraphic_d3d9_test {

using namespace platform::d3d;

namespace {

// With no fourth argument rgba gives an opaque colour, so these compare directly with what the
// window's pixel() returns.
constexpr uint32_t kRed = rgba(255, 0, 0);
constexpr uint32_t kBlack = rgba(0, 0, 0);

// Size and level count of one texture. All zero stands for no texture, a value that no expected
// shape below uses.
struct TextureShape {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t levels = 0;
    // Lets a single EXPECT_EQ compare the size and the level count together.
    bool operator==(const TextureShape&) const = default;
};

// An index without a texture gives the all-zero shape, so a missing texture fails the comparison
// instead of ending the test run with a null access.
TextureShape shapeOf(const KGraphicD3D9& picture, int32_t index) {
    Texture* const texture = picture.getTexture(index);
    if (texture == nullptr) {
        return {};
    }
    SurfaceDesc desc;
    texture->GetLevelDesc(0, &desc);
    return TextureShape{desc.width, desc.height, texture->GetLevelCount()};
}

// The raw texel bytes at (x, y) of level 0, as a little-endian word.
uint32_t rawTexel(const KGraphicD3D9& picture, int32_t index, int32_t x, int32_t y) {
    // The index must name an existing texture, because the pointer is used without a test; callers
    // assert that the upload succeeded first.
    Texture* const texture = picture.getTexture(index);
    LockedRect locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, lock::readOnly), Result::ok);
    // The size comes from the texture's real format, so the same helper reads 16-bit and 32-bit
    // textures.
    const int32_t bytes = findPixelFormat(texture->getFormat())->bytesPerPixel;
    // Starts at zero because a 16-bit texel fills just two of the four bytes; an a4r4g4b4 texel
    // then reads as 0xF00F with nothing above it.
    uint32_t word = 0;
    // The pitch is the distance between rows in bytes and can be larger than width times texel
    // size, so rows are stepped by it. Texel (1, 1) of a 32-bit texture lies at pitch + 4.
    std::memcpy(&word, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch + x * bytes,
                static_cast<size_t>(bytes));
    texture->UnlockRect(0);
    return word;
}

// A running total from the device's trace, so a test keeps an earlier value and compares the
// difference.
uint64_t created(D3D9TestWindow& test) {
    return test.device().trace().count(DeviceCall::createTexture);
}

// Builds an RGB file without an alpha channel (PNG colour type 2). The samples are three bytes per
// pixel, row by row, so the vector must hold width * height * 3 of them: a 2 x 1 picture of red
// and blue is {255, 0, 0, 0, 0, 255}.
std::vector<uint8_t> pngOf(uint32_t width, uint32_t height, std::vector<uint8_t> rgbSamples) {
    PngFixture png;
    png.width = width;
    png.height = height;
    png.colorType = 2;
    png.samples = std::move(rgbSamples);
    return png.encode();
}

}  // namespace

// Texture sizes: powers of two, square where the device or the mip chain wants it, at least 64
// on a side when sliced, the built-in layouts for 800 x 600 and 1024 x 768.
TEST(KGraphicD3D9, ChoosesTextureSizes) {
    // One upload and the textures it should give, in index order.
    struct Case {
        int32_t width;
        int32_t height;
        bool squareOnly;
        bool mipmaps;
        bool sliced;
        std::vector<TextureShape> shapes;
    };
    // 100 x 50 rounds up to 128 x 64, and becomes 128 x 128 when the device takes squares only or
    // when mipmaps are wanted. 20 x 10 gives 32 x 16 whole but 64 x 64 sliced. The last two rows
    // differ in the square rule alone, which turns the two 512 x 256 textures into 512 x 512.
    const std::vector<Case> cases = {
            {100, 50, false, false, false, {{128, 64, 1}}},
            {100, 50, true, false, false, {{128, 128, 1}}},
            {100, 50, false, true, false, {{128, 128, 2}}},
            {20, 10, false, false, false, {{32, 16, 1}}},
            {20, 10, false, false, true, {{64, 64, 1}}},
            {800, 600, false, false, true, {{512, 512, 1}, {512, 512, 1}}},
            {1024, 768, false, false, true, {{512, 512, 1}, {512, 512, 1}, {512, 256, 1}, {512, 256, 1}}},
            {1024, 768, true, false, true, {{512, 512, 1}, {512, 512, 1}, {512, 512, 1}, {512, 512, 1}}},
    };
    for (const Case& c : cases) {
        D3D9TestWindow::Options options;
        // Holds the case by reference, which is valid because the case outlives the window built
        // from these options.
        options.configure = [&c](DeviceSetup& setup) {
            setup.squareTexturesOnly = c.squareOnly;
        };
        D3D9TestWindow test(options);
        ASSERT_TRUE(test.isOpen());
        const ScenePixels pixels(c.width, c.height, scenePattern);
        KGraphicD3D9 picture;
        picture.setMipmaps(c.mipmaps);
        // The flags after the size are quality, alpha and slicing. A null table together with
        // slicing asks for the built-in layout.
        ASSERT_TRUE(picture.createFromPixels(pixels.words.data(), c.width, c.height, true, false, c.sliced, nullptr));
        // Stops here on a wrong count, since the checks after it go through the textures by index.
        ASSERT_EQ(picture.getTextureCount(), static_cast<int32_t>(c.shapes.size())) << c.width;
        for (size_t i = 0; i < c.shapes.size(); ++i) {
            EXPECT_EQ(shapeOf(picture, static_cast<int32_t>(i)), c.shapes[i]) << c.width << " texture " << i;
        }
        EXPECT_EQ(picture.getTextureWidth(), static_cast<float>(c.shapes[0].width));
        EXPECT_EQ(picture.isSliced(), c.sliced);
    }
}

// The texture format follows the quality and alpha options and what the device takes.
TEST(KGraphicD3D9, ChoosesTextureFormats) {
    D3D9TestWindow::Options options;
    options.configure = [](DeviceSetup& setup) {
        // With a1r5g5b5 refused, the binary alpha case below has to settle for a4r4g4b4.
        setup.support(Format::a1r5g5b5).texture = false;
    };
    D3D9TestWindow test(options);
    ASSERT_TRUE(test.isOpen());
    const ScenePixels pixels(2, 2, scenePattern);
    KGraphicD3D9 picture;
    struct Case {
        bool hiQuality;
        bool useAlpha;
        bool binaryAlpha;
        Format expected;
    };
    // The same picture serves all four cases, so an upload with other options must also replace
    // the texture the case before it left; a kept one would show the old format.
    for (const Case& c : {Case{true, true, false, Format::a8r8g8b8}, Case{true, false, false, Format::x8r8g8b8},
                          Case{false, false, false, Format::r5g6b5}, Case{false, true, true, Format::a4r4g4b4}}) {
        picture.setBinaryAlpha(c.binaryAlpha);
        ASSERT_TRUE(picture.createFromPixels(pixels.words.data(), 2, 2, c.hiQuality, c.useAlpha, false, nullptr));
        EXPECT_EQ(picture.getTextureFormat(0), c.expected);
    }
    // A file without alpha loses its alpha channel.
    const std::vector<uint8_t> png = pngOf(1, 1, {1, 2, 3});
    // Alpha is asked for here, yet the file has none, so the result is x8r8g8b8 and not a8r8g8b8.
    ASSERT_TRUE(picture.loadFromMemory("a.png", png.data(), png.size(), true, true, false, 0, nullptr));
    EXPECT_EQ(picture.getTextureFormat(0), Format::x8r8g8b8);
}

// Texels in 16 bits keep the top bits; a transparent texel takes the colour of an opaque
// neighbour (below first); the transparent colour compares the word's low 24 bits (blue high).
TEST(KGraphicD3D9, PreparesTexels) {
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    // The middle column is blue, transparent dark grey, red from top to bottom, and both side
    // columns are fully transparent. The transparent texels thus have opaque neighbours in
    // different directions.
    const ScenePixels column(3, 3, [](int32_t x, int32_t y) {
        if (x != 1) {
            return rgba(0, 0, 0, 0);
        }
        return y == 0 ? rgba(0, 0, 255) : (y == 2 ? rgba(255, 0, 0) : rgba(9, 9, 9, 0));
    });
    KGraphicD3D9 picture;
    ASSERT_TRUE(picture.createFromPixels(column.words.data(), 3, 3, true, true, false, nullptr));
    // The texel has blue above and red below. Red wins and replaces its own (9, 9, 9), while alpha
    // stays 0; filtering at an edge then blends towards a neighbour's colour instead of a hidden
    // one.
    EXPECT_EQ(rawTexel(picture, 0, 1, 1), 0x00FF0000u) << "red from below, alpha 0";
    // The texel below this corner is transparent too, so the search goes on to the right and finds
    // blue.
    EXPECT_EQ(rawTexel(picture, 0, 0, 0), 0x000000FFu) << "blue from the right";
    EXPECT_EQ(rawTexel(picture, 0, 1, 2), 0xFFFF0000u);

    ASSERT_TRUE(picture.createFromPixels(column.words.data(), 3, 3, false, true, false, nullptr));
    EXPECT_EQ(picture.getTextureFormat(0), Format::a4r4g4b4);
    // Four bits per channel remain: opaque blue 0xFF0000FF becomes 0xF00F. The transparent texel
    // after it keeps the red it was given, as 0x0F00.
    EXPECT_EQ(rawTexel(picture, 0, 1, 0), 0xF00Fu);
    EXPECT_EQ(rawTexel(picture, 0, 1, 1), 0x0F00u);

    const ScenePixels keyed(2, 1, [](int32_t x, int32_t) { return x == 0 ? rgba(0, 0, 255) : rgba(255, 0, 0); });
    KGraphicD3D9 key;
    // The three values form the word 0xFF0000. Blue is rgba(0, 0, 255), whose low 24 bits are also
    // 0xFF0000, so the blue pixel turns transparent; red has 0x0000FF there and stays opaque.
    key.setTransparentColor(true, 255, 0, 0);
    ASSERT_TRUE(key.createFromPixels(keyed.words.data(), 2, 1, true, true, false, nullptr));
    EXPECT_EQ(rawTexel(key, 0, 0, 0) >> 24, 0u) << "pure blue matches (255, 0, 0)";
    EXPECT_EQ(rawTexel(key, 0, 1, 0) >> 24, 255u);
}

// Uploading again at the same size and options keeps the textures; new ones are cleared.
TEST(KGraphicD3D9, ReusesTexturesOfTheSameShape) {
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    std::vector<uint32_t> live(4, rgba(1, 2, 3));
    KGraphicD3D9 picture;
    ASSERT_TRUE(picture.createFromPixels(live.data(), 2, 2, true, true, false, nullptr));
    // Taken after the first upload, so the differences below leave out that texture and whatever
    // the window made while opening.
    const uint64_t made = created(test);
    Texture* const texture = picture.getTexture(0);
    // Index 3 is pixel (1, 1) of a 2 x 2 picture: 1 * 2 + 1.
    live[3] = rgba(9, 8, 7);
    picture.updateFromPixels();
    ASSERT_TRUE(picture.createFromPixels(live.data(), 2, 2, true, true, false, nullptr));
    // Neither the update nor the second upload may ask for a texture, and the pointer check below
    // confirms that the old one is still in use.
    EXPECT_EQ(created(test), made);
    EXPECT_EQ(picture.getTexture(0), texture);
    EXPECT_EQ(rawTexel(picture, 0, 1, 1), 0xFF090807u);
    const ScenePixels big(128, 128, scenePattern);
    ASSERT_TRUE(picture.createFromPixels(big.words.data(), 128, 128, true, true, false, nullptr));
    picture.setMipmaps(true);
    ASSERT_TRUE(picture.createFromPixels(big.words.data(), 128, 128, true, true, false, nullptr));
    // One texture came from the larger size and one from switching mipmaps on at that same size.
    EXPECT_EQ(created(test), made + 2) << "another level count is another texture";
    EXPECT_EQ(shapeOf(picture, 0), (TextureShape{128, 128, 2}));
}

// Slice tables: an empty one gives no texture and success; tables that point outside the
// picture, at a texture past the eighth, or with a negative offset are refused.
TEST(KGraphicD3D9, ChecksSliceTables) {
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    const ScenePixels pixels(64, 64, scenePattern);
    KGraphicD3D9 picture;
    // A default slice ends a table, so this one ends before its first entry.
    const KTextureSlice empty[] = {{}};
    EXPECT_TRUE(picture.createFromPixels(pixels.words.data(), 64, 64, true, false, true, empty));
    EXPECT_EQ(picture.getTextureCount(), 0);
    // A slice gives left, top, right and bottom in the picture, then the texture index and the
    // offset inside that texture. Index 8 would be a ninth texture, a right edge of 65 passes the
    // 64 pixel width, and the third has an offset of -1.
    for (const KTextureSlice bad : {KTextureSlice{0, 0, 64, 64, 8, 0, 0}, KTextureSlice{0, 0, 65, 64, 0, 0, 0},
                                    KTextureSlice{0, 0, 32, 64, 0, -1, 0}}) {
        const KTextureSlice table[] = {bad, {}};
        EXPECT_FALSE(picture.createFromPixels(pixels.words.data(), 64, 64, true, false, true, table));
        EXPECT_EQ(picture.getTextureCount(), 0);
    }
    // Right and bottom are edges, not sizes: the second slice covers columns 32 to 63 and starts
    // at column 0 of texture 1.
    const KTextureSlice halves[] = {{0, 0, 32, 64, 0, 0, 0}, {32, 0, 64, 64, 1, 0, 0}, {}};
    ASSERT_TRUE(picture.createFromPixels(pixels.words.data(), 64, 64, true, false, true, halves));
    EXPECT_EQ(picture.getTextureCount(), 2);
    test.clear(0, 0, 0);
    picture.drawOpaque(0, 0, 64, 64, 0, 0, false, false);
    // Column 40 belongs to the second slice and is read from column 40 - 32 = 8 of texture 1, so
    // the draw must change textures between the slices to get it right.
    EXPECT_EQ(test.pixel(40, 10), pixels.at(40, 10));
}

// A texture the device refuses fails the upload, which leaves the picture empty; a render
// target whose surface cannot be had is no target.
TEST(KGraphicD3D9, ReportsFailedTextures) {
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    const ScenePixels pixels(4, 4, scenePattern);
    KGraphicD3D9 picture;
    test.faults().failCall(DeviceCall::createTexture, Result::outOfMemory);
    EXPECT_FALSE(picture.createFromPixels(pixels.words.data(), 4, 4, true, false, false, nullptr));
    EXPECT_EQ(picture.getTextureCount(), 0);
    const std::vector<uint8_t> png = pngOf(1, 1, {1, 2, 3});
    // Armed again because the upload above used up the first fault.
    test.faults().failCall(DeviceCall::createTexture, Result::outOfMemory);
    EXPECT_FALSE(picture.loadFromMemory("a.png", png.data(), png.size(), true, true, false, 0, nullptr));

    KGraphicD3D9 target;
    // Here the texture itself is made and the failure comes one step later, when its surface is
    // asked for. The texture must be let go as well, hence the count of 0.
    test.faults().failCall(DeviceCall::getSurfaceLevel, Result::invalidCall);
    EXPECT_FALSE(target.createRenderTarget(16, 16, true, true, false));
    EXPECT_FALSE(target.isRenderTarget());
    EXPECT_EQ(target.getTextureCount(), 0);
    CapturingLogSink log;
    test.faults().failCall(DeviceCall::createTexture, Result::invalidCall);
    EXPECT_FALSE(target.createRenderTarget(16, 16, true, true, false));
    // The log names the texture size, not the requested 16 x 16, since targets are at least 64 on
    // a side. 0x8876086C is the code of the injected invalidCall, and 21 is Direct3D's number for
    // a8r8g8b8.
    EXPECT_TRUE(
            log.contains("D3D9: CreateSurface returned 0x8876086C for a render target, size 64x64, pixel "
                         "format 21, ERROR"));
}

// Render targets: power-of-two textures of at least 64, their own depth surface when the window
// has a depth buffer, a lost flag only for targets.
TEST(KGraphicD3D9, MakesRenderTargets) {
    D3D9TestWindow::Options options;
    options.depthBuffer = true;
    D3D9TestWindow test(options);
    ASSERT_TRUE(test.isOpen());
    KGraphicD3D9 target;
    // The last argument asks for a depth surface; the smaller target below passes false and gets
    // none.
    ASSERT_TRUE(target.createRenderTarget(100, 50, true, true, true));
    EXPECT_EQ(shapeOf(target, 0), (TextureShape{128, 64, 1}));
    // The picture keeps the requested width although its texture is 128 wide.
    EXPECT_EQ(target.getWidth(), 100);
    EXPECT_NE(target.getDepthSurface(), nullptr);
    EXPECT_EQ(target.getTextureFormat(0), Format::a8r8g8b8);
    EXPECT_FALSE(target.isRenderTargetLost());
    KGraphicD3D9 low;
    ASSERT_TRUE(low.createRenderTarget(10, 10, false, false, false));
    EXPECT_EQ(low.getTextureFormat(0), Format::r5g6b5);
    EXPECT_EQ(low.getDepthSurface(), nullptr);
    KGraphicD3D9 plain;
    EXPECT_FALSE(plain.isRenderTargetLost());
    // Beginning on a picture that is no target must leave the current target as it was, here none.
    plain.beginRenderToTarget();
    EXPECT_EQ(KD3D9State::get().getCurrentTarget(), nullptr);
    // A target that goes while drawing goes into it gives drawing back to the window.
    {
        // Destroyed at the end of this block while it is still the current target. Shared state
        // must drop its pointer there, or the rectangle drawn below would go to a picture that no
        // longer exists.
        KGraphicD3D9 doomed;
        ASSERT_TRUE(doomed.createRenderTarget(8, 8, true, true, false));
        doomed.beginRenderToTarget();
    }
    EXPECT_EQ(KD3D9State::get().getCurrentTarget(), nullptr);
    test.clear(0, 0, 0);
    plain.drawRect(0, 0, 2, 2, 1, 0, 0, 1);
    EXPECT_EQ(test.pixel(1, 1), kRed);
}

// Every load forgets the sources it did not come from: a picture made again after a reset or a
// flush shows what it showed last, not an older file or pixel copy.
TEST(KGraphicD3D9, ForgetsStaleSources) {
    TempFolder folder;
    // Makes the plain file names below resolve inside the temporary folder.
    WorkingFolderScope working(folder.path());
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    const std::vector<uint8_t> redPng = pngOf(1, 1, {255, 0, 0});
    folder.write("red.png", std::string(redPng.begin(), redPng.end()));
    const ScenePixels green(1, 1, [](int32_t, int32_t) { return rgba(0, 255, 0); });

    KGraphicD3D9 picture;
    ASSERT_TRUE(picture.loadFromFile("red.png", true, false, false, 0, nullptr));
    ASSERT_TRUE(picture.createFromPixels(green.words.data(), 1, 1, true, false, false, nullptr));
    // Makes the textures again from the source the picture remembers. The file was loaded first
    // and the pixels second, so a remembered file would show red here.
    KGraphicD3D9::reloadTextures(picture);
    test.clear(0, 0, 0);
    picture.drawOpaque(0, 0, 1, 1, 0, 0, false, false);
    EXPECT_EQ(test.pixel(0, 0), rgba(0, 255, 0)) << "the pixels, not the older file";

    ASSERT_TRUE(picture.loadFromFile("red.png", true, false, false, 0, nullptr));
    KGraphicD3D9::reloadTextures(picture);
    picture.drawOpaque(0, 0, 1, 1, 0, 0, false, false);
    // The screen still holds green from the draw before, so red proves that the reload went back
    // to the file.
    EXPECT_EQ(test.pixel(0, 0), kRed) << "the file, not the older pixels";

    const std::vector<uint8_t> bluePng = pngOf(1, 1, {0, 0, 255});
    ASSERT_TRUE(picture.loadFromMemory("b.png", bluePng.data(), bluePng.size(), true, false, false, 0, nullptr));
    KGraphicD3D9::reloadTextures(picture);
    // A load from memory leaves no source to repeat. Both older sources must be forgotten too, or
    // the reload would bring back red or green in place of blue.
    EXPECT_EQ(picture.getTextureCount(), 1) << "nothing to make it again from: it keeps its texture";
    test.clear(0, 0, 0);
    picture.drawOpaque(0, 0, 1, 1, 0, 0, false, false);
    EXPECT_EQ(test.pixel(0, 0), rgba(0, 0, 255));
}

// A render target that finds the video memory full lets the pictures loaded from files go, one
// at a time, and loads exactly those again; pictures without files are not touched.
TEST(KGraphicD3D9, FlushesFilePicturesForARenderTarget) {
    TempFolder folder;
    WorkingFolderScope working(folder.path());
    CapturingLogSink log;
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    const ScenePixels pattern(64, 64, scenePattern);
    PngFixture png;
    png.width = 64;
    png.height = 64;
    png.colorType = 2;
    for (const uint32_t word : pattern.words) {
        // Red is the low byte of the word, so these shifts give red, green, blue in the order the
        // PNG wants; alpha is dropped.
        png.samples.insert(png.samples.end(), {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                                               static_cast<uint8_t>(word >> 16)});
    }
    const std::vector<uint8_t> bytes = png.encode();
    folder.write("p.png", std::string(bytes.begin(), bytes.end()));

    // Takes no part in the flush, having no file to be loaded from again; the count of 2 in the
    // log below leaves it out.
    KGraphicD3D9 fromPixels;
    ASSERT_TRUE(fromPixels.createFromPixels(pattern.words.data(), 64, 64, true, false, false, nullptr));
    KGraphicD3D9 first;
    KGraphicD3D9 second;
    ASSERT_TRUE(first.loadFromFile("p.png", true, false, false, 0, nullptr));
    ASSERT_TRUE(second.loadFromFile("p.png", true, false, false, 0, nullptr));
    // Room for a 128 x 128 target (64 KB) only once both 16 KB pictures are gone.
    const uint64_t used = 256ull * 1024 * 1024 - test.device().GetAvailableTextureMem();
    // Leaves 44 KB free while the target needs 128 * 128 * 4 bytes = 64 KB. Letting one 64 x 64
    // picture go gives 60 KB, still too little; the second makes it 76 KB.
    test.device().setTextureMemory(used + 64 * 1024 - 20 * 1024);
    KGraphicD3D9 target;
    ASSERT_TRUE(target.createRenderTarget(128, 128, true, true, false));
    EXPECT_TRUE(log.contains("D3D9: out of VRAM for render target, size 128x128, pixel format 21, flushing"));
    EXPECT_TRUE(log.contains("D3D9: render target created after flushing 2 textures"));
    test.clear(0, 0, 0);
    first.drawOpaque(0, 0, 64, 64, 0, 0, false, false);
    // Drawn upside down over the first picture, so screen row 5 shows picture row 63 - 5 = 58.
    second.drawOpaque(0, 0, 64, 64, 0, 0, false, true);
    EXPECT_EQ(test.pixel(3, 5), pattern.at(3, 58)) << "both pictures draw again";
    EXPECT_EQ(first.getTextureCount(), 1);
    EXPECT_EQ(fromPixels.getTextureCount(), 1);

    KGraphicD3D9 tooBig;
    // Needs 1024 * 1024 * 4 bytes = 4 MB, more than the device has left even with both file
    // pictures gone. The failed attempt must still load them again.
    EXPECT_FALSE(tooBig.createRenderTarget(1024, 1024, true, true, false));
    EXPECT_TRUE(
            log.contains("D3D9: CreateSurface (render target) returned 0x8876017C after flushing managed "
                         "textures, size 1024x1024, pixel format 21, ERROR"));
    EXPECT_EQ(second.getTextureCount(), 1) << "loaded again after a flush that did not help";
}

// The state cache: a second blit of the same picture sends no state at all.
TEST(KGraphicD3D9, SendsOnlyChangedState) {
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    const ScenePixels pixels(4, 4, scenePattern);
    KGraphicD3D9 picture;
    ASSERT_TRUE(picture.createFromPixels(pixels.words.data(), 4, 4, true, true, false, nullptr));
    DeviceTrace& trace = test.device().trace();
    picture.drawBlended(0, 0, 4, 4, 0, 0, false, false);
    // The first blit sends whatever the device does not have yet; counting starts after it so that
    // the repeats stand alone.
    trace.resetCounts();
    picture.drawBlended(0, 0, 4, 4, 8, 0, false, false);
    // Mirroring changes the vertices alone, so it needs no state either.
    picture.drawBlended(0, 0, 4, 4, 16, 0, true, false);
    EXPECT_EQ(trace.count(DeviceCall::setTexture), 0u);
    EXPECT_EQ(trace.count(DeviceCall::setSamplerState), 0u);
    EXPECT_EQ(trace.count(DeviceCall::setRenderState), 0u);
    EXPECT_EQ(trace.count(DeviceCall::drawPrimitiveUP), 2u);
    picture.setFiltering(true);
    picture.drawOpaque(0, 0, 4, 4, 0, 0, false, false);
    // Counts run on from the reset above, where these calls stood at 0, so they belong wholly to
    // this draw: the sampler states come from switching filtering on, the render state from going
    // from blended to opaque.
    EXPECT_EQ(trace.count(DeviceCall::setSamplerState), 3u);
    EXPECT_EQ(trace.count(DeviceCall::setRenderState), 1u);
}

// Blit and shape corners reach the device in game coordinates, y negated (the window's projection
// finds the pixel centres); the ends of lines and points are the centres of the pixels they name.
TEST(KGraphicD3D9, PlacesBlitCorners) {
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    const ScenePixels pixels(32, 16, scenePattern);
    KGraphicD3D9 picture;
    ASSERT_TRUE(picture.createFromPixels(pixels.words.data(), 32, 16, true, false, false, nullptr));
    DeviceTrace& trace = test.device().trace();
    // Must be on before the draws, because the checks read the recorded vertex bytes and not just
    // the number of calls.
    trace.setRecording(true);
    picture.drawOpaque(0, 0, 32, 16, 10, 20, false, false);
    picture.drawRect(1, 2, 3, 4, 1, 1, 1, 1);
    picture.drawLine(1, 2, 5, 2, 1, 1, 1, 1);
    const std::vector<TraceRecord> draws = trace.recordsOf(DeviceCall::drawPrimitiveUP);
    ASSERT_EQ(draws.size(), 3u);
    const auto corner = [](const TraceRecord& draw, size_t vertex) {
        float xy[2];
        // A vertex takes 24 bytes and begins with x and y as floats, so vertex 3 starts at byte
        // 72.
        std::memcpy(xy, draw.bytes.data() + vertex * 24, sizeof(xy));
        return std::make_pair(xy[0], xy[1]);
    };
    EXPECT_EQ(corner(draws[0], 0), std::make_pair(10.0f, -20.0f));
    // Vertex 3 is the corner opposite vertex 0: x = 10 + 32 = 42 and y = 20 + 16 = 36, negated.
    EXPECT_EQ(corner(draws[0], 3), std::make_pair(42.0f, -36.0f));
    EXPECT_EQ(corner(draws[1], 0), std::make_pair(1.0f, -2.0f));
    // A rectangle is given by two corners, not by a size, so (3, 4) arrives unchanged apart from
    // the sign of y.
    EXPECT_EQ(corner(draws[1], 3), std::make_pair(3.0f, -4.0f));
    // Half a pixel is added to both ends of a line: (1, 2) becomes (1.5, 2.5), then y is negated.
    EXPECT_EQ(corner(draws[2], 0), std::make_pair(1.5f, -2.5f));
    EXPECT_EQ(corner(draws[2], 1), std::make_pair(5.5f, -2.5f));
    test.clear(0, 0, 0);
    picture.drawOpaque(0, 0, 32, 16, 40000, 20, false, false);
    // This pixel lay inside the first blit, which covered columns 10 to 41 and rows 20 to 35, so
    // black shows that nothing landed there after the clear.
    EXPECT_EQ(test.pixel(40, 25), kBlack) << "a destination of 40000 is off the screen";
}

// A sliced 800 x 600 picture draws as one quad per slice that holds rows not drawn yet: five.
TEST(KGraphicD3D9, DrawsSlicedPicturesPieceByPiece) {
    D3D9TestWindow test(800, 600);
    ASSERT_TRUE(test.isOpen());
    const ScenePixels pixels(800, 600, scenePattern);
    KGraphicD3D9 picture;
    ASSERT_TRUE(picture.createFromPixels(pixels.words.data(), 800, 600, true, false, true, nullptr));
    // Two more slices than the five quads counted below, because slices whose rows are already
    // covered are skipped.
    EXPECT_EQ(picture.getSliceCount(), 7);
    DeviceTrace& trace = test.device().trace();
    trace.resetCounts();
    picture.drawOpaque(0, 0, 800, 600, 0, 0, false, false);
    EXPECT_EQ(trace.count(DeviceCall::drawPrimitiveUP), 5u);
    // Seams at 511/512, 421/422 and 732/733, mirrored upside down.
    test.clear(0, 0, 0);
    picture.drawBlendedTransformedF(0, 0, 800, 600, 0, 0, 0, 1, 1, false, true, 0, 0);
    // The points sit on both sides of the seams. Upside down, screen rows 421 and 422 show picture
    // rows 599 - 421 = 178 and 177, so a seam off by one row would give a wrong pixel.
    for (const auto& [x, y] : {std::pair{511, 421}, std::pair{512, 422}, std::pair{732, 100}, std::pair{733, 500}}) {
        EXPECT_EQ(test.pixel(x, y), pixels.at(x, 599 - y)) << x << "," << y;
    }
}

// The stretched blit draws also with alpha 0 (mode 5 still darkens); the masked blit without a
// mask draws nothing and leaves stage 1 off; a draw on a lost device sets the window's flag.
TEST(KGraphicD3D9, EdgesOfTheBlits) {
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    const ScenePixels grey(2, 2, [](int32_t, int32_t) { return rgba(128, 128, 128); });
    KGraphicD3D9 picture;
    ASSERT_TRUE(picture.createFromPixels(grey.words.data(), 2, 2, true, false, false, nullptr));
    test.clear(1, 1, 1);
    picture.setBlendMode(5);
    picture.drawStretched(0, 0, 2, 2, 0, 0, 8, 8, 0, 0, false, false, 0, 0);
    // Mode 5 over white leaves the grey of the picture, whereas a skipped draw would leave white.
    // The comparison allows a small difference from rounding.
    EXPECT_TRUE(nearPixel(test.pixel(4, 4), rgba(128, 128, 128))) << std::hex << test.pixel(4, 4);

    const uint64_t draws = test.device().trace().count(DeviceCall::drawPrimitiveUP);
    picture.drawOpaqueMasked(0, 0, 2, 2, nullptr, 0, 0, 2, 2, 0, 0, 2, 2, false, false);
    KGraphicD3D9 mask;
    ASSERT_TRUE(mask.createFromPixels(grey.words.data(), 2, 2, true, true, false, nullptr));
    picture.drawOpaqueMasked(0, 0, 2, 2, &mask, 0, 0, 2, 2, 0, 0, 2, 2, false, false);
    // The single extra draw is the blit with a mask; the call with a null mask adds none.
    EXPECT_EQ(test.device().trace().count(DeviceCall::drawPrimitiveUP), draws + 1);
    uint32_t op = 0;
    // Stage 1 holds the mask during the blit. Left on, it would mix the mask into the next
    // ordinary draw.
    test.device().GetTextureStageState(1, TextureStageState::colorOp, &op);
    EXPECT_EQ(op, static_cast<uint32_t>(TextureOp::disable));

    test.faults().takeDeviceAway();
    picture.drawOpaque(0, 0, 2, 2, 0, 0, false, false);
    EXPECT_TRUE(test.d3dWindow().isDeviceLost());
    // The blit on the lost device is dropped before it reaches the draw call, so the count has not
    // moved.
    EXPECT_EQ(test.device().trace().count(DeviceCall::drawPrimitiveUP), draws + 1);
    test.faults().giveDeviceBack();
}

// The back buffer as a picture at the game size; loads from files with masks, two-step loads.
TEST(KGraphicD3D9, CopiesTheBackBufferAndLoads) {
    TempFolder folder;
    WorkingFolderScope working(folder.path());
    D3D9TestWindow test(40, 30);
    ASSERT_TRUE(test.isOpen());
    test.clear(0, 0, 0);
    KGraphicD3D9 painter;
    // Fills the left half of the 40 x 30 window, so the copy can be checked on both sides of
    // column 20.
    painter.drawRect(0, 0, 20, 30, 1, 0, 0, 1);
    KGraphicD3D9 copy;
    ASSERT_TRUE(copy.copyBackBuffer(nullptr, false, nullptr));
    EXPECT_EQ(copy.getWidth(), 40);
    // Compares colour alone and masks out the top byte.
    EXPECT_EQ(rawTexel(copy, 0, 5, 5) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(rawTexel(copy, 0, 25, 5) & 0xFFFFFFu, 0u);

    const std::vector<uint8_t> picturePng = pngOf(2, 1, {255, 0, 0, 0, 0, 255});
    const std::vector<uint8_t> maskPng = pngOf(1, 1, {0, 200, 0});
    folder.write("p.png", std::string(picturePng.begin(), picturePng.end()));
    folder.write("m.png", std::string(maskPng.begin(), maskPng.end()));
    KGraphicD3D9 masked;
    ASSERT_TRUE(masked.loadFromFileWithMask("p.png", "m.png", true, false, 0, nullptr));
    // The mask pixel (0, 200, 0) supplies alpha 200, which is 0xC8, over the picture's red.
    EXPECT_EQ(rawTexel(masked, 0, 0, 0), 0xC8FF0000u);
    // The mask is one pixel wide and the picture two, so column 1 lies outside the mask and gets
    // alpha 0.
    EXPECT_EQ(rawTexel(masked, 0, 1, 0) >> 24, 0u) << "no mask pixel: transparent";
    KGraphicD3D9::reloadTextures(masked);
    EXPECT_EQ(rawTexel(masked, 0, 0, 0), 0xC8FF0000u) << "made again from both files";
    // These three loads fail before the existing texture is touched, which the count below
    // confirms.
    EXPECT_FALSE(masked.loadFromFileWithMask("p.png", "missing.png", true, false, 0, nullptr));
    EXPECT_FALSE(masked.loadFromFileWithMask("p.png", nullptr, true, false, 0, nullptr));
    EXPECT_FALSE(masked.loadFromFile(nullptr, true, false, false, 0, nullptr));
    EXPECT_EQ(masked.getTextureCount(), 1) << "a file that cannot be read, or no name, leaves the picture";

    KGraphicD3D9 twoStep;
    // The number picks the step: 1 reads the file and keeps it without making a texture, 2 makes
    // the texture from what was kept and uses it up, and 0 in the other loads does both at once.
    // Any repeat of step 2 needs a new step 1, and 3 is refused.
    ASSERT_TRUE(twoStep.loadFromFile("p.png", true, false, false, 1, nullptr));
    EXPECT_EQ(twoStep.getTextureCount(), 0);
    ASSERT_TRUE(twoStep.loadFromFile("p.png", true, false, false, 2, nullptr));
    EXPECT_EQ(twoStep.getTextureCount(), 1);
    EXPECT_FALSE(twoStep.loadFromFile("p.png", true, false, false, 2, nullptr)) << "nothing kept any more";
    EXPECT_FALSE(twoStep.loadFromFile("p.png", true, false, false, 3, nullptr));
    const uint8_t junk[] = {1, 2, 3};
    EXPECT_FALSE(twoStep.loadFromMemory("x.png", junk, sizeof(junk), true, false, false, 0, nullptr));
    // Bytes that are no picture make the load fail, and after it the picture holds no texture,
    // unlike the one above whose file could not be read.
    EXPECT_EQ(twoStep.getTextureCount(), 0);
}

}  // namespace kgraphic_d3d9_test
