/*
 * Tracks the latest device in one static pointer; destroying an older device leaves it alone, and
 * destroying the current one does not reinstate an older.
 */
#include "platform/particles/ParticleDevice.h"

namespace platform::particles {

namespace {

ParticleDevice* currentDevice = nullptr;

}  // namespace

ParticleDevice::ParticleDevice(int32_t width, int32_t height) : width(width), height(height) {
    currentDevice = this;
}

ParticleDevice::~ParticleDevice() {
    if (currentDevice == this) {
        currentDevice = nullptr;
    }
}

ParticleDevice* ParticleDevice::getCurrent() {
    return currentDevice;
}

}  // namespace platform::particles
