/*
 * Reads a properties file into the store, choosing the XML or binary route by the file's
 * extension. The XML route is a recursive descent over a pull reader: the top level accepts
 * sections, each section reads entries, and each entry reads its text or list up to its own end
 * tag. All levels share the one open reader, so each must consume exactly its own element before
 * returning. Errors travel back as false, with the first message kept by Fail. The reader exists
 * only while a file is being parsed.
 */
#include "framework/core/LarkPropertiesParser.h"

#include <limits>

#include "engine/core/KEngineLog.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkNumbers.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"

// The XML form: top-level "Properties" elements, each holding one element per entry:
//   <String id="name">text</String>
//   <StringArray id="name"><String>text</String>...</StringArray>   ("StringVector" alike)
//   <Boolean id="name">1, YES, ON, TRUE or 0, NO, OFF, FALSE in any case</Boolean>
//   <Integer id="name">decimal, or hexadecimal after 0x</Integer>
//   <Double id="name">-digits.digits, or inf, -inf, nan, -nan</Double>
// A missing id is the empty id. Text arrives with its white space collapsed and its entities
// decoded by the reader, and is stored as it arrives.
namespace Lark {

namespace {

std::u16string idOf(const XMLElement& element) {
    const auto found = element.attributes.find(u"id");
    return found != element.attributes.end() ? found->second : std::u16string();
}

// Expects text already in upper case, and leaves the value alone when no word matches.
bool readBoolean(std::u16string_view upperCase, bool& value) {
    for (const std::u16string_view yes : {u"1", u"YES", u"ON", u"TRUE"}) {
        if (upperCase == yes) {
            value = true;
            return true;
        }
    }
    for (const std::u16string_view no : {u"0", u"NO", u"OFF", u"FALSE"}) {
        if (upperCase == no) {
            value = false;
            return true;
        }
    }
    return false;
}

// Reads the items inside the current element up to its end tag: true there; false at the end
// of the input, at a reader error, or when a step answers false.
template <typename OnStart, typename OnText>
bool readToEnd(XMLParser& parser, OnStart onStart, OnText onText) {
    // A start handler must read its child through the child's end tag. Otherwise that end tag
    // would be taken here for the end of the current element, and the levels would slip out of
    // step. No error is recorded here when the reader stops; ParseXml asks the reader about that
    // after its loop.
    XMLElement element;
    while (parser.NextElement(&element)) {
        switch (element.kind) {
            case XMLElement::KindStart:
                if (!onStart(element)) {
                    return false;
                }
                break;
            case XMLElement::KindText:
                if (!onText(element)) {
                    return false;
                }
                break;
            case XMLElement::KindEnd:
                return true;
            default:
                break;
        }
    }
    return false;
}

// The writer formats doubles with "%f", which gives these words for values that are not finite.
bool readDouble(std::u16string_view text, double& value) {
    // Plain digits are tried first. Words such as "inf" are refused there because of their
    // letters, and only then compared, in any letter case.
    if (ParseDouble(text, value)) {
        return true;
    }
    const std::u16string word = ToLowerCopy(text);
    // The sign is split off so each word is compared once: "-inf" becomes negative plus "inf".
    const bool negative = !word.empty() && word.front() == u'-';
    const std::u16string_view name = std::u16string_view(word).substr(negative ? 1 : 0);
    if (name == u"inf") {
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    } else if (name == u"nan") {
        value = negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
    } else {
        return false;
    }
    return true;
}

}  // namespace

LarkPropertiesParser::LarkPropertiesParser(LarkProperties* properties) : properties(properties) {
}

LarkPropertiesParser::~LarkPropertiesParser() = default;

bool LarkPropertiesParser::ParsePropertiesFile(std::u16string_view path) {
    // Anything but "xml", including a path without an extension, takes the binary route.
    if (ToLowerCopy(PathExtension(path)) != u"xml") {
        return ParsePropertiesFileBinary(path);
    }
    parser = std::make_unique<XMLParser>();
    if (!parser->OpenFile(path)) {
        KEngineLog::log("%s", Format("ParsePropertiesFile :Warning: Properties File not found: \"%s\".", path).c_str());
        // Fail adds the line and file of any reader it finds, so a leftover one would put the
        // wrong place into a later binary error.
        parser.reset();
        return false;
    }
    // Only a warning: the file is still read to the end, so its errors are reported even without a
    // store.
    if (properties == nullptr) {
        KEngineLog::log("%s", Format("ParsePropertiesFile :Warning: Attempting to Parse Properties File \"%s\" with "
                                     "NULL Properties Pointer.",
                                     path)
                                      .c_str());
    }
    return ParseXml();
}

bool LarkPropertiesParser::ParseXml() {
    XMLElement element;
    // Several "Properties" sections may follow one another, and all fill the same store. Their end
    // tags are consumed by ParseEntries, so the loop sees only what lies between them.
    while (parser->NextElement(&element)) {
        if (element.kind == XMLElement::KindStart) {
            if (element.value != u"Properties") {
                Fail(u"Invalid Section '" + element.value + u"'");
                break;
            }
            if (!ParseEntries()) {
                break;
            }
        } else if (element.kind == XMLElement::KindText) {
            Fail(u"Element Not Expected '" + element.value + u"'");
            break;
        }
    }
    // Reader errors surface here, whichever level was reading when they happened. If a content
    // error was recorded earlier, Fail keeps that one.
    if (parser->HasFailed()) {
        Fail(parser->GetErrorText());
    }
    // Released only after the last Fail call, which still needs the reader for its line and file
    // name.
    parser.reset();
    return !failed;
}

bool LarkPropertiesParser::ParseEntries() {
    return readToEnd(
            *parser, [&](const XMLElement& element) { return ParseValueEntry(element); },
            [&](const XMLElement& element) { return Fail(u"Element Not Expected '" + element.value + u"'"); });
}

bool LarkPropertiesParser::ParseValueEntry(const XMLElement& element) {
    const std::u16string& name = element.value;
    const std::u16string id = idOf(element);
    // Without a store the values are checked and dropped.
    LarkProperties unused;
    LarkProperties& store = properties != nullptr ? *properties : unused;
    // Arrays are handled first because they hold child elements, which ParseStringValue would
    // refuse.
    if (name == u"StringArray" || name == u"StringVector") {
        std::vector<std::u16string> values;
        if (!ParseStringArray(values)) {
            return false;
        }
        // Stored only once the whole array has been read, so a broken array leaves any earlier
        // value of the id in place.
        store.SetStringVector(id, values);
        return true;
    }
    // An unknown name is refused before its content is read.
    const bool known = name == u"String" || name == u"Boolean" || name == u"Integer" || name == u"Double";
    if (!known) {
        return Fail(u"Invalid Section '" + name + u"'");
    }
    // Stays empty when the element holds no text. That is a valid String, but the Boolean, Integer
    // and Double conversions all refuse it.
    std::u16string text;
    if (!ParseStringValue(text)) {
        return false;
    }
    if (name == u"String") {
        store.SetString(id, text);
    } else if (name == u"Boolean") {
        // The comparison words are in upper case, so "true" and "True" both match "TRUE". The
        // error message shows the converted text too.
        const std::u16string upperCase = ToUpperCopy(text);
        bool value = false;
        if (!readBoolean(upperCase, value)) {
            return Fail(u"Invalid Boolean Value: '" + upperCase + u"'");
        }
        store.SetBoolean(id, value);
    } else if (name == u"Integer") {
        int value = 0;
        // "0x10" stores 16, while "1x" fails because the 'x' may only follow a zero.
        if (!ParseInt(text, value)) {
            return Fail(u"Invalid Integer Value: '" + text + u"'");
        }
        store.SetInteger(id, value);
    } else {
        double value = 0;
        if (!readDouble(text, value)) {
            return Fail(u"Invalid Double Value: '" + text + u"'");
        }
        store.SetDouble(id, value);
    }
    return true;
}

bool LarkPropertiesParser::ParseStringValue(std::u16string& value) {
    // Cleared first so that an element without text gives an empty value rather than the caller's
    // old one.
    value.clear();
    return readToEnd(
            *parser, [&](const XMLElement& element) { return Fail(u"Unexpected Section: '" + element.value + u"'"); },
            [&](const XMLElement& element) {
                // When comments split the text, the last piece is the value.
                value = element.value;
                // Reading goes on to the end tag even after text, so the caller continues behind
                // this element.
                return true;
            });
}

bool LarkPropertiesParser::ParseStringArray(std::vector<std::u16string>& values) {
    values.clear();
    const auto onStart = [&](const XMLElement& element) {
        if (element.value != u"String") {
            return Fail(u"Invalid Section '" + element.value + u"'");
        }
        std::u16string value;
        // This consumes the item's own end tag, so the next end tag the outer loop meets is the
        // array's. An item without text still adds an empty string, which keeps the positions of
        // the others.
        if (!ParseStringValue(value)) {
            return false;
        }
        values.push_back(std::move(value));
        return true;
    };
    // Text placed directly in the array, outside a "String" item, is an error.
    return readToEnd(*parser, onStart,
                     [&](const XMLElement& element) { return Fail(u"Element Not Expected '" + element.value + u"'"); });
}

bool LarkPropertiesParser::Fail(std::u16string_view message) {
    // Later failures are neither stored nor logged, so the message names the first cause.
    if (failed) {
        return false;
    }
    failed = true;
    errorText = message;
    // Binary parsing runs without a reader, and its messages already carry their offset and file.
    if (parser != nullptr) {
        if (const int32_t line = parser->GetCurrentLineNum(); line > 0) {
            errorText += Format(u" on Line %d", line);
        }
        if (const std::string file = parser->GetFileName(); !file.empty()) {
            errorText += Format(u" in File '%s'", file);
        }
    }
    KEngineLog::log("%s", Format("Error: %s", errorText).c_str());
    return false;
}

}  // namespace Lark
