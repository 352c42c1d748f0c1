// The start-up index caches over a generated program folder of 5,000 files in 300 folders (atlas
// descriptions, numbered sound variants, person, building and town pictures, animations): built
// by walking the folders and written, against read back from the five cache files they wrote.
// "matches" is 1 when the tables read back equal the tables built.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "framework/core/LarkFormat.h"
#include "game/app/ResourceIndexes.h"
#include "support/FileRegistryScope.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

namespace {

using Lark::Format;
using Lark::ResourceIndexes;

// Times ResourceIndexes filling its tables with the cache files deleted before each load, and
// again with them left in place. MakeLayout names the leaf folders, WriteTree fills them, and one
// shared Fixture does this on first use, loads once so that the caches exist, and keeps a text
// summary of the result. Both benchmarks make a fresh ResourceIndexes per iteration, run the same
// LoadAll and compare their own summary with the kept one. What separates them is only whether the
// cache files are there when LoadAll starts.
constexpr int32_t kFiles = 5000;
constexpr int32_t kAtlasEntries = 40;
// Names the folders that MakeLayout creates and is also handed to LoadResourceLists, so the
// generated tree and the load agree on the types.
const std::vector<std::string> kBuildingTypes = {"bakery", "farm", "mill", "sawmill", "well"};

// The leaf folders of each kind of content; with the folders above them they make 300.
struct Layout {
    std::vector<std::string> atlases;     // an atlas picture and its description each
    std::vector<std::string> sounds;      // groups of four variants
    std::vector<std::string> pictures;    // person, building and town pictures
    std::vector<std::string> animations;  // .anm files, a few with their .bnm
};

Layout MakeLayout() {
    Layout layout;
    for (int32_t i = 0; i < 20; ++i) {
        layout.atlases.push_back(Format("images/hud/sheet_%02d", i));
    }
    for (int32_t i = 0; i < 66; ++i) {
        layout.sounds.push_back(Format("sounds/set_%02d", i));
    }
    // Each kind adds ten leaf folders and one of its own. The rest of the layout comes to 190
    // folders with their parents, so the total of 300 holds while there are ten kinds: 190 + 10 *
    // 11.
    for (const std::string& kind : ResourceIndexes::GetPersonKinds()) {
        for (int32_t i = 0; i < 10; ++i) {
            layout.pictures.push_back(Format("images/persons/%s/action_%02d", kind, i));
        }
    }
    for (const std::string& type : kBuildingTypes) {
        for (int32_t i = 0; i < 10; ++i) {
            layout.pictures.push_back(Format("images/buildings/%s/state_%02d", type, i));
        }
    }
    for (int32_t i = 0; i < 10; ++i) {
        layout.pictures.push_back(Format("images/town_persons/person_%02d", i));
        layout.pictures.push_back(Format("images/buildings/town/building_%02d", i));
    }
    for (int32_t i = 0; i < 20; ++i) {
        layout.animations.push_back(Format("data/animations/set_%02d", i));
    }
    return layout;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // An output stream creates no folders, so the parents are made first; for folders already
    // there the call does nothing.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string AtlasDescription(const std::string& folder) {
    std::string xml = "<root>\n";
    for (int32_t i = 0; i < kAtlasEntries; ++i) {
        // Cells run eight to a row, 32 pixels apart: entry 10 sits at x 64, y 32 and has 2
        // columns. The folder in the name keeps entries of different sheets apart.
        xml += Format("  <inf n=\"%s/Image_%02d\" r=\"%d %d 32 32\" numb_cols=\"%d\" frame_delay=\"0.5\"/>\n", folder,
                      i, (i % 8) * 32, (i / 8) * 32, 1 + i % 3);
    }
    return xml + "</root>\n";
}

// Writes the tree: first what each leaf folder must hold, then files in turn until 5,000.
int32_t WriteTree(const std::filesystem::path& root, const Layout& layout) {
    int32_t files = 0;
    // These 40 files are written without looking at kFiles, so the total is exact only while
    // kFiles is at least 40.
    for (const std::string& folder : layout.atlases) {
        WriteFile(root / (folder + "/atlas_sheet.xml"), AtlasDescription(folder));
        WriteFile(root / (folder + "/atlas_sheet.png"), "");
        files += 2;
    }
    std::vector<int32_t> next(3, 0);
    // Ten turns write 22 files: four groups of four sounds, five pictures and one animation. After
    // the 40 atlas files, 225 such rounds give 4,950 more, and the last ten come from sound turns.
    for (int32_t turn = 0; files < kFiles; ++turn) {
        if (turn % 10 < 4) {
            const int32_t visit = next[0]++;
            const std::string& folder = layout.sounds[static_cast<size_t>(visit) % layout.sounds.size()];
            // The group number rises after each pass over the sound folders: with 66 folders,
            // visit 70 goes to set_04 as group 1.
            const int32_t group = visit / static_cast<int32_t>(layout.sounds.size());
            // The second condition stops inside a group once kFiles is reached, so the last group
            // written has two variants instead of four.
            for (int32_t variant = 0; variant < 4 && files < kFiles; ++variant, ++files) {
                WriteFile(root / Format("%s/voice_%02d_%04d.ogg", folder, group, variant), "");
            }
        } else if (turn % 10 < 9) {
            const std::string& folder = layout.pictures[static_cast<size_t>(next[1]++) % layout.pictures.size()];
            // The counter was already raised in the line above, so numbering starts at 1 and runs
            // on across all picture folders.
            WriteFile(root / Format("%s/frame_%04d.png", folder, next[1]), "");
            ++files;
        } else {
            const std::string& folder = layout.animations[static_cast<size_t>(next[2]++) % layout.animations.size()];
            WriteFile(root / Format("%s/anim_%04d.anm", folder, next[2]), "");
            ++files;
        }
    }
    return files;
}

int64_t CountFolders(const std::filesystem::path& root) {
    int64_t folders = 0;
    // The iterator does not yield the root itself, so the root is not counted.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        folders += entry.is_directory() ? 1 : 0;
    }
    return folders;
}

void LoadAll(ResourceIndexes& indexes) {
    indexes.LoadAtlasIndex();
    indexes.LoadSoundGroups();
    indexes.LoadResourceLists(true, kBuildingTypes);
}

// Flattens the tables into one string for comparison. Atlas entries go in with several fields,
// sound groups with their size and last variant, image groups with their size, and the last two
// tables by size alone. The text follows the containers' iteration order.
std::string Tables(const ResourceIndexes& indexes) {
    std::string text;
    for (const auto& [key, entry] : indexes.GetAtlasIndex()) {
        text += Format("%s %s %d %d %d %g|", key, entry.fileName, entry.sourceRect.x, entry.sourceRect.y, entry.columns,
                       entry.anim.frameDelay);
    }
    for (const auto& [key, variants] : indexes.GetSoundGroups()) {
        // Taking the last variant requires that no group is empty.
        text += key + Format(" %d|", static_cast<int32_t>(variants.size())) + variants.back();
    }
    for (const auto& [group, entries] : indexes.GetImageGroups()) {
        text += group + Format(" %d|", static_cast<int32_t>(entries.size()));
    }
    return text + Format("%d %d", static_cast<int32_t>(indexes.GetTownResources().size()),
                         static_cast<int32_t>(indexes.GetAnimationList().size()));
}

void RemoveCaches(const std::filesystem::path& root) {
    for (const char* file :
         {ResourceIndexes::kAtlasIndexFile, ResourceIndexes::kSoundGroupsFile, ResourceIndexes::kImageGroupsFile,
          ResourceIndexes::kTownResourcesFile, ResourceIndexes::kAnimationListFile}) {
        // Removing a file that does not exist is not an error, so this also works when some caches
        // are absent.
        std::filesystem::remove(root / file);
    }
}

// The program folder, made once per run and made the working folder.
struct Fixture {
    Fixture() : files(folder.path().string()), working(folder.path()) {
        // The tree must be complete before the load below, which walks it and leaves the caches
        // that resourceIndexesReadCaches needs, whichever benchmark runs first.
        fileCount = WriteTree(folder.path(), MakeLayout());
        folderCount = CountFolders(folder.path());
        ResourceIndexes indexes;
        LoadAll(indexes);
        built = Tables(indexes);
    }

    // Declared first because the two scopes below are built from its path; they are also destroyed
    // before it.
    TempFolder folder;
    FileRegistryScope files;
    WorkingFolderScope working;
    int32_t fileCount = 0;
    int64_t folderCount = 0;
    std::string built;
};

Fixture& fixture() {
    static Fixture made;
    return made;
}

void resourceIndexesRebuild(benchmark::State& state) {
    // Fetched before the timed loop, so building the tree on the first call is not measured.
    Fixture& made = fixture();
    std::string tables;
    for (auto _ : state) {
        state.PauseTiming();
        RemoveCaches(made.folder.path());
        state.ResumeTiming();
        ResourceIndexes indexes;
        LoadAll(indexes);
        benchmark::DoNotOptimize(indexes.GetFoldersListed());
        state.PauseTiming();
        tables = Tables(indexes);
        // The timer runs again before the iteration ends, so destroying indexes is part of the
        // measured time.
        state.ResumeTiming();
    }
    state.counters["files"] = made.fileCount;
    state.counters["folders"] = static_cast<double>(made.folderCount);
    // Each iteration overwrites tables, so this judges the last one.
    state.counters["matches"] = tables == made.built ? 1 : 0;
}

void resourceIndexesReadCaches(benchmark::State& state) {
    Fixture& made = fixture();
    std::string tables;
    // Summed over all iterations: a single folder listed in any of them makes "matches" 0, even if
    // the tables are equal.
    int64_t listed = 0;
    for (auto _ : state) {
        ResourceIndexes indexes;
        LoadAll(indexes);
        listed += indexes.GetFoldersListed();
        state.PauseTiming();
        tables = Tables(indexes);
        state.ResumeTiming();
    }
    state.counters["files"] = made.fileCount;
    state.counters["folders"] = static_cast<double>(made.folderCount);
    state.counters["matches"] = tables == made.built && listed == 0 ? 1 : 0;
}

}  // namespace

BENCHMARK(resourceIndexesRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(resourceIndexesReadCaches)->Unit(benchmark::kMillisecond);
// The strings repeat the names registered above, so a renamed benchmark must be renamed here too.
VELLMARSH_BENCH_MAIN({"resourceIndexesRebuild", "resourceIndexesReadCaches", 0, "our own cache reader, not a peer"})
