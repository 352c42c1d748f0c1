/*
 * Swaps in a probe function that counts its calls and overrides one environment variable, and puts
 * both back in the destructor. The counter is shared by all scopes and restarts with each new one.
 */
#include "support/RendererChoiceScope.h"

#include <cstdlib>

namespace {

constexpr char kVariable[] = "VELLMARSH_RENDERER";
int32_t probeCount = 0;

bool hardwareFound() {
    ++probeCount;
    return true;
}

bool hardwareMissing() {
    ++probeCount;
    return false;
}

}  // namespace

RendererChoiceScope::RendererChoiceScope(const char* setting, bool hardwareOpenGL)
    : previousProbe(KRendererChoice::swapProbe(hardwareOpenGL ? hardwareFound : hardwareMissing)) {
    // An unset variable leaves previousSetting empty, so the destructor unsets it again.
    if (const char* const before = std::getenv(kVariable)) {
        previousSetting = before;
    }
    if (setting != nullptr) {
        setenv(kVariable, setting, 1);
    } else {
        unsetenv(kVariable);
    }
    probeCount = 0;
}

RendererChoiceScope::~RendererChoiceScope() {
    if (previousSetting) {
        setenv(kVariable, previousSetting->c_str(), 1);
    } else {
        unsetenv(kVariable);
    }
    KRendererChoice::swapProbe(previousProbe);
}

int32_t RendererChoiceScope::getProbeCount() {
    return probeCount;
}
