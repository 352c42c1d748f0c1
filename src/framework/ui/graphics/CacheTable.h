#pragma once

#include <compare>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "engine/core/KEngineLock.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/ScopedLock.h"

namespace Lark {

// What a shared cache files an entry under: a name (an image's path, a font's file) and a second
// text (an image's variant, a font's size), both upper-cased (letters A-Z only), ordered by name,
// then by the second text.
struct CacheKey {
    std::u16string name;
    std::u16string variant;

    auto operator<=>(const CacheKey&) const = default;
};

// The table of a shared cache of counted entries (an Entry has an int referenceCount): one entry
// per key, each kept until a purge finds nobody referring to it. Look-ups and purges hold the
// table's lock; making an entry's contents is left to the caller, outside it.
template <class Entry>
class CacheTable {
public:
    CacheTable() { KEngineLock::init(section); }
    ~CacheTable() { KEngineLock::destroy(section); }
    CacheTable(const CacheTable&) = delete;
    CacheTable& operator=(const CacheTable&) = delete;

    // The entry of the name and variant, made empty when there is none (isNew then tells so);
    // refer(entry) runs under the lock, so that the entry is counted before any purge can see it.
    template <class Refer>
    std::shared_ptr<Entry> Find(std::u16string_view name, std::u16string_view variant, bool& isNew, Refer refer) {
        CacheKey key{ToUpper(name), ToUpper(variant)};
        const ScopedLock lock(section);
        auto [position, inserted] = entries.try_emplace(std::move(key));
        if (inserted) {
            position->second = std::make_shared<Entry>();
        }
        isNew = inserted;
        refer(position->second);
        return position->second;
    }

    // Erases the entries nobody refers to, or every entry when all, each after drop(entry) let go
    // of its contents (so that a reference outliving the purge finds none).
    template <class Drop>
    void Purge(bool all, Drop drop) {
        const ScopedLock lock(section);
        for (auto position = entries.begin(); position != entries.end();) {
            if (all || position->second->referenceCount == 0) {
                drop(*position->second);
                position = entries.erase(position);
            } else {
                ++position;
            }
        }
    }

    size_t Size() {
        const ScopedLock lock(section);
        return entries.size();
    }

private:
    std::map<CacheKey, std::shared_ptr<Entry>> entries;
    KEngineLock::Section section;
};

}  // namespace Lark
