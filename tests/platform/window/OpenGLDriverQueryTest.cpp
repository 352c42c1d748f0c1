#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/window/OpenGLDriverQuery.h"

using platform::offersDirectRendering;

// Only the extensions through which a driver reaches a graphics card make one possible; the rest of
// what an X server offers says nothing of it.
TEST(OpenGLDriverQuery, DirectRenderingNeedsADriverExtension) {
    struct Case {
        std::vector<std::string_view> extensions;
        bool offered;
    };
    const Case cases[] = {
            {{}, false},
            {{"BIG-REQUESTS", "Composite", "GLX", "MIT-SHM", "Present", "RANDR", "RENDER", "XVideo"}, false},
            {{"GLX", "DRI3", "Present"}, true},
            {{"DRI2", "GLX"}, true},
            {{"XFree86-DRI"}, true},
            {{"NV-CONTROL", "NV-GLX", "GLX"}, true},
            {{"DRI", "dri3", "DRI33", "NV-CONTROL", "XFree86-VidModeExtension"}, false},
    };
    for (const Case& c : cases) {
        std::string listed;
        for (const std::string_view name : c.extensions) {
            listed.append(name).append(" ");
        }
        EXPECT_EQ(offersDirectRendering(c.extensions), c.offered) << listed;
    }
}
