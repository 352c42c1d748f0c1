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

using namespace platform;
using namespace platform::d3d;

namespace {

constexpr int32_t kDirect3D9 = 3;
constexpr size_t kDescriptionLength = 255;
constexpr int32_t kRenderTargetTestSide = 256;
// Adapters whose hardware vertex processing is not to be trusted.
constexpr char kSoftwareVertexAdapter[] = "Mobile Intel(R) 965";

// The depth formats a device's own depth buffer is chosen from, in order, with their bits.
struct DepthCandidate {
    Format format;
    int32_t bits;
};
constexpr DepthCandidate kDepthCandidates[] = {{Format::d16, 16}, {Format::d15s1, 15}, {Format::d24x8, 24},
                                               {Format::d32, 32}, {Format::d24s8, 24}, {Format::d24x4s4, 24}};

const char* supported(bool yes) {
    return yes ? "supported" : "NOT supported";
}

}  // namespace

KWindowD3D9* KWindowD3D9::current = nullptr;

KWindowD3D9::KWindowD3D9(bool withDepthBuffer) : KWindowD3D9(withDepthBuffer, KD3D9State::get()) {
    systemKeysAsKeys = true;
    pumpWholeThread = true;
}

KWindowD3D9::KWindowD3D9(bool withDepthBuffer, KD3D9State& state) : d3d(state), depthBuffer(withDepthBuffer) {
    baseView.setIdentity();
}

KWindowD3D9::~KWindowD3D9() {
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
    return static_cast<int32_t>((uint64_t{textureMemory} + 1023) / 1024);
}

int32_t KWindowD3D9::getAvailableVideoMemory() {
    if (!device) {
        return 0;
    }
    return static_cast<int32_t>((uint64_t{device->GetAvailableTextureMem()} + 1023) / 1024);
}

int32_t KWindowD3D9::getLargestTextureSide() const {
    return std::min(maxTextureWidth, maxTextureHeight);
}

bool KWindowD3D9::openGameWindow(int32_t width, int32_t height, int32_t requestedDepth, bool windowed, const char* text,
                                 int32_t /*unused*/) {
    return open(width, height, requestedDepth, windowed, text);
}

bool KWindowD3D9::failOpen(const std::u16string& className) {
    cleanUp();
    if (classRegistered) {
        WindowSystem::current().unregisterClass(className);
        classRegistered = false;
    }
    return false;
}

bool KWindowD3D9::loadDirect3D() {
    // The software device stands in for d3d9.dll: whether it counts as installed is the renderer
    // choice's to say.
    if (!KRendererChoice::isDirect3DPresent(kDirect3D9)) {
        d3d.log("couldn't open d3d9.dll, ERROR");
        return false;
    }
    direct3D = Ref<Direct3D>(createDirect3D());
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

PresentInterval KWindowD3D9::presentInterval() const {
    // Direct3D 8 takes the interval in full screen only.
    if (d3d.isDirect3D8() && !fullScreen) {
        return PresentInterval::defaultInterval;
    }
    return maxFrameRate >= 0 ? PresentInterval::one : PresentInterval::immediate;
}

SwapEffect KWindowD3D9::swapEffect() const {
    // Direct3D 8 waits for the display's refresh in full screen by the swap effect.
    if (d3d.isDirect3D8() && fullScreen && maxFrameRate >= 0) {
        return SwapEffect::copyVsync;
    }
    return SwapEffect::discard;
}

void KWindowD3D9::fillPresentation() {
    presentation = PresentParameters{};
    presentation.backBufferWidth = static_cast<uint32_t>(screenWidth);
    presentation.backBufferHeight = static_cast<uint32_t>(screenHeight);
    presentation.backBufferFormat = desktopFormat;
    presentation.backBufferCount = 1;
    presentation.windowed = !fullScreen;
    presentation.enableAutoDepthStencil = false;
    // The Direct3D 8 window reads its back buffer by locking it.
    presentation.flags = d3d.isDirect3D8() ? presentFlag::lockableBackBuffer : 0;
    presentation.fullScreenRefreshRateInHz = 0;
    presentation.swapEffect = swapEffect();
    presentation.presentationInterval = presentInterval();
}

void KWindowD3D9::chooseFullScreenFormat() {
    // Direct3D 8 asks for a format that can be rendered to.
    const uint32_t usageFlags = d3d.isDirect3D8() ? usage::renderTarget : 0;
    const auto accepts = [&](Format format) {
        return succeeded(direct3D->CheckDeviceFormat(kDefaultAdapter, DeviceType::hal, format, usageFlags,
                                                     ResourceType::surface, format));
    };
    if (depth == 24 || depth == 32) {
        for (const Format format : {Format::x8r8g8b8, Format::r8g8b8}) {
            if (accepts(format)) {
                presentation.backBufferFormat = format;
                return;
            }
        }
    }
    presentation.backBufferFormat = accepts(Format::r5g6b5) ? Format::r5g6b5 : Format::x1r5g5b5;
}

int32_t KWindowD3D9::chooseDepthFormat() {
    // Direct3D 8 chooses anew at every call.
    if (d3d.isDirect3D8()) {
        presentation.enableAutoDepthStencil = false;
    }
    if (presentation.enableAutoDepthStencil) {
        return 0;
    }
    const Format target = presentation.backBufferFormat;
    for (const DepthCandidate& candidate : kDepthCandidates) {
        if (succeeded(direct3D->CheckDeviceFormat(kDefaultAdapter, DeviceType::hal, target, usage::depthStencil,
                                                  ResourceType::surface, candidate.format)) &&
            succeeded(direct3D->CheckDepthStencilMatch(kDefaultAdapter, DeviceType::hal, target, target,
                                                       candidate.format))) {
            presentation.enableAutoDepthStencil = true;
            presentation.autoDepthStencilFormat = candidate.format;
            return candidate.bits;
        }
    }
    return 0;
}

bool KWindowD3D9::applyDisplayMode() {
    WindowSystem& system = WindowSystem::current();
    DisplayMode desktop;
    system.enumDisplaySettings(ENUM_CURRENT_SETTINGS, desktop);
    const bool ownMode = fullScreen && (screenWidth != desktop.width || screenHeight != desktop.height);
    if (!ownMode) {
        if (displayModeChanged) {
            system.changeDisplaySettings(nullptr, 0);
            displayModeChanged = false;
        }
        return true;
    }
    // Direct3D changes the display mode of an exclusive full screen itself; the stand-in's device
    // leaves that to the window.
    const DisplayMode mode{screenWidth, screenHeight, KD3D9Formats::colorDepthOf(presentation.backBufferFormat), 0};
    if (system.changeDisplaySettings(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
        d3d.log("display mode %dx%d refused, ERROR", screenWidth, screenHeight);
        return false;
    }
    displayModeChanged = true;
    return true;
}

Result KWindowD3D9::makeDevice(uint32_t behaviorFlags, PresentParameters& parameters) {
    return direct3D->CreateDevice(kDefaultAdapter, DeviceType::hal, windowHandle, behaviorFlags, &parameters,
                                  device.put());
}

bool KWindowD3D9::createDevice() {
    Caps caps;
    const Result capsResult = direct3D->GetDeviceCaps(kDefaultAdapter, DeviceType::hal, &caps);
    if (failed(capsResult)) {
        d3d.log("GetDeviceCaps returned 0x%X, ERROR", resultCode(capsResult));
        return false;
    }
    const bool hardware =
            caps.vertexProcessingCaps != 0 && rendererName.find(kSoftwareVertexAdapter) == std::string::npos;
    Result result = Result::notAvailable;
    if (applyDisplayMode()) {
        PresentParameters parameters = presentation;
        result = makeDevice(hardware ? create::hardwareVertexProcessing : create::softwareVertexProcessing, parameters);
        if (failed(result) && hardware) {
            parameters = presentation;
            result = makeDevice(create::softwareVertexProcessing, parameters);
        }
    }
    if (failed(result)) {
        if (d3d.isDirect3D8()) {
            d3d.log("CreateDevice returned 0x%08X for pixel format %d, ERROR", resultCode(result),
                    static_cast<int32_t>(presentation.backBufferFormat));
        } else {
            d3d.log("CreateDevice returned 0x%08X, ERROR", resultCode(result));
        }
        return false;
    }
    d3d.log("device created successfully");
    depth = KD3D9Formats::colorDepthOf(presentation.backBufferFormat);
    if (fullScreen) {
        d3d.log("switched to fullscreen mode, %dx%dx%d", screenWidth, screenHeight, depth);
    }
    if (depthBuffer) {
        d3d.log("created %d bits depth buffer", depthBits);
    }
    CreationParameters creation;
    device->GetCreationParameters(&creation);
    d3d.log("display adapter uses %s vertex processing",
            (creation.behaviorFlags & create::hardwareVertexProcessing) != 0 ? "hardware" : "software");
    return true;
}

void KWindowD3D9::readCapabilities() {
    Caps caps;
    device->GetDeviceCaps(&caps);
    nonSquareTextures = (caps.textureCaps & textureCaps::squareOnly) == 0;
    maxTextureWidth =
            static_cast<int32_t>(std::min<uint32_t>(caps.maxTextureWidth, std::numeric_limits<int32_t>::max()));
    maxTextureHeight =
            static_cast<int32_t>(std::min<uint32_t>(caps.maxTextureHeight, std::numeric_limits<int32_t>::max()));
    d3d.log("non-square textures are %s", supported(nonSquareTextures));
    d3d.log("display adapter supports %dx%d textures", maxTextureWidth, maxTextureHeight);
}

void KWindowD3D9::readFormats() {
    const Format target = presentation.backBufferFormat;
    for (const Format format : KD3D9Formats::table) {
        const bool yes = succeeded(direct3D->CheckDeviceFormat(kDefaultAdapter, DeviceType::hal, target, 0,
                                                               ResourceType::texture, format));
        textureFormats.set(format, yes);
        d3d.log("%s textures are %s", KD3D9Formats::getName(format), supported(yes));
    }
    for (const Format format : KD3D9Formats::table) {
        const bool yes = succeeded(direct3D->CheckDeviceFormat(kDefaultAdapter, DeviceType::hal, target,
                                                               usage::renderTarget, ResourceType::texture, format));
        renderTargetFormats.set(format, yes);
        d3d.log("%s render targets are %s", KD3D9Formats::getName(format), supported(yes));
    }
}

void KWindowD3D9::setDefaultRenderStates() {
    Device& d = *device;
    d.SetRenderState(RenderState::alphaBlendEnable, kFalse);
    d.SetRenderState(RenderState::ditherEnable, kFalse);
    d.SetRenderState(RenderState::specularEnable, kFalse);
    d.SetRenderState(RenderState::lighting, kFalse);
    d.SetRenderState(RenderState::colorVertex, kTrue);
    d.SetRenderState(RenderState::zEnable, kFalse);
    d.SetRenderState(RenderState::zWriteEnable, kFalse);
    d.SetRenderState(RenderState::cullMode, static_cast<uint32_t>(Cull::none));
    d.SetTextureStageState(0, TextureStageState::alphaOp, static_cast<uint32_t>(TextureOp::modulate));
    d.SetTextureStageState(0, TextureStageState::alphaArg1, static_cast<uint32_t>(TextureArg::texture));
    d.SetTextureStageState(0, TextureStageState::alphaArg2, static_cast<uint32_t>(TextureArg::current));
    d.SetTextureStageState(0, TextureStageState::texCoordIndex, 0);
    d.SetTextureStageState(1, TextureStageState::colorOp, static_cast<uint32_t>(TextureOp::disable));
    d.SetTextureStageState(1, TextureStageState::alphaOp, static_cast<uint32_t>(TextureOp::disable));
    d.SetTextureStageState(1, TextureStageState::texCoordIndex, 1);
    if (device8) {
        device8->SetPixelShader(0);
    } else {
        d.SetPixelShader(nullptr);
    }
}

bool KWindowD3D9::checkRequirements() {
    if (maxTextureWidth > 0 && maxTextureHeight > 0 &&
        (maxTextureWidth < minTextureSide || maxTextureHeight < minTextureSide)) {
        d3d.log("minimum requirement of %dx%d textures not met, ERROR", minTextureSide, minTextureSide);
        return false;
    }
    const uint64_t videoMemory = KEngineRender::getVideoMemory() != 0 ? KEngineRender::getVideoMemory() : textureMemory;
    const uint64_t minimum = static_cast<uint32_t>(minVideoMemory);
    if (videoMemory != 0 && videoMemory < minimum) {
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

bool KWindowD3D9::open(int32_t width, int32_t height, int32_t requestedDepth, bool windowed, const char* text) {
    const std::u16string className = KEngineSystem::getWindowClassName();
    cleanUp();
    d3d.log("creating %dx%d game window (%s mode)", width, height, windowed ? "windowed" : "fullscreen");
    if (width <= 0 || height <= 0) {
        // No aspect, no back buffer: nothing to open.
        d3d.log("no game window of %dx%d, ERROR", width, height);
        return false;
    }
    if (!loadDirect3D()) {
        return failOpen(className);
    }
    WindowSystem& system = WindowSystem::current();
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
    applyFit(computeFullScreenScaling(system.getSystemMetrics(SM_CXSCREEN), system.getSystemMetrics(SM_CYSCREEN)));
    DisplayMode displayNow;
    system.enumDisplaySettings(ENUM_CURRENT_SETTINGS, displayNow);
    refreshRate = displayNow.frequency;

    windowHandle = system.createWindow(gameWindowCreation(className, text, SurfaceKind::presenter));
    if (windowHandle == nullptr) {
        d3d.log("CreateWindowEx ERROR");
        return failOpen(className);
    }
    system.setUserData(windowHandle, static_cast<KWindowBase*>(this));
    if (d3d.isDirect3D8()) {
        // Alt+Enter and F10 reach the window as a command nothing handles.
        createUnhandledAccelerators();
    }

    AdapterDisplayMode desktopMode;
    direct3D->GetAdapterDisplayMode(kDefaultAdapter, &desktopMode);
    desktopFormat = desktopMode.format;
    fillPresentation();
    AdapterIdentifier identifier;
    if (succeeded(direct3D->GetAdapterIdentifier(kDefaultAdapter, 0, &identifier))) {
        const char* const description = identifier.description.data();
        d3d.log("display adapter is '%s': vendor 0x%04X, device 0x%04X, subsystem 0x%08X", description,
                identifier.vendorId, identifier.deviceId, identifier.subSysId);
        rendererName.assign(description, strnlen(description, kDescriptionLength));
        d3d.log("display driver is '%s'", identifier.driver.data());
    }
    if (fullScreen) {
        chooseFullScreenFormat();
    }
    if (depthBuffer) {
        depthBits = chooseDepthFormat();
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
    textureMemory = device->GetAvailableTextureMem();
    const uint64_t videoMemory = KEngineRender::getVideoMemory() != 0 ? KEngineRender::getVideoMemory() : textureMemory;
    d3d.log("%u bytes (%u MB) of VRAM available", static_cast<uint32_t>(videoMemory),
            static_cast<uint32_t>((videoMemory + 1048575) / 1048576));
    readFormats();

    if (fullScreen) {
        system.setWindowPos(windowHandle, 0, 0, screenWidth, screenHeight, SWP_NOZORDER | SWP_NOREDRAW);
    }
    system.showWindow(windowHandle, SW_SHOWNORMAL);
    system.setFocus(windowHandle);

    setDefaultRenderStates();
    viewWidth = targetWidth = gameWidth;
    viewHeight = targetHeight = gameHeight;
    renderTargetView = false;
    presentClearedFrames(0x00000000u);
    const Viewport viewport{static_cast<uint32_t>(viewportX),
                            static_cast<uint32_t>(viewportY),
                            static_cast<uint32_t>(viewportWidth),
                            static_cast<uint32_t>(viewportHeight),
                            0,
                            1};
    const Result viewportResult = device->SetViewport(&viewport);
    if (failed(viewportResult)) {
        d3d.log("SetViewport returned 0x%X, ERROR", resultCode(viewportResult));
        return failOpen(className);
    }
    set2DView(0, 0, 0, 1, false);
    system.clipCursor(nullptr);

    KGraphicD3D9::attachDevice(this);
    attachBatches();
    makeCurrent();
    attachEngineState();
    updateCursorClip();
    if (!checkRequirements()) {
        return failOpen(className);
    }
    d3d.log("game window successfully created, actual size is %dx%d", viewportWidth, viewportHeight);
    resetFrameTiming();
    pumpMessages();
    inScene = true;
    device->BeginScene();
    return true;
}

void KWindowD3D9::cleanUp() {
    WindowSystem& system = WindowSystem::current();
    system.clipCursor(nullptr);
    releaseEngineResources();
    if (device) {
        if (inScene) {
            device->EndScene();
            inScene = false;
        }
        releaseShaders();
        KBatchD3D9::releaseAllDeviceBuffers(d3d);
        KGraphicD3D9::releaseDeviceResources(d3d, true);
    }
    if (d3d.getWindow() == this) {
        d3d.attach(nullptr, nullptr, nullptr);
    }
    KBatchD3D9::detachDevice(d3d, this);
    if (current == this) {
        current = nullptr;
    }
    device.reset();
    device8.reset();
    direct3D.reset();
    direct3D8.reset();
    deviceLost = false;
    destroyAccelerators();
    if (displayModeChanged) {
        system.changeDisplaySettings(nullptr, 0);
        displayModeChanged = false;
    }
    if (system.isWindow(windowHandle)) {
        system.destroyWindow(windowHandle);
        d3d.log("cleaned up");
    }
    windowHandle = nullptr;
}

void KWindowD3D9::attachBatches() {
    KBatchD3D9::attachDevice(this);
}

std::unique_ptr<KGraphicD3D9> KWindowD3D9::makePicture() const {
    return std::make_unique<KGraphicD3D9>();
}

void KWindowD3D9::makeCurrent() {
    current = this;
}
