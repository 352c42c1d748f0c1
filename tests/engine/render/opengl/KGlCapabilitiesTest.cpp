/*
 * Checks how a plain description of an OpenGL driver is turned into the set of features the
 * renderer may use. Each classification test takes a report in which everything is present,
 * changes a few fields, and compares the resulting flags and numbers. As the report is ordinary
 * data, no window or GL context is needed here. The tests share no state, so they can run in any
 * order. The two static helpers, for renderer names and version strings, are also called directly.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/render/opengl/KGlCapabilities.h"

namespace {

// Returns a fresh copy on each call, so a test can spoil fields without affecting the next one.
// The blit entry point and the back buffer's alpha bits are not set here; a test that depends on
// them must set them itself. The extension list names no edge clamp extension, which the
// clampToEdge checks rely on.
KGlDriverReport fullReport() {
    KGlDriverReport report;
    report.version = "2.1 Mesa";
    report.vendor = "Vendor";
    report.renderer = "Some GPU";
    report.extensions =
            "GL_ARB_multitexture GL_EXT_texture_rectangle GL_ARB_vertex_buffer_object GL_ARB_shading_language_100 "
            "GL_ARB_shader_objects GL_ARB_framebuffer_object";
    report.maxTextureSize = 4096;
    report.swapIntervalWorks = true;
    report.multitextureEntries = true;
    report.vertexBufferEntries = true;
    report.fragmentProgramEntries = true;
    report.framebufferEntries = true;
    return report;
}

}  // namespace

// A renderer that names itself a software rasteriser counts as not accelerated, in any case.
TEST(KGlCapabilities, SoftwareRenderersAreNotAccelerated) {
    struct Case {
        const char* renderer;
        const char* vendor;
        bool accelerated;
        // Expected softwareRendering. It is not the opposite of accelerated: the "Direct3D
        // wrapper" row expects both to be true.
        bool softwareLogged;
        // Expected answer of isSoftwareRenderer, which sees only the renderer's name and not the
        // vendor. "GDI Generic" is false here although classify reports it as software rendering.
        bool softwareName;
    };
    const Case cases[] = {
            {"GDI Generic", "Microsoft Corporation", false, true, false},
            {"gdi GENERIC", "x", false, true, false},
            {"llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa/X.org", false, true, true},
            {"Gallium 0.4 on softpipe", "VMware", false, true, true},
            {"Mesa DRI swrast", "Mesa", false, true, true},
            {"Software Rasterizer", "Mesa Project", false, true, true},
            {"Mesa Intel(R) UHD Graphics 620", "Intel", true, false, false},
            {"Direct3D wrapper", "Microsoft Corporation", true, true, false},
            {"", "", true, false, false},
    };
    for (const Case& c : cases) {
        // Only the two names differ from the full report, so a changed result can come from
        // nothing else.
        KGlDriverReport report = fullReport();
        report.renderer = c.renderer;
        report.vendor = c.vendor;
        const KGlCapabilities caps = KGlCapabilities::classify(report);
        EXPECT_EQ(caps.accelerated, c.accelerated) << c.renderer;
        EXPECT_EQ(caps.softwareRendering, c.softwareLogged) << c.renderer;
        EXPECT_EQ(KGlCapabilities::isSoftwareRenderer(c.renderer), c.softwareName) << c.renderer;
    }
}

TEST(KGlCapabilities, ExtensionsAndEntryPointsDecideTogether) {
    const KGlCapabilities all = KGlCapabilities::classify(fullReport());
    EXPECT_TRUE(all.nonSquareTextures);
    EXPECT_TRUE(all.swapControl);
    EXPECT_TRUE(all.multitexture);
    // With no edge clamp extension listed, the 2 comes from version 2.1: clamping to the edge is
    // core since OpenGL 1.2.
    EXPECT_EQ(all.clampToEdge, 2);
    EXPECT_TRUE(all.vertexBuffers);
    EXPECT_TRUE(all.pixelShaders);
    EXPECT_TRUE(all.renderTargets);
    EXPECT_EQ(all.maxTextureSize, 4096);

    // The extension names stay in place and only the entry points go, so a name alone must not
    // switch a feature on.
    KGlDriverReport missing = fullReport();
    missing.multitextureEntries = false;
    missing.vertexBufferEntries = false;
    missing.fragmentProgramEntries = false;
    missing.framebufferEntries = false;
    missing.swapIntervalWorks = false;
    const KGlCapabilities none = KGlCapabilities::classify(missing);
    EXPECT_FALSE(none.multitexture);
    EXPECT_FALSE(none.vertexBuffers);
    EXPECT_FALSE(none.pixelShaders);
    EXPECT_FALSE(none.renderTargets);
    EXPECT_FALSE(none.swapControl);

    // The reverse case: the entry points remain while the extension names change. The NV rectangle
    // and EXT framebuffer names must serve as well as the EXT and ARB ones in the full report.
    KGlDriverReport bare = fullReport();
    bare.extensions = "GL_SGIS_texture_edge_clamp GL_NV_texture_rectangle GL_EXT_framebuffer_object";
    // Below 1.2, so the version no longer grants edge clamping and the extension decides: 1 for
    // the SGIS name, 2 for the EXT name.
    bare.version = "1.1";
    const KGlCapabilities old = KGlCapabilities::classify(bare);
    EXPECT_EQ(old.clampToEdge, 1);
    EXPECT_TRUE(old.nonSquareTextures);
    EXPECT_TRUE(old.renderTargets);
    EXPECT_FALSE(old.multitexture);
    EXPECT_FALSE(old.pixelShaders) << "both shading extensions are needed";
    bare.extensions = "GL_EXT_texture_edge_clamp";
    EXPECT_EQ(KGlCapabilities::classify(bare).clampToEdge, 2);
    bare.extensions = "";
    EXPECT_EQ(KGlCapabilities::classify(bare).clampToEdge, 0);
}

// GL_MAX_TEXTURE_SIZE reported as 0 counts as 1024.
TEST(KGlCapabilities, TextureSizeAndVersion) {
    KGlDriverReport report = fullReport();
    report.maxTextureSize = 0;
    EXPECT_EQ(KGlCapabilities::classify(report).maxTextureSize, 1024);
    EXPECT_FLOAT_EQ(KGlCapabilities::parseVersion("4.5 (Compatibility Profile) Mesa 22.3.6"), 4.5f);
    // Parsing ends at the second dot: "1.2.1" gives 1.2. Text without a leading number, such as
    // "OpenGL ES", falls back to 1.0.
    EXPECT_FLOAT_EQ(KGlCapabilities::parseVersion("1.2.1"), 1.2f);
    EXPECT_FLOAT_EQ(KGlCapabilities::parseVersion(""), 1.0f);
    EXPECT_FLOAT_EQ(KGlCapabilities::parseVersion("OpenGL ES"), 1.0f);
}

// Render targets reach the window by framebuffer copies where the driver copies between
// framebuffers; their alpha can be hidden where textures take swizzles.
TEST(KGlCapabilities, FramebufferCopiesSwizzlesAndTheBackBuffersAlpha) {
    struct Case {
        const char* name;
        const char* version;
        const char* extensions;
        bool framebufferEntries;
        // Whether the driver supplies the blit function. It is not enough alone: the row with 2.1
        // and only EXT_framebuffer_object has it and still expects no framebufferBlit.
        bool blitEntry;
        int32_t alphaBits;
        bool framebufferBlit;
        bool textureSwizzle;
        bool backBufferAlpha;
    };
    // Swizzles come from the version or from an extension: 4.5 has them without naming one, 3.0
    // lacks them, and 2.1 gains them through either the EXT or the ARB name. Alpha follows the bit
    // count, 8 giving true and 0 false.
    const Case cases[] = {
            {"OpenGL 4.5", "4.5 (Compatibility Profile) Mesa", "GL_ARB_framebuffer_object", true, true, 0, true, true,
             false},
            {"OpenGL 3.0 without swizzles", "3.0", "GL_ARB_framebuffer_object", true, true, 8, true, false, true},
            {"the blit extension", "2.1", "GL_EXT_framebuffer_object GL_EXT_framebuffer_blit GL_EXT_texture_swizzle",
             true, true, 0, true, true, false},
            {"framebuffer objects without the blit", "2.1", "GL_EXT_framebuffer_object GL_ARB_texture_swizzle", true,
             true, 0, false, true, false},
            {"no blit entry point", "4.5", "GL_ARB_framebuffer_object", true, false, 0, false, true, false},
            {"no render targets", "4.5", "", false, true, 0, false, true, false},
    };
    for (const Case& c : cases) {
        KGlDriverReport report = fullReport();
        report.version = c.version;
        report.extensions = c.extensions;
        report.framebufferEntries = c.framebufferEntries;
        report.framebufferBlitEntry = c.blitEntry;
        report.backBufferAlphaBits = c.alphaBits;
        const KGlCapabilities caps = KGlCapabilities::classify(report);
        EXPECT_EQ(caps.framebufferBlit, c.framebufferBlit) << c.name;
        EXPECT_EQ(caps.textureSwizzle, c.textureSwizzle) << c.name;
        EXPECT_EQ(caps.backBufferAlpha, c.backBufferAlpha) << c.name;
    }
}
