#include "framework/ui/fonts/FontRef.h"

#include <utility>

namespace Lark {

FontRef::FontRef(FontRef&& other) noexcept
    : entry(std::move(other.entry)), raw(std::exchange(other.raw, nullptr)), ownedRaw(std::move(other.ownedRaw)) {
}

FontRef& FontRef::operator=(FontRef&& other) noexcept {
    if (this != &other) {
        Release();
        entry = std::move(other.entry);
        raw = std::exchange(other.raw, nullptr);
        ownedRaw = std::move(other.ownedRaw);
    }
    return *this;
}

FontRef::~FontRef() {
    Release();
}

std::shared_ptr<FontCacheEntry> FontRef::Release() {
    ownedRaw.reset();
    raw = nullptr;
    if (entry != nullptr) {
        --entry->referenceCount;
    }
    return std::exchange(entry, nullptr);
}

void FontRef::Assign(const FontRef& other) {
    SetEntry(other.entry);
}

void FontRef::SetEntry(std::shared_ptr<FontCacheEntry> newEntry) {
    // Counted before the old reference goes, so that a reference set to its own entry keeps it.
    if (newEntry != nullptr) {
        ++newEntry->referenceCount;
    }
    Release();
    entry = std::move(newEntry);
}

void FontRef::SetRaw(LarkFont* font, bool takeOwnership) {
    if (font != nullptr && font == raw) {
        // The font it refers to already: it stays, owned when it was or now is.
        if (takeOwnership && ownedRaw == nullptr) {
            ownedRaw.reset(font);
        }
        return;
    }
    Release();
    raw = font;
    if (takeOwnership) {
        ownedRaw.reset(font);
    }
}

LarkFont* FontRef::Get() const {
    if (raw != nullptr) {
        return raw;
    }
    return entry != nullptr && entry->font != nullptr ? entry->font.get() : nullptr;
}

}  // namespace Lark
