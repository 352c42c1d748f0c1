#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Lark {

// One item of an XML file as XMLParser delivers it. The caller owns the record and may reuse it.
class XMLElement {
public:
    enum Kind : int32_t {
        KindNone = 0,         // nothing read yet; never delivered
        KindStart = 1,        // a start tag, or a self-closing tag
        KindEnd = 2,          // an end tag, or the end that follows a self-closing tag
        KindText = 3,         // character data between tags, its white space collapsed
        KindInstruction = 4,  // <?target rest?>
        KindComment = 5,      // <!-- text -->; skipped, never delivered
    };

    XMLElement() = default;
    ~XMLElement() = default;

    // False for no record.
    static bool HasAttribute(const XMLElement* element, std::u16string name);

    int32_t kind = KindNone;
    // The open elements when the item began, outermost first, joined by '/'. A start tag's
    // section leaves the tag out; an end tag's still holds the element it closes.
    std::u16string section;
    // The tag name, the text, or the instruction's target.
    std::u16string value;
    // An instruction's rest after its target, from the white space that ended the target.
    std::u16string instruction;
    // Ordered by name; a later attribute of the same name replaces an earlier one.
    std::map<std::u16string, std::u16string> attributes;
};

}  // namespace Lark
