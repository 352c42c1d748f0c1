#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/CImageInfo.h"
#include "game/app/FolderWalk.h"

namespace Lark {

// The five tables that only a walk of the data folders can build: the images inside atlas
// pictures, the groups of numbered sound variants, the image groups of persons and building
// types, the town's resource list and the list of every animation. Each is kept in an XML cache
// file in the program folder (the working folder): a start reads the caches that exist and parse,
// and builds and writes the others. A cache is trusted for as long as it exists; deleting it is
// the way to have it built again. The walks see loose files only, never the resource archives.
//
// Cache files (root "root", numbers decimal, tables in byte-wise key order):
//   images/atlases_info.xml  one "inf" per atlas entry: n (name), fn (atlas picture), w, h,
//                            r ("x y w h"), and only when not the default nr, nc (rows and
//                            columns, 1), fd (frame delay, 1.0, "%f"), cx, cy (offset, 0)
//   sound_groups.xml         one "sound_group" per group: name (the key), then sound_0, sound_1 ...
//                            for the variants in order
//   images_groups.xml        one element per group, named after it, with fn_0, fn_1 ... for its
//                            entries in order
//   town_resources.xml,      the root alone, with rn_0, rn_1 ... for the entries in order
//   all_animations.xml
class ResourceIndexes {
public:
    static constexpr const char* kAtlasIndexFile = "images/atlases_info.xml";
    static constexpr const char* kSoundGroupsFile = "sound_groups.xml";
    static constexpr const char* kImageGroupsFile = "images_groups.xml";
    static constexpr const char* kTownResourcesFile = "town_resources.xml";
    static constexpr const char* kAnimationListFile = "all_animations.xml";

    // The person kinds whose image folders (images/persons/<kind>) form image groups.
    static const std::vector<std::string>& GetPersonKinds();

    // Keyed by the image path without extension in normalised form (lower case, '/').
    using AtlasIndex = std::map<std::string, CImageInfo>;
    // A key is a sound path without extension ending in _0000; the first variant is the key
    // itself, the others are the files base_0001.ogg, base_0002.ogg ... with their extension.
    using SoundGroups = std::map<std::string, std::vector<std::string>>;
    // Entries are folder/stem, without extension.
    using ImageGroups = std::map<std::string, std::set<std::string>>;
    using NameSet = std::set<std::string>;

    // The start-up steps, in the application's order: the atlas index (read, or built from the
    // atlas descriptions under images/ and written), the sound groups (read, or built from
    // sounds/ and written), and the three resource lists, which are read or built together:
    // unless all three read, all are emptied, built and written. Their image groups and the
    // town list are built only with loadAllImages (then from the person kinds, the building
    // types in the order given, and the town folders); the animation list always.
    void LoadAtlasIndex();
    void LoadSoundGroups();
    void LoadResourceLists(bool loadAllImages, const std::vector<std::string>& buildingTypes);

    // Readers: false when the file gives no tree.
    [[nodiscard]] bool ReadAtlasIndex();
    [[nodiscard]] bool ReadSoundGroups();
    [[nodiscard]] bool ReadImageGroups();
    [[nodiscard]] static bool ReadResourceList(const std::string& file, NameSet& names);

    // Builders.
    void ScanAtlases(const std::string& folder);
    // Adds the "inf" entries of an atlas description; an image the index holds already keeps
    // its first entry.
    void ReadAtlasDescription(const std::string& path);
    void ScanSounds(const std::string& folder);
    // A path whose name ends in _0000 becomes a group when a _0001 variant exists (as a loose
    // file or in the resource archives); further variants are taken while they exist.
    void AddSoundGroup(const std::string& path);
    void RegisterImageFolder(const std::string& folder, const std::string& group);
    // Files whose name holds ".jpg" or ".png" anywhere, as folder/stem.
    void ScanImages(const std::string& folder, NameSet& names);
    // Files whose name holds ".bnm" or ".anm" anywhere, as folder/stem + ".anm".
    void ScanAnimations(const std::string& folder, NameSet& names);

    // Writers: a cache that cannot be written is not written, and the next start builds it again.
    [[nodiscard]] bool WriteAtlasIndex() const;
    [[nodiscard]] bool WriteSoundGroups() const;
    [[nodiscard]] bool WriteImageGroups() const;
    [[nodiscard]] static bool WriteResourceList(const std::string& file, const NameSet& names);

    const AtlasIndex& GetAtlasIndex() const { return atlasIndex; }
    // The entry of an image path given without extension (any case, '/' or '\'); null for none.
    const CImageInfo* FindAtlasEntry(std::string_view imagePath) const;
    const SoundGroups& GetSoundGroups() const { return soundGroups; }
    const ImageGroups& GetImageGroups() const { return imageGroups; }
    const NameSet& GetTownResources() const { return townResources; }
    const NameSet& GetAnimationList() const { return animationList; }
    // The folders the builders have tried to list: 0 after a start that read every cache.
    int64_t GetFoldersListed() const { return walk.GetFoldersListed(); }

private:
    // Adds the atlas index entry whose attributes find gives: find(name) is the value of the
    // attribute of that name, or none.
    template <typename Find>
    void AddIndexEntry(const Find& find);

    AtlasIndex atlasIndex;
    SoundGroups soundGroups;
    ImageGroups imageGroups;
    NameSet townResources;
    NameSet animationList;
    FolderWalk walk;
};

}  // namespace Lark
