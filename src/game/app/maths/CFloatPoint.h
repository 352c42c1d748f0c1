#pragma once

#include <cmath>

// A point or vector of two floats, in scene pixels.
struct CFloatPoint {
    float x = 0;
    float y = 0;

    bool operator!=(const CFloatPoint& other) const { return x != other.x || y != other.y; }
    bool operator==(const CFloatPoint& other) const { return !(*this != other); }
    float GetLength() const { return std::sqrt(x * x + y * y); }
    // The unit vector in the same direction; the zero vector stays zero.
    CFloatPoint GetNormalized() const {
        const float length = GetLength();
        return length > 0 ? CFloatPoint{x / length, y / length} : CFloatPoint{};
    }
};
