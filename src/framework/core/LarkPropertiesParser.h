#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/LarkProperties.h"
#include "framework/core/XMLParser.h"

namespace Lark {

class Buffer;

// Fills a properties store from a file: XML when the extension is "xml" in any letter case,
// otherwise the binary form that starts with "skbp".
//
// The first error of the parser's life is kept, with its line (XML) or byte offset (binary)
// and the file name, and logged as "Error: ...". It is never cleared: after it, every later
// XML file also answers false. Entries read before an error stay in the store. Without a store
// the file is still read and checked, and nothing is stored.
class LarkPropertiesParser {
public:
    explicit LarkPropertiesParser(LarkProperties* properties);
    virtual ~LarkPropertiesParser();
    LarkPropertiesParser(const LarkPropertiesParser&) = delete;
    LarkPropertiesParser& operator=(const LarkPropertiesParser&) = delete;

    // Not owned.
    virtual LarkProperties* GetProperties() const { return properties; }
    virtual void SetProperties(LarkProperties* store) { properties = store; }

    // True when the file was read and no error has been recorded. A missing XML file answers
    // false with a log line but records no error.
    bool ParsePropertiesFile(std::u16string_view path);
    // A missing file answers false silently; a file without the "skbp" mark answers false with
    // a log line. Anything malformed after the mark (a section type, count or string length
    // out of range, data cut short) records an error and answers false.
    bool ParsePropertiesFileBinary(std::u16string_view path);
    // The binary form from memory, with the same results; the path only names the file in
    // messages.
    bool ParsePropertiesBinary(const Buffer& buffer, std::u16string_view path);

    bool HasFailed() const { return failed; }
    std::u16string GetErrorText() const { return errorText; }

private:
    bool ParseXml();
    bool ParseEntries();
    bool ParseStringValue(std::u16string& value);
    bool ParseStringArray(std::vector<std::u16string>& values);
    bool ParseValueEntry(const XMLElement& element);
    // Keeps the message, with the reader's line and file when a reader is open, unless an error
    // was recorded before. Always false.
    bool Fail(std::u16string_view message);

    std::unique_ptr<XMLParser> parser;
    std::u16string errorText;
    bool failed = false;
    LarkProperties* properties = nullptr;
};

}  // namespace Lark
