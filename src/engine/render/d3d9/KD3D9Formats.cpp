/*
 * Maps colour formats to slots of one fixed table and picks a picture's format from flags kept per
 * slot. Lookups go through indexOf, so the table, the names and the support flags must share the
 * same order. choose tries the high-quality formats first when asked and otherwise falls through
 * to chooseLowQuality, which returns a format whatever the flags say.
 */
#include "engine/render/d3d9/KD3D9Formats.h"

using platform::d3d::Format;

namespace {

constexpr std::array<const char*, KD3D9Formats::count> kNames{"X1R5G5B5", "R5G6B5",   "A1R5G5B5", "A4R4G4B4",
                                                              "R8G8B8",   "X8R8G8B8", "A8R8G8B8"};

Format chooseLowQuality(bool useAlpha, bool binaryAlpha, const KD3D9Formats::Support& supported) {
    if (useAlpha) {
        return binaryAlpha && supported.has(Format::a1r5g5b5) ? Format::a1r5g5b5 : Format::a4r4g4b4;
    }
    return supported.has(Format::r5g6b5) ? Format::r5g6b5 : Format::x1r5g5b5;
}

}  // namespace

bool KD3D9Formats::Support::has(Format format) const {
    const int32_t index = indexOf(format);
    // The range test must come first: -1 cast to size_t would index far past the array. A format
    // outside the table counts as unsupported.
    return index >= 0 && flags[static_cast<size_t>(index)];
}

void KD3D9Formats::Support::set(Format format, bool supported) {
    const int32_t index = indexOf(format);
    if (index >= 0) {
        flags[static_cast<size_t>(index)] = supported;
    }
}

const char* KD3D9Formats::getName(Format format) {
    const int32_t index = indexOf(format);
    return index >= 0 ? kNames[static_cast<size_t>(index)] : "unknown";
}

int32_t KD3D9Formats::indexOf(Format format) {
    for (int32_t i = 0; i < count; ++i) {
        if (table[static_cast<size_t>(i)] == format) {
            return i;
        }
    }
    return -1;
}

Format KD3D9Formats::choose(bool hiQuality, bool useAlpha, bool binaryAlpha, const Support& supported) {
    if (hiQuality) {
        if (useAlpha && supported.has(Format::a8r8g8b8)) {
            return Format::a8r8g8b8;
        }
        if (!useAlpha) {
            for (const Format format : {Format::r8g8b8, Format::x8r8g8b8}) {
                if (supported.has(format)) {
                    return format;
                }
            }
        }
    }
    // High-quality requests land here too when nothing matched: with alpha, no a8r8g8b8,
    // binaryAlpha set and a1r5g5b5 supported, the result is a1r5g5b5.
    return chooseLowQuality(useAlpha, binaryAlpha, supported);
}

int32_t KD3D9Formats::colorDepthOf(Format format) {
    return format == Format::r8g8b8 || format == Format::x8r8g8b8 ? 32 : 16;
}
