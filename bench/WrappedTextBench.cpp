// Graphics::DrawWrappedText of a 2,000-character paragraph 400 pixels wide in DejaVu Sans at 12
// points, on the recording back end (its logs emptied between iterations), with the text
// encodings the application sets at start. No library lays out the same way, so the figure is
// printed against its aim: "aim_us" is 200 microseconds. "Layout" only measures; "Draw" also hands
// every line to the face, which draws its glyphs into the recording glyph batch, and "Recording
// alone" hands the same number of quads ("quads") straight to a recording batch: the share of the
// drawing time that is the recording back end's logging. "lines" is the line count of the layout
// and "matches" is 1 when it equals the count found by breaking the words greedily with
// LarkFont::StringWidth.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchParagraph.h"
#include "BenchTextState.h"
#include "FreeTypePeerFace.h"
#include "engine/core/KTextFace.h"
#include "engine/core/text/GlyphBatch.h"
#include "engine/render/KBatch.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "support/FakeWindow.h"
#include "support/RecordingApp.h"
#include "support/RecordingBatch.h"

namespace {

constexpr int32_t kWidth = 400;
constexpr double kAimMicroseconds = 200;

const std::u16string& paragraph() {
    static const std::u16string text = Lark::WidenString(makeBenchParagraph(2000));
    return text;
}

struct Scene {
    Scene() {
        font.SetSize(12);
        g.SetFont(&font);
        g.SetColor(Lark::Color(20, 20, 20, 255));
    }

    int32_t lines() {
        const int32_t lineHeight = font.GetTextFace()->getHeight();
        return lineHeight > 0 ? g.GetWrappedTextHeight(paragraph(), kWidth, -1, -1) / lineHeight : 0;
    }

    int32_t greedyLines() {
        std::vector<std::u16string> words;
        Lark::SplitTokens(paragraph(), words, u"");
        int32_t count = 0;
        std::u16string line;
        for (const std::u16string& word : words) {
            if (count > 0 && font.StringWidth(line + u" " + word) <= kWidth) {
                line += u" " + word;
            } else {
                line = word;
                ++count;
            }
        }
        return count;
    }

    int32_t quads() const {
        const auto* batch = static_cast<const RecordingBatch*>(GlyphBatch::peek());
        return batch != nullptr ? batch->calls.count("addBlendedScaled") : 0;
    }

    void clearLogs() {
        if (auto* batch = static_cast<RecordingBatch*>(GlyphBatch::peek())) {
            batch->calls.clear();
        }
        app.fakeWindow().calls.clear();
    }

    RecordingApp app;
    BenchTextState text;
    Lark::LarkFont font{Lark::WidenString(kBenchFontPath)};
    Lark::Graphics g{nullptr};
};

bool fontMissing(benchmark::State& state) {
    if (std::filesystem::exists(kBenchFontPath)) {
        return false;
    }
    state.SkipWithError("fonts-dejavu-core is not installed");
    return true;
}

void report(benchmark::State& state, Scene& scene) {
    const int32_t lines = scene.lines();
    state.counters["lines"] = lines;
    state.counters["matches"] = lines > 0 && lines == scene.greedyLines() ? 1 : 0;
    state.counters["aim_us"] = kAimMicroseconds;
}

void BM_WrappedTextLayout(benchmark::State& state) {
    if (fontMissing(state)) {
        return;
    }
    Scene scene;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.g.DrawWrappedText(paragraph(), 10, 10, kWidth, -1, -1, false));
    }
    report(state, scene);
}

void BM_WrappedTextDraw(benchmark::State& state) {
    if (fontMissing(state)) {
        return;
    }
    Scene scene;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.g.DrawWrappedText(paragraph(), 10, 10, kWidth, -1, -1, true));
        state.PauseTiming();
        state.counters["quads"] = scene.quads();
        scene.clearLogs();
        state.ResumeTiming();
    }
    report(state, scene);
}

void BM_RecordingAlone(benchmark::State& state) {
    if (fontMissing(state)) {
        return;
    }
    Scene scene;
    scene.g.DrawWrappedText(paragraph(), 10, 10, kWidth, -1, -1, true);
    const int32_t quads = scene.quads();
    scene.clearLogs();
    KBatch* const batch = GlyphBatch::get();
    for (auto _ : state) {
        for (int32_t i = 0; i < quads; ++i) {
            batch->addBlendedScaled(0, 0, 7, 15, static_cast<float>(i % 400), static_cast<float>(i / 60), 1, 1, 0, 0);
        }
        state.PauseTiming();
        scene.clearLogs();
        state.ResumeTiming();
    }
    state.counters["quads"] = quads;
}

}  // namespace

BENCHMARK(BM_WrappedTextLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WrappedTextDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordingAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
