/*
 * Produces its inputs with the program's own .bnm writer, so they follow the format when it
 * changes; the last is cut in half to end too early.
 */
#include <cstring>
#include <string>

#include "game/scenes/AnimationFileFormat.h"
#include "support/FuzzSeeds.h"

namespace {

CAnimationCacheEntry Animation(int32_t frames, int32_t triangles) {
    CAnimationCacheEntry data;
    data.fps = 15;
    data.triangleCount = triangles;
    // Three points for each triangle: 2 triangles give 6. The frames below take their corner count
    // from here, so this has to come first.
    data.texturePoints.resize(static_cast<size_t>(triangles) * 3, CFloatPoint{0.5f, 0.25f});
    for (int32_t i = 0; i < frames; ++i) {
        CAnimationFrame frame;
        frame.x = static_cast<float>(i) / 10;
        frame.angle = 90;
        frame.corners.resize(data.texturePoints.size(), CFloatPoint{0.1f, 0.2f});
        data.frames.push_back(frame);
    }
    return data;
}

}  // namespace

std::vector<FuzzSeed> makeFuzzSeeds() {
    const std::string mesh = Lark::WriteBnmBytes(Animation(3, 2));
    return {
            TextSeed("empty", Lark::WriteBnmBytes(Animation(0, 0))),
            TextSeed("frames", Lark::WriteBnmBytes(Animation(4, 0))),
            TextSeed("mesh", mesh),
            TextSeed("truncated", mesh.substr(0, mesh.size() / 2)),
    };
}
