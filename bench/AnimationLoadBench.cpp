// Loading one large key-frame animation (100 key frames, 50 mesh triangles) from its .anm text
// against reading its .bnm binary copy, both through the game's own readers on files on disk,
// as the first and every later run of the game do. "matches" is 1 when both give the same frames,
// corners and texture points.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "BenchRatio.h"
#include "game/scenes/AnimationFileFormat.h"
#include "game/scenes/CAnimation.h"

namespace {

constexpr int kLastFrame = 99;
constexpr int kTriangles = 50;

std::string MakeAnm() {
    std::mt19937 random(4357);
    const auto fraction = [&random] {
        return static_cast<double>(random() % 10000) / 10000.0;
    };
    char line[160];
    std::string text = std::to_string(kLastFrame) + "\n15\n";
    for (int frame = 0; frame <= kLastFrame; ++frame) {
        std::snprintf(line, sizeof line, "%.4f %.4f %.2f %.3f %.3f %.3f\n", fraction(), fraction(), fraction() * 360,
                      0.5 + fraction(), 0.5 + fraction(), fraction());
        text += line;
    }
    text += std::to_string(kTriangles) + "\n";
    for (int point = 0; point < kTriangles * 3 * (kLastFrame + 2); ++point) {
        std::snprintf(line, sizeof line, "%.4f %.4f\n", fraction(), fraction());
        text += line;
    }
    return text;
}

struct Files {
    Files() : folder(std::filesystem::temp_directory_path() / ("vellmarsh-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder);
        anm = (folder / "large.anm").string();
        bnm = (folder / "large.bnm").string();
        std::ofstream(anm, std::ios::binary) << MakeAnm();
        CAnimationCacheEntry data;
        CAnimation::ReadAnm(anm, data);
        CAnimation::WriteBnm(bnm, data);
    }
    ~Files() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    std::string anm;
    std::string bnm;
};

const Files& TheFiles() {
    static const Files files;
    return files;
}

bool SameData(const CAnimationCacheEntry& a, const CAnimationCacheEntry& b) {
    return Lark::WriteBnmBytes(a) == Lark::WriteBnmBytes(b);
}

// Compares with what the other form gives, and counts the size of the file read.
void Report(benchmark::State& state, const CAnimationCacheEntry& data, bool fromText) {
    CAnimationCacheEntry other;
    if (fromText) {
        CAnimation::ReadBnm(TheFiles().bnm, other);
    } else {
        CAnimation::ReadAnm(TheFiles().anm, other);
    }
    state.counters["matches"] = SameData(data, other) ? 1 : 0;
    state.SetLabel("text against our own binary cache: no outside peer");
    state.counters["bytes"] =
            static_cast<double>(std::filesystem::file_size(fromText ? TheFiles().anm : TheFiles().bnm));
}

void AnimationFromText(benchmark::State& state) {
    CAnimationCacheEntry data;
    for (auto _ : state) {
        data = {};
        benchmark::DoNotOptimize(CAnimation::ReadAnm(TheFiles().anm, data));
    }
    Report(state, data, true);
}

void AnimationFromBinary(benchmark::State& state) {
    CAnimationCacheEntry data;
    for (auto _ : state) {
        data = {};
        benchmark::DoNotOptimize(CAnimation::ReadBnm(TheFiles().bnm, data));
    }
    Report(state, data, false);
}

BENCHMARK(AnimationFromText)->Unit(benchmark::kMicrosecond);
BENCHMARK(AnimationFromBinary)->Unit(benchmark::kMicrosecond);

}  // namespace

VELLMARSH_BENCH_MAIN({"AnimationFromText", "AnimationFromBinary", 0, "our own binary cache (.bnm), not a peer"})
