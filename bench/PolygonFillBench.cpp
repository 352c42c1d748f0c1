// A star of 200 vertices (100 points, outer radius 700, inner 260, turned by 0.1 radians) about
// the middle of a 1024 x 768 screen, so that its points reach past every side: the scan-line fill
// that Graphics::FillPolygon runs (the spans alone, and the whole call drawing each span on the
// recording back end, whose log is emptied between iterations) against pixman rasterising the
// same outline as a fan of 200 triangles from the middle into a 1-bit mask of the screen. Both
// sample pixel centres. "pixels" is the area each side filled; "differing" counts the pixels the
// two disagree on and "matches" is 1 when every such pixel lies on a span's first or last column
// (an outline passing exactly through a pixel centre, which each rasteriser gives to a different
// side).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include "BenchRatio.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/graphics/ScanLineFill.h"
#include "support/FakeWindow.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr int32_t kPoints = 100;
const Lark::Rect kScreen{0, 0, kWidth, kHeight};

const std::vector<Lark::Point>& star() {
    static const std::vector<Lark::Point> points = [] {
        std::vector<Lark::Point> made;
        for (int32_t i = 0; i < 2 * kPoints; ++i) {
            const double radius = i % 2 == 0 ? 700.0 : 260.0;
            const double angle = 0.1 + i * 3.14159265358979323846 / kPoints;
            made.push_back(Lark::Point{static_cast<int32_t>(std::lround(512 + radius * std::cos(angle))),
                                       static_cast<int32_t>(std::lround(384 + radius * std::sin(angle)))});
        }
        return made;
    }();
    return points;
}

// One byte per pixel of the screen, 1 where filled.
using Coverage = std::vector<uint8_t>;

Coverage spansCoverage() {
    Coverage coverage(static_cast<size_t>(kWidth) * kHeight, 0);
    Lark::ScanLineFill fill;
    fill.Fill(star().data(), static_cast<int32_t>(star().size()), 0, 0, kScreen,
              [&coverage](std::span<const Lark::PixelSpan> spans) {
                  for (const Lark::PixelSpan& span : spans) {
                      std::memset(&coverage[static_cast<size_t>(span.y) * kWidth + static_cast<size_t>(span.left)], 1,
                                  static_cast<size_t>(span.count));
                  }
              });
    return coverage;
}

struct PixmanMask {
    PixmanMask()
        : bits(static_cast<size_t>(stride / 4) * kHeight, 0),
          image(pixman_image_create_bits(PIXMAN_a1, kWidth, kHeight, bits.data(), stride)) {
        const pixman_fixed_t cx = pixman_int_to_fixed(512);
        const pixman_fixed_t cy = pixman_int_to_fixed(384);
        const std::vector<Lark::Point>& points = star();
        for (size_t i = 0; i < points.size(); ++i) {
            const Lark::Point& a = points[i];
            const Lark::Point& b = points[(i + 1) % points.size()];
            triangles.push_back(pixman_triangle_t{{cx, cy},
                                                  {pixman_int_to_fixed(a.x), pixman_int_to_fixed(a.y)},
                                                  {pixman_int_to_fixed(b.x), pixman_int_to_fixed(b.y)}});
        }
    }
    ~PixmanMask() { pixman_image_unref(image); }
    PixmanMask(const PixmanMask&) = delete;
    PixmanMask& operator=(const PixmanMask&) = delete;

    void clear() { std::fill(bits.begin(), bits.end(), 0u); }
    void rasterise() { pixman_add_triangles(image, 0, 0, static_cast<int>(triangles.size()), triangles.data()); }
    Coverage coverage() const {
        Coverage out(static_cast<size_t>(kWidth) * kHeight, 0);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                const uint32_t word = bits[static_cast<size_t>(y) * (stride / 4) + static_cast<size_t>(x / 32)];
                out[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] = (word >> (x % 32)) & 1u;
            }
        }
        return out;
    }

    static constexpr int32_t stride = kWidth / 8;
    std::vector<uint32_t> bits;
    pixman_image_t* image;
    std::vector<pixman_triangle_t> triangles;
};

struct Agreement {
    int64_t ours = 0;
    int64_t peer = 0;
    int64_t differing = 0;
    bool onSpanEnds = true;
};

// Whether the pixel is the first or last filled pixel of its run in either coverage.
bool atRunEnd(const Coverage& coverage, int32_t x, int32_t y) {
    const auto filled = [&](int32_t column) {
        return column >= 0 && column < kWidth &&
               coverage[static_cast<size_t>(y) * kWidth + static_cast<size_t>(column)] != 0;
    };
    return filled(x) ? !filled(x - 1) || !filled(x + 1) : filled(x - 1) || filled(x + 1);
}

Agreement compare(const Coverage& ours, const Coverage& peer) {
    Agreement result;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const size_t at = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
            result.ours += ours[at];
            result.peer += peer[at];
            if (ours[at] != peer[at]) {
                ++result.differing;
                result.onSpanEnds = result.onSpanEnds && atRunEnd(ours, x, y);
            }
        }
    }
    return result;
}

const Agreement& agreement() {
    static const Agreement result = [] {
        PixmanMask mask;
        mask.rasterise();
        return compare(spansCoverage(), mask.coverage());
    }();
    return result;
}

void report(benchmark::State& state, bool ours) {
    const Agreement& result = agreement();
    state.counters["pixels"] = static_cast<double>(ours ? result.ours : result.peer);
    state.counters["differing"] = static_cast<double>(result.differing);
    state.counters["matches"] = result.onSpanEnds ? 1 : 0;
}

void BM_ScanLineSpans(benchmark::State& state) {
    Lark::ScanLineFill fill;
    int64_t pixels = 0;
    const Lark::ScanLineFill::SpanSink count = [&pixels](std::span<const Lark::PixelSpan> spans) {
        for (const Lark::PixelSpan& span : spans) {
            pixels += span.count;
        }
    };
    for (auto _ : state) {
        pixels = 0;
        fill.Fill(star().data(), static_cast<int32_t>(star().size()), 0, 0, kScreen, count);
        benchmark::DoNotOptimize(pixels);
    }
    report(state, true);
}

void BM_FillPolygonRecording(benchmark::State& state) {
    RecordingApp app(kWidth, kHeight);
    Lark::Graphics g(nullptr);
    g.SetColor(Lark::Color(200, 40, 40, 255));
    auto& target = static_cast<RecordingGraphic&>(*g.target->GetGraphic());
    for (auto _ : state) {
        g.FillPolygon(star().data(), static_cast<int32_t>(star().size()));
        state.PauseTiming();
        state.counters["lines"] = target.calls.count("drawLine");
        target.calls.clear();
        app.fakeWindow().calls.clear();
        state.ResumeTiming();
    }
    report(state, true);
}

void BM_PixmanTriangles(benchmark::State& state) {
    PixmanMask mask;
    for (auto _ : state) {
        state.PauseTiming();
        mask.clear();
        state.ResumeTiming();
        mask.rasterise();
        benchmark::ClobberMemory();
    }
    report(state, false);
}

}  // namespace

BENCHMARK(BM_ScanLineSpans)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillPolygonRecording)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanTriangles)->Unit(benchmark::kMicrosecond);
VELLMARSH_BENCH_MAIN({"BM_ScanLineSpans", "BM_PixmanTriangles", 1.0, "pixman triangles"})
