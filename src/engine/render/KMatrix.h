#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A 4 x 4 transform used with row vectors: a point (x, y, z, 1) times the matrix, so the
// translation lies in m41, m42, m43. The 16 floats, handed unchanged to OpenGL's matrix loading,
// mean the same transform there.
struct KMatrix {
    // m11, m12, m13, m14, m21, ..., m44: row by row.
    std::array<float, 16> m{};

    // Rows and columns count from 1, as in m41.
    float& at(int32_t row, int32_t column) { return m[static_cast<size_t>((row - 1) * 4 + column - 1)]; }
    float at(int32_t row, int32_t column) const { return m[static_cast<size_t>((row - 1) * 4 + column - 1)]; }
    const float* data() const { return m.data(); }

    KMatrix& setIdentity();
    // out = this times other (this applies first); out may be this or other.
    KMatrix& multiply(KMatrix& out, const KMatrix& other) const;

    bool operator==(const KMatrix&) const = default;
};
