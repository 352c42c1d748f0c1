#include "framework/ui/fonts/FontCache.h"

#include "framework/core/LarkStrings.h"
#include "framework/core/ScopedLock.h"

namespace Lark {

FontCache::FontCache() {
    KEngineLock::init(section);
}

FontCache::~FontCache() {
    Purge(true);
    KEngineLock::destroy(section);
}

void FontCache::GetFont(FontRef& out, const std::u16string& file, const std::u16string& size, bool* created) {
    FontCacheKey key{ToUpper(file), ToUpper(size)};
    out.Release();
    bool isNew = false;
    std::shared_ptr<FontCacheEntry> entry;
    {
        const ScopedLock lock(section);
        auto [position, inserted] = entries.try_emplace(std::move(key));
        if (inserted) {
            position->second = std::make_shared<FontCacheEntry>();
        }
        isNew = inserted;
        entry = position->second;
        out.SetEntry(entry);
    }
    if (created != nullptr) {
        *created = isNew;
    }
    if (isNew) {
        entry->font = !file.empty() && file.front() == u'!' ? std::make_unique<LarkFont>() : CreateFont(file);
    }
}

std::unique_ptr<LarkFont> FontCache::CreateFont(const std::u16string& path) {
    return std::make_unique<LarkFont>(path);
}

void FontCache::Purge(bool all) {
    const ScopedLock lock(section);
    for (auto position = entries.begin(); position != entries.end();) {
        if (all || position->second->referenceCount == 0) {
            position->second->font.reset();
            position = entries.erase(position);
        } else {
            ++position;
        }
    }
}

size_t FontCache::GetEntryCount() {
    const ScopedLock lock(section);
    return entries.size();
}

}  // namespace Lark
