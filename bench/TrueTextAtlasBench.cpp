// Rendering the 225 glyphs of the default glyph list (U+FFFD, 32-255) of DejaVu Sans at 12 points
// into a packed atlas, as KTrueText does when its size changes (a light-hinted pass to measure and
// pack, a normal pass to paint), against a plain FreeType loop that renders each glyph once with
// light hinting. "glyphs" is the number of glyphs each side rendered and "area" the pixels of
// their bitmaps (the atlas: of its cells); "coverage" sums the coverage bytes (the atlas paints
// the normal pass cut to the light pass's cells). "matches" is 1 when both agree on glyphs and
// area, every cell has the size, advance and offsets of FreeType's light-hinted glyph, and every
// page pixel equals what FreeType's normal-hinted bitmaps painted into those cells give (white,
// coverage as alpha; 0 outside the cells). "records" and "pixels" are digests of the glyph
// records and of the pages, which stay the same from build to build while the output does.
// atlasFloorFreeType times the two FreeType passes alone (a light-hinted load and a normal-hinted
// render of each glyph), the least the atlas can cost.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "BenchRatio.h"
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

// The cell of each record against FreeType's light-hinted glyph: its bitmap's size, its advance
// and its left and top bearings (the top measured from the ascender, raised by the atlas's rise).
bool cellsAgree(const TrueTypeAtlas& atlas, FT_Face face) {
    const auto ascender = static_cast<int32_t>(face->size->metrics.ascender >> 6);
    for (const TrueTypeAtlas::Glyph& glyph : atlas.glyphs) {
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, glyph.codePoint), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
            return false;
        }
        const FT_GlyphSlot slot = face->glyph;
        if (glyph.x2 - glyph.x1 != static_cast<float>(slot->bitmap.width) ||
            glyph.y2 - glyph.y1 != static_cast<float>(slot->bitmap.rows) ||
            glyph.advance != static_cast<float>(slot->advance.x >> 6) ||
            glyph.xOffset != static_cast<float>(slot->bitmap_left) ||
            glyph.yOffset != static_cast<float>(ascender - slot->bitmap_top + atlas.rise)) {
            return false;
        }
    }
    return true;
}

// The pages as FreeType's normal-hinted bitmaps paint them into the atlas's cells, cut to each
// cell; every other pixel 0.
std::vector<std::vector<uint32_t>> pagesFromFreeType(const TrueTypeAtlas& atlas, FT_Face face) {
    const size_t area = static_cast<size_t>(atlas.side) * static_cast<size_t>(atlas.side);
    std::vector<std::vector<uint32_t>> pages(atlas.pages.size(), std::vector<uint32_t>(area, 0));
    for (const TrueTypeAtlas::Glyph& glyph : atlas.glyphs) {
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, glyph.codePoint), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) !=
            0) {
            continue;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const auto x1 = static_cast<int32_t>(glyph.x1);
        const auto y1 = static_cast<int32_t>(glyph.y1);
        const auto width = std::min(static_cast<int32_t>(glyph.x2) - x1, static_cast<int32_t>(bitmap.width));
        const auto rows = std::min(static_cast<int32_t>(glyph.y2) - y1, static_cast<int32_t>(bitmap.rows));
        std::vector<uint32_t>& page = pages[static_cast<size_t>(glyph.page)];
        for (int32_t y = 0; y < rows; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const unsigned char coverage = bitmap.buffer[static_cast<ptrdiff_t>(y) * bitmap.pitch + x];
                page[static_cast<size_t>(y1 + y) * static_cast<size_t>(atlas.side) + static_cast<size_t>(x1 + x)] =
                        uint32_t{coverage} << 24 | 0xFFFFFF;
            }
        }
    }
    return pages;
}

// FNV-1a over the bytes, folded to 32 bits so that a counter holds it exactly.
uint32_t digest(const void* bytes, size_t size, uint64_t& state) {
    const auto* const data = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        state = (state ^ data[i]) * 1099511628211u;
    }
    return static_cast<uint32_t>(state ^ (state >> 32));
}

uint32_t recordDigest(const TrueTypeAtlas& atlas) {
    uint64_t state = 1469598103934665603u;
    uint32_t result = digest(&atlas.rise, sizeof atlas.rise, state);
    for (const TrueTypeAtlas::Glyph& glyph : atlas.glyphs) {
        const float fields[] = {glyph.x1, glyph.y1, glyph.x2, glyph.y2, glyph.advance, glyph.xOffset, glyph.yOffset};
        digest(&glyph.codePoint, sizeof glyph.codePoint, state);
        digest(&glyph.page, sizeof glyph.page, state);
        result = digest(fields, sizeof fields, state);
    }
    return result;
}

uint32_t pixelDigest(const TrueTypeAtlas& atlas) {
    uint64_t state = 1469598103934665603u;
    uint32_t result = digest(&atlas.side, sizeof atlas.side, state);
    for (const std::vector<uint32_t>& page : atlas.pages) {
        result = digest(page.data(), page.size() * sizeof(uint32_t), state);
    }
    return result;
}

// Glyph count and area against the light-hinted loop, then every cell and every painted pixel.
bool atlasAgrees(const TrueTypeAtlas& atlas, FT_Face face) {
    return measureAtlas(atlas).agrees(renderPeer(face)) && cellsAgree(atlas, face) &&
           atlas.pages == pagesFromFreeType(atlas, face);
}

void reportAtlas(benchmark::State& state, const TrueTypeAtlas& atlas, FT_Face face) {
    const Result result = measureAtlas(atlas);
    state.counters["glyphs"] = static_cast<double>(result.glyphs);
    state.counters["area"] = static_cast<double>(result.area);
    state.counters["coverage"] = static_cast<double>(result.coverage);
    state.counters["records"] = recordDigest(atlas);
    state.counters["pixels"] = pixelDigest(atlas);
    state.counters["matches"] = face != nullptr && atlasAgrees(atlas, face) ? 1 : 0;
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
    TrueTypeAtlas atlas;
    for (auto _ : state) {
        atlas = TrueTypeAtlas::build(*font, codePoints(), kFontPath);
        benchmark::DoNotOptimize(atlas.pages.data());
    }
    FreeTypePeerFace peer(kCharSize);
    reportAtlas(state, atlas, peer.face);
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
            font != nullptr && atlasAgrees(TrueTypeAtlas::build(*font, codePoints(), kFontPath), peer.face) ? 1 : 0;
}

// The least work the atlas needs from FreeType: every glyph loaded with light hinting (for the
// cells), then every glyph rendered with normal hinting (for the pixels), with nothing packed or
// painted.
void atlasFloorFreeType(benchmark::State& state) {
    FreeTypePeerFace peer(kCharSize);
    if (peer.face == nullptr) {
        state.SkipWithError("fonts-dejavu-core is not installed");
        return;
    }
    int64_t rows = 0;
    for (auto _ : state) {
        for (const uint32_t codePoint : codePoints()) {
            if (FT_Load_Glyph(peer.face, FT_Get_Char_Index(peer.face, codePoint), FT_LOAD_TARGET_LIGHT) == 0) {
                rows += peer.face->glyph->bitmap.rows;
            }
        }
        for (const uint32_t codePoint : codePoints()) {
            if (FT_Load_Glyph(peer.face, FT_Get_Char_Index(peer.face, codePoint),
                              FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
                rows += peer.face->glyph->bitmap.rows;
            }
        }
        benchmark::DoNotOptimize(rows);
    }
}

}  // namespace

BENCHMARK(atlasOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(atlasPeerFreeType)->Unit(benchmark::kMicrosecond);
BENCHMARK(atlasFloorFreeType)->Unit(benchmark::kMicrosecond);
VELLMARSH_BENCH_MAIN({"atlasOurs", "atlasPeerFreeType", 1.0, "FreeType rendering each glyph once"},
                     {"atlasOurs", "atlasFloorFreeType", 1.0, "FreeType's two passes alone: the floor"})
