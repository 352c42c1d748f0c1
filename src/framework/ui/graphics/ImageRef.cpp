/*
 * Keeps each entry's referenceCount in step with the references that hold it. The shared pointer
 * keeps the entry itself alive, while the count tells a purge whether its image is in use.
 */
#include "framework/ui/graphics/ImageRef.h"

#include <utility>

namespace Lark {

ImageRef::ImageRef(std::shared_ptr<ImageCacheEntry> newEntry) {
    AssignEntry(std::move(newEntry));
}

ImageRef::ImageRef(const ImageRef& other) {
    AssignEntry(other.entry);
}

// The count is unchanged: the reference moves over and leaves the other empty, so its destructor
// takes nothing back.
ImageRef::ImageRef(ImageRef&& other) noexcept : entry(std::move(other.entry)) {
}

ImageRef& ImageRef::operator=(const ImageRef& other) {
    if (this != &other) {
        Assign(other);
    }
    return *this;
}

ImageRef& ImageRef::operator=(ImageRef&& other) noexcept {
    if (this != &other) {
        Release();
        entry = std::move(other.entry);
    }
    return *this;
}

ImageRef::~ImageRef() {
    Release();
}

std::shared_ptr<ImageCacheEntry> ImageRef::Release() {
    if (entry != nullptr) {
        --entry->referenceCount;
    }
    // Emptying the pointer makes a second Release harmless to the count.
    return std::exchange(entry, nullptr);
}

void ImageRef::Assign(const ImageRef& other) {
    AssignEntry(other.entry);
}

void ImageRef::AssignEntry(std::shared_ptr<ImageCacheEntry> newEntry) {
    // Counted before the old reference goes, so assigning a reference to its own entry keeps it.
    if (newEntry != nullptr) {
        ++newEntry->referenceCount;
    }
    Release();
    entry = std::move(newEntry);
}

LarkImage* ImageRef::GetImage() const {
    return entry != nullptr ? entry->image.get() : nullptr;
}

}  // namespace Lark
