/*
 * Sets up and tears down the software device, creates its resources, binds its targets and keeps
 * count of texture memory. initialize checks the presentation parameters, makes the back buffer
 * and optional depth surface, then resets the states so that these surfaces become the bound
 * targets. The create methods note the call in the trace, let an injected fault answer where one
 * is due, and check the arguments before they allocate. Bindings go through rebind, and changes of
 * state mark the pixel pipeline stale, so that pipeline() configures it again at its next use.
 */
#include "platform/d3d/Device.h"

#include <cstring>
#include <new>
#include <utility>

#include "platform/d3d/Direct3D.h"
#include "platform/d3d/PixelFormat.h"
#include "platform/d3d/Query.h"
#include "platform/d3d/Surface.h"
#include "platform/d3d/Texture.h"
#include "platform/d3d/VertexBuffer.h"
#include "platform/d3d/raster/PixelPipeline.h"
#include "platform/d3d/raster/PrimitiveDrawer.h"
#include "platform/d3d/raster/VertexLayout.h"

namespace platform::d3d {

namespace {

// The largest vertex buffer the device makes.
constexpr uint32_t kMaxVertexBufferBytes = uint32_t{256} << 20;

// The trace takes its arguments as signed 64-bit numbers, so a pointer is noted by its address. It
// serves as an identity there and is not followed.
int64_t addressOf(const void* object) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(object));
}

// A power of two has a single bit set, which subtracting 1 clears: 64 & 63 is 0, while 96 & 95
// leaves 64. Zero needs its own test because 0 & 0xFFFFFFFF is 0 as well.
bool isPowerOfTwo(uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

}  // namespace

// There is no back buffer yet and nothing is bound: initialize must succeed before the device can
// be used. The setup is copied, while the fault injection is shared with whoever else holds it.
Device::Device(Direct3D& factory, const DeviceSetup& deviceSetup, const CreationParameters& parameters,
               std::unique_ptr<Presenter> shownBy)
    : direct3D(factory),
      setup(deviceSetup),
      injected(deviceSetup.faults),
      creation(parameters),
      presenter(std::move(shownBy)),
      pixelPipeline(std::make_unique<PixelPipeline>()),
      drawer(std::make_unique<PrimitiveDrawer>()) {
    // This reference keeps the factory there for the device's whole life; the destructor gives it
    // back.
    direct3D.AddRef();
    ledger.budget = setup.textureMemory;
}

// The order matters. The state's slots are plain pointers to surfaces that backBuffer and
// autoDepth own, so they are emptied before those surfaces go. The factory is released last.
Device::~Device() {
    unbindAll();
    dropSwapChain();
    direct3D.Release();
}

// Each failure returns before the parameters are recorded or the states touched, so presentation
// describes a swap chain that was really made.
Result Device::initialize(const PresentParameters& parameters) {
    const Result valid = validatePresentation(parameters);
    if (failed(valid)) {
        return valid;
    }
    const Result made = makeSwapChain(parameters);
    if (failed(made)) {
        return made;
    }
    presentation = parameters;
    resetStates();
    return Result::ok;
}

// Changes nothing, so it can run before anything is dropped or made. A back buffer count of 0 is
// accepted as well as 1; both lead to one back buffer.
Result Device::validatePresentation(const PresentParameters& parameters) const {
    if (parameters.backBufferWidth == 0 || parameters.backBufferHeight == 0 ||
        parameters.backBufferWidth > kMaxSurfaceSide || parameters.backBufferHeight > kMaxSurfaceSide ||
        parameters.backBufferCount > 1 || parameters.multiSampleType != MultiSample::none ||
        parameters.swapEffect < SwapEffect::discard || parameters.swapEffect > SwapEffect::copyVsync ||
        parameters.presentationInterval > PresentInterval::immediate ||
        (parameters.flags & ~presentFlag::lockableBackBuffer) != 0) {
        return Result::invalidCall;
    }
    // Full screen needs a format the display can show. In a window, a format that can merely be
    // rendered to will do.
    const FormatSupport& format = setup.support(parameters.backBufferFormat);
    if (!format.display && !(parameters.windowed && format.renderTarget)) {
        return Result::invalidCall;
    }
    // The depth format counts only when an automatic depth surface is asked for; otherwise the
    // field may hold anything.
    if (parameters.enableAutoDepthStencil && !setup.support(parameters.autoDepthStencilFormat).depthStencil) {
        return Result::invalidCall;
    }
    return Result::ok;
}

// Makes both surfaces or neither. When no depth surface is asked for, autoDepth is left as it is,
// so an earlier swap chain has to be dropped first.
Result Device::makeSwapChain(const PresentParameters& parameters) {
    try {
        backBuffer.reset(Surface::makeBackBuffer(*this, parameters.backBufferFormat, parameters.backBufferWidth,
                                                 parameters.backBufferHeight,
                                                 (parameters.flags & presentFlag::lockableBackBuffer) != 0));
        // The last argument is 0 here, where CreateDepthStencilSurface passes the surface's byte
        // count. Ownership::device also marks it apart from the depth surfaces an application
        // creates.
        if (parameters.enableAutoDepthStencil) {
            autoDepth.reset(Surface::makeDepthStencil(*this, Ownership::device, parameters.autoDepthStencilFormat,
                                                      parameters.backBufferWidth, parameters.backBufferHeight, 0));
        }
    } catch (const std::bad_alloc&) {
        // The back buffer may already exist when the depth surface runs out of memory, so both are
        // cleared.
        backBuffer.reset();
        autoDepth.reset();
        return Result::outOfMemory;
    }
    return Result::ok;
}

// The loan has to end while the back buffer still exists, since the surface is what knows whether
// its pixels lie in the presenter's memory. Without a swap chain this does nothing.
void Device::dropSwapChain() {
    if (backBuffer && backBuffer->liesInLentMemory()) {
        presenter->endLoan();
    }
    backBuffer.reset();
    autoDepth.reset();
}

// The row address is asked for after the move, so it points at the pixels' new place and not into
// the lent memory. A back buffer must exist.
const uint8_t* Device::leaveLentMemory() {
    backBuffer->leaveLentMemory();
    return backBuffer->rowAddress(0);
}

void Device::unbindAll() {
    for (Texture*& texture : state.textures) {
        // The cast is needed because rebind deduces T from both arguments, and a bare nullptr
        // would give it no type.
        rebind(texture, static_cast<Texture*>(nullptr));
    }
    rebind(state.streamSource, static_cast<VertexBuffer*>(nullptr));
    rebind(state.renderTarget, static_cast<Surface*>(nullptr));
    rebind(state.depthStencil, static_cast<Surface*>(nullptr));
    // The shader slot is cleared directly, with no unbind call.
    state.pixelShader = nullptr;
    stateChanged();
}

// Old objects are unbound first, so that each gives up its binding through rebind before the
// values are reset. The viewport size comes from the back buffer, or is 0 x 0 without one.
void Device::resetStates() {
    unbindAll();
    state.resetValues(backBuffer ? backBuffer->getWidth() : 0, backBuffer ? backBuffer->getHeight() : 0,
                      autoDepth != nullptr);
    // Either pointer may be null, which leaves that slot empty.
    rebind(state.renderTarget, backBuffer.get());
    rebind(state.depthStencil, autoDepth.get());
    stateChanged();
}

// Only the default pool is held to the budget. Use can exceed it, since managed objects are
// charged without a limit and setTextureMemory can lower it; the first test then keeps the
// unsigned subtraction from wrapping. With a budget of 100 and 70 used, 30 bytes fit and 31 do
// not; with 120 used nothing fits. Subtracting also avoids an overflow in used + bytes.
bool Device::fitsMemory(Pool pool, uint64_t bytes) const {
    return pool != Pool::defaultPool || (ledger.used <= ledger.budget && bytes <= ledger.budget - ledger.used);
}

// Managed objects count here although fitsMemory never refuses them, so they shrink what is left
// for the default pool. The create methods do not call this themselves; they hand the byte count
// to the new object.
void Device::chargeMemory(Pool pool, uint64_t bytes) {
    if (pool != Pool::systemMemory) {
        ledger.used += bytes;
    }
}

void Device::freeMemory(Pool pool, uint64_t bytes) {
    if (pool != Pool::systemMemory) {
        // Stops at zero, because an unsigned count would otherwise wrap to a huge one and block
        // every later default-pool object.
        ledger.used -= bytes < ledger.used ? bytes : ledger.used;
    }
}

// The ledger counts in 64 bits and the answer has 32, so it is clamped at both ends: over budget
// gives 0, and 6 GiB left gives 0xFFFFFFFF rather than the 2 GiB that truncation would leave.
uint32_t Device::GetAvailableTextureMem() const {
    const uint64_t left = ledger.used < ledger.budget ? ledger.budget - ledger.used : 0;
    return left < 0xFFFFFFFFu ? static_cast<uint32_t>(left) : 0xFFFFFFFFu;
}

Result Device::GetDeviceCaps(Caps* caps) const {
    return direct3D.GetDeviceCaps(creation.adapterOrdinal, creation.deviceType, caps);
}

Result Device::GetCreationParameters(CreationParameters* parameters) const {
    if (parameters == nullptr) {
        return Result::invalidCall;
    }
    *parameters = creation;
    return Result::ok;
}

Result Device::GetDirect3D(Direct3D** factory) {
    if (factory == nullptr) {
        return Result::invalidCall;
    }
    // The reference belongs to the caller, who must release it.
    direct3D.AddRef();
    *factory = &direct3D;
    return Result::ok;
}

Result Device::GetBackBuffer(uint32_t swapChain, uint32_t index, BackBufferType type, Surface** surface) {
    // Noted before the fault check, so the trace also shows calls that an injected fault made
    // fail.
    calls.note(DeviceCall::getBackBuffer);
    if (const std::optional<Result> fault = failure(DeviceCall::getBackBuffer)) {
        return *fault;
    }
    if (surface == nullptr || swapChain != 0 || index != 0 || type != BackBufferType::mono || !backBuffer) {
        return Result::invalidCall;
    }
    backBuffer->AddRef();
    *surface = backBuffer.get();
    return Result::ok;
}

// The side limit kMaxSurfaceSide holds for every pool. The limits from the setup are skipped for
// system memory: with powerOfTwoTexturesOnly set, 100 x 64 passes there and is refused in the
// other pools.
Result Device::checkTextureSize(uint32_t width, uint32_t height, Pool pool) const {
    if (width == 0 || height == 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
        return Result::invalidCall;
    }
    if (pool == Pool::systemMemory) {
        return Result::ok;
    }
    if (width > setup.maxTextureSize || height > setup.maxTextureSize ||
        (setup.squareTexturesOnly && width != height) ||
        (setup.powerOfTwoTexturesOnly && (!isPowerOfTwo(width) || !isPowerOfTwo(height)))) {
        return Result::invalidCall;
    }
    return Result::ok;
}

Result Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usageFlags, Format format,
                             Pool pool, Texture** texture, void* sharedHandle) {
    calls.note(DeviceCall::createTexture, {width, height, levels, static_cast<int64_t>(format)});
    if (const std::optional<Result> fault = failure(DeviceCall::createTexture)) {
        return *fault;
    }
    if (texture == nullptr || sharedHandle != nullptr) {
        return Result::invalidCall;
    }
    *texture = nullptr;
    const bool renderTarget = (usageFlags & usage::renderTarget) != 0;
    const bool dynamic = (usageFlags & usage::dynamic) != 0;
    const FormatSupport& support = setup.support(format);
    // A render target is judged by the format's renderTarget support, not its texture support, and
    // must be in the default pool. Dynamic textures may not be managed, and any other usage bit is
    // refused.
    if ((usageFlags & ~(usage::renderTarget | usage::dynamic)) != 0 || !isColorFormat(format) ||
        !(renderTarget ? support.renderTarget : support.texture) || (renderTarget && pool != Pool::defaultPool) ||
        (dynamic && pool == Pool::managed)) {
        return Result::invalidCall;
    }
    const Result size = checkTextureSize(width, height, pool);
    if (failed(size)) {
        return size;
    }
    // An 8 x 2 texture has the levels 8 x 2, 4 x 1, 2 x 1 and 1 x 1, so levels 0 becomes 4 and a
    // request for 5 fails.
    const uint32_t chain = fullChainLevels(width, height);
    if (levels == 0) {
        levels = chain;
    }
    if (levels > chain) {
        return Result::invalidCall;
    }
    uint64_t bytes = 0;
    for (uint32_t i = 0; i < levels; ++i) {
        // The shorter side reaches 0 before the longer one does: for 8 x 2, level 2 has 2 >> 2 =
        // 0, which the maximum raises to 1.
        bytes += surfaceBytes(format, std::max(width >> i, 1u), std::max(height >> i, 1u));
    }
    if (!fitsMemory(pool, bytes)) {
        return Result::outOfVideoMemory;
    }
    // If the allocation throws, the assignment never happens and the caller's pointer stays null.
    try {
        *texture = new Texture(*this, width, height, levels, usageFlags, format, pool, bytes);
    } catch (const std::bad_alloc&) {
        return Result::outOfMemory;
    }
    return Result::ok;
}

Result Device::CreateVertexBuffer(uint32_t length, uint32_t usageFlags, uint32_t fvf, Pool pool, VertexBuffer** buffer,
                                  void* sharedHandle) {
    calls.note(DeviceCall::createVertexBuffer, {length, usageFlags, fvf, static_cast<int64_t>(pool)});
    if (const std::optional<Result> fault = failure(DeviceCall::createVertexBuffer)) {
        return *fault;
    }
    if (buffer == nullptr || sharedHandle != nullptr) {
        return Result::invalidCall;
    }
    *buffer = nullptr;
    const bool dynamic = (usageFlags & usage::dynamic) != 0;
    // An fvf of 0 means no declared vertex format and is accepted; any other code must be one that
    // VertexLayout can lay out.
    if (length == 0 || length > kMaxVertexBufferBytes || (usageFlags & ~(usage::dynamic | usage::writeOnly)) != 0 ||
        (dynamic && pool == Pool::managed) || (fvf != 0 && !VertexLayout::of(fvf))) {
        return Result::invalidCall;
    }
    if (!fitsMemory(pool, length)) {
        return Result::outOfVideoMemory;
    }
    try {
        *buffer = new VertexBuffer(*this, length, usageFlags, fvf, pool, length);
    } catch (const std::bad_alloc&) {
        return Result::outOfMemory;
    }
    return Result::ok;
}

// The quality and discard arguments are unnamed because they have no effect. The surface counts
// against the default pool, as no pool can be chosen.
Result Device::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, MultiSample multiSample,
                                         uint32_t, bool, Surface** surface, void* sharedHandle) {
    calls.note(DeviceCall::createDepthStencilSurface, {width, height, static_cast<int64_t>(format)});
    if (const std::optional<Result> fault = failure(DeviceCall::createDepthStencilSurface)) {
        return *fault;
    }
    if (surface == nullptr || sharedHandle != nullptr) {
        return Result::invalidCall;
    }
    *surface = nullptr;
    if (!setup.support(format).depthStencil || multiSample != MultiSample::none || width == 0 || height == 0 ||
        width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
        return Result::invalidCall;
    }
    const uint64_t bytes = surfaceBytes(format, width, height);
    if (!fitsMemory(Pool::defaultPool, bytes)) {
        return Result::outOfVideoMemory;
    }
    try {
        *surface = Surface::makeDepthStencil(*this, Ownership::application, format, width, height, bytes);
    } catch (const std::bad_alloc&) {
        return Result::outOfMemory;
    }
    return Result::ok;
}

Result Device::GetRenderTargetData(Surface* renderTarget, Surface* destination) {
    calls.note(DeviceCall::getRenderTargetData);
    if (const std::optional<Result> fault = failure(DeviceCall::getRenderTargetData)) {
        return *fault;
    }
    // Format and size must match exactly because the rows are copied as raw bytes, with no
    // conversion or scaling.
    if (renderTarget == nullptr || destination == nullptr || !renderTarget->isRenderTarget() ||
        &renderTarget->getDevice() != this || destination->getPool() != Pool::systemMemory ||
        destination->getFormat() != renderTarget->getFormat() || destination->getWidth() != renderTarget->getWidth() ||
        destination->getHeight() != renderTarget->getHeight() || destination->isLocked()) {
        return Result::invalidCall;
    }
    // Checked after the arguments, so a wrong call answers invalidCall even while the device is
    // lost.
    if (!isOperational()) {
        return Result::deviceLost;
    }
    for (uint32_t y = 0; y < renderTarget->getHeight(); ++y) {
        // Each surface gives its own row address, and as_const selects the read-only access to the
        // source.
        std::memcpy(destination->row(y), std::as_const(*renderTarget).row(y), renderTarget->getPitch());
    }
    destination->touch();
    return Result::ok;
}

Result Device::CreateQuery(QueryType type, Query** query) {
    calls.note(DeviceCall::createQuery, {static_cast<int64_t>(type)});
    if (const std::optional<Result> fault = failure(DeviceCall::createQuery)) {
        return *fault;
    }
    // The type is checked before the pointer, so a null query still tells whether the type is
    // supported.
    if (type != QueryType::event) {
        return Result::notAvailable;
    }
    if (query != nullptr) {
        *query = new Query(*this, type);
    }
    return Result::ok;
}

Result Device::CreatePixelShader(const uint32_t* function, PixelShader** shader) {
    calls.note(DeviceCall::createPixelShader);
    if (function == nullptr || shader == nullptr) {
        return Result::invalidCall;
    }
    *shader = nullptr;
    return Result::notAvailable;
}

// Null is refused, so this call can replace the target but not remove it. Setting the same surface
// again leaves the binding alone but still resets the viewport and scissor; a caller wanting its
// own must set them afterwards.
Result Device::SetRenderTarget(uint32_t index, Surface* surface) {
    calls.note(DeviceCall::setRenderTarget, {index, addressOf(surface)});
    if (const std::optional<Result> fault = failure(DeviceCall::setRenderTarget)) {
        return *fault;
    }
    if (index != 0 || surface == nullptr || !surface->isRenderTarget() || &surface->getDevice() != this) {
        return Result::invalidCall;
    }
    rebind(state.renderTarget, surface);
    state.viewport = Viewport{0, 0, surface->getWidth(), surface->getHeight(), 0, 1};
    state.scissor = Rect{0, 0, static_cast<int32_t>(surface->getWidth()), static_cast<int32_t>(surface->getHeight())};
    stateChanged();
    return Result::ok;
}

Result Device::GetRenderTarget(uint32_t index, Surface** surface) {
    calls.note(DeviceCall::getRenderTarget, {index});
    if (surface == nullptr || index != 0) {
        return Result::invalidCall;
    }
    if (state.renderTarget == nullptr) {
        return Result::notFound;
    }
    state.renderTarget->AddRef();
    *surface = state.renderTarget;
    return Result::ok;
}

// Null is allowed and unbinds the depth surface.
Result Device::SetDepthStencilSurface(Surface* surface) {
    calls.note(DeviceCall::setDepthStencilSurface, {addressOf(surface)});
    if (surface != nullptr && (!surface->isDepthStencil() || &surface->getDevice() != this)) {
        return Result::invalidCall;
    }
    rebind(state.depthStencil, surface);
    stateChanged();
    return Result::ok;
}

Result Device::GetDepthStencilSurface(Surface** surface) {
    calls.note(DeviceCall::getDepthStencilSurface);
    if (const std::optional<Result> fault = failure(DeviceCall::getDepthStencilSurface)) {
        return *fault;
    }
    if (surface == nullptr) {
        return Result::invalidCall;
    }
    *surface = nullptr;
    if (state.depthStencil == nullptr) {
        return Result::notFound;
    }
    state.depthStencil->AddRef();
    *surface = state.depthStencil;
    return Result::ok;
}

// The flag starts out true, so the first use configures. Later uses without a state change only
// refresh the textures. Code that changes the state must therefore call stateChanged, or drawing
// goes on with the old settings.
PixelPipeline& Device::pipeline() {
    if (pipelineStale) {
        pixelPipeline->configure(state);
        pipelineStale = false;
    } else {
        pixelPipeline->refreshTextures();
    }
    return *pixelPipeline;
}

}  // namespace platform::d3d
