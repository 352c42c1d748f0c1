#pragma once

#include <memory>

#include "framework/ui/fonts/FontCacheEntry.h"

namespace Lark {

// A reference to a font: either one counted use of an entry of the shared font cache, or a font
// outside the cache (raw), which the reference deletes only when it was handed over with it.
// Releasing (also by destruction) takes the count back; the cache deletes a font only in a purge
// that finds its count at 0.
class FontRef {
public:
    FontRef() = default;
    FontRef(FontRef&& other) noexcept;
    FontRef& operator=(FontRef&& other) noexcept;
    FontRef(const FontRef&) = delete;
    FontRef& operator=(const FontRef&) = delete;
    ~FontRef();

    // Deletes a raw font the reference owns, forgets the raw font, takes back the count of the
    // entry and forgets it; returns the entry it had (null for none).
    std::shared_ptr<FontCacheEntry> Release();
    // Releases, then counts one use of the other's entry. A raw font is not taken over.
    void Assign(const FontRef& other);
    // Releases, then counts one use of the entry.
    void SetEntry(std::shared_ptr<FontCacheEntry> newEntry);
    // Releases, then refers to a font outside the cache; with takeOwnership the reference
    // deletes it when it lets go of it.
    void SetRaw(LarkFont* font, bool takeOwnership = false);

    // The raw font, else the entry's font, else null.
    LarkFont* Get() const;
    const FontCacheEntry* GetEntry() const { return entry.get(); }

private:
    std::shared_ptr<FontCacheEntry> entry;
    LarkFont* raw = nullptr;
    std::unique_ptr<LarkFont> ownedRaw;
};

}  // namespace Lark
