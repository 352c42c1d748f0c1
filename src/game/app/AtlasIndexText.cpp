#include "game/app/AtlasIndexText.h"

#include <algorithm>

#include "game/app/xml/GameXmlFile.h"

namespace Lark {

namespace {

bool IsNameChar(char c) {
    return c >= 'a' && c <= 'z';
}

// A value byte the writer leaves as it is: no quote, no markup, no entity, no control character.
bool IsPlainValueChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && c != '"' && c != '&' && c != '<' && c != '>';
}

// A cursor over the text that only ever moves forward.
class Cursor {
public:
    explicit Cursor(std::string_view text) : rest(text) {}

    bool AtEnd() const { return rest.empty(); }

    // Skips blanks, tabs and line ends; how many.
    size_t SkipSpace() {
        const size_t count = std::min(rest.find_first_not_of(" \t\n\r"), rest.size());
        rest.remove_prefix(count);
        return count;
    }

    bool Take(std::string_view expected) {
        if (!rest.starts_with(expected)) {
            return false;
        }
        rest.remove_prefix(expected.size());
        return true;
    }

    // The longest run of characters that pass the test, taken.
    template <typename Test>
    std::string_view TakeWhile(Test test) {
        const auto end = std::find_if_not(rest.begin(), rest.end(), test);
        const std::string_view taken = rest.substr(0, static_cast<size_t>(end - rest.begin()));
        rest.remove_prefix(taken.size());
        return taken;
    }

private:
    std::string_view rest;
};

// One attribute, name="value", after the blank before it; false when the text does not hold one.
bool ReadAttribute(Cursor& cursor, AtlasIndexText::Attribute& attribute) {
    attribute.name = cursor.TakeWhile(IsNameChar);
    if (attribute.name.empty() || !cursor.Take("=\"")) {
        return false;
    }
    attribute.value = cursor.TakeWhile(IsPlainValueChar);
    return cursor.Take("\"");
}

// The attributes of an "inf" element up to its "/>", after the "<inf".
bool ReadElement(Cursor& cursor, AtlasIndexText::Element& element) {
    for (;;) {
        const size_t blanks = cursor.SkipSpace();
        if (cursor.Take("/>")) {
            return true;
        }
        AtlasIndexText::Attribute attribute;
        if (blanks == 0 || !ReadAttribute(cursor, attribute) || element.Find(attribute.name).has_value()) {
            return false;
        }
        element.attributes.push_back(attribute);
    }
}

// Only blanks, tabs and line ends are left.
bool EndsHere(Cursor& cursor) {
    cursor.SkipSpace();
    return cursor.AtEnd();
}

}  // namespace

std::optional<std::string_view> AtlasIndexText::Element::Find(std::string_view name) const {
    for (const Attribute& attribute : attributes) {
        if (attribute.name == name) {
            return attribute.value;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<AtlasIndexText::Element>> AtlasIndexText::Read(std::string_view text) {
    Cursor cursor(text);
    if (!cursor.Take(kXmlDeclaration)) {
        return std::nullopt;
    }
    cursor.SkipSpace();
    std::vector<Element> elements;
    if (cursor.Take("<root/>") || cursor.Take("<root />")) {
        return EndsHere(cursor) ? std::optional(std::move(elements)) : std::nullopt;
    }
    if (!cursor.Take("<root>")) {
        return std::nullopt;
    }
    for (;;) {
        cursor.SkipSpace();
        if (cursor.Take("</root>")) {
            return EndsHere(cursor) ? std::optional(std::move(elements)) : std::nullopt;
        }
        Element element;
        if (!cursor.Take("<inf") || !ReadElement(cursor, element)) {
            return std::nullopt;
        }
        elements.push_back(std::move(element));
    }
}

}  // namespace Lark
