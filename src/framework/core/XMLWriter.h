#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "framework/core/Buffer.h"

namespace Lark {

// Writes an indented UTF-8 XML file (with a byte-order mark) through a push interface. Call
// OpenFile, then per element StartElement, any WriteAttribute calls, and either WriteElementText
// (an element holding text) or its children followed by StopElement; CloseFile ends what is
// still open and writes the file in one piece. Each element starts on its own line, indented
// by one tab per enclosing element.
//
// Misuse (an attribute after the start tag is closed, more stops than starts) sets the error
// flag: every later element, attribute and text call then does nothing and answers false until
// OpenFile. A name holding anything but ASCII letters, digits and '_' is written all the same,
// preceded by a warning comment line.
class XMLWriter {
public:
    XMLWriter();
    // Closes the writer, so a writer with a path still writes its file.
    virtual ~XMLWriter();
    XMLWriter(const XMLWriter&) = delete;
    XMLWriter& operator=(const XMLWriter&) = delete;

    // Remembers the path and clears the error flag (the error text stays). Writes nothing yet.
    bool OpenFile(std::u16string_view path);
    bool StartElement(std::u16string_view name);
    // The value is entity-encoded; the name is written as it is.
    bool WriteAttribute(std::u16string_view name, std::u16string_view value);
    // Writes the text as it is (callers encode it) and ends the innermost element on the same
    // line. With no element open this is the same misuse as a StopElement too many.
    bool WriteElementText(std::u16string_view text);
    bool StopElement();
    // Ends every open element and writes the file through a temporary beside it, making its
    // folders. False without a path ("File not Open") or when the file cannot be written. Only
    // the first call writes; later ones answer true.
    bool CloseFile();

    bool HasFailed() const { return failed; }
    std::u16string GetErrorText() const { return errorText; }

    // ASCII letters, digits and '_' only; the empty name is valid, and a name may start with a digit.
    static bool IsValidName(std::u16string_view name);

private:
    void Write(std::u16string_view text);
    void WriteTabs(size_t count);
    void Warn(std::u16string_view text);
    void WriteWarnings();
    void FlushStaging();
    bool Fail(std::u16string_view message);

    // Encoded output waits here and moves to the buffer in blocks rather than byte by byte.
    static constexpr int32_t kStagingSize = 256;
    int32_t stagingLength = 0;
    std::array<uint8_t, kStagingSize> staging{};
    Buffer output;
    std::u16string path;
    std::u16string errorText;
    bool failed = false;
    // Between "<name" and the '>' or "/>" that ends the start tag.
    bool attributeSectionOpen = false;
    bool closed = false;
    // Innermost last.
    std::deque<std::u16string> openElements;
    std::deque<std::u16string> warnings;
};

}  // namespace Lark
