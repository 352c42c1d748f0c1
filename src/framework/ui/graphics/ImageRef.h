#pragma once

#include <memory>

#include "framework/ui/graphics/ImageCacheEntry.h"

namespace Lark {

// A counted reference to an image of the shared cache. Making, copying or assigning one counts a
// reference on its entry; releasing it (also by destruction) takes the reference back. The cache
// deletes an image only in a purge that finds its count at 0.
class ImageRef {
public:
    ImageRef() = default;
    explicit ImageRef(std::shared_ptr<ImageCacheEntry> entry);
    ImageRef(const ImageRef& other);
    ImageRef(ImageRef&& other) noexcept;
    ImageRef& operator=(const ImageRef& other);
    ImageRef& operator=(ImageRef&& other) noexcept;
    ~ImageRef();

    // Drops the reference; the reference is empty afterwards. Returns the entry it had.
    std::shared_ptr<ImageCacheEntry> Release();
    // Releases, then refers to the other's entry.
    void Assign(const ImageRef& other);
    // Releases, then refers to the entry.
    void AssignEntry(std::shared_ptr<ImageCacheEntry> newEntry);

    // The entry's image; null for an empty reference or an entry without an image.
    LarkImage* GetImage() const;
    const ImageCacheEntry* GetEntry() const { return entry.get(); }

private:
    std::shared_ptr<ImageCacheEntry> entry;
};

}  // namespace Lark
