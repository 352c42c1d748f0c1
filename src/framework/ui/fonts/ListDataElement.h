/*
 * Holds an ordered list of owned items, which may be lists themselves, so that a nested command
 * forms a tree. Copying duplicates the tree, while moving only hands over the items.
 */
#pragma once

#include <memory>
#include <vector>

#include "framework/ui/fonts/DataElement.h"

namespace Lark {

// A parenthesised list of items, or a whole command. It owns its items.
class ListDataElement : public DataElement {
public:
    ListDataElement() : DataElement(true) {}
    // Every item is copied with Duplicate.
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);
    ListDataElement(ListDataElement&&) noexcept = default;
    ListDataElement& operator=(ListDataElement&&) noexcept = default;

    std::unique_ptr<DataElement> Duplicate() const override { return std::make_unique<ListDataElement>(*this); }
    size_t CountElements() const override;
    size_t CountCharacters() const override;
    int32_t GetDepth() const override;

    size_t GetSize() const { return items.size(); }
    bool IsEmpty() const { return items.empty(); }
    // The index is not checked and must be below GetSize. The reference lasts only as long as the
    // list keeps the item.
    const DataElement& GetItem(size_t index) const { return *items[index]; }
    const std::vector<std::unique_ptr<DataElement>>& GetItems() const { return items; }
    // The item must not be null, since copying and counting dereference it.
    void Append(std::unique_ptr<DataElement> item) { items.push_back(std::move(item)); }
    void Clear() { items.clear(); }

private:
    std::vector<std::unique_ptr<DataElement>> items;
};

}  // namespace Lark
