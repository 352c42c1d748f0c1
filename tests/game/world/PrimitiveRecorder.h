#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui/graphics/Graphics.h"

// A drawing context that records filled rectangles, lines and transformed images with the state
// they were drawn in, instead of drawing them.
class PrimitiveRecorder : public Lark::Graphics {
public:
    struct Call {
        std::string what;
        // A rectangle's corner and size, a line's two ends, or an image's place in x1, y1.
        float x1 = 0;
        float y1 = 0;
        float x2 = 0;
        float y2 = 0;
        Lark::Color color;
        int32_t mode = 0;
        bool tinted = false;
        bool filtering = false;
        Lark::LarkImage* image = nullptr;
        Lark::Rect source;
    };

    PrimitiveRecorder() : Graphics(nullptr) {}

    void FillRect(int32_t x, int32_t y, int32_t w, int32_t h) override {
        Record("fill", static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    }
    void DrawRect(int32_t x, int32_t y, int32_t w, int32_t h) override {
        Record("rect", static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    }
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
        Record("line", static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2));
    }
    void DrawImageTransform(Lark::LarkImage* image, Lark::Transform*, const Lark::Rect& src, float x,
                            float y) override {
        Record("image", x, y, 0, 0);
        calls.back().image = image;
        calls.back().source = src;
    }
    void DrawImageTransformFull(Lark::LarkImage* image, Lark::Transform*, float x, float y) override {
        Record("image full", x, y, 0, 0);
        calls.back().image = image;
    }

    std::vector<Call> calls;

private:
    void Record(const char* what, float x1, float y1, float x2, float y2) {
        calls.push_back({what, x1, y1, x2, y2, color, drawMode, tintImages, linearFiltering, nullptr, {}});
    }
};
