/*
 * Tests how a text setting and a hardware probe decide which Direct3D versions count as present.
 * parseSetting turns the text into a Setting, and isDirect3DPresent combines it with the renderer
 * type and, in automatic mode, the probe's answer. The last test follows that decision into a real
 * KWindowD3D9, whose opening fails when its version counts as missing. RendererChoiceScope
 * supplies the setting and probe answer for calls that do not pass them in.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/KEngineRender.h"
#include "engine/render/KRendererChoice.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "support/CapturingLogSink.h"
#include "support/RendererChoiceScope.h"
#include "support/RendererMakersScope.h"
#include "support/ScriptedWindowSource.h"

using Setting = KRendererChoice::Setting;

namespace {

// Plain functions because the probe is passed as a bool (*)() pointer.
bool hardware() {
    return true;
}

bool noHardware() {
    return false;
}

}  // namespace

TEST(KRendererChoice, ReadsTheSetting) {
    CapturingLogSink log;
    EXPECT_EQ(KRendererChoice::parseSetting(nullptr), Setting::automatic);
    // Names match whatever the letter case, as "D3D9" and "OpenGL" show.
    EXPECT_EQ(KRendererChoice::parseSetting("auto"), Setting::automatic);
    EXPECT_EQ(KRendererChoice::parseSetting("D3D9"), Setting::direct3D9);
    EXPECT_EQ(KRendererChoice::parseSetting("d3d8"), Setting::direct3D8);
    EXPECT_EQ(KRendererChoice::parseSetting("OpenGL"), Setting::openGL);
    EXPECT_EQ(KRendererChoice::parseSetting(""), Setting::automatic);
    // Missing, empty and known settings must pass silently. This check has to come before the
    // unknown name below, which does write a line.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(KRendererChoice::parseSetting("vulkan"), Setting::automatic);
    EXPECT_TRUE(log.contains("System: VELLMARSH_RENDERER=vulkan is none of d3d9, d3d8, opengl and auto; using auto"));
}

// An explicit choice makes exactly that Direct3D stand-in present; auto makes both present unless
// a hardware OpenGL driver answers.
TEST(KRendererChoice, DecidesWhichDirect3DIsPresent) {
    struct Case {
        Setting setting;
        bool (*probe)();
        bool direct3D9;
        bool direct3D8;
    };
    // The explicit rows are paired with the probe answer that would give another result in
    // automatic mode: direct3D9 stays present although hardware OpenGL answers, and openGL keeps
    // both absent although it does not.
    const Case cases[] = {
            {Setting::direct3D9, hardware, true, false},  {Setting::direct3D8, hardware, false, true},
            {Setting::openGL, noHardware, false, false},  {Setting::automatic, noHardware, true, true},
            {Setting::automatic, hardware, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KRendererChoice::isDirect3DPresent(c.setting, 3, c.probe), c.direct3D9);
        EXPECT_EQ(KRendererChoice::isDirect3DPresent(c.setting, 0, c.probe), c.direct3D8);
        // Type 1 is OpenGL, so it is no Direct3D version under any setting.
        EXPECT_FALSE(KRendererChoice::isDirect3DPresent(c.setting, 1, c.probe));
    }
}

// The probe is asked only in auto mode.
TEST(KRendererChoice, AsksTheProbeOnlyInAutoMode) {
    {
        // The inner block ends this scope before the next one begins, so the two settings do not
        // overlap.
        RendererChoiceScope scope("d3d9", true);
        EXPECT_TRUE(KRendererChoice::isDirect3DPresent(3));
        EXPECT_EQ(RendererChoiceScope::getProbeCount(), 0);
    }
    // A null setting means automatic. The probe reports hardware OpenGL, so Direct3D 9 counts as
    // missing, after exactly one question to the probe.
    RendererChoiceScope scope(nullptr, true);
    EXPECT_FALSE(KRendererChoice::isDirect3DPresent(3));
    EXPECT_EQ(RendererChoiceScope::getProbeCount(), 1);
}

// Renderer type 3 makes a Direct3D 9 window, which does not open while Direct3D 9 counts as
// missing: the framework goes on to the next renderer.
TEST(KRendererChoice, Direct3D9WindowStandsAsideWhenMissing) {
    RendererMakersScope makers(KEngineRender::getDefaultMakers());
    ScriptedWindowSource source;
    // Automatic with hardware OpenGL, the combination that makes Direct3D 9 count as missing.
    RendererChoiceScope choice(nullptr, true);
    CapturingLogSink log;
    const std::unique_ptr<KWindow> window(KEngineRender::createWindow(3, false));
    // Making the window object succeeds even now; the refusal comes from openGameWindow. A caller
    // therefore has to check that result and not just the pointer.
    ASSERT_NE(dynamic_cast<KWindowD3D9*>(window.get()), nullptr);
    EXPECT_FALSE(window->openGameWindow(640, 480, 32, true, "Missing", 0));
    EXPECT_TRUE(log.contains("D3D9: couldn't open d3d9.dll, ERROR"));
    // A refused opening leaves nothing behind, neither a system window nor a handle, so another
    // renderer can start afresh.
    EXPECT_TRUE(source.system().getWindows().empty());
    EXPECT_EQ(window->getWindowHandle(), nullptr);
}
