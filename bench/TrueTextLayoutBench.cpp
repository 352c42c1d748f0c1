// The height of a 2,000-character paragraph broken into lines 400 pixels wide, DejaVu Sans at 12
// points: through KTrueText's multi-line layout (advances cached when the glyphs were rendered)
// against the same greedy breaking with FreeType's advances asked per character. "lines" is the
// line count each side found; "matches" is 1 when both found the same.
#include <cstdint>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "BenchParagraph.h"
#include "BenchRatio.h"
#include "FreeTypePeerFace.h"
#include FT_ADVANCES_H

#include "engine/core/KEngineSystem.h"
#include "engine/core/KTrueText.h"

namespace {

constexpr const char* kFontPath = kBenchFontPath;
constexpr int32_t kWidth = 400;
constexpr float kLineHeight = 20;

const std::string& paragraph() {
    static const std::string text = makeBenchParagraph(2000);
    return text;
}

int32_t linesOurs(KTrueText& face) {
    const int32_t height = face.getMultilineStringHeight(paragraph().c_str(), 0, kWidth, 0, 0, 0, kLineHeight);
    return static_cast<int32_t>(static_cast<float>(height) / kLineHeight);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Greedy breaking as the engine's layout does it (left-aligned, breaks at blanks, a word wider
// than the line on a line of its own, blanks around a break dropped), each advance from FreeType.
int32_t linesPeer(FT_Face face, const std::string& text) {
    const auto length = static_cast<int32_t>(text.size());
    int32_t lines = 0;
    int32_t start = 0;
    do {
        float reach = 0;
        int32_t lastBreak = -1;
        int32_t i = start;
        for (; i < length && reach <= kWidth; ++i) {
            if (isBlank(text[static_cast<size_t>(i)])) {
                lastBreak = i;
            }
            FT_Fixed advance = 0;
            FT_Get_Advance(face, FT_Get_Char_Index(face, static_cast<unsigned char>(text[static_cast<size_t>(i)])),
                           FT_LOAD_TARGET_LIGHT, &advance);
            reach += static_cast<float>((advance + 0x8000) >> 16);
        }
        for (; reach > kWidth && lastBreak < 0 && i < length; ++i) {
            if (isBlank(text[static_cast<size_t>(i)])) {
                lastBreak = i;
            }
        }
        int32_t next = length;
        if (reach > kWidth && lastBreak >= 0) {
            next = lastBreak > start ? lastBreak : start + 1;
        }
        while (next < length && isBlank(text[static_cast<size_t>(next)])) {
            ++next;
        }
        ++lines;
        start = next;
    } while (start < length);
    return lines;
}

// No window: the face renders its glyphs into pixels and makes no pictures, which measuring
// does not need.
struct OurFace {
    OurFace() : face((KEngineSystem::initialize(), kFontPath)) { face.setHeight(12); }
    KTrueText face;
};

void layoutHeightOurs(benchmark::State& state) {
    if (!std::filesystem::exists(kFontPath)) {
        state.SkipWithError("fonts-dejavu-core is not installed");
        return;
    }
    OurFace ours;
    int32_t lines = 0;
    for (auto _ : state) {
        lines = linesOurs(ours.face);
        benchmark::DoNotOptimize(lines);
    }
    FreeTypePeerFace peer(12 * 64);
    state.counters["lines"] = lines;
    state.counters["matches"] = peer.face != nullptr && lines == linesPeer(peer.face, paragraph()) ? 1 : 0;
}

void layoutHeightPeerFreeType(benchmark::State& state) {
    FreeTypePeerFace peer(12 * 64);
    if (peer.face == nullptr) {
        state.SkipWithError("fonts-dejavu-core is not installed");
        return;
    }
    int32_t lines = 0;
    for (auto _ : state) {
        lines = linesPeer(peer.face, paragraph());
        benchmark::DoNotOptimize(lines);
    }
    OurFace ours;
    state.counters["lines"] = lines;
    state.counters["matches"] = lines == linesOurs(ours.face) ? 1 : 0;
}

}  // namespace

BENCHMARK(layoutHeightOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(layoutHeightPeerFreeType)->Unit(benchmark::kMicrosecond);
VELLMARSH_BENCH_MAIN({"layoutHeightOurs", "layoutHeightPeerFreeType", 1.0, "FreeType"})
