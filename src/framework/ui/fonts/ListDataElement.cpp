/*
 * Copies a list with everything nested in it, and measures it by asking each item, which answers
 * for its own subtree.
 */
#include "framework/ui/fonts/ListDataElement.h"

#include <algorithm>

namespace Lark {

ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true) {
    items.reserve(other.items.size());
    for (const std::unique_ptr<DataElement>& item : other.items) {
        items.push_back(item->Duplicate());
    }
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other) {
    if (this != &other) {
        // The copy is complete before the old items go, so a failed allocation leaves this list
        // unchanged, and the other list may even be nested inside this one.
        ListDataElement copy(other);
        items = std::move(copy.items);
    }
    return *this;
}

size_t ListDataElement::CountElements() const {
    // The list counts itself: two single items in a list give 3.
    size_t count = 1;
    for (const std::unique_ptr<DataElement>& item : items) {
        count += item->CountElements();
    }
    return count;
}

size_t ListDataElement::CountCharacters() const {
    size_t count = 0;
    for (const std::unique_ptr<DataElement>& item : items) {
        count += item->CountCharacters();
    }
    return count;
}

int32_t ListDataElement::GetDepth() const {
    int32_t deepest = 0;
    for (const std::unique_ptr<DataElement>& item : items) {
        deepest = std::max(deepest, item->GetDepth());
    }
    return deepest + 1;
}

}  // namespace Lark
