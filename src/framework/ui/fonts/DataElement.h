#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Lark {

// One item of a parsed font descriptor command: a single text or a list of items.
class DataElement {
public:
    explicit DataElement(bool isList) : isList(isList) {}
    DataElement(const DataElement&) = default;
    DataElement& operator=(const DataElement&) = default;
    virtual ~DataElement() = default;

    // A deep copy of the same kind.
    virtual std::unique_ptr<DataElement> Duplicate() const = 0;
    // This element and every element below it.
    virtual size_t CountElements() const = 0;
    // The characters of every text in it.
    virtual size_t CountCharacters() const = 0;
    // 0 for a single text; 1 for a list of texts, one more for each level of lists inside.
    virtual int32_t GetDepth() const = 0;

    bool IsList() const { return isList; }

private:
    bool isList;
};

}  // namespace Lark
