// Look-ups in a folder of 32,000 files through the folder archive (KEngineFiles::getFileInfo with
// no archive added): 1,000 random names as they are written on disk, the same names with the file
// name in another letter case, then with the folder's name too, and, as the peer, the system's own
// stat() of the names as written. "matches" is 1 when every look-up found its file with the size and time stat() gives.
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include "BenchRatio.h"
#include "engine/core/KEngineFiles.h"
#include "engine/core/KResourceInfo.h"

namespace {

constexpr int32_t kFiles = 32000;
constexpr int32_t kLookUps = 1000;

// The folder, made once per run in the temporary folder, and the names to look up.
struct Fixture {
    Fixture()
        : root(std::filesystem::temp_directory_path() / ("vellmarsh-bench-" + std::to_string(getpid()) + "-folder")) {
        std::filesystem::create_directories(root / "Images");
        for (int32_t i = 0; i < kFiles; ++i) {
            std::ofstream(root / "Images" / name(i), std::ios::binary) << std::string(static_cast<size_t>(i % 97), 'x');
        }
        std::mt19937 random(20240611);
        for (int32_t i = 0; i < kLookUps; ++i) {
            const std::string file = name(static_cast<int32_t>(random() % kFiles));
            std::string other = file;
            for (char& c : other) {
                if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
                    c = static_cast<char>(c ^ 0x20);
                }
            }
            written.push_back((root / "Images" / file).string());
            otherCaseName.push_back((root / "Images" / other).string());
            otherCase.push_back((root / "iMAGES" / other).string());
        }
        // A game's data folder was written long before it is read: the folder archive trusts
        // the listing of a folder only once the folder's last change lies two seconds back.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    static std::string name(int32_t index) {
        char text[64];
        std::snprintf(text, sizeof text, "Picture%05d.png", index);
        return text;
    }

    std::filesystem::path root;
    std::vector<std::string> written;
    std::vector<std::string> otherCaseName;
    std::vector<std::string> otherCase;
};

const Fixture& fixture() {
    static const Fixture made;
    return made;
}

// Every name found with the size and time the system gives for the name as written.
bool allFound(const std::vector<std::string>& names) {
    const Fixture& made = fixture();
    for (size_t i = 0; i < names.size(); ++i) {
        KResourceInfo info;
        struct stat status {};
        if (!KEngineFiles::getFileInfo(names[i], info) || stat(made.written[i].c_str(), &status) != 0 ||
            info.size != static_cast<uint32_t>(status.st_size) || info.modificationTime != status.st_mtime ||
            info.isFolder || info.inArchive) {
            return false;
        }
    }
    return true;
}

void lookUp(benchmark::State& state, const std::vector<std::string>& names) {
    int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string& name : names) {
            KResourceInfo info;
            found += KEngineFiles::getFileInfo(name, info) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kLookUps);
    state.counters["matches"] = found == kLookUps && allFound(names) ? 1 : 0;
}

void folderLookUpWrittenCase(benchmark::State& state) {
    lookUp(state, fixture().written);
}

void folderLookUpOtherCaseName(benchmark::State& state) {
    lookUp(state, fixture().otherCaseName);
}

void folderLookUpOtherCase(benchmark::State& state) {
    lookUp(state, fixture().otherCase);
}

void folderLookUpPeerStat(benchmark::State& state) {
    const Fixture& made = fixture();
    int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string& name : made.written) {
            struct stat status {};
            found += stat(name.c_str(), &status) == 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kLookUps);
    state.counters["matches"] = found == kLookUps && allFound(made.written) ? 1 : 0;
}

}  // namespace

BENCHMARK(folderLookUpWrittenCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(folderLookUpOtherCaseName)->Unit(benchmark::kMicrosecond);
BENCHMARK(folderLookUpOtherCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(folderLookUpPeerStat)->Unit(benchmark::kMicrosecond);
VELLMARSH_BENCH_MAIN({"folderLookUpWrittenCase", "folderLookUpPeerStat", 1.0, "stat()"},
                     {"folderLookUpOtherCaseName", "folderLookUpPeerStat", 0,
                      "stat() of the name as written: does less work"},
                     {"folderLookUpOtherCase", "folderLookUpPeerStat", 0,
                      "stat() of the name as written: does less work"})
