#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/scenes/CDrawableObject.h"
#include "support/RecordingApp.h"

// One call that reached the drawing context: what was drawn, with which state.
struct DrawnCall {
    std::string what;
    Lark::LarkImage* image = nullptr;
    Lark::Rect source;
    // The transform's translation (image draws) or the first vertex (triangles).
    float x = 0;
    float y = 0;
    int32_t alpha = 0;
    int32_t mode = 0;
    bool filtering = false;
    bool tinted = false;
    int32_t count = 0;
};

// A drawing context that records the image and triangle draws instead of drawing them.
class RecordingGraphics : public Lark::Graphics {
public:
    RecordingGraphics() : Graphics(nullptr) {}

    void DrawImageTransform(Lark::LarkImage* image, Lark::Transform* transform, const Lark::Rect& src, float,
                            float) override;
    void DrawImageTransformFull(Lark::LarkImage* image, Lark::Transform* transform, float, float) override;
    void DrawTriangleTex(Lark::LarkImage* image, const Lark::TriVertex& a, const Lark::TriVertex& b,
                         const Lark::TriVertex& c) override;
    void DrawTrianglesTex(Lark::LarkImage* image, const Lark::TriVertex triangles[][3], int32_t count) override;

    std::vector<DrawnCall> calls;

private:
    DrawnCall State(const char* what, Lark::LarkImage* image);
};

// The application for the drawing context, pictures of given sizes, and the scene globals reset
// on both sides.
class SceneObjectTest : public testing::Test {
protected:
    SceneObjectTest();
    ~SceneObjectTest() override;

    Lark::LarkImage* Picture(int32_t width, int32_t height);
    // A visible object showing a picture of that size with a cel grid, its fade-in over.
    std::unique_ptr<Lark::CDrawableObject> ObjectWithPicture(int32_t width, int32_t height, int32_t columns = 1,
                                                             int32_t rows = 1);

    RecordingApp app;
    RecordingGraphics g;
    std::vector<std::unique_ptr<Lark::LarkImage>> pictures;
};
