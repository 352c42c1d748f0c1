#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/scenes/CAnimationFrame.h"

// What one animation file holds, parsed.
struct CAnimationCacheEntry {
    // The normalised path the entry is kept under.
    std::string path;
    float fps = 15;
    std::vector<CAnimationFrame> frames;
    // Texture coordinates as fractions of the texture, three per triangle.
    std::vector<CFloatPoint> texturePoints;
    int32_t triangleCount = 0;
};

// The parsed animation files of the run, keyed by normalised path, so that each file is read from
// disk once. Entries are never purged; every animation copies its data out of its entry. Main
// thread only.
class CAnimationCache {
public:
    // The single cache, made at the first call.
    static CAnimationCache* Get();
    // Deletes the cache and its entries; the next Get starts an empty one.
    static void Destroy();

    // Null when the path has no entry.
    const CAnimationCacheEntry* Find(const std::string& path) const;
    // Keeps a copy under the entry's path unless the path has one already: the first entry wins.
    void Insert(const CAnimationCacheEntry& entry);
    size_t GetSize() const { return entries.size(); }

private:
    std::unordered_map<std::string, CAnimationCacheEntry> entries;
};
