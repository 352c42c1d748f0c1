#pragma once

// One triangle of a quad drawn over a sliced picture: per corner its position in the piece's
// texture, in texture pixels (divide by the picture's texture-coordinate divisors), and its
// destination in game coordinates.
struct KMappedTriangle {
    float textureX[3] = {};
    float textureY[3] = {};
    float x[3] = {};
    float y[3] = {};
};
