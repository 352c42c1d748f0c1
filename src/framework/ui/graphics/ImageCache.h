#pragma once

#include <compare>
#include <map>
#include <memory>
#include <string>

#include "engine/core/KEngineLock.h"
#include "framework/ui/graphics/ImageCacheEntry.h"
#include "framework/ui/graphics/ImageRef.h"

namespace Lark {

// What the cache files an image under: its path and a variant name, both upper-cased (letters
// A-Z only), ordered by path, then variant.
struct ImageCacheKey {
    std::u16string path;
    std::u16string variant;

    auto operator<=>(const ImageCacheKey&) const = default;
};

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
    std::map<ImageCacheKey, std::shared_ptr<ImageCacheEntry>> entries;
    KEngineLock::Section section;
};

}  // namespace Lark
