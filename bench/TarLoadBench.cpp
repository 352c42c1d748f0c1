// Loading every entry of a tar archive of 2,000, 8,000 and 32,000 files of 1 KB (written by GNU
// tar), against the zip archive loading every entry of a zip of the same files stored without
// compression (written by minizip's writer), both through their KResourceArchive. The entries are
// asked for in archive order; items_per_second counts entries, so the two rates compare the time
// per entry. "matches" is 1 when both read the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include "BenchRatio.h"
#include "engine/core/archive/KResourceArchiveTar.h"
#include "engine/core/archive/KResourceArchiveZip.h"

namespace {

// Exactly two 512-byte tar blocks, so the data needs no padding in the archive.
constexpr size_t kEntrySize = 1024;

// The files, written once per count into a temporary folder, and both archives of them.
struct Fixture {
    // Writes the files, then packs them twice. The folder name carries the process id and the
    // count, so the three sizes can exist side by side.
    explicit Fixture(int32_t count)
        : root(std::filesystem::temp_directory_path() /
               ("vellmarsh-bench-" + std::to_string(getpid()) + "-tar-" + std::to_string(count))) {
        std::filesystem::create_directories(root / "data");
        // Seeded with the count, so a given size has the same contents in every run.
        std::mt19937 random(static_cast<uint32_t>(count));
        std::string bytes(kEntrySize, '\0');
        for (int32_t i = 0; i < count; ++i) {
            char name[64];
            // Five digits hold the largest index, 31999, and keep all names the same length. The
            // path is relative to root and serves as file name, zip entry name and lookup key
            // alike.
            std::snprintf(name, sizeof name, "data/entry%05d.bin", i);
            for (char& byte : bytes) {
                byte = static_cast<char>(random());
            }
            std::ofstream(root / name, std::ios::binary) << bytes;
            names.emplace_back(name);
        }
        tarPath = (root / "archive.tar").string();
        zipPath = (root / "archive.zip").string();
        // Changing to root with -C makes the tar's names start with "data/", the same as those in
        // the zip. The zip is written only if tar exits with 0.
        const std::string command = "tar --format=ustar -cf '" + tarPath + "' -C '" + root.string() + "' data";
        made = std::system(command.c_str()) == 0 && writeZip();
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    // After a first failure the short-circuits skip the remaining entries, but the loop still runs
    // through and the archive is still closed.
    bool writeZip() const {
        zipFile zip = zipOpen(zipPath.c_str(), APPEND_STATUS_CREATE);
        if (zip == nullptr) {
            return false;
        }
        bool written = true;
        for (const std::string& name : names) {
            std::ifstream in(root / name, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            zip_fileinfo info{};
            // A fixed date is enough for the entry headers. The month stays 0, which is January in
            // this structure.
            info.tmz_date.tm_year = 2024;
            info.tmz_date.tm_mday = 1;
            written = written &&
                      zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0) == ZIP_OK;
            written = written &&
                      zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK &&
                      zipCloseFileInZip(zip) == ZIP_OK;
        }
        // The close stands first in the condition so that it runs even when an entry failed.
        return zipClose(zip, nullptr) == ZIP_OK && written;
    }

    std::filesystem::path root;
    std::vector<std::string> names;
    std::string tarPath;
    std::string zipPath;
    bool made = false;
};

// Builds a fixture on first use and keeps it until the process exits, when its folder is removed.
// Both benchmarks of a count, and repeated calls by the library while it settles the number of
// iterations, share the same files.
const Fixture& fixture(int32_t count) {
    static std::map<int32_t, std::unique_ptr<Fixture>> made;
    std::unique_ptr<Fixture>& slot = made[count];
    if (!slot) {
        slot = std::make_unique<Fixture>(count);
    }
    return *slot;
}

// Each loaded array belongs to the caller and is freed here. An entry that fails to load adds
// nothing, so the sum then differs from that of a complete pass.
uint64_t loadEvery(KResourceArchive& archive, const std::vector<std::string>& names) {
    uint64_t sum = 0;
    for (const std::string& name : names) {
        uint8_t* data = nullptr;
        uint32_t size = 0;
        if (!archive.loadFile(name, data, size)) {
            continue;
        }
        // A step of 61 takes offsets 0, 61, up to 976, which is 17 of 1,024 bytes, so the check
        // costs little beside the load. Multiplying before each addition makes the order count;
        // overflow simply wraps.
        for (uint32_t i = 0; i < size; i += 61) {
            sum = sum * 1099511628211u + data[i];
        }
        sum += size;
        delete[] data;
    }
    return sum;
}

// openArchive returns 0 on success. A failure gives the sum 0, which loadEveryEntry does not
// accept as a match.
uint64_t loadEveryFromZip(const Fixture& made) {
    KResourceArchiveZip zip;
    return zip.openArchive(made.zipPath.c_str(), 0, nullptr) == 0 ? loadEvery(zip, made.names) : 0;
}

uint64_t loadEveryFromTar(const Fixture& made) {
    KResourceArchiveTar tar;
    return tar.openArchive(made.tarPath.c_str(), 0, nullptr) == 0 ? loadEvery(tar, made.names) : 0;
}

// The type chooses the reader, the member pointer its archive file, and the function the other
// format's pass used for comparison.
template <class Archive>
void loadEveryEntry(benchmark::State& state, const std::string Fixture::*path, uint64_t (*other)(const Fixture&)) {
    const auto count = static_cast<int32_t>(state.range(0));
    const Fixture& made = fixture(count);
    Archive archive;
    // Opening happens before the timed loop, so the figures cover loading alone.
    if (!made.made || archive.openArchive((made.*path).c_str(), 0, nullptr) != 0) {
        state.SkipWithError("the archives could not be made");
        return;
    }
    uint64_t sum = 0;
    for (auto _ : state) {
        // Each pass starts its sum at 0, so the last one can be compared with a single pass over
        // the other archive.
        sum = loadEvery(archive, made.names);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
    // Without the test for 0, two sides that both loaded nothing would count as equal.
    state.counters["matches"] = sum != 0 && sum == other(made) ? 1 : 0;
    state.SetLabel("tar against our own zip archive: no outside peer");
}

void tarLoadEveryOurs(benchmark::State& state) {
    loadEveryEntry<KResourceArchiveTar>(state, &Fixture::tarPath, loadEveryFromZip);
}

void zipLoadEveryStored(benchmark::State& state) {
    loadEveryEntry<KResourceArchiveZip>(state, &Fixture::zipPath, loadEveryFromTar);
}

}  // namespace

BENCHMARK(tarLoadEveryOurs)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(zipLoadEveryStored)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
// The benchmark library appends the argument to the registered name, so these names need the
// "/2000" ending and must follow the Arg values above.
VELLMARSH_BENCH_MAIN({"tarLoadEveryOurs/2000", "zipLoadEveryStored/2000", 0, "our own zip archive, not a peer"},
                     {"tarLoadEveryOurs/8000", "zipLoadEveryStored/8000", 0, "our own zip archive, not a peer"},
                     {"tarLoadEveryOurs/32000", "zipLoadEveryStored/32000", 0, "our own zip archive, not a peer"})
