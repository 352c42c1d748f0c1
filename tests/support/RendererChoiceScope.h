#pragma once

#include <optional>
#include <string>

#include "engine/render/KRendererChoice.h"

// Sets VELLMARSH_RENDERER (or unsets it, for null) and the answer of the OpenGL probe for the life
// of the scope, then restores both.
class RendererChoiceScope {
public:
    RendererChoiceScope(const char* setting, bool hardwareOpenGL);
    ~RendererChoiceScope();
    RendererChoiceScope(const RendererChoiceScope&) = delete;
    RendererChoiceScope& operator=(const RendererChoiceScope&) = delete;

    // How often the probe was asked since the scope began.
    static int32_t getProbeCount();

private:
    std::optional<std::string> previousSetting;
    KRendererChoice::Probe previousProbe;
};
