/*
 * Opens an OpenGL window for tests and reads pixels, texture contents and errors back from the
 * driver. Row order differs by reader: window reads are flipped to put the top row first, while
 * texture reads keep the texture's own order. The reading functions need a current OpenGL context.
 */
#include "support/GlTestWindow.h"

#include "engine/render/KEngineRender.h"
#include "engine/render/opengl/KGlFunctions.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "platform/window/WindowSystem.h"

namespace {

using GetTexImage = void (*)(GLenum, GLint, GLenum, GLenum, void*);

}  // namespace

GlTestWindow::GlTestWindow(int32_t width, int32_t height, bool depthBuffer)
    : makers(KEngineRender::getDefaultMakers()) {
    // Set after the makers scope has begun and before the window is made, so the change falls
    // within that scope.
    KEngineRender::restoreRendererType(1);
    windowObject = std::make_unique<KWindowGLUnderTest>(depthBuffer);
    windowObject->setMaxFrameRate(-1);
    open = windowObject->openGameWindow(width, height, -1, true, "Vellmarsh OpenGL test", 0);
}

GlTestWindow::~GlTestWindow() {
    // The destructor body runs before members are destroyed, so the window is gone by the time
    // makers ends its scope.
    windowObject.reset();
}

void GlTestWindow::clear(float r, float g, float b, float a) {
    windowObject->setClearColor(r, g, b, a);
    windowObject->set2DView(0, 0, 0, 1, true);
}

int32_t GlTestWindow::drawableHeight() const {
    platform::Rect client;
    platform::WindowSystem::current().getClientRect(windowObject->getWindowHandle(), client);
    return client.height();
}

std::vector<uint32_t> GlTestWindow::read(int32_t x, int32_t y, int32_t width, int32_t height) const {
    const KGlFunctions& gl = KGlFunctions::get();
    std::vector<uint32_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height));
    // An alignment of 8 would pad rows of odd width beyond the tightly sized buffer; 1 rules
    // padding out.
    gl.pixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom, so y is turned round: in a client area 600 high, y = 10
    // and height = 20 start the read at row 570.
    gl.readPixels(x, drawableHeight() - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint32_t> topDown(bottomUp.size());
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            // With a height of 3, output row 0 comes from buffer row 2.
            topDown[static_cast<size_t>(row * width + column)] =
                    bottomUp[static_cast<size_t>((height - 1 - row) * width + column)];
        }
    }
    return topDown;
}

std::vector<uint32_t> GlTestWindow::readTexture(const KGraphicGL& picture, int32_t index) {
    const KGraphicGL::TextureInfo info = picture.getTextureInfo(index);
    std::vector<uint32_t> texels(static_cast<size_t>(info.width) * static_cast<size_t>(info.height));
    if (info.name == 0) {
        return {};
    }
    const auto getTexImage =
            reinterpret_cast<GetTexImage>(platform::WindowSystem::current().getGlProcAddress("glGetTexImage"));
    const KGlFunctions& gl = KGlFunctions::get();
    gl.bindTexture(info.target, info.name);
    gl.pixelStorei(GL_PACK_ALIGNMENT, 1);
    getTexImage(info.target, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

uint32_t GlTestWindow::takeError() {
    const KGlFunctions& gl = KGlFunctions::get();
    uint32_t first = 0;
    // OpenGL can hold several error flags and each getError call clears one, so the loop drains
    // them all; an error left behind would show up in a later check.
    for (GLenum error = gl.getError(); error != GL_NO_ERROR; error = gl.getError()) {
        if (first == 0) {
            first = error;
        }
    }
    return first;
}
