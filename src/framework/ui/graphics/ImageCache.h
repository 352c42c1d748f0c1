#pragma once

#include <cstddef>
#include <string>

#include "framework/ui/graphics/CacheTable.h"
#include "framework/ui/graphics/ImageCacheEntry.h"
#include "framework/ui/graphics/ImageRef.h"

namespace Lark {

// The application's shared images, one per path and variant, each loaded on its first request
// and deleted by the first purge that finds it unreferenced. Look-ups and purges hold the cache's
// lock; loading runs outside it.
class ImageCache {
public:
    ImageCache();
    // Purges everything.
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // Points out at the entry of the path and variant (releasing what it referred to before),
    // making and loading the entry when it is new; created, when given, tells whether it was.
    // A path beginning with '!' gives an empty image for the program to fill; a file that cannot
    // be loaded leaves the entry without an image.
    void GetImage(ImageRef& out, const std::u16string& path, const std::u16string& variant, bool loadAlpha,
                  bool* created);
    // Deletes the entries nobody refers to, or every entry when all.
    void Purge(bool all);

    size_t GetEntryCount();

private:
    // Filed under the path and variant.
    CacheTable<ImageCacheEntry> table;
};

}  // namespace Lark
