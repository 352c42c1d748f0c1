#pragma once

#include <cstdint>
#include <string>

namespace Lark {

// What an edit box asks and tells the object that listens to it. By default everything is
// allowed and nothing is done.
class EditListener {
public:
    virtual ~EditListener() = default;

    // Return was pressed.
    virtual void EditTextChanged(int32_t /*id*/, const std::u16string& /*text*/) {}
    // Whether the key may be processed.
    virtual bool AllowKey(int32_t /*id*/, int32_t /*key*/) { return true; }
    // Whether the character may be inserted.
    virtual bool AllowChar(int32_t /*id*/, char16_t /*character*/) { return true; }
    // Whether the edited text may stand; false rolls the edit back.
    virtual bool AllowText(int32_t /*id*/, const std::u16string& /*text*/) { return true; }
};

}  // namespace Lark
