/*
 * Turns the strings, numbers and entry-point flags gathered from a driver into the set of features
 * the renderer may use. Nothing here calls OpenGL: classify reads a filled report, gets the
 * version first because later decisions compare against it, and returns a fresh value, so the same
 * report gives the same answer. Features that bring functions of their own need both the driver's
 * claim and the entry points found.
 */
#include "engine/render/opengl/KGlCapabilities.h"

#include <array>
#include <charconv>

#include "engine/core/AsciiCase.h"

namespace {

constexpr int32_t kDefaultTextureSize = 1024;

}  // namespace

bool KGlCapabilities::hasExtension(std::string_view extensions, std::string_view name) {
    return extensions.find(name) != std::string_view::npos;
}

bool KGlCapabilities::isSoftwareRenderer(std::string_view renderer) {
    static constexpr std::array<std::string_view, 4> kSoftwareNames = {"llvmpipe", "softpipe", "swrast",
                                                                       "software rasterizer"};
    const std::string lower = foldAsciiCase(renderer);
    for (const std::string_view name : kSoftwareNames) {
        if (lower.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Reading stops at the first character that cannot continue the number, so "4.6.0 Vendor" gives
// 4.6. Text before the digits, as in "OpenGL ES 3.2", gives 1.0.
float KGlCapabilities::parseVersion(std::string_view version) {
    float value = 0;
    const char* const end = version.data() + version.size();
    const auto [next, error] = std::from_chars(version.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || next == version.data()) {
        return 1.0f;
    }
    return value;
}

KGlCapabilities KGlCapabilities::classify(const KGlDriverReport& report) {
    KGlCapabilities caps;
    caps.version = parseVersion(report.version);
    const std::string renderer = foldAsciiCase(report.renderer);
    const bool gdiGeneric = renderer.find("gdi generic") != std::string::npos;
    const bool software = gdiGeneric || isSoftwareRenderer(report.renderer);
    caps.accelerated = !software;
    caps.softwareRendering =
            software || foldAsciiCase(report.vendor).find("microsoft corporation") != std::string::npos;
    caps.maxTextureSize = report.maxTextureSize != 0 ? report.maxTextureSize : kDefaultTextureSize;

    const std::string_view ext = report.extensions;
    caps.nonSquareTextures =
            hasExtension(ext, "GL_NV_texture_rectangle") || hasExtension(ext, "GL_EXT_texture_rectangle");
    caps.swapControl = report.swapIntervalWorks;
    caps.multitexture = hasExtension(ext, "GL_ARB_multitexture") && report.multitextureEntries;
    // The value 2 is tried first, so a driver offering both extensions gets 2, not 1.
    if (caps.version >= 1.2f || hasExtension(ext, "GL_EXT_texture_edge_clamp")) {
        caps.clampToEdge = 2;
    } else if (hasExtension(ext, "GL_SGIS_texture_edge_clamp")) {
        caps.clampToEdge = 1;
    }
    caps.vertexBuffers = hasExtension(ext, "GL_ARB_vertex_buffer_object") && report.vertexBufferEntries;
    caps.pixelShaders = hasExtension(ext, "GL_ARB_shading_language_100") &&
                        hasExtension(ext, "GL_ARB_shader_objects") && report.fragmentProgramEntries;
    caps.renderTargets =
            (hasExtension(ext, "GL_ARB_framebuffer_object") || hasExtension(ext, "GL_EXT_framebuffer_object")) &&
            report.framebufferEntries;
    // Builds on renderTargets, which must be settled before this.
    caps.framebufferBlit = caps.renderTargets && report.framebufferBlitEntry &&
                           (caps.version >= 3.0f || hasExtension(ext, "GL_ARB_framebuffer_object") ||
                            hasExtension(ext, "GL_EXT_framebuffer_blit"));
    // No entry point is checked, since swizzles are set through glTexParameter. The parsed "3.3"
    // rounds to the same float as 3.3f, so version 3.3 itself passes.
    caps.textureSwizzle = caps.version >= 3.3f || hasExtension(ext, "GL_ARB_texture_swizzle") ||
                          hasExtension(ext, "GL_EXT_texture_swizzle");
    caps.backBufferAlpha = report.backBufferAlphaBits > 0;
    return caps;
}
