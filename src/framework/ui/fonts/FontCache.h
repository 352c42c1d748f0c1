#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "framework/ui/fonts/FontCacheEntry.h"
#include "framework/ui/fonts/FontRef.h"
#include "framework/ui/graphics/CacheTable.h"

namespace Lark {

// The application's shared fonts, one per file and size text, each made on its first request and
// deleted by the first purge that finds it unreferenced. Look-ups and purges hold the cache's
// lock; a new font is opened outside it.
class FontCache {
public:
    FontCache();
    // Purges everything.
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Points out at the entry of the file and size text (releasing what it referred to before),
    // making the entry's font when the entry is new; created, when given, tells whether it was.
    // A file beginning with '!' gives an empty font without a face. The size is not applied:
    // callers set it with LarkFont::SetSize. A font that failed to open stays in its entry.
    void GetFont(FontRef& out, const std::u16string& file, const std::u16string& size, bool* created);
    // A new font opened from the path; the caller owns it.
    std::unique_ptr<LarkFont> CreateFont(const std::u16string& path);
    // Deletes the entries nobody refers to, or every entry when all.
    void Purge(bool all);

    size_t GetEntryCount();

private:
    // Filed under the file and size.
    CacheTable<FontCacheEntry> table;
};

}  // namespace Lark
