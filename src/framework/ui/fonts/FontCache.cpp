/*
 * Attaches the caller's reference to a table entry before the entry has a font, then makes the
 * font when the entry is new; a purge resets the font inside the entry.
 */
#include "framework/ui/fonts/FontCache.h"

namespace Lark {

FontCache::FontCache() = default;

FontCache::~FontCache() {
    Purge(true);
}

void FontCache::GetFont(FontRef& out, const std::u16string& file, const std::u16string& size, bool* created) {
    out.Release();
    bool isNew = false;
    const std::shared_ptr<FontCacheEntry> entry = table.Find(
            file, size, isNew, [&out](const std::shared_ptr<FontCacheEntry>& found) { out.SetEntry(found); });
    if (created != nullptr) {
        *created = isNew;
    }
    if (isNew) {
        // The empty test comes first because front() is undefined on an empty string.
        entry->font = !file.empty() && file.front() == u'!' ? std::make_unique<LarkFont>() : CreateFont(file);
    }
}

std::unique_ptr<LarkFont> FontCache::CreateFont(const std::u16string& path) {
    return std::make_unique<LarkFont>(path);
}

void FontCache::Purge(bool all) {
    table.Purge(all, [](FontCacheEntry& entry) { entry.font.reset(); });
}

size_t FontCache::GetEntryCount() {
    return table.Size();
}

}  // namespace Lark
