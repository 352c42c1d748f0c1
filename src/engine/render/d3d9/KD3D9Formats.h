#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/d3d/D3DValues.h"

// The seven colour formats the Direct3D 9 back end knows, in the fixed order of the window's
// support flags, and the choice of a picture's format from them.
class KD3D9Formats {
public:
    static constexpr int32_t count = 7;
    static constexpr std::array<platform::d3d::Format, count> table{
            platform::d3d::Format::x1r5g5b5, platform::d3d::Format::r5g6b5, platform::d3d::Format::a1r5g5b5,
            platform::d3d::Format::a4r4g4b4, platform::d3d::Format::r8g8b8, platform::d3d::Format::x8r8g8b8,
            platform::d3d::Format::a8r8g8b8};

    // Which of the seven a device takes (as textures, or as render targets).
    struct Support {
        std::array<bool, count> flags{};

        bool has(platform::d3d::Format format) const;
        void set(platform::d3d::Format format, bool supported);
    };

    // "X8R8G8B8" and so on; "unknown" for a format outside the table.
    static const char* getName(platform::d3d::Format format);
    // The slot of the format in the table, -1 outside it.
    static int32_t indexOf(platform::d3d::Format format);

    // The format of a picture's texture or render target, the first supported of:
    //   16-bit, no alpha: R5G6B5, X1R5G5B5;
    //   16-bit, alpha: A1R5G5B5 (binary alpha only), A4R4G4B4;
    //   32-bit, no alpha: R8G8B8, X8R8G8B8, then as 16-bit;
    //   32-bit, alpha: A8R8G8B8, then as 16-bit.
    // X1R5G5B5 and A4R4G4B4 are taken without asking.
    static platform::d3d::Format choose(bool hiQuality, bool useAlpha, bool binaryAlpha, const Support& supported);

    // 32 for the 24- and 32-bit back-buffer formats, 16 for the others.
    static int32_t colorDepthOf(platform::d3d::Format format);
};
