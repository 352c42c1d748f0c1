#include "framework/ui/graphics/ImageCache.h"

#include "framework/core/LarkStrings.h"
#include "framework/core/ScopedLock.h"
#include "framework/ui/graphics/ImageUtilities.h"

namespace Lark {

ImageCache::ImageCache() {
    KEngineLock::init(section);
}

ImageCache::~ImageCache() {
    Purge(true);
    KEngineLock::destroy(section);
}

void ImageCache::GetImage(ImageRef& out, const std::u16string& path, const std::u16string& variant, bool loadAlpha,
                          bool* created) {
    ImageCacheKey key{ToUpper(path), ToUpper(variant)};
    out.Release();
    bool isNew = false;
    std::shared_ptr<ImageCacheEntry> entry;
    {
        const ScopedLock lock(section);
        auto [position, inserted] = entries.try_emplace(std::move(key));
        if (inserted) {
            position->second = std::make_shared<ImageCacheEntry>();
        }
        isNew = inserted;
        entry = position->second;
        out.AssignEntry(entry);
    }
    if (created != nullptr) {
        *created = isNew;
    }
    if (isNew) {
        if (!path.empty() && path.front() == u'!') {
            entry->image = std::make_unique<LarkImage>();
        } else {
            entry->image = LoadImage(path, loadAlpha);
        }
    }
}

void ImageCache::Purge(bool all) {
    const ScopedLock lock(section);
    for (auto position = entries.begin(); position != entries.end();) {
        if (all || position->second->referenceCount == 0) {
            position->second->image.reset();
            position = entries.erase(position);
        } else {
            ++position;
        }
    }
}

size_t ImageCache::GetEntryCount() {
    const ScopedLock lock(section);
    return entries.size();
}

}  // namespace Lark
