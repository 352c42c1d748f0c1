/*
 * Decides whether a Direct3D renderer type counts as present, from an environment setting and, if
 * that is automatic, a probe for accelerated OpenGL. The one-argument isDirect3DPresent reads the
 * environment anew at each call and passes the setting and installedProbe to the three-argument
 * form, which holds the rule. startProbe may be called beforehand to get the driver query going.
 * installedProbe is shared by these methods and changed only through swapProbe.
 */
#include "engine/render/KRendererChoice.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/KEngineLog.h"
#include "engine/render/opengl/KGlCapabilities.h"
#include "engine/render/opengl/KWindowGL.h"
#include "platform/window/OpenGLDriverQuery.h"

namespace {

constexpr int32_t kChoiceDirect3D8 = 0;
constexpr int32_t kChoiceDirect3D9 = 3;

// An OpenGL window that only asks the driver: it touches no engine-wide state.
class OpenGLProbe final : public KWindowGL {
public:
    // The probe flag is inherited, so it can be set only in the body, once the base has been
    // constructed.
    OpenGLProbe() : KWindowGL(false) { probe = true; }
};

// The driver is asked without a context where it answers so; else through a hidden probe window.
bool probeOpenGL() {
    // Empty until the first answer, then kept for the life of the program, so the driver is asked
    // and the result logged once.
    static std::optional<bool> accelerated;
    if (!accelerated) {
        if (const std::optional<platform::OpenGLDriverAnswer> answer = platform::queryOpenGLDriver()) {
            // The driver's accelerated flag is not enough: a renderer that isSoftwareRenderer
            // recognises still counts as unaccelerated.
            accelerated = answer->accelerated && !KGlCapabilities::isSoftwareRenderer(answer->renderer);
        } else {
            OpenGLProbe tester;
            accelerated = tester.isAccelerated();
        }
        KEngineLog::log("System: %s OpenGL driver found", *accelerated ? "a hardware-accelerated" : "no accelerated");
    }
    return *accelerated;
}

KRendererChoice::Probe installedProbe = probeOpenGL;

std::string lowerCase(const char* value) {
    std::string text(value);
    for (char& c : text) {
        // Changes only the letters A to Z, so the result does not depend on the locale.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

KRendererChoice::Setting KRendererChoice::parseSetting(const char* value) {
    if (value == nullptr) {
        return Setting::automatic;
    }
    const std::string text = lowerCase(value);
    if (text == "d3d9") {
        return Setting::direct3D9;
    }
    if (text == "d3d8") {
        return Setting::direct3D8;
    }
    if (text == "opengl") {
        return Setting::openGL;
    }
    // An empty value means automatic without a log line, just as an unset one does.
    if (!text.empty() && text != "auto") {
        KEngineLog::log("System: VELLMARSH_RENDERER=%s is none of d3d9, d3d8, opengl and auto; using auto",
                        text.c_str());
    }
    return Setting::automatic;
}

KRendererChoice::Setting KRendererChoice::getSetting() {
    return parseSetting(std::getenv("VELLMARSH_RENDERER"));
}

bool KRendererChoice::isDirect3DPresent(int32_t rendererType) {
    return isDirect3DPresent(getSetting(), rendererType, installedProbe);
}

bool KRendererChoice::isDirect3DPresent(Setting setting, int32_t rendererType, bool (*hardwareOpenGL)()) {
    // Other renderer types are refused before the setting is looked at, so they never run the
    // probe.
    if (rendererType != kChoiceDirect3D9 && rendererType != kChoiceDirect3D8) {
        return false;
    }
    switch (setting) {
        case Setting::direct3D9:
            return rendererType == kChoiceDirect3D9;
        case Setting::direct3D8:
            return rendererType == kChoiceDirect3D8;
        case Setting::openGL:
            return false;
        case Setting::automatic:
            break;
    }
    // The answer is inverted: accelerated OpenGL makes Direct3D absent. With no probe given,
    // Direct3D counts as present.
    return hardwareOpenGL == nullptr || !hardwareOpenGL();
}

void KRendererChoice::startProbe() {
    // With another probe installed, the driver's answer would not be used by isDirect3DPresent.
    if (installedProbe == probeOpenGL && getSetting() != Setting::openGL) {
        platform::startOpenGLDriverQuery();
    }
}

KRendererChoice::Probe KRendererChoice::swapProbe(Probe probe) {
    const Probe previous = installedProbe;
    // installedProbe is never null, so the returned value can be passed back later to restore it.
    installedProbe = probe != nullptr ? probe : probeOpenGL;
    return previous;
}
