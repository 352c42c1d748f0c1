#pragma once

#include "engine/render/KEngineRender.h"

// Installs renderer makers for the life of the scope and then restores both the makers and the
// remembered renderer type.
class RendererMakersScope {
public:
    explicit RendererMakersScope(const KEngineRender::Makers& makers);
    ~RendererMakersScope();
    RendererMakersScope(const RendererMakersScope&) = delete;
    RendererMakersScope& operator=(const RendererMakersScope&) = delete;

private:
    KEngineRender::Makers previous;
    int32_t previousType;
};
