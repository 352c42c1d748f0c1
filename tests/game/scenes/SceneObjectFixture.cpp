/*
 * Stands in for the screen and the picture files when scene objects are tested. The drawing
 * context turns an image or triangle draw into a record of its position and the drawing state, and
 * the fixture builds objects over blank pictures that it keeps itself.
 */
#include "game/scenes/SceneObjectFixture.h"

#include <gtest/gtest.h>

#include "framework/ui/graphics/Transform.h"
#include "game/scenes/CAnimationCache.h"
#include "game/scenes/CBaseBoard.h"

// Copies the state at the moment of the call, since the colour and modes may change before a test
// reads the record.
DrawnCall RecordingGraphics::State(const char* what, Lark::LarkImage* image) {
    DrawnCall call;
    call.what = what;
    call.image = image;
    call.alpha = color.alpha;
    call.mode = drawMode;
    call.filtering = linearFiltering;
    call.tinted = tintImages;
    return call;
}

void RecordingGraphics::DrawImageTransform(Lark::LarkImage* image, Lark::Transform* transform, const Lark::Rect& src,
                                           float, float) {
    DrawnCall call = State("image", image);
    call.source = src;
    const Lark::Matrix3& matrix = *transform->GetMatrix();
    // The third column of the first two rows holds the matrix's translation.
    call.x = matrix.m[0][2];
    call.y = matrix.m[1][2];
    calls.push_back(call);
}

void RecordingGraphics::DrawImageTransformFull(Lark::LarkImage* image, Lark::Transform* transform, float, float) {
    DrawnCall call = State("image full", image);
    const Lark::Matrix3& matrix = *transform->GetMatrix();
    call.x = matrix.m[0][2];
    call.y = matrix.m[1][2];
    calls.push_back(call);
}

void RecordingGraphics::DrawTriangleTex(Lark::LarkImage* image, const Lark::TriVertex& a, const Lark::TriVertex&,
                                        const Lark::TriVertex&) {
    DrawnCall call = State("triangle", image);
    call.x = a.x;
    call.y = a.y;
    calls.push_back(call);
}

void RecordingGraphics::DrawTrianglesTex(Lark::LarkImage* image, const Lark::TriVertex triangles[][3], int32_t count) {
    DrawnCall call = State("mesh", image);
    call.count = count;
    // Reads the first vertex unconditionally, so the mesh must have at least one triangle.
    call.x = triangles[0][0].x;
    call.y = triangles[0][0].y;
    calls.push_back(call);
}

SceneObjectTest::SceneObjectTest() {
    // Scale, shake and cache outlive a single test, so they are reset here and again in the
    // destructor.
    Lark::gSceneScale = {1, 1};
    Lark::gScreenShake = {};
    CAnimationCache::Destroy();
}

SceneObjectTest::~SceneObjectTest() {
    Lark::gSceneScale = {1, 1};
    Lark::gScreenShake = {};
    CAnimationCache::Destroy();
}

Lark::LarkImage* SceneObjectTest::Picture(int32_t width, int32_t height) {
    auto picture = std::make_unique<Lark::LarkImage>();
    picture->Create(width, height);
    picture->Clear();
    // The fixture owns the picture. The pointer returned stays good as the vector grows, because
    // only the owning pointers move, and it ends with the fixture, so objects must not use it
    // longer.
    pictures.push_back(std::move(picture));
    return pictures.back().get();
}

std::unique_ptr<Lark::CDrawableObject> SceneObjectTest::ObjectWithPicture(int32_t width, int32_t height,
                                                                          int32_t columns, int32_t rows) {
    auto object = std::make_unique<Lark::CDrawableObject>("", nullptr);
    object->mainImage.image = Picture(width, height);
    // The source is the whole picture; the grid of cels is given apart from it by columns and
    // rows.
    object->mainImage.sourceRect = {0, 0, width, height};
    object->mainImage.columns = columns;
    object->mainImage.rows = rows;
    object->fadingIn = false;
    return object;
}
