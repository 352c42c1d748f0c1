#pragma once

#include <string>
#include <utility>

#include "framework/ui/fonts/DataElement.h"

namespace Lark {

// A single item: its text exactly as written in the command, quote characters included,
// backslash escapes resolved.
class SingleDataElementW : public DataElement {
public:
    SingleDataElementW() : DataElement(false) {}
    explicit SingleDataElementW(std::u16string text) : DataElement(false), text(std::move(text)) {}

    std::unique_ptr<DataElement> Duplicate() const override { return std::make_unique<SingleDataElementW>(*this); }
    size_t CountElements() const override { return 1; }
    size_t CountCharacters() const override { return text.size(); }
    int32_t GetDepth() const override { return 0; }

    const std::u16string& GetText() const { return text; }
    std::u16string& GetText() { return text; }

private:
    std::u16string text;
};

}  // namespace Lark
