// 1,000 random look-ups and loads in a zip of 3,000 entries of 16 KB: through KEngineFiles against
// minizip's own unzLocateFile and read. "matches" is 1 when both read the same bytes. The program
// runs without TZ, as on a player's machine (glibc then consults /etc/localtime for local times);
// zipFileInfoOurs checks every time getFileInfo answers against mktime of minizip's own date.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <unzip.h>
#include <zip.h>

#include "BenchRatio.h"
#include "engine/core/KEngineFiles.h"
#include "engine/core/KResourceInfo.h"

namespace {

// Builds one zip with minizip, then times the engine's file registry and minizip on the same list
// of names, for whole loads and for look-ups alone, plus the engine's info query by itself. The
// benchmarks share one fixture, created on first use before a timed loop starts. Loads are
// compared by a checksum, look-ups by the number of names found, and these checks run after the
// timed loop so that they cost no measured time.
constexpr int kEntries = 3000;
constexpr int kLookUps = 1000;
constexpr size_t kEntrySize = 16 * 1024;

// Spreads the entries over 37 folders: index 40 gives 40 % 37 = 3, so
// images/set03/Picture0040.png.
std::string entryName(int index) {
    char name[64];
    std::snprintf(name, sizeof name, "images/set%02d/Picture%04d.png", index % 37, index);
    return name;
}

// The archive, made once per run in the temporary folder, and the names to look up.
struct Fixture {
    Fixture() {
        unsetenv("TZ");
        path = (std::filesystem::temp_directory_path() / ("vellmarsh-bench-" + std::to_string(getpid()) + ".zip"))
                       .string();
        // The fixed seed gives the same contents and names in each run. The names are drawn from
        // this generator after the contents, so changing kEntries or kEntrySize also changes which
        // names are looked up.
        std::mt19937 random(20240611);
        zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
        std::string data(kEntrySize, '\0');
        for (int i = 0; i < kEntries; ++i) {
            for (size_t k = 0; k < data.size(); ++k) {
                // Only the sixteen letters a to p occur, so deflate can shrink the entry and a
                // load has real decompression to do.
                data[k] = static_cast<char>('a' + random() % 16);
            }
            zip_fileinfo info{};
            info.tmz_date.tm_year = 2024;
            info.tmz_date.tm_mday = 1;
            zipOpenNewFileInZip(zip, entryName(i).c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1);
            zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size()));
            zipCloseFileInZip(zip);
        }
        // Closing writes the central directory, which a reader needs to find the entries, so it
        // must come before addArchive.
        zipClose(zip, nullptr);
        for (int i = 0; i < kLookUps; ++i) {
            names.push_back(entryName(static_cast<int>(random() % kEntries)));
        }
        KEngineFiles::addArchive(path, 0, nullptr);
    }
    ~Fixture() { std::filesystem::remove(path); }

    std::string path;
    std::vector<std::string> names;
};

const Fixture& fixture() {
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static keeps the archive from being built and registered again.
    static const Fixture made;
    return made;
}

// Samples every 97th byte, so that checking costs little beside loading: 16,384 bytes give 169
// samples, the last at offset 16,296. The multiplication makes the result depend on the order of
// the files, and unsigned overflow simply wraps.
uint64_t mix(uint64_t sum, const uint8_t* data, uint32_t size) {
    for (uint32_t i = 0; i < size; i += 97) {
        sum = sum * 1099511628211u + data[i];
    }
    return sum + size;
}

uint64_t loadOurs(const std::vector<std::string>& names) {
    uint64_t sum = 0;
    for (const std::string& name : names) {
        uint8_t* data = nullptr;
        uint32_t size = 0;
        if (KEngineFiles::loadFile(name, data, size)) {
            sum = mix(sum, data, size);
            delete[] data;
        }
    }
    return sum;
}

uint64_t loadPeer(unzFile zip, const std::vector<std::string>& names) {
    uint64_t sum = 0;
    std::vector<uint8_t> buffer;
    for (const std::string& name : names) {
        unz_file_info info{};
        // Locating makes the entry current, and the next two calls work on the current entry, so
        // the order matters. The 2 asks for a comparison that ignores case. An entry that fails
        // here adds nothing to the sum.
        if (unzLocateFile(zip, name.c_str(), 2) != UNZ_OK ||
            unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(zip) != UNZ_OK) {
            continue;
        }
        buffer.assign(info.uncompressed_size, 0);
        const int read = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        // Closing reports a CRC mismatch once the entry has been read to its end, so the bytes
        // count only if both the close and the length are right. A read error is negative and
        // cannot equal the size.
        if (unzCloseCurrentFile(zip) == UNZ_OK && read == static_cast<int>(buffer.size())) {
            sum = mix(sum, buffer.data(), static_cast<uint32_t>(buffer.size()));
        }
    }
    return sum;
}

uint64_t peerReference() {
    static const uint64_t reference = [] {
        unzFile zip = unzOpen(fixture().path.c_str());
        const uint64_t sum = loadPeer(zip, fixture().names);
        unzClose(zip);
        return sum;
    }();
    return reference;
}

void zipLoadOurs(benchmark::State& state) {
    const Fixture& made = fixture();
    uint64_t sum = 0;
    for (auto _ : state) {
        sum = loadOurs(made.names);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["matches"] = sum == peerReference() ? 1 : 0;
}

void zipLoadPeerMinizip(benchmark::State& state) {
    const Fixture& made = fixture();
    unzFile zip = unzOpen(made.path.c_str());
    uint64_t sum = 0;
    for (auto _ : state) {
        sum = loadPeer(zip, made.names);
        benchmark::DoNotOptimize(sum);
    }
    unzClose(zip);
    state.counters["matches"] = sum == loadOurs(made.names) ? 1 : 0;
}

// Look-ups alone: the registry's info query against unzLocateFile.
void zipLookUpOurs(benchmark::State& state) {
    const Fixture& made = fixture();
    int64_t found = 0;
    for (auto _ : state) {
        // Starts again in each pass, so the check after the loop compares one pass with kLookUps,
        // not the total of them.
        found = 0;
        for (const std::string& name : made.names) {
            KResourceInfo info;
            found += KEngineFiles::getFileInfo(name, info) ? 1 : 0;
        }
    }
    state.counters["matches"] = found == kLookUps ? 1 : 0;
}

void zipLookUpPeerMinizip(benchmark::State& state) {
    const Fixture& made = fixture();
    unzFile zip = unzOpen(made.path.c_str());
    int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string& name : made.names) {
            found += unzLocateFile(zip, name.c_str(), 2) == UNZ_OK ? 1 : 0;
        }
    }
    unzClose(zip);
    state.counters["matches"] = found == kLookUps ? 1 : 0;
}

// The entry's local date as minizip reads it, in seconds through mktime.
int64_t peerTime(unzFile zip, const std::string& name) {
    unz_file_info info{};
    if (unzLocateFile(zip, name.c_str(), 2) != UNZ_OK ||
        unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return -1;
    }
    std::tm fields{};
    fields.tm_sec = static_cast<int>(info.tmu_date.tm_sec);
    fields.tm_min = static_cast<int>(info.tmu_date.tm_min);
    fields.tm_hour = static_cast<int>(info.tmu_date.tm_hour);
    fields.tm_mday = static_cast<int>(info.tmu_date.tm_mday);
    fields.tm_mon = static_cast<int>(info.tmu_date.tm_mon);
    // minizip gives the full year but counts months from 0, as std::tm does, so only the year is
    // shifted: 2024 becomes 124.
    fields.tm_year = static_cast<int>(info.tmu_date.tm_year) - 1900;
    // A negative value lets mktime decide from the time zone's rules whether summer time applied
    // on that date.
    fields.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&fields));
}

// The registry's info query alone, sizes and times checked against minizip's and mktime's.
void zipFileInfoOurs(benchmark::State& state) {
    const Fixture& made = fixture();
    // Allocated before the loop, so that the timing leaves this out; afterwards the elements hold
    // the last pass's answers, which are the ones checked.
    std::vector<KResourceInfo> infos(made.names.size());
    for (auto _ : state) {
        for (size_t i = 0; i < made.names.size(); ++i) {
            KEngineFiles::getFileInfo(made.names[i], infos[i]);
        }
        benchmark::DoNotOptimize(infos.data());
    }
    state.SetItemsProcessed(state.iterations() * kLookUps);
    unzFile zip = unzOpen(made.path.c_str());
    bool agree = true;
    for (size_t i = 0; i < made.names.size(); ++i) {
        agree = agree && infos[i].size == kEntrySize && infos[i].modificationTime == peerTime(zip, made.names[i]);
    }
    unzClose(zip);
    state.counters["matches"] = agree ? 1 : 0;
}

}  // namespace

BENCHMARK(zipLoadOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(zipLoadPeerMinizip)->Unit(benchmark::kMillisecond);
BENCHMARK(zipLookUpOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(zipLookUpPeerMinizip)->Unit(benchmark::kMicrosecond);
BENCHMARK(zipFileInfoOurs)->Unit(benchmark::kMicrosecond);
VELLMARSH_BENCH_MAIN({"zipLoadOurs", "zipLoadPeerMinizip", 1.0, "minizip"},
                     {"zipLookUpOurs", "zipLookUpPeerMinizip", 1.0, "minizip"})
