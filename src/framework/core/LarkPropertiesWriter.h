#pragma once

#include <string>
#include <string_view>

#include "framework/core/LarkProperties.h"

namespace Lark {

class Buffer;

// Saves a properties store: as XML when the extension is "xml" in any letter case, otherwise in
// the binary form that LarkPropertiesParser reads. Tables are written integers, booleans,
// doubles, strings, string vectors, each in id order; string values are entity-encoded in
// both forms. Files are written through a temporary beside them, so a failed write keeps the
// old file.
class LarkPropertiesWriter {
public:
    explicit LarkPropertiesWriter(LarkProperties* properties);
    virtual ~LarkPropertiesWriter() = default;
    LarkPropertiesWriter(const LarkPropertiesWriter&) = delete;
    LarkPropertiesWriter& operator=(const LarkPropertiesWriter&) = delete;

    // Not owned.
    virtual LarkProperties* GetProperties() const { return properties; }
    virtual void SetProperties(LarkProperties* store) { properties = store; }

    // False when there is no store or a text is too long for the binary form (an error is
    // recorded), or when the file cannot be written (no error text).
    virtual bool WritePropertiesFile(std::u16string_view path);
    virtual bool WritePropertiesFileBinary(std::u16string_view path);
    // Appends the binary form to the buffer. False, with an error recorded, without a store or
    // when a text is longer than a string of the form can hold (32767 units once encoded).
    bool WritePropertiesBinary(Buffer& buffer);

    virtual std::u16string GetErrorText() const { return errorText; }
    virtual bool HasFailed() const { return failed; }
    // Keeps the first message and logs it; later ones change nothing. Always false.
    virtual bool Fail(std::u16string_view message);

private:
    LarkProperties* properties = nullptr;
    std::u16string errorText;
    bool failed = false;
};

}  // namespace Lark
