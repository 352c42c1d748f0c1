/*
 * Keeps the run's single cache behind one static pointer that Get fills on demand and Destroy
 * empties, so cache and entry pointers held across Destroy dangle.
 */
#include "game/scenes/CAnimationCache.h"

namespace {

std::unique_ptr<CAnimationCache>& Instance() {
    static std::unique_ptr<CAnimationCache> instance;
    return instance;
}

}  // namespace

CAnimationCache* CAnimationCache::Get() {
    std::unique_ptr<CAnimationCache>& instance = Instance();
    if (instance == nullptr) {
        instance = std::make_unique<CAnimationCache>();
    }
    return instance.get();
}

void CAnimationCache::Destroy() {
    Instance().reset();
}

const CAnimationCacheEntry* CAnimationCache::Find(const std::string& path) const {
    const auto found = entries.find(path);
    return found == entries.end() ? nullptr : &found->second;
}

void CAnimationCache::Insert(const CAnimationCacheEntry& entry) {
    // An existing entry is not overwritten, so a pointer from Find keeps its data until Destroy.
    entries.try_emplace(entry.path, entry);
}
