#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/XMLElement.h"

namespace Lark {

// A forgiving pull reader of XML-like files: open a file, then call NextElement until it answers
// false and ask HasFailed whether that was the end or an error. No document type, no CDATA, no
// namespaces; single quotes do not delimit values; quotes in text are text; white space in text
// is collapsed; entities are decoded. The file is decoded whole (by its byte-order mark: UTF-16
// either way, UTF-8, else one character a byte) and consumed from the front. Elements nest at
// most 1024 deep.
class XMLParser {
public:
    XMLParser() = default;
    virtual ~XMLParser() = default;

    // Loads and decodes the whole file through the engine's files: true when it holds at least
    // one character. A missing or empty file fails with "Unable to open file " and the path.
    bool OpenFile(std::u16string_view path);
    // Fills the record with the next item: false at the end of the input or at an error, which
    // is then set. Comments are passed over.
    bool NextElement(XMLElement* element);

    bool HasFailed() const { return failed; }
    std::u16string GetErrorText() const { return errorText; }
    // Line feeds consumed so far, plus one.
    int32_t GetCurrentLineNum() const { return lineNumber; }
    std::string GetFileName() const { return fileName; }
    // Empties the section path and the error; the line number becomes 1.
    void Reset();

private:
    bool fail(std::u16string message);
    void decode(const uint8_t* bytes, size_t length);

    std::string fileName;
    std::u16string errorText;
    int32_t lineNumber = 0;
    bool failed = false;
    // The rest of the file in reverse order: the next character is the last.
    std::vector<char16_t> pending;
    std::u16string sectionPath;
    // The elements open at the reading position; a start tag beyond 1024 of them is an error.
    int32_t depth = 0;
};

}  // namespace Lark
