// Loading the image font that make_fonts rendered from DejaVu Sans at 16 pixels (95 glyphs on one
// sheet): the font descriptor read and run by ImageFont against the described-font XML of the same
// glyphs read by LarkFont (the framework's XML reader, the sheet through the image cache). Each
// loads and decodes the sheet every time. "matches" is 1 when both give every glyph the same
// advance.
#include <string>

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/FontData.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/ImageCache.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"

namespace {

const std::string kFolder = VELLMARSH_GENERATED_FONTS;

bool sameAdvances(Lark::ImageFont& image, Lark::LarkFont& described) {
    if (!image.GetFontData().IsInitialized() || described.GetTextFace() == nullptr) {
        return false;
    }
    for (char16_t c = 32; c < 127; ++c) {
        if (c != u'\\' && image.CharWidth(c) != described.CharWidth(c)) {
            return false;
        }
    }
    return true;
}

void reportMatch(benchmark::State& state, RecordingApp& app) {
    Lark::ImageFont image(&app, kFolder + "/simplefont.txt");
    Lark::LarkFont described(Lark::WidenString(kFolder + "/simplefont.xml"));
    state.counters["matches"] = sameAdvances(image, described) ? 1 : 0;
    state.SetLabel("both ours: no outside peer");
}

// The pictures of the recording back end take the sizes of their files, which the descriptor's
// rectangles are checked against.
void BM_ImageFontDescriptorLoad(benchmark::State& state) {
    const RecordingGraphic::RealSizes realSizes;
    RecordingApp app;
    for (auto _ : state) {
        Lark::ImageFont font(&app, kFolder + "/simplefont.txt");
        benchmark::DoNotOptimize(font.GetAscent());
    }
    reportMatch(state, app);
}

void BM_LarkFontDescribedXmlLoad(benchmark::State& state) {
    const RecordingGraphic::RealSizes realSizes;
    RecordingApp app;
    for (auto _ : state) {
        {
            Lark::LarkFont font(Lark::WidenString(kFolder + "/simplefont.xml"));
            benchmark::DoNotOptimize(font.GetTextFace());
        }
        app.GetImageCache()->Purge(true);
    }
    reportMatch(state, app);
}

}  // namespace

BENCHMARK(BM_ImageFontDescriptorLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LarkFontDescribedXmlLoad)->Unit(benchmark::kMicrosecond);
VELLMARSH_BENCH_MAIN({"BM_ImageFontDescriptorLoad", "BM_LarkFontDescribedXmlLoad", 0,
                      "our own LarkFont XML reader: both ours"})
