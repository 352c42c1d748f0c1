/*
 * Builds the description of what the software device supports and keeps track of which description
 * is current. A default setup shows frames through SDL and asks the window system for the desktop,
 * while headless() swaps both for memory and a fixed mode. currentDeviceSetup() returns the setup
 * of the innermost live scope, or a shared standard one when no scope is installed.
 */
#include "platform/d3d/DeviceSetup.h"

#include "platform/d3d/MemoryPresenter.h"
#include "platform/d3d/SdlPresenter.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

namespace platform::d3d {

namespace {

// A format's position here is its slot in DeviceSetup::formats, so the two sizes must agree.
// Formats with no default use still have a slot, so a setup can switch them on.
constexpr std::array<Format, 13> kFormatOrder{Format::r8g8b8,   Format::a8r8g8b8, Format::x8r8g8b8, Format::r5g6b5,
                                              Format::x1r5g5b5, Format::a1r5g5b5, Format::a4r4g4b4, Format::d16,
                                              Format::d15s1,    Format::d24x8,    Format::d32,      Format::d24s8,
                                              Format::d24x4s4};

size_t slotOf(Format format) {
    for (size_t i = 0; i < kFormatOrder.size(); ++i) {
        if (kFormatOrder[i] == format) {
            return i;
        }
    }
    // One past the last slot means that the format is not in the list; both support() overloads
    // test for it.
    return kFormatOrder.size();
}

const DeviceSetup*& installedSetup() {
    // A local static is ready at its first use, even from another static's constructor.
    static const DeviceSetup* setup = nullptr;
    return setup;
}

AdapterDisplayMode windowSystemDesktop() {
    DisplayMode mode;
    WindowSystem::current().enumDisplaySettings(ENUM_CURRENT_SETTINGS, mode);
    return AdapterDisplayMode{static_cast<uint32_t>(mode.width), static_cast<uint32_t>(mode.height),
                              static_cast<uint32_t>(mode.frequency), desktopFormatOfBits(mode.bitsPerPixel)};
}

}  // namespace

DeviceSetup::DeviceSetup() : desktopMode(windowSystemDesktop), makePresenter(makeSdlPresenter) {
    for (const Format format : {Format::a8r8g8b8, Format::a1r5g5b5, Format::a4r4g4b4}) {
        support(format) = FormatSupport{true, true, false, false};
    }
    for (const Format format : {Format::x8r8g8b8, Format::r5g6b5, Format::x1r5g5b5}) {
        support(format) = FormatSupport{true, true, true, false};
    }
    for (const Format format : {Format::d16, Format::d24x8, Format::d32, Format::d24s8}) {
        support(format).depthStencil = true;
    }
}

FormatSupport& DeviceSetup::support(Format format) {
    // A format the device does not know supports nothing; what is written to it is dropped.
    static FormatSupport none;
    const size_t slot = slotOf(format);
    if (slot >= formats.size()) {
        // The object is shared by all unknown formats, so it is wiped on each request to keep one
        // caller's writes from showing up in the next answer.
        none = FormatSupport{};
        return none;
    }
    return formats[slot];
}

const FormatSupport& DeviceSetup::support(Format format) const {
    static const FormatSupport none;
    const size_t slot = slotOf(format);
    return slot < formats.size() ? formats[slot] : none;
}

DeviceSetup DeviceSetup::headless(std::shared_ptr<MemoryScreen> screen) {
    DeviceSetup setup;
    setup.desktopMode = [] {
        return AdapterDisplayMode{1024, 768, 60, Format::x8r8g8b8};
    };
    setup.makePresenter = memoryPresenterMaker(std::move(screen));
    return setup;
}

const DeviceSetup& currentDeviceSetup() {
    static const DeviceSetup standard;
    const DeviceSetup* const installed = installedSetup();
    return installed != nullptr ? *installed : standard;
}

// The previous pointer is read before the body replaces it. The global then points into this
// object, so scopes must end in reverse order of their creation.
DeviceSetupScope::DeviceSetupScope(DeviceSetup setup) : installed(std::move(setup)), previous(installedSetup()) {
    installedSetup() = &installed;
}

DeviceSetupScope::~DeviceSetupScope() {
    installedSetup() = previous;
}

// Depths other than 15 and 16, such as 24 or 32, give X8R8G8B8.
Format desktopFormatOfBits(int32_t bitsPerPixel) {
    if (bitsPerPixel == 16) {
        return Format::r5g6b5;
    }
    if (bitsPerPixel == 15) {
        return Format::x1r5g5b5;
    }
    return Format::x8r8g8b8;
}

}  // namespace platform::d3d
