// The game's text layout over a monospaced image font (10 pixels a character) on the recording
// back end with its logging muted: DrawWordWrappedText of a 2,000-character paragraph 800 pixels
// wide (aim: "aim_us" 200 microseconds a call), and DrawJustifiedText of the same paragraph at
// 60 % revealed, once its layout is cached (the call every frame makes). No library lays out the
// same way, so each figure is printed against its aim. "lines" is the line count and "matches" is
// 1 when it equals the count found by breaking the words greedily at the same width.
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchParagraph.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/text/GameJustifiedText.h"
#include "game/app/text/GameMarkupText.h"
#include "support/CallLog.h"
#include "support/MonoImageFont.h"
#include "support/RecordingApp.h"

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kSpacing = 20;
constexpr double kAimMicroseconds = 200;

const std::u16string& Paragraph() {
    static const std::u16string text = Lark::WidenString(makeBenchParagraph(2000));
    return text;
}

// Lines of the greedy break: words joined by one blank while the line fits the width.
int32_t GreedyLines(Lark::ImageFont& font) {
    std::vector<std::u16string> words;
    std::u16string word;
    for (const char16_t c : Paragraph() + u" ") {
        if (c == u' ') {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    int32_t count = 0;
    std::u16string line;
    for (const std::u16string& next : words) {
        if (count > 0 && font.StringWidth(line + u" " + next) <= kWidth) {
            line += u" " + next;
        } else {
            line = next;
            ++count;
        }
    }
    return count;
}

struct Scene {
    RecordingApp app;
    MonoImageFont mono{&app};
    Lark::Graphics g{nullptr};
};

void WordWrapped(benchmark::State& state) {
    Scene scene;
    const CallLogMute mute;
    int32_t height = 0;
    for (auto _ : state) {
        height = Lark::DrawWordWrappedText(scene.mono.get(), &scene.g, Lark::Rect{0, 0, kWidth, 10000}, Paragraph(),
                                           kSpacing, -1, nullptr, -1, nullptr);
        benchmark::DoNotOptimize(height);
    }
    // The height spans the lines less one spacing, plus the first line's ascent and last descent.
    const int32_t lines = (height - MonoImageFont::kHeight) / kSpacing + 1;
    state.counters["lines"] = lines;
    state.counters["matches"] = lines == GreedyLines(*scene.mono.get()) ? 1 : 0;
    state.counters["aim_us"] = kAimMicroseconds;
}

void JustifiedCached(benchmark::State& state) {
    Scene scene;
    const CallLogMute mute;
    Lark::gJustifiedTextCache = {};
    int32_t lines = Lark::DrawJustifiedText(nullptr, Paragraph(), 0, 0, kSpacing, kWidth, scene.mono.get(), 60);
    for (auto _ : state) {
        lines = Lark::DrawJustifiedText(&scene.g, Paragraph(), 0, 0, kSpacing, kWidth, scene.mono.get(), 60);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = lines;
    state.counters["matches"] = lines == GreedyLines(*scene.mono.get()) ? 1 : 0;
    Lark::gJustifiedTextCache = {};
}

}  // namespace

BENCHMARK(WordWrapped)->Unit(benchmark::kMicrosecond);
BENCHMARK(JustifiedCached)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
