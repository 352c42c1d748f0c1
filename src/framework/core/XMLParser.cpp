/*
 * Turns a file into a stream of items, one per NextElement call. OpenFile decodes the bytes into
 * pending, stored backwards so that the next character is a cheap pop from the end and text can be
 * pushed back. NextElement feeds single characters to consume, which settles the record's kind and
 * gathers name, text and attributes in an Item that lives for that one item. pending, sectionPath
 * and depth carry over from call to call, so each item depends on those read before it.
 */
#include "framework/core/XMLParser.h"

#include <algorithm>

#include "engine/core/KEngineText.h"
#include "framework/core/Buffer.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/LarkXmlEntities.h"

namespace Lark {

namespace {

// Wider than XML's own white space: vertical tab (0x0B) and form feed (0x0C) count too.
bool isWhitespace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20;
}

bool endsWith(const std::u16string& text, char16_t c) {
    return !text.empty() && text.back() == c;
}

// Entities are rare, so a text without '&' is left as it is.
void decodeEntities(std::u16string& text) {
    if (text.find(u'&') != std::u16string::npos) {
        text = DecodeXmlEntities(text);
    }
}

// The state of one NextElement call.
struct Item {
    explicit Item(XMLElement& element) : element(element) {}

    // Stores the gathered attribute and readies the fields for the next one. An attribute without
    // '=' gets an empty value. lastValue may point into the map because std::map never moves its
    // nodes.
    void finishAttribute() {
        decodeEntities(attributeName);
        decodeEntities(attributeValue);
        lastValue = &(element.attributes[attributeName] = std::move(attributeValue));
        attributeName.clear();
        attributeValue.clear();
        equalsSeen = false;
    }

    // The first ordinary character of an item without a kind makes it text. White space is only
    // remembered in pendingBlank and written once another character follows, so "a  b " gives "a
    // b" and trailing blanks vanish.
    void ordinary(char16_t c) {
        if (element.kind == XMLElement::KindNone) {
            element.kind = XMLElement::KindText;
        }
        if (element.kind == XMLElement::KindStart) {
            inStartTag(c);
        } else if (element.kind == XMLElement::KindEnd || element.kind == XMLElement::KindText) {
            if (pendingBlank) {
                element.value += u' ';
                pendingBlank = false;
            }
            element.value += c;
        }
    }

    // The first blank ends the tag name. A later one ends an attribute only if the character after
    // it shows that the attribute is complete: in a = "1" b, the blanks around '=' end nothing,
    // but the one before b does, since the value is no longer empty. quoteClosed lets a="" count
    // as complete although its value is empty.
    void inStartTag(char16_t c) {
        if (pendingBlank) {
            if (!attributeSection) {
                attributeSection = true;
                equalsSeen = false;
            } else if ((!equalsSeen && c != u'=') || (equalsSeen && (!attributeValue.empty() || quoteClosed))) {
                finishAttribute();
            }
            pendingBlank = false;
        }
        if (!attributeSection) {
            element.value += c;
        } else if (equalsSeen) {
            // Tested before '=', so a="x=y" keeps the second '=' in its value.
            attributeValue += c;
        } else if (c == u'=') {
            equalsSeen = true;
            quoteClosed = false;
        } else {
            attributeName += c;
        }
    }

    // Ends a start tag; true when it closes itself.
    bool closeStartTag() {
        // The slash of "/>" lands in one of three places: after a blank it is an attribute name of
        // its own (<a b="1" />), straight after a value it is the value's last character (<a
        // b="1"/>), and after a bare tag name it ends that name (<a/>).
        if (attributeName == u"/") {
            attributeName.clear();
            return true;
        }
        // Only an attribute still open at '>' can hold that slash, so earlier ones are forgotten
        // first.
        lastValue = nullptr;
        if (!attributeName.empty()) {
            finishAttribute();
        }
        if (lastValue != nullptr) {
            if (!endsWith(*lastValue, u'/')) {
                return false;
            }
            lastValue->pop_back();
            decodeEntities(*lastValue);
            return true;
        }
        if (endsWith(element.value, u'/')) {
            element.value.pop_back();
            return true;
        }
        return false;
    }

    XMLElement& element;
    bool inQuotes = false;
    bool quoteClosed = false;
    bool pendingBlank = false;
    bool attributeSection = false;
    bool equalsSeen = false;
    std::u16string attributeName;
    std::u16string attributeValue;
    std::u16string* lastValue = nullptr;
};

enum class Step { Continue, Complete, Failed };

// No data of the system nests nearly as deep. Every item carries a copy of the section path, so
// without a limit a file of deep nesting would cost time growing with the square of its depth.
constexpr int32_t kMaxDepth = 1024;

// The rest of the file and the open elements, which one item reads and changes.
struct Input {
    std::vector<char16_t>& pending;
    std::u16string& sectionPath;
    int32_t& depth;
    std::u16string error;

    void pushBack(std::u16string_view text) { pending.insert(pending.end(), text.rbegin(), text.rend()); }

    Step failWith(std::u16string message) {
        error = std::move(message);
        return Step::Failed;
    }
};

// Compares the name with the last one of the section path: for "a/b" the end must be b, and "a"
// remains.
Step closeEndTag(Item& item, Input& input) {
    const std::u16string& value = item.element.value;
    std::u16string& path = input.sectionPath;
    const size_t slash = path.rfind(u'/');
    if (slash == std::u16string::npos && path.empty()) {
        return input.failWith(u"Unexpected End");
    }
    const size_t start = slash == std::u16string::npos ? 0 : slash + 1;
    if (std::u16string_view(path).substr(start) != value) {
        return input.failWith(u"End '" + value + u"' Doesn't Match Start '" + path.substr(start) + u"'");
    }
    path.erase(slash == std::u16string::npos ? 0 : slash);
    --input.depth;
    return Step::Complete;
}

Step closeTag(Item& item, Input& input) {
    XMLElement& element = item.element;
    if (element.kind == XMLElement::KindEnd) {
        return closeEndTag(item, input);
    }
    if (element.kind != XMLElement::KindStart) {
        return input.failWith(u"Unexpected '>'");
    }
    if (input.depth >= kMaxDepth) {
        return input.failWith(u"Elements Nested Deeper Than 1024 Levels");
    }
    if (item.closeStartTag()) {
        // A self-closing tag opens its element like any other; the pushed-back end tag makes the
        // next call deliver KindEnd and close it again.
        input.pushBack(u"</" + element.value + u">");
    }
    ++input.depth;
    if (!input.sectionPath.empty()) {
        input.sectionPath += u'/';
    }
    input.sectionPath += element.value;
    return Step::Complete;
}

// Inside a comment or an instruction, where quotes mean nothing.
Step consumeEnclosed(Item& item, char16_t c) {
    XMLElement& element = item.element;
    if (element.kind == XMLElement::KindComment) {
        std::u16string& text = element.instruction;
        text += c;
        if (c == u'>' && text.size() >= 3 && text[text.size() - 3] == u'-' && text[text.size() - 2] == u'-') {
            text.erase(text.size() - 3);
            return Step::Complete;
        }
        return Step::Continue;
    }
    // The first white space moves the gathering from value to instruction for good: <?xml
    // version="1.0"?> gives the target xml and a rest that starts with the blank.
    std::u16string& text = !element.instruction.empty() || isWhitespace(c) ? element.instruction : element.value;
    text += c;
    if (c == u'>' && text.size() >= 2 && text[text.size() - 2] == u'?') {
        text.erase(text.size() - 2);
        return Step::Complete;
    }
    return Step::Continue;
}

// The order of the tests matters: comments and instructions come first because quotes and '<' are
// plain text in them, then quotes, then quoted characters, so that a '>' inside a quoted value
// does not end the tag.
Step consume(Item& item, Input& input, char16_t c) {
    XMLElement& element = item.element;
    const int32_t kind = element.kind;
    if (kind == XMLElement::KindComment || kind == XMLElement::KindInstruction) {
        return consumeEnclosed(item, c);
    }
    if (c == u'"') {
        // Quotes delimit values inside tags only: in text a quote is a character like any other,
        // and a lone one (which XML allows and writers leave as it is) must not swallow the rest.
        if (kind == XMLElement::KindNone || kind == XMLElement::KindText) {
            item.ordinary(c);
            return Step::Continue;
        }
        item.inQuotes = !item.inQuotes;
        item.quoteClosed = item.quoteClosed || !item.inQuotes;
        return Step::Continue;
    }
    if (item.inQuotes) {
        item.ordinary(c);
        return Step::Continue;
    }
    switch (c) {
        case u'<':
            if (kind == XMLElement::KindText) {
                // The '<' belongs to the next item, which reads it again.
                input.pushBack(u"<");
                return Step::Complete;
            }
            if (kind != XMLElement::KindNone) {
                return input.failWith(u"Unexpected '<'");
            }
            element.kind = XMLElement::KindStart;
            return Step::Continue;
        case u'>':
            return closeTag(item, input);
        case u'/':
        case u'?':
            // Only directly after '<' does '/' or '?' choose the kind; elsewhere it is an ordinary
            // character, as in <a/>.
            if (kind == XMLElement::KindStart && element.value.empty()) {
                element.kind = c == u'/' ? XMLElement::KindEnd : XMLElement::KindInstruction;
                return Step::Continue;
            }
            break;
        default:
            break;
    }
    if (isWhitespace(c)) {
        // Leading white space leaves no trace, so blanks between two tags give no text item.
        item.pendingBlank = item.pendingBlank || !element.value.empty();
        if (kind == XMLElement::KindStart && element.value == u"!--") {
            element.kind = XMLElement::KindComment;
        }
        return Step::Continue;
    }
    if (c <= 0x20) {
        return input.failWith(u"Illegal Character");
    }
    item.ordinary(c);
    return Step::Continue;
}

}  // namespace

bool XMLElement::HasAttribute(const XMLElement* element, std::u16string name) {
    return element != nullptr && element->attributes.count(name) != 0;
}

// pending is left alone: reading would go on where it stood, but with no element open.
void XMLParser::Reset() {
    sectionPath.clear();
    depth = 0;
    lineNumber = 1;
    failed = false;
    errorText.clear();
}

bool XMLParser::fail(std::u16string message) {
    failed = true;
    errorText = std::move(message);
    return false;
}

bool XMLParser::OpenFile(std::u16string_view path) {
    Buffer buffer;
    if (!ReadFileToBuffer(path, buffer) || buffer.GetDataLen() == 0) {
        lineNumber = 0;
        pending.clear();
        return fail(u"Unable to open file " + std::u16string(path));
    }
    fileName = NarrowString(path);
    Reset();
    decode(buffer.GetDataPtr(), buffer.GetDataLen());
    // A file that decodes to no characters gives false without setting an error.
    return !pending.empty();
}

void XMLParser::decode(const uint8_t* bytes, size_t length) {
    int32_t encoding = KEngineText::kEncoding8Bit;
    const auto byteCount = static_cast<int32_t>(std::min<size_t>(length, INT32_MAX));
    KEngineText::detectEncoding(bytes, byteCount, encoding);
    const bool wide = encoding == KEngineText::kEncodingUtf16LE || encoding == KEngineText::kEncodingUtf16BE;
    // For UTF-16 the units are pairs of bytes, so an odd last byte is dropped; otherwise they are
    // bytes.
    const int32_t units = wide ? byteCount / 2 : byteCount;
    pending.clear();
    pending.reserve(static_cast<size_t>(units));
    if (encoding == KEngineText::kEncoding8Bit) {
        // One character a byte: the common case, read without the general decoder.
        const uint8_t* const end = std::find(bytes, bytes + units, uint8_t{0});
        pending.assign(std::make_reverse_iterator(end), std::make_reverse_iterator(bytes));
        return;
    }
    int32_t position = 0;
    while (position < units) {
        const uint32_t c = KEngineText::decodeChar(encoding, bytes, units, position, true);
        if (c == 0) {
            break;
        }
        if (c < 0x10000) {
            // A byte-order mark is dropped wherever it stands, so it cannot start a text item.
            if (c != 0xFEFF) {
                pending.push_back(static_cast<char16_t>(c));
            }
            continue;
        }
        // Characters above U+FFFF become surrogate pairs.
        char16_t pair[2];
        int32_t count = 0;
        KEngineText::encodeChar(KEngineText::kEncodingUtf16, pair, 2, count, c);
        pending.insert(pending.end(), pair, pair + count);
    }
    // Reversing at the end also swaps the halves of surrogate pairs, so the high half is popped
    // first.
    std::reverse(pending.begin(), pending.end());
}

// Each pass of the loop reads one item; only a comment leads to another pass. At an error the
// record is left partly filled and pending keeps the rest, so the caller has to stop at the first
// false.
bool XMLParser::NextElement(XMLElement* element) {
    if (element == nullptr) {
        return false;
    }
    for (;;) {
        element->kind = XMLElement::KindNone;
        element->section = sectionPath;
        element->value.clear();
        element->attributes.clear();
        element->instruction.clear();
        Item item(*element);
        Input input{pending, sectionPath, depth, {}};
        Step step = Step::Continue;
        while (step == Step::Continue) {
            if (pending.empty()) {
                // Nothing but white space was left, which is a clean end; with any other kind the
                // input broke off inside an item.
                if (element->kind == XMLElement::KindNone) {
                    return false;
                }
                return fail(u"Unexpected End of File");
            }
            const char16_t c = pending.back();
            pending.pop_back();
            if (c == u'\n') {
                ++lineNumber;
            }
            step = consume(item, input, c);
        }
        if (step == Step::Failed) {
            return fail(std::move(input.error));
        }
        // Decoded only now, because closeTag needs the name as written for the section path, the
        // pushed-back end tag and the comparison with the start.
        decodeEntities(element->value);
        if (element->kind != XMLElement::KindComment) {
            return true;
        }
    }
}

}  // namespace Lark
