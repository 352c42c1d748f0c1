#pragma once

#include <string>

#include "framework/ui/fonts/FontData.h"
#include "framework/ui/fonts/SingleDataElementW.h"

namespace Lark {

// The parameters of the command being run, and what went wrong with them: a parameter of the
// wrong kind or form, or two lists that must match differing in length.
struct FontData::Arguments {
    const ListDataElement& command;
    bool invalidType = false;
    bool listSizeMismatch = false;

    // Parameter 0 is the item after the command's name.
    const DataElement& Parameter(size_t index) const { return command.GetItem(index + 1); }
    // The parameter's text as written; null for a list.
    const std::u16string* Single(size_t index) const {
        const DataElement& item = Parameter(index);
        return item.IsList() ? nullptr : &static_cast<const SingleDataElementW&>(item).GetText();
    }
    // Two lists read whole must have the same length.
    bool SameSize(size_t first, size_t second) {
        listSizeMismatch = listSizeMismatch || first != second;
        return first == second;
    }
};

}  // namespace Lark
