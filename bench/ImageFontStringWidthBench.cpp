// The widths of 10,000 lines of 80 characters (letters, digits, blanks and punctuation) in the
// image font that make_fonts rendered from DejaVu Sans at 16 pixels: ImageFont::StringWidth
// (page look-ups of each glyph's advance and of its kerning with the previous one) against
// stb_truetype's advance and kerning look-ups on the same face, each rounded to whole pixels as
// the font's glyphs were. "width" is the sum of all widths each side measured, "equal_lines" the
// share of lines both measure alike, and "matches" is 1 when every line does.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <stb_truetype.h>

#include "BenchLines.h"
#include "BenchRatio.h"
#include "demo/demogen/FontFiles.h"
#include "framework/ui/fonts/FontData.h"
#include "framework/ui/fonts/ImageFont.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"

namespace {

constexpr int32_t kPixels = 16;

// The font's sheet is a picture of the recording back end, of the size of its file.
struct OurFont {
    const RecordingGraphic::RealSizes realSizes;
    RecordingApp app;
    Lark::ImageFont font{&app, std::string(VELLMARSH_GENERATED_FONTS) + "/simplefont.txt"};

    bool ready() const { return font.GetFontData().IsInitialized(); }
    std::vector<int32_t> widths() {
        return measureBenchLines([this](const std::u16string& line) { return font.StringWidth(line); });
    }
};

struct PeerFont {
    PeerFont() {
        std::ifstream file(demogen::findFontFile("DejaVuSans.ttf"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        loaded = !bytes.empty() && stbtt_InitFont(&info, reinterpret_cast<const unsigned char*>(bytes.data()), 0) != 0;
        scale = loaded ? stbtt_ScaleForMappingEmToPixels(&info, kPixels) : 0.0f;
    }

    int32_t pixels(int32_t fontUnits) const { return static_cast<int32_t>(std::lround(fontUnits * scale)); }
    int32_t width(const std::u16string& line) const {
        int32_t total = 0;
        char16_t previous = 0;
        for (const char16_t c : line) {
            int advance = 0;
            int bearing = 0;
            stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
            total += pixels(advance);
            if (previous != 0) {
                total += pixels(stbtt_GetCodepointKernAdvance(&info, previous, c));
            }
            previous = c;
        }
        return total;
    }
    std::vector<int32_t> widths() const {
        return measureBenchLines([this](const std::u16string& line) { return width(line); });
    }

    std::string bytes;
    stbtt_fontinfo info{};
    bool loaded = false;
    float scale = 0;
};

void report(benchmark::State& state, const std::vector<int32_t>& own, const std::vector<int32_t>& other) {
    int64_t total = 0;
    int32_t equal = 0;
    for (size_t i = 0; i < own.size(); ++i) {
        total += own[i];
        equal += own[i] == other[i] ? 1 : 0;
    }
    state.counters["width"] = static_cast<double>(total);
    state.counters["equal_lines"] = static_cast<double>(equal) / static_cast<double>(own.size());
    state.counters["matches"] = equal == static_cast<int32_t>(own.size()) ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(benchLines().size()));
}

void BM_ImageFontStringWidth(benchmark::State& state) {
    OurFont ours;
    if (!ours.ready()) {
        state.SkipWithError("the generated font did not load");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
                sumBenchLines([&](const std::u16string& line) { return ours.font.StringWidth(line); }));
    }
    report(state, ours.widths(), PeerFont().widths());
}

void BM_StbTrueTypeAdvanceAndKerning(benchmark::State& state) {
    const PeerFont peer;
    if (!peer.loaded) {
        state.SkipWithError("fonts-dejavu-core is not installed");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(sumBenchLines([&](const std::u16string& line) { return peer.width(line); }));
    }
    report(state, peer.widths(), OurFont().widths());
}

}  // namespace

BENCHMARK(BM_ImageFontStringWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbTrueTypeAdvanceAndKerning)->Unit(benchmark::kMillisecond);
VELLMARSH_BENCH_MAIN({"BM_ImageFontStringWidth", "BM_StbTrueTypeAdvanceAndKerning", 1.0, "stb_truetype"})
