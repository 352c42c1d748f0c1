#pragma once

#include <cstdint>
#include <string_view>

#include "engine/render/KPixelShader.h"

// A pixel shader of the OpenGL back end: an ARB fragment program of the window's context, bound by
// KWindow::setPixelShader. Needs the open OpenGL window with pixel-shader support.
class KPixelShaderGL : public KPixelShader {
public:
    static constexpr int64_t noProgram = -1;
    // Every live OpenGL pixel shader; the window releases their programs when it goes.
    static KObjectList list;

    KPixelShaderGL();
    ~KPixelShaderGL() override;

    // Loads the program text ("!!ARBfp1.0 ..."); false, with no program, when the driver has no
    // pixel shaders or rejects the text.
    bool create(std::string_view source);
    // The fragment-program name, or noProgram.
    int64_t getProgram() const { return program; }
    // Local parameter reg of the program takes the four values; nothing without a program or values.
    void setConstant(int32_t reg, const float* values);
    void release();

private:
    int64_t program = noProgram;
};
