#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the driver of a new context said about itself, as the window's probe reads it.
struct KGlDriverReport {
    std::string version;     // GL_VERSION, empty when absent
    std::string vendor;      // GL_VENDOR
    std::string renderer;    // GL_RENDERER
    std::string extensions;  // GL_EXTENSIONS
    int32_t maxTextureSize = 0;
    // Whether setting the swap interval worked (the stand-in for the swap-control extension).
    bool swapIntervalWorks = false;
    // Whether the entry points of each extension were all found.
    bool multitextureEntries = false;
    bool vertexBufferEntries = false;
    bool fragmentProgramEntries = false;
    bool framebufferEntries = false;
    // Whether glBlitFramebuffer (or its EXT name) was found.
    bool framebufferBlitEntry = false;
    // GL_ALPHA_BITS of the window's back buffer.
    int32_t backBufferAlphaBits = 0;
};

// The capabilities an OpenGL window probes when it opens: what its pictures and batches may use.
struct KGlCapabilities {
    float version = 1.0f;
    bool accelerated = false;
    // The driver's names say it renders in software (logged whether or not it counts).
    bool softwareRendering = false;
    int32_t maxTextureSize = 0;
    bool nonSquareTextures = false;  // texture rectangles
    bool swapControl = false;
    bool multitexture = false;
    int32_t clampToEdge = 0;     // 0 none, 1 by the SGIS extension, 2 by OpenGL 1.2 or the EXT extension
    bool renderTargets = false;  // framebuffer objects, where the system once used pbuffers
    bool vertexBuffers = false;
    bool pixelShaders = false;
    // Copies between framebuffers (glBlitFramebuffer): render targets reach the window by them.
    bool framebufferBlit = false;
    // Texture swizzles: a texture can sample its alpha as 1.
    bool textureSwizzle = false;
    // The window's back buffer keeps alpha.
    bool backBufferAlpha = false;

    // Classifies a driver. GL_MAX_TEXTURE_SIZE 0 counts as 1024. Not accelerated: a renderer named
    // "GDI Generic", or one whose name says it rasterises in software (llvmpipe, softpipe, swrast,
    // "software rasterizer"), in any letter case; a Microsoft vendor is logged as software but
    // counts as accelerated.
    static KGlCapabilities classify(const KGlDriverReport& report);
    // Whether the renderer's name says it rasterises in software.
    static bool isSoftwareRenderer(std::string_view renderer);
    // The leading number of a GL_VERSION text ("4.5 (Compatibility Profile)" gives 4.5); 1.0 when
    // there is none.
    static float parseVersion(std::string_view version);
    // Whether the extension text holds the name as a substring, as the probe has always searched.
    static bool hasExtension(std::string_view extensions, std::string_view name);
};
