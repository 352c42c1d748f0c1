#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/window/OpenGLDriverQuery.h"

namespace opengl_driver_query_display_test {

// Xvfb offers no direct rendering: its OpenGL can only be Mesa's software rasteriser.

using namespace platform;

namespace {

// Whether a library whose file name holds the text is mapped into this process.
bool isLoaded(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The question answers "software" from the display's extensions alone: neither Mesa's driver nor
// the compiler it brings is loaded for it. A question started on its own thread gives the answer
// every later call returns.
TEST(OpenGLDriverQueryDisplay, NoDirectRenderingAnswersSoftwareWithoutLoadingTheDriver) {
    ASSERT_FALSE(isLoaded("swrast_dri"));
    startOpenGLDriverQuery();
    const std::optional<OpenGLDriverAnswer> answer = queryOpenGLDriver();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->accelerated);
    EXPECT_FALSE(isLoaded("swrast_dri"));
    EXPECT_FALSE(isLoaded("libLLVM"));
    startOpenGLDriverQuery();
    ASSERT_TRUE(queryOpenGLDriver().has_value());
    EXPECT_FALSE(queryOpenGLDriver()->accelerated);
    EXPECT_TRUE(presentsThroughWindowSurface());
}

// Asked itself, Mesa's driver says the same without a context, and names its renderer. The
// driver stays loaded once the display it was asked through is closed: the renderer that follows
// uses it.
TEST(OpenGLDriverQueryDisplay, MesaAnswersWithoutAContext) {
    const std::optional<OpenGLDriverAnswer> answer = askOpenGLDriver();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->accelerated);
    EXPECT_FALSE(answer->renderer.empty());
    EXPECT_TRUE(isLoaded("swrast_dri"));
}

}  // namespace opengl_driver_query_display_test
