/*
 * Opens, describes and closes a game window drawn by Direct3D. open builds things in a fixed
 * order: interface, window class, window, presentation parameters, device, capabilities, first
 * frames, and then the attachment of pictures and batches to the device. A step that fails goes
 * through failOpen, which relies on cleanUp to undo whatever has been made so far. The
 * presentation parameters are the common thread: the format choosers write them, and createDevice,
 * readFormats and getDepth read them. KD3D9State, reached as d3d, shares the window and device
 * with pictures and batches, and its isDirect3D8 selects the places where a Direct3D 8 window
 * differs.
 */
#include "engine/render/d3d9/KWindowD3D9.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/core/KEngineLog.h"
#include "engine/core/KEngineSystem.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/KRendererChoice.h"
#include "engine/render/d3d9/KBatchD3D9.h"
#include "engine/render/d3d9/KD3D9State.h"
#include "engine/render/d3d9/KGraphicD3D9.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Device8.h"
#include "platform/d3d/Direct3D.h"
#include "platform/d3d/Direct3D8.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

namespace {

constexpr int32_t kWindowDirect3D9 = 3;
constexpr size_t kDescriptionLength = 255;
constexpr int32_t kRenderTargetTestSide = 256;
// Adapters whose hardware vertex processing is not to be trusted.
constexpr char kSoftwareVertexAdapter[] = "Mobile Intel(R) 965";

// The depth formats a device's own depth buffer is chosen from, in order, with their bits.
struct DepthCandidate {
    platform::d3d::Format format;
    int32_t bits;
};
constexpr DepthCandidate kDepthCandidates[] = {
        {platform::d3d::Format::d16, 16}, {platform::d3d::Format::d15s1, 15}, {platform::d3d::Format::d24x8, 24},
        {platform::d3d::Format::d32, 32}, {platform::d3d::Format::d24s8, 24}, {platform::d3d::Format::d24x4s4, 24}};

const char* supported(bool yes) {
    return yes ? "supported" : "NOT supported";
}

}  // namespace

// The window that opened last and has not been cleaned up since; a plain pointer that owns
// nothing.
KWindowD3D9* KWindowD3D9::current = nullptr;

// The window on the shared state also turns on two input settings, after the other constructor has
// run; a window given its own state keeps their defaults.
KWindowD3D9::KWindowD3D9(bool withDepthBuffer) : KWindowD3D9(withDepthBuffer, KD3D9State::get()) {
    systemKeysAsKeys = true;
    pumpWholeThread = true;
}

KWindowD3D9::KWindowD3D9(bool withDepthBuffer, KD3D9State& state) : d3d(state), depthBuffer(withDepthBuffer) {
    baseView.setIdentity();
}

KWindowD3D9::~KWindowD3D9() {
    // The hooks go first, because destroying the window sends it messages and these must not reach
    // callbacks while the object is being taken down.
    messageHook = nullptr;
    eventCallback = nullptr;
    cleanUp();
}

KWindowD3D9* KWindowD3D9::getCurrent() {
    return current;
}

int32_t KWindowD3D9::getDepth() {
    return KD3D9Formats::colorDepthOf(presentation.backBufferFormat);
}

int32_t KWindowD3D9::getTotalVideoMemory() {
    // Bytes to kilobytes, rounded up: 1025 bytes give 2. The sum is made in 64 bits, as a memory
    // size close to 4 GB would wrap in 32. The value is the one measured when the window was
    // opened.
    return static_cast<int32_t>((uint64_t{textureMemory} + 1023) / 1024);
}

// Asks the device at each call, unlike the total, and gives 0 when there is no device.
int32_t KWindowD3D9::getAvailableVideoMemory() {
    if (!device) {
        return 0;
    }
    return static_cast<int32_t>((uint64_t{device->GetAvailableTextureMem()} + 1023) / 1024);
}

int32_t KWindowD3D9::getLargestTextureSide() const {
    // The smaller of the two limits, so a square texture with this side fits both.
    return std::min(maxTextureWidth, maxTextureHeight);
}

bool KWindowD3D9::openGameWindow(int32_t width, int32_t height, int32_t requestedDepth, bool windowed, const char* text,
                                 int32_t /*unused*/) {
    return open(width, height, requestedDepth, windowed, text);
}

// cleanUp comes first because a window class cannot be unregistered while a window of it exists.
// The flag keeps a failure before the registration from unregistering anything. Returns false so
// that open can return its result directly.
bool KWindowD3D9::failOpen(const std::u16string& className) {
    cleanUp();
    if (classRegistered) {
        platform::WindowSystem::current().unregisterClass(className);
        classRegistered = false;
    }
    return false;
}

bool KWindowD3D9::loadDirect3D() {
    // The software device stands in for d3d9.dll: whether it counts as installed is the renderer
    // choice's to say.
    if (!KRendererChoice::isDirect3DPresent(kWindowDirect3D9)) {
        d3d.log("couldn't open d3d9.dll, ERROR");
        return false;
    }
    direct3D = platform::d3d::Ref<platform::d3d::Direct3D>(platform::d3d::createDirect3D());
    if (!direct3D) {
        d3d.log("failed to initialize Direct3D9 interface, ERROR");
        return false;
    }
    return true;
}

KFullScreenFit KWindowD3D9::computeFullScreenScaling(int32_t desktopWidth, int32_t desktopHeight) {
    return fitIntoDesktop(d3d.getName(), desktopWidth, desktopHeight, fullScreen);
}

void KWindowD3D9::applyFit(const KFullScreenFit& fit) {
    scale = fit.scale;
    useFit(fit);
}

void KWindowD3D9::useWindowedValues() {
    scale = 1.0f;
    useGameSize();
}

// A maxFrameRate of 0 or more waits for one display refresh per frame; a negative one presents at
// once.
platform::d3d::PresentInterval KWindowD3D9::presentInterval() const {
    // Direct3D 8 takes the interval in full screen only.
    if (d3d.isDirect3D8() && !fullScreen) {
        return platform::d3d::PresentInterval::defaultInterval;
    }
    return maxFrameRate >= 0 ? platform::d3d::PresentInterval::one : platform::d3d::PresentInterval::immediate;
}

platform::d3d::SwapEffect KWindowD3D9::swapEffect() const {
    // Direct3D 8 waits for the display's refresh in full screen by the swap effect.
    if (d3d.isDirect3D8() && fullScreen && maxFrameRate >= 0) {
        return platform::d3d::SwapEffect::copyVsync;
    }
    return platform::d3d::SwapEffect::discard;
}

// Starts the parameters over with the desktop's format and no depth buffer. It has to run before
// chooseFullScreenFormat and chooseDepthFormat, which replace those two choices, and after
// desktopFormat, the screen size and fullScreen are known.
void KWindowD3D9::fillPresentation() {
    presentation = platform::d3d::PresentParameters{};
    presentation.backBufferWidth = static_cast<uint32_t>(screenWidth);
    presentation.backBufferHeight = static_cast<uint32_t>(screenHeight);
    presentation.backBufferFormat = desktopFormat;
    presentation.backBufferCount = 1;
    presentation.windowed = !fullScreen;
    presentation.enableAutoDepthStencil = false;
    // The Direct3D 8 window reads its back buffer by locking it.
    presentation.flags = d3d.isDirect3D8() ? platform::d3d::presentFlag::lockableBackBuffer : 0;
    presentation.fullScreenRefreshRateInHz = 0;
    presentation.swapEffect = swapEffect();
    presentation.presentationInterval = presentInterval();
}

// Depths 24 and 32 both try x8r8g8b8, then r8g8b8, and fall to 16 bits if neither is accepted. Any
// other depth starts at 16 bits. The last choice, x1r5g5b5, is taken without asking, so a device
// that lacks it fails at its creation.
void KWindowD3D9::chooseFullScreenFormat() {
    // Direct3D 8 asks for a format that can be rendered to.
    const uint32_t usageFlags = d3d.isDirect3D8() ? platform::d3d::usage::renderTarget : 0;
    const auto accepts = [&](platform::d3d::Format format) {
        return platform::d3d::succeeded(direct3D->CheckDeviceFormat(platform::d3d::kDefaultAdapter,
                                                                    platform::d3d::DeviceType::hal, format, usageFlags,
                                                                    platform::d3d::ResourceType::surface, format));
    };
    if (depth == 24 || depth == 32) {
        for (const platform::d3d::Format format : {platform::d3d::Format::x8r8g8b8, platform::d3d::Format::r8g8b8}) {
            if (accepts(format)) {
                presentation.backBufferFormat = format;
                return;
            }
        }
    }
    presentation.backBufferFormat =
            accepts(platform::d3d::Format::r5g6b5) ? platform::d3d::Format::r5g6b5 : platform::d3d::Format::x1r5g5b5;
}

// Returns the bits of the format chosen, or 0 when none fits. The first match wins, not the
// deepest, so d16 is taken wherever it works. It reads the back buffer format, so that must be
// settled before the call.
int32_t KWindowD3D9::chooseDepthFormat() {
    // Direct3D 8 chooses anew at every call.
    if (d3d.isDirect3D8()) {
        presentation.enableAutoDepthStencil = false;
    }
    // A depth buffer already chosen stays, and the result is 0 although nothing failed; open gets
    // a real choice because fillPresentation has just turned the flag off.
    if (presentation.enableAutoDepthStencil) {
        return 0;
    }
    const platform::d3d::Format target = presentation.backBufferFormat;
    for (const DepthCandidate& candidate : kDepthCandidates) {
        // Two questions: whether the device has the depth format at all, and whether it works
        // together with this back buffer format.
        if (platform::d3d::succeeded(direct3D->CheckDeviceFormat(
                    platform::d3d::kDefaultAdapter, platform::d3d::DeviceType::hal, target,
                    platform::d3d::usage::depthStencil, platform::d3d::ResourceType::surface, candidate.format)) &&
            platform::d3d::succeeded(direct3D->CheckDepthStencilMatch(platform::d3d::kDefaultAdapter,
                                                                      platform::d3d::DeviceType::hal, target, target,
                                                                      candidate.format))) {
            presentation.enableAutoDepthStencil = true;
            presentation.autoDepthStencilFormat = candidate.format;
            return candidate.bits;
        }
    }
    return 0;
}

bool KWindowD3D9::applyDisplayMode() {
    platform::WindowSystem& system = platform::WindowSystem::current();
    platform::DisplayMode desktop;
    system.enumDisplaySettings(platform::ENUM_CURRENT_SETTINGS, desktop);
    const bool ownMode = fullScreen && (screenWidth != desktop.width || screenHeight != desktop.height);
    if (!ownMode) {
        if (displayModeChanged) {
            // A null mode returns the display to its default settings.
            system.changeDisplaySettings(nullptr, 0);
            displayModeChanged = false;
        }
        return true;
    }
    // Direct3D changes the display mode of an exclusive full screen itself; the stand-in's device
    // leaves that to the window.
    const platform::DisplayMode mode{screenWidth, screenHeight,
                                     KD3D9Formats::colorDepthOf(presentation.backBufferFormat), 0};
    if (system.changeDisplaySettings(&mode, platform::CDS_FULLSCREEN) != platform::DISP_CHANGE_SUCCESSFUL) {
        d3d.log("display mode %dx%d refused, ERROR", screenWidth, screenHeight);
        // createDevice then makes no device and reports notAvailable.
        return false;
    }
    // Remembered so that cleanUp gives the desktop its own mode back.
    displayModeChanged = true;
    return true;
}

platform::d3d::Result KWindowD3D9::makeDevice(uint32_t behaviorFlags, platform::d3d::PresentParameters& parameters) {
    return direct3D->CreateDevice(platform::d3d::kDefaultAdapter, platform::d3d::DeviceType::hal, windowHandle,
                                  behaviorFlags, &parameters, device.put());
}

// Tries hardware vertex processing where the adapter has it, then software. rendererName must be
// filled before, as the adapter's name can rule hardware out, and the presentation parameters must
// be complete.
bool KWindowD3D9::createDevice() {
    platform::d3d::Caps caps;
    const platform::d3d::Result capsResult =
            direct3D->GetDeviceCaps(platform::d3d::kDefaultAdapter, platform::d3d::DeviceType::hal, &caps);
    if (platform::d3d::failed(capsResult)) {
        d3d.log("GetDeviceCaps returned 0x%X, ERROR", resultCode(capsResult));
        return false;
    }
    const bool hardware =
            caps.vertexProcessingCaps != 0 && rendererName.find(kSoftwareVertexAdapter) == std::string::npos;
    platform::d3d::Result result = platform::d3d::Result::notAvailable;
    if (applyDisplayMode()) {
        // CreateDevice may write into the parameters it is given, so it gets a copy, and the
        // second attempt starts from a fresh one.
        platform::d3d::PresentParameters parameters = presentation;
        result = makeDevice(hardware ? platform::d3d::create::hardwareVertexProcessing
                                     : platform::d3d::create::softwareVertexProcessing,
                            parameters);
        if (platform::d3d::failed(result) && hardware) {
            parameters = presentation;
            result = makeDevice(platform::d3d::create::softwareVertexProcessing, parameters);
        }
    }
    if (platform::d3d::failed(result)) {
        if (d3d.isDirect3D8()) {
            d3d.log("CreateDevice returned 0x%08X for pixel format %d, ERROR", resultCode(result),
                    static_cast<int32_t>(presentation.backBufferFormat));
        } else {
            d3d.log("CreateDevice returned 0x%08X, ERROR", resultCode(result));
        }
        return false;
    }
    d3d.log("device created successfully");
    // From here on depth is what the back buffer really has, which can differ from the depth asked
    // for: a 32-bit request may have ended at 16.
    depth = KD3D9Formats::colorDepthOf(presentation.backBufferFormat);
    if (fullScreen) {
        d3d.log("switched to fullscreen mode, %dx%dx%d", screenWidth, screenHeight, depth);
    }
    if (depthBuffer) {
        d3d.log("created %d bits depth buffer", depthBits);
    }
    platform::d3d::CreationParameters creation;
    // Asked of the device itself, since the software fallback may have been taken.
    device->GetCreationParameters(&creation);
    d3d.log("display adapter uses %s vertex processing",
            (creation.behaviorFlags & platform::d3d::create::hardwareVertexProcessing) != 0 ? "hardware" : "software");
    return true;
}

void KWindowD3D9::readCapabilities() {
    platform::d3d::Caps caps;
    device->GetDeviceCaps(&caps);
    nonSquareTextures = (caps.textureCaps & platform::d3d::textureCaps::squareOnly) == 0;
    // The device reports unsigned sizes; the limit keeps a huge one from turning negative as
    // int32_t.
    maxTextureWidth =
            static_cast<int32_t>(std::min<uint32_t>(caps.maxTextureWidth, std::numeric_limits<int32_t>::max()));
    maxTextureHeight =
            static_cast<int32_t>(std::min<uint32_t>(caps.maxTextureHeight, std::numeric_limits<int32_t>::max()));
    d3d.log("non-square textures are %s", supported(nonSquareTextures));
    d3d.log("display adapter supports %dx%d textures", maxTextureWidth, maxTextureHeight);
}

// Asks about every format in the table twice, as a texture and as a render target, both against
// the back buffer format. KGraphicD3D9::createTexture chooses from these two sets, so they must be
// filled before the first picture is made.
void KWindowD3D9::readFormats() {
    const platform::d3d::Format target = presentation.backBufferFormat;
    for (const platform::d3d::Format format : KD3D9Formats::table) {
        const bool yes = platform::d3d::succeeded(
                direct3D->CheckDeviceFormat(platform::d3d::kDefaultAdapter, platform::d3d::DeviceType::hal, target, 0,
                                            platform::d3d::ResourceType::texture, format));
        textureFormats.set(format, yes);
        d3d.log("%s textures are %s", KD3D9Formats::getName(format), supported(yes));
    }
    for (const platform::d3d::Format format : KD3D9Formats::table) {
        const bool yes = platform::d3d::succeeded(direct3D->CheckDeviceFormat(
                platform::d3d::kDefaultAdapter, platform::d3d::DeviceType::hal, target,
                platform::d3d::usage::renderTarget, platform::d3d::ResourceType::texture, format));
        renderTargetFormats.set(format, yes);
        d3d.log("%s render targets are %s", KD3D9Formats::getName(format), supported(yes));
    }
}

void KWindowD3D9::setDefaultRenderStates() {
    platform::d3d::Device& d = *device;
    d.SetRenderState(platform::d3d::RenderState::alphaBlendEnable, platform::d3d::kFalse);
    d.SetRenderState(platform::d3d::RenderState::ditherEnable, platform::d3d::kFalse);
    d.SetRenderState(platform::d3d::RenderState::specularEnable, platform::d3d::kFalse);
    // Lighting and culling are on in a new device: unlit vertices would come out black, and a
    // mirrored quad, whose corners run the other way round, would vanish.
    d.SetRenderState(platform::d3d::RenderState::lighting, platform::d3d::kFalse);
    d.SetRenderState(platform::d3d::RenderState::colorVertex, platform::d3d::kTrue);
    d.SetRenderState(platform::d3d::RenderState::zEnable, platform::d3d::kFalse);
    d.SetRenderState(platform::d3d::RenderState::zWriteEnable, platform::d3d::kFalse);
    d.SetRenderState(platform::d3d::RenderState::cullMode, static_cast<uint32_t>(platform::d3d::Cull::none));
    // A texel's alpha is multiplied by the current one, which in stage 0 is the vertex's diffuse
    // alpha. A texel alpha of 0.5 under a vertex alpha of 0.5 gives 0.25.
    d.SetTextureStageState(0, platform::d3d::TextureStageState::alphaOp,
                           static_cast<uint32_t>(platform::d3d::TextureOp::modulate));
    d.SetTextureStageState(0, platform::d3d::TextureStageState::alphaArg1,
                           static_cast<uint32_t>(platform::d3d::TextureArg::texture));
    d.SetTextureStageState(0, platform::d3d::TextureStageState::alphaArg2,
                           static_cast<uint32_t>(platform::d3d::TextureArg::current));
    d.SetTextureStageState(0, platform::d3d::TextureStageState::texCoordIndex, 0);
    // Disabling stage 1 ends the texture cascade after the first texture.
    d.SetTextureStageState(1, platform::d3d::TextureStageState::colorOp,
                           static_cast<uint32_t>(platform::d3d::TextureOp::disable));
    d.SetTextureStageState(1, platform::d3d::TextureStageState::alphaOp,
                           static_cast<uint32_t>(platform::d3d::TextureOp::disable));
    d.SetTextureStageState(1, platform::d3d::TextureStageState::texCoordIndex, 1);
    // The Direct3D 8 device knows pixel shaders by number, with 0 for none, where Direct3D 9 takes
    // a null pointer.
    if (device8) {
        device8->SetPixelShader(0);
    } else {
        d.SetPixelShader(nullptr);
    }
}

// Needs the pictures attached to the device, because the render target test makes a real one. A
// limit or memory size of 0 is taken as unknown and passes.
bool KWindowD3D9::checkRequirements() {
    if (maxTextureWidth > 0 && maxTextureHeight > 0 &&
        (maxTextureWidth < minTextureSide || maxTextureHeight < minTextureSide)) {
        d3d.log("minimum requirement of %dx%d textures not met, ERROR", minTextureSide, minTextureSide);
        return false;
    }
    // A size known to KEngineRender goes before the device's own figure.
    const uint64_t videoMemory = KEngineRender::getVideoMemory() != 0 ? KEngineRender::getVideoMemory() : textureMemory;
    const uint64_t minimum = static_cast<uint32_t>(minVideoMemory);
    if (videoMemory != 0 && videoMemory < minimum) {
        // The megabytes in the message are rounded up: a minimum of 1572864 bytes, one and a half,
        // reads as 2.
        d3d.log("minimum requirement of %d MB of VRAM not met, ERROR",
                static_cast<int32_t>((minimum + 1048575) / 1048576));
        return false;
    }
    if ((requirementFlags & 1) != 0) {
        bool works = false;
        {
            const std::unique_ptr<KGraphicD3D9> test = makePicture();
            works = test != nullptr &&
                    test->createRenderTarget(kRenderTargetTestSide, kRenderTargetTestSide, true, true, false);
        }
        d3d.log("render targets are %s", supported(works));
        if (!works) {
            d3d.log("minimum requirement of render targets support not met, ERROR");
            return false;
        }
    }
    return true;
}

// The order of the steps matters, as most of them use what earlier ones stored. A window that is
// already open is cleaned up first, even if the new size is then refused.
bool KWindowD3D9::open(int32_t width, int32_t height, int32_t requestedDepth, bool windowed, const char* text) {
    const std::u16string className = KEngineSystem::getWindowClassName();
    cleanUp();
    d3d.log("creating %dx%d game window (%s mode)", width, height, windowed ? "windowed" : "fullscreen");
    if (width <= 0 || height <= 0) {
        // No aspect, no back buffer: nothing to open.
        d3d.log("no game window of %dx%d, ERROR", width, height);
        // Returns without failOpen, as nothing has been made since the clean-up.
        return false;
    }
    if (!loadDirect3D()) {
        return failOpen(className);
    }
    platform::WindowSystem& system = platform::WindowSystem::current();
    if (!registerWindowClass(className)) {
        d3d.log("RegisterClassEx ERROR");
        return failOpen(className);
    }
    classRegistered = true;

    gameWidth = width;
    gameHeight = height;
    fullScreen = !windowed;
    pendingReturnToFullScreen = false;
    skipInactiveWait = false;
    depth = requestedDepth;
    // Sets scale and the fitted sizes from the desktop before the window and the back buffer are
    // made from them.
    applyFit(computeFullScreenScaling(system.getSystemMetrics(platform::SM_CXSCREEN),
                                      system.getSystemMetrics(platform::SM_CYSCREEN)));
    platform::DisplayMode displayNow;
    system.enumDisplaySettings(platform::ENUM_CURRENT_SETTINGS, displayNow);
    refreshRate = displayNow.frequency;

    windowHandle = system.createWindow(gameWindowCreation(className, text, platform::SurfaceKind::presenter));
    if (windowHandle == nullptr) {
        d3d.log("CreateWindowEx ERROR");
        return failOpen(className);
    }
    system.setUserData(windowHandle, static_cast<KWindowBase*>(this));
    if (d3d.isDirect3D8()) {
        // Alt+Enter and F10 reach the window as a command nothing handles.
        createUnhandledAccelerators();
    }

    platform::d3d::AdapterDisplayMode desktopMode;
    direct3D->GetAdapterDisplayMode(platform::d3d::kDefaultAdapter, &desktopMode);
    // Read ahead of fillPresentation, which uses it for the back buffer; a windowed device keeps
    // this format.
    desktopFormat = desktopMode.format;
    fillPresentation();
    platform::d3d::AdapterIdentifier identifier;
    if (platform::d3d::succeeded(direct3D->GetAdapterIdentifier(platform::d3d::kDefaultAdapter, 0, &identifier))) {
        const char* const description = identifier.description.data();
        d3d.log("display adapter is '%s': vendor 0x%04X, device 0x%04X, subsystem 0x%08X", description,
                identifier.vendorId, identifier.deviceId, identifier.subSysId);
        // The length is bounded in case the description fills its array without a closing zero.
        // createDevice searches this name, so it is read before the device is made.
        rendererName.assign(description, strnlen(description, kDescriptionLength));
        d3d.log("display driver is '%s'", identifier.driver.data());
    }
    if (fullScreen) {
        chooseFullScreenFormat();
    }
    if (depthBuffer) {
        depthBits = chooseDepthFormat();
        // A window asked for with a depth buffer does not open without one.
        if (depthBits == 0) {
            d3d.log("couldn't find suitable depth buffer format for backbuffer format 0x%X, ERROR",
                    static_cast<uint32_t>(presentation.backBufferFormat));
            return failOpen(className);
        }
    }
    if (!createDevice()) {
        return failOpen(className);
    }
    readCapabilities();
    // Measured while no picture has a texture on this device yet; getTotalVideoMemory reports this
    // value from then on.
    textureMemory = device->GetAvailableTextureMem();
    const uint64_t videoMemory = KEngineRender::getVideoMemory() != 0 ? KEngineRender::getVideoMemory() : textureMemory;
    d3d.log("%u bytes (%u MB) of VRAM available", static_cast<uint32_t>(videoMemory),
            static_cast<uint32_t>((videoMemory + 1048575) / 1048576));
    readFormats();

    if (fullScreen) {
        system.setWindowPos(windowHandle, 0, 0, screenWidth, screenHeight,
                            platform::SWP_NOZORDER | platform::SWP_NOREDRAW);
    }
    system.showWindow(windowHandle, platform::SW_SHOWNORMAL);
    system.setFocus(windowHandle);

    setDefaultRenderStates();
    // The view and the target start at the game's size, not at the scaled size on screen.
    viewWidth = targetWidth = gameWidth;
    viewHeight = targetHeight = gameHeight;
    renderTargetView = false;
    presentClearedFrames(0x00000000u);
    // Narrowed to the game's area after the cleared frames. A new device starts with a viewport
    // over the whole back buffer, and Direct3D clears no further than the viewport reaches, so the
    // borders around the game would otherwise be left out.
    const platform::d3d::Viewport viewport{static_cast<uint32_t>(viewportX),
                                           static_cast<uint32_t>(viewportY),
                                           static_cast<uint32_t>(viewportWidth),
                                           static_cast<uint32_t>(viewportHeight),
                                           0,
                                           1};
    const platform::d3d::Result viewportResult = device->SetViewport(&viewport);
    if (platform::d3d::failed(viewportResult)) {
        d3d.log("SetViewport returned 0x%X, ERROR", resultCode(viewportResult));
        return failOpen(className);
    }
    set2DView(0, 0, 0, 1, false);
    system.clipCursor(nullptr);

    // Pictures come first, then batches, and both before checkRequirements, whose test picture
    // finds the device through the shared state.
    KGraphicD3D9::attachDevice(this);
    attachBatches();
    makeCurrent();
    attachEngineState();
    updateCursorClip();
    // Checked this late because it needs the attached device; a refusal closes the window that is
    // already showing.
    if (!checkRequirements()) {
        return failOpen(className);
    }
    d3d.log("game window successfully created, actual size is %dx%d", viewportWidth, viewportHeight);
    resetFrameTiming();
    pumpMessages();
    // The window is left inside a scene, so drawing can follow directly. activateTarget ends and
    // begins the scene around a change of target, and cleanUp ends it if inScene is still set.
    inScene = true;
    device->BeginScene();
    return true;
}

// Works from any state, be it never opened, half opened or running, because open, failOpen and the
// destructor all call it. Each part is checked or reset so that a second call finds nothing left
// to do.
void KWindowD3D9::cleanUp() {
    platform::WindowSystem& system = platform::WindowSystem::current();
    system.clipCursor(nullptr);
    releaseEngineResources();
    if (device) {
        if (inScene) {
            device->EndScene();
            inScene = false;
        }
        // Shaders, buffers and textures belong to the device, so they are let go while it still
        // exists. The pictures release all their textures here, managed ones included, since those
        // do not outlive the device either.
        releaseShaders();
        KBatchD3D9::releaseAllDeviceBuffers(d3d);
        KGraphicD3D9::releaseDeviceResources(d3d, true);
    }
    // Another window may have attached itself to the same state in the meantime; its device must
    // stay.
    if (d3d.getWindow() == this) {
        d3d.attach(nullptr, nullptr, nullptr);
    }
    KBatchD3D9::detachDevice(d3d, this);
    if (current == this) {
        current = nullptr;
    }
    // Devices go before the interfaces that made them.
    device.reset();
    device8.reset();
    direct3D.reset();
    direct3D8.reset();
    deviceLost = false;
    destroyAccelerators();
    // The desktop's mode returns before the window is destroyed.
    if (displayModeChanged) {
        system.changeDisplaySettings(nullptr, 0);
        displayModeChanged = false;
    }
    // The handle may be null or belong to a window that is already gone; neither is destroyed
    // again.
    if (system.isWindow(windowHandle)) {
        system.destroyWindow(windowHandle);
        d3d.log("cleaned up");
    }
    windowHandle = nullptr;
}

// A step of its own in open, run after the pictures are attached and before the window becomes the
// current one.
void KWindowD3D9::attachBatches() {
    KBatchD3D9::attachDevice(this);
}

// Gives checkRequirements the picture for its render target test; the caller owns it, and a null
// result would count as a failed test.
std::unique_ptr<KGraphicD3D9> KWindowD3D9::makePicture() const {
    return std::make_unique<KGraphicD3D9>();
}

void KWindowD3D9::makeCurrent() {
    // The window opened last replaces the one before. cleanUp clears the pointer only if it still
    // names the window being cleaned up, so closing an older window leaves a newer one current.
    current = this;
}
