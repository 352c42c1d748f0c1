// The widths of 10,000 lines of 80 characters (letters, digits, blanks and punctuation) in DejaVu
// Sans at 12 points, 96 dots per inch: LarkFont::StringWidth (KTrueText's cached advances, summed
// whole) against SDL2_ttf's TTF_SizeUNICODE on the same face (shaped, kerned, hinted). "width" is
// the sum of all widths each side measured; "within_2pct" is the share of lines on which the two
// differ by at most 2 percent, and "matches" is 1 when that holds for every line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include "BenchLines.h"
#include "BenchRatio.h"
#include "FreeTypePeerFace.h"
#include "engine/core/KEngineText.h"
#include "engine/core/text/GlyphBatch.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/LarkFont.h"
#include "support/RecordingApp.h"

namespace {

constexpr int32_t kPoints = 12;

// The destructor's body runs before the members go, so the glyph batch is released while the font
// and the application still exist. The application is declared first and therefore also outlives
// the font.
struct OurFont {
    OurFont() { font.SetSize(kPoints); }
    ~OurFont() {
        GlyphBatch::release();
        KEngineText::restoreTextDefaults();
    }
    OurFont(const OurFont&) = delete;
    OurFont& operator=(const OurFont&) = delete;

    // Returns one width per line. Both fonts are measured through the same helper, which lets
    // report compare them index by index.
    std::vector<int32_t> widths() {
        return measureBenchLines([this](const std::u16string& line) { return font.StringWidth(line); });
    }

    RecordingApp app;
    Lark::LarkFont font{Lark::WidenString(kBenchFontPath)};
};

struct PeerFont {
    PeerFont() {
        TTF_Init();
        // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels per em. The result is null if
        // the face cannot be opened.
        font = TTF_OpenFontDPI(kBenchFontPath, kPoints, 96, 96);
    }
    ~PeerFont() {
        // The face must be closed before TTF_Quit shuts the library down.
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
        TTF_Quit();
    }
    PeerFont(const PeerFont&) = delete;
    PeerFont& operator=(const PeerFont&) = delete;

    int32_t width(const std::u16string& line) const {
        int w = 0;
        int h = 0;
        // The cast works because both types are 16-bit units and c_str ends the text with the zero
        // that SDL_ttf looks for. The height is not used.
        TTF_SizeUNICODE(font, reinterpret_cast<const Uint16*>(line.c_str()), &w, &h);
        return w;
    }
    std::vector<int32_t> widths() const {
        return measureBenchLines([this](const std::u16string& line) { return width(line); });
    }

    TTF_Font* font = nullptr;
};

// Both vectors must have the same length and line order. The width counter sums only the first
// one, the side being timed.
void report(benchmark::State& state, const std::vector<int32_t>& own, const std::vector<int32_t>& other) {
    int64_t total = 0;
    int32_t close = 0;
    for (size_t i = 0; i < own.size(); ++i) {
        total += own[i];
        // The allowance is a fiftieth of the wider width, rounded down. For 640 it is 12 pixels,
        // so 630 counts as close and 625 does not; below 50 pixels the widths must be equal.
        close += std::abs(own[i] - other[i]) <= std::max(own[i], other[i]) / 50 ? 1 : 0;
    }
    state.counters["width"] = static_cast<double>(total);
    state.counters["within_2pct"] = static_cast<double>(close) / static_cast<double>(own.size());
    state.counters["matches"] = close == static_cast<int32_t>(own.size()) ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(benchLines().size()));
}

void BM_LarkFontStringWidth(benchmark::State& state) {
    // Checked before OurFont is built, as the font file is needed by both sides.
    if (!std::filesystem::exists(kBenchFontPath)) {
        state.SkipWithError("fonts-dejavu-core is not installed");
        return;
    }
    std::vector<int32_t> widths;
    {
        // This block ends the font's life, and with it the shared glyph state, before the peer is
        // opened. The widths for the comparison are taken after the timed loop but still inside
        // the block.
        OurFont ours;
        for (auto _ : state) {
            benchmark::DoNotOptimize(
                    sumBenchLines([&](const std::u16string& line) { return ours.font.StringWidth(line); }));
        }
        widths = ours.widths();
    }
    report(state, widths, PeerFont().widths());
}

void BM_SdlTtfSizeUnicode(benchmark::State& state) {
    std::vector<int32_t> widths;
    {
        PeerFont peer;
        if (peer.font == nullptr) {
            state.SkipWithError("fonts-dejavu-core is not installed");
            return;
        }
        for (auto _ : state) {
            benchmark::DoNotOptimize(sumBenchLines([&](const std::u16string& line) { return peer.width(line); }));
        }
        widths = peer.widths();
    }
    // The peer is already closed here. The tolerance is symmetric, so swapping the sides leaves
    // within_2pct and matches unchanged.
    report(state, widths, OurFont().widths());
}

}  // namespace

BENCHMARK(BM_LarkFontStringWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlTtfSizeUnicode)->Unit(benchmark::kMillisecond);
VELLMARSH_BENCH_MAIN({"BM_LarkFontStringWidth", "BM_SdlTtfSizeUnicode", 1.0, "SDL2_ttf"})
