#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace Lark {

// Reads the text of the atlas index cache in the one form its writer gives it, straight from the
// text and without building an XML tree, which a start would otherwise spend most of the read on:
// the declaration the game's XML files carry, the root element "root", and in it only empty
// "inf" elements whose attributes are lower-case names with values in double quotes, separated
// by blanks, tabs or line ends. A text in any other form is not read here: one with an entity or
// a control character in a value, a value in single quotes, a name given twice in an element,
// any other element, text or comment, anything after the root. The caller then reads the file
// through the game's XML reader, which gives the same elements for every text read here.
class AtlasIndexText {
public:
    struct Attribute {
        std::string_view name;
        std::string_view value;
    };
    // The attributes of one "inf" element, in the order of the text.
    class Element {
    public:
        // The value of the attribute of that name; none when the element has none.
        std::optional<std::string_view> Find(std::string_view name) const;

        std::vector<Attribute> attributes;
    };

    // The elements of the text, in order; none when the text is not in that form. The views
    // point into the text.
    static std::optional<std::vector<Element>> Read(std::string_view text);
};

}  // namespace Lark
