// Rendering the 225 glyphs of the default glyph list (U+FFFD, 32-255) of DejaVu Sans at 12 points
// into a packed atlas, as KTrueText does when its size changes (a light-hinted pass to measure and
// pack, a normal pass to paint), against a plain FreeType loop that renders each glyph once with
// light hinting. "glyphs" is the number of glyphs each side rendered and "area" the pixels of
// their bitmaps (the atlas: of its cells); "matches" is 1 when both agree on both. "coverage" sums
// the coverage bytes (the atlas paints the normal pass cut to the light pass's cells).
#include <cstdint>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "FreeTypePeerFace.h"
#include "engine/core/KEngineSystem.h"
#include "engine/core/text/TrueTypeAtlas.h"
#include "engine/core/text/TrueTypeFont.h"

namespace {

constexpr const char* kFontPath = kBenchFontPath;
constexpr FT_F26Dot6 kCharSize = 12 * 64;

const std::vector<uint32_t>& codePoints() {
    static const std::vector<uint32_t> list = [] {
        std::vector<uint32_t> made;
        for (uint32_t codePoint = 32; codePoint <= 255; ++codePoint) {
            made.push_back(codePoint);
        }
        made.push_back(0xFFFD);
        return made;
    }();
    return list;
}

struct Result {
    int64_t glyphs = 0;
    int64_t area = 0;
    uint64_t coverage = 0;
    bool agrees(const Result& other) const { return glyphs == other.glyphs && area == other.area; }
};

Result measureAtlas(const TrueTypeAtlas& atlas) {
    Result result;
    result.glyphs = static_cast<int64_t>(atlas.glyphs.size());
    for (const TrueTypeAtlas::Glyph& glyph : atlas.glyphs) {
        result.area += static_cast<int64_t>((glyph.x2 - glyph.x1) * (glyph.y2 - glyph.y1));
    }
    for (const std::vector<uint32_t>& page : atlas.pages) {
        for (const uint32_t pixel : page) {
            result.coverage += pixel >> 24;
        }
    }
    return result;
}

Result renderPeer(FT_Face face) {
    Result result;
    for (const uint32_t codePoint : codePoints()) {
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, codePoint), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
            continue;
        }
        ++result.glyphs;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        result.area += static_cast<int64_t>(bitmap.width) * bitmap.rows;
        for (unsigned int y = 0; y < bitmap.rows; ++y) {
            const unsigned char* const row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            for (unsigned int x = 0; x < bitmap.width; ++x) {
                result.coverage += row[x];
            }
        }
    }
    return result;
}

std::unique_ptr<TrueTypeFont> openOurs() {
    KEngineSystem::initialize();
    std::unique_ptr<TrueTypeFont> font = TrueTypeFont::open(kFontPath);
    if (font != nullptr) {
        font->setCharSize(kCharSize);
    }
    return font;
}

void atlasOurs(benchmark::State& state) {
    std::unique_ptr<TrueTypeFont> font = openOurs();
    if (font == nullptr) {
        state.SkipWithError("fonts-dejavu-core is not installed");
        return;
    }
    Result result;
    for (auto _ : state) {
        const TrueTypeAtlas atlas = TrueTypeAtlas::build(*font, codePoints(), kFontPath);
        result = measureAtlas(atlas);
        benchmark::DoNotOptimize(result);
    }
    FreeTypePeerFace peer(kCharSize);
    state.counters["glyphs"] = static_cast<double>(result.glyphs);
    state.counters["area"] = static_cast<double>(result.area);
    state.counters["coverage"] = static_cast<double>(result.coverage);
    state.counters["matches"] = peer.face != nullptr && result.agrees(renderPeer(peer.face)) ? 1 : 0;
}

void atlasPeerFreeType(benchmark::State& state) {
    FreeTypePeerFace peer(kCharSize);
    if (peer.face == nullptr) {
        state.SkipWithError("fonts-dejavu-core is not installed");
        return;
    }
    Result result;
    for (auto _ : state) {
        result = renderPeer(peer.face);
        benchmark::DoNotOptimize(result);
    }
    std::unique_ptr<TrueTypeFont> font = openOurs();
    state.counters["glyphs"] = static_cast<double>(result.glyphs);
    state.counters["area"] = static_cast<double>(result.area);
    state.counters["coverage"] = static_cast<double>(result.coverage);
    state.counters["matches"] =
            font != nullptr && result.agrees(measureAtlas(TrueTypeAtlas::build(*font, codePoints(), kFontPath))) ? 1
                                                                                                                 : 0;
}

}  // namespace

BENCHMARK(atlasOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(atlasPeerFreeType)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
