/*
 * Gives the particle library a black area to draw on and atlases bound to this device, drawing
 * only while a graphics context is set.
 */
#include "game/scenes/CParticleDevice.h"

#include "framework/ui/graphics/Graphics.h"
#include "game/scenes/CParticleAtlas.h"

namespace Lark {

CParticleDevice::CParticleDevice(int32_t width, int32_t height, CGameApp* application)
    : ParticleDevice(width, height), application(application) {
}

CParticleDevice* CParticleDevice::GetCurrent() {
    // The cast gives null both when no device is current and when the current one is of another
    // class, so one check covers both.
    return dynamic_cast<CParticleDevice*>(ParticleDevice::getCurrent());
}

void CParticleDevice::BeginScene() {
    if (graphics == nullptr) {
        return;
    }
    graphics->SetColor(Color(0, 0, 0, 255));
    graphics->FillRect(0, 0, getWidth(), getHeight());
}

std::unique_ptr<platform::particles::ParticleAtlas> CParticleDevice::CreateAtlas(int32_t width, int32_t height,
                                                                                 const std::string& fileName) {
    return std::make_unique<CParticleAtlas>(width, height, fileName, *this);
}

}  // namespace Lark
