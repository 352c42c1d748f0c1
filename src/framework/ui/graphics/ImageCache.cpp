/*
 * Hands out counted references to shared images, filling an entry's image only in the request that
 * created it.
 */
#include "framework/ui/graphics/ImageCache.h"

#include "framework/ui/graphics/ImageUtilities.h"

namespace Lark {

ImageCache::ImageCache() = default;

ImageCache::~ImageCache() {
    Purge(true);
}

void ImageCache::GetImage(ImageRef& out, const std::u16string& path, const std::u16string& variant, bool loadAlpha,
                          bool* created) {
    out.Release();
    bool isNew = false;
    // The reference is counted inside the look-up, under the table's lock; counted later, a purge
    // in between could find the new entry at 0 and delete it.
    const std::shared_ptr<ImageCacheEntry> entry = table.Find(
            path, variant, isNew, [&out](const std::shared_ptr<ImageCacheEntry>& found) { out.AssignEntry(found); });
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
    table.Purge(all, [](ImageCacheEntry& entry) { entry.image.reset(); });
}

size_t ImageCache::GetEntryCount() {
    return table.Size();
}

}  // namespace Lark
