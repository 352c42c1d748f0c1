// The XML reader over any file: decoding by byte-order mark, then every item until the end or
// an error.
#include <cstdint>
#include <string>

#include "files/FuzzFiles.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/XMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::ScratchFile scratch("xml");
    const std::string& path = scratch.write(data, size);
    Lark::XMLParser parser;
    if (!parser.OpenFile(Lark::WidenString(path))) {
        return 0;
    }
    Lark::XMLElement element;
    while (parser.NextElement(&element)) {
        Lark::XMLElement::HasAttribute(&element, u"id");
    }
    return 0;
}
