/*
 * Turns the bytes of a particle file into emitter definitions, or into one error text that refuses
 * the whole file. The raw bytes pass several checks before TinyXML parses them, and then each
 * child element of the root is read into its own definition. A table pairs every known attribute
 * key with a function that checks its text and stores the value, so the format's ranges and error
 * wording sit together there. Attributes that are absent leave the definition's defaults in place.
 * The first problem found ends the reading.
 */
#include "platform/particles/ParticleFileReader.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <set>

#include <tinyxml.h>

#include "platform/system/Utf8.h"
#include "platform/system/XmlNesting.h"

namespace platform::particles {

namespace {

// The format nests two levels; a little room keeps comments and mistakes reportable.
constexpr int32_t kMaxNesting = 8;

// The ranges are spelled out, so the result does not depend on the locale, and every byte of a
// multi-byte UTF-8 character is refused.
bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

bool isName(std::string_view text) {
    // The length is counted in bytes, which equals characters here because only ASCII passes the
    // loop below.
    if (text.empty() || text.size() > kMaxEmitterNameLength) {
        return false;
    }
    for (const char c : text) {
        if (!isNameCharacter(c)) {
            return false;
        }
    }
    return true;
}

bool isTextureName(std::string_view text) {
    // The position where a four-character extension must begin: "fire.png" has 8 characters, so
    // the dot is expected at 4. "a.jpeg" has 'j' at that place and is refused. Texts shorter than
    // 4 get npos, which is never used as an index because the size test below comes before
    // text[dot]. That test also refuses a bare ".png", which has no name in front.
    const size_t dot = text.size() >= 4 ? text.size() - 4 : std::string_view::npos;
    return isName(text) && text.size() > 4 && text[dot] == '.' && text.find("..") == std::string_view::npos;
}

// The blank-separated numbers of a value; false unless there are exactly 'count', each finite.
bool readNumbers(std::string_view text, float* numbers, size_t count) {
    size_t found = 0;
    size_t i = 0;
    // Each round skips blanks, then either ends or reads one number. For "0 -9.8" with a count of
    // 2, the third round finds the end of the text with found at 2 and returns true.
    while (true) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
            ++i;
        }
        if (i == text.size()) {
            return found == count;
        }
        // More text follows although all numbers are read. Stopping here also keeps the write
        // below inside the caller's array.
        if (found == count) {
            return false;
        }
        float value = 0;
        // from_chars always takes '.' as the decimal point, whatever the locale. It accepts no
        // leading '+' or white space, and it parses "inf" and "nan", which is why isfinite is
        // tested as well.
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
        if (error != std::errc() || !std::isfinite(value)) {
            return false;
        }
        numbers[found++] = value;
        i = static_cast<size_t>(end - text.data());
        // A number must end at a blank or at the end of the text, so "12px" and "1,2" are refused
        // instead of being read as 12 and 1.
        if (i < text.size() && text[i] != ' ' && text[i] != '\t') {
            return false;
        }
    }
}

bool inRange(const float* numbers, size_t count, float low, float high) {
    for (size_t i = 0; i < count; ++i) {
        // Both bounds are included. Written as a negated test, it would also refuse a NaN, for
        // which every comparison is false.
        if (!(numbers[i] >= low && numbers[i] <= high)) {
            return false;
        }
    }
    return true;
}

// How one attribute is read: the text to the definition, or false when it is not acceptable.
struct AttributeRule {
    // The attribute's name in the file, followed by the wording that completes "must be ..." in
    // the error text.
    const char* key;
    const char* expected;
    std::function<bool(std::string_view, EmitterDefinition&)> read;
};

// Builds the rule for a single number kept in one float field. With lowExcluded the lower bound
// itself is refused: a duration of "0" lies within 0..3600 but equals low, so it fails.
AttributeRule number(const char* key, const char* expected, float low, float high, float EmitterDefinition::*field,
                     bool lowExcluded = false) {
    // Captured by value, because the rule is called long after this function's parameters are
    // gone.
    return {key, expected, [=](std::string_view text, EmitterDefinition& definition) {
                float value = 0;
                if (!readNumbers(text, &value, 1) || !inRange(&value, 1, low, high) || (lowExcluded && value == low)) {
                    return false;
                }
                definition.*field = value;
                return true;
            }};
}

AttributeRule pair(const char* key, const char* expected, float low, float high, float EmitterDefinition::*first,
                   float EmitterDefinition::*second) {
    return {key, expected, [=](std::string_view text, EmitterDefinition& definition) {
                float values[2] = {};
                if (!readNumbers(text, values, 2) || !inRange(values, 2, low, high)) {
                    return false;
                }
                // Both fields are set only after both numbers have passed, and both share the same
                // bounds.
                definition.*first = values[0];
                definition.*second = values[1];
                return true;
            }};
}

AttributeRule color(const char* key, std::array<float, 4> EmitterDefinition::*field) {
    return {key, "four whole numbers 0..255", [=](std::string_view text, EmitterDefinition& definition) {
                float values[4] = {};
                if (!readNumbers(text, values, 4) || !inRange(values, 4, 0, 255)) {
                    return false;
                }
                for (size_t i = 0; i < 4; ++i) {
                    // Fractions are refused, so "255 127.5 0 255" fails at its second number. The
                    // components stay floats in 0..255 and are not scaled to 0..1.
                    if (values[i] != std::floor(values[i])) {
                        return false;
                    }
                    (definition.*field)[i] = values[i];
                }
                return true;
            }};
}

const std::vector<AttributeRule>& attributeRules() {
    using D = EmitterDefinition;
    // Built once, at the first call, and shared by all later reads. A new attribute needs an entry
    // here, and its expected text must be kept in step with the bounds beside it.
    static const std::vector<AttributeRule> rules = {
            {"name", "letters, digits, '_', '-' or '.'",
             [](std::string_view text, D& definition) {
                 // The value is stored before it is checked. When the check fails, the error makes
                 // readParticleFile drop the whole definition, so the stored text goes no further
                 // than describe, which tests the name again.
                 definition.name = text;
                 return isName(text);
             }},
            {"texture", "a file name with a four-character extension and no folder",
             [](std::string_view text, D& definition) {
                 definition.texture = text;
                 return isTextureName(text);
             }},
            {"blend", "\"normal\" or \"additive\"",
             [](std::string_view text, D& definition) {
                 definition.additive = text == "additive";
                 return text == "additive" || text == "normal";
             }},
            {"loop", "\"0\" or \"1\"",
             [](std::string_view text, D& definition) {
                 definition.loop = text == "1";
                 return text == "0" || text == "1";
             }},
            number("duration", "a number above 0 up to 3600", 0, 3600, &D::duration, true),
            number("rate", "a number 0..100000", 0, 100000, &D::rate),
            number("life", "a number above 0 up to 3600", 0, 3600, &D::life, true),
            number("life_var", "a number 0..3600", 0, 3600, &D::lifeVariation),
            number("speed", "a number 0..100000", 0, 100000, &D::speed),
            number("speed_var", "a number 0..100000", 0, 100000, &D::speedVariation),
            number("direction", "a number -3600..3600", -3600, 3600, &D::direction),
            number("spread", "a number 0..360", 0, 360, &D::spread),
            pair("gravity", "two numbers -1000000..1000000", -1000000, 1000000, &D::gravityX, &D::gravityY),
            number("size_start", "a number 0..4096", 0, 4096, &D::sizeStart),
            number("size_end", "a number 0..4096", 0, 4096, &D::sizeEnd),
            color("color_start", &D::colorStart),
            color("color_end", &D::colorEnd),
            pair("area", "two numbers 0..100000", 0, 100000, &D::areaHalfWidth, &D::areaHalfHeight),
            {"max", "a whole number 1..10000",
             [](std::string_view text, D& definition) {
                 float value = 0;
                 // "12.5" is in range but differs from its floor, so it is refused. Whole numbers
                 // up to the limit are exact in a float, so the cast below loses nothing.
                 if (!readNumbers(text, &value, 1) || !inRange(&value, 1, 1, kMaxParticlesPerEmitter) ||
                     value != std::floor(value)) {
                     return false;
                 }
                 definition.maxParticles = static_cast<int32_t>(value);
                 return true;
             }},
    };
    return rules;
}

// Keys match exactly, including case. Null means the attribute is unknown, which readEmitter
// treats as an error.
const AttributeRule* findRule(std::string_view key) {
    for (const AttributeRule& rule : attributeRules()) {
        if (key == rule.key) {
            return &rule;
        }
    }
    return nullptr;
}

std::string describe(size_t index, const EmitterDefinition& definition) {
    // Messages count from 1: index 2 with the name "spark" gives "emitter 3 (spark)". A name that
    // breaks the rules is left out of the message.
    std::string text = "emitter " + std::to_string(index + 1);
    if (!definition.name.empty() && isName(definition.name)) {
        text += " (" + definition.name + ")";
    }
    return text;
}

// The emitter's definition, or an error text.
std::string readEmitter(const TiXmlElement& element, size_t index, EmitterDefinition& definition) {
    bool hasName = false;
    bool hasTexture = false;
    // The name first, so that every later message can say which emitter it is about.
    if (const char* name = element.Attribute("name")) {
        definition.name = name;
    }
    // Attributes are taken in file order, so the first unacceptable one is the one reported. The
    // name is read again here, this time with its check.
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        const std::string_view key = attribute->Name() != nullptr ? attribute->Name() : "";
        const std::string_view value = attribute->Value() != nullptr ? attribute->Value() : "";
        const AttributeRule* const rule = findRule(key);
        if (rule == nullptr) {
            return describe(index, definition) + ": unknown attribute \"" + std::string(key) + "\"";
        }
        if (!rule->read(value, definition)) {
            return describe(index, definition) + ": " + rule->key + " must be " + rule->expected;
        }
        // Noted only after the rule has accepted the value, so both flags stand for a present and
        // valid attribute.
        hasName = hasName || key == "name";
        hasTexture = hasTexture || key == "texture";
    }
    if (!hasName) {
        return describe(index, definition) + ": no name";
    }
    if (!hasTexture) {
        return describe(index, definition) + ": no texture";
    }
    // FirstChildElement passes over comments and text, so only a nested element is refused.
    if (element.FirstChildElement() != nullptr) {
        return describe(index, definition) + ": an emitter holds no elements";
    }
    return {};
}

// Starts from a new ParticleFile, so emitters already read before the error are not handed out
// with it.
ParticleFile refuse(std::string reason) {
    ParticleFile file;
    file.error = std::move(reason);
    return file;
}

}  // namespace

ParticleFile readParticleFile(std::string_view bytes) {
    if (bytes.size() > kMaxParticleFileSize) {
        return refuse("larger than " + std::to_string(kMaxParticleFileSize) + " bytes");
    }
    // The parser is given a zero-terminated string and would stop at the first zero byte, silently
    // ignoring whatever follows it.
    if (bytes.find('\0') != std::string_view::npos) {
        return refuse("holds a zero byte");
    }
    // TinyXML steps over a character by the length its first byte announces, so a sequence cut
    // short at the end would carry it past the terminating zero.
    if (const size_t invalid = findInvalidUtf8(bytes); invalid != std::string_view::npos) {
        return refuse("not UTF-8 at byte " + std::to_string(invalid));
    }
    // TinyXML parses nested elements by recursion, so the depth is limited before parsing to bound
    // the stack it uses.
    if (!xmlNestingFits(bytes, kMaxNesting)) {
        return refuse("elements nest too deep");
    }
    // A string_view need not end in a zero, which Parse requires, hence the copy.
    const std::string text(bytes);
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error()) {
        const char* const description = document.ErrorDesc();
        return refuse(std::string("not well-formed XML: ") + (description != nullptr ? description : "") + " (line " +
                      std::to_string(document.ErrorRow()) + ")");
    }
    const TiXmlElement* const root = document.RootElement();
    if (root == nullptr || root->ValueStr() != "particles") {
        return refuse("the root element is not \"particles\"");
    }
    // The version may be absent, in which case the loop does not run. Any other attribute or
    // version value refuses the file.
    for (const TiXmlAttribute* attribute = root->FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        if (attribute->NameTStr() != "version" || attribute->ValueStr() != "1") {
            return refuse("the root takes only version=\"1\"");
        }
    }
    ParticleFile file;
    std::set<std::string, std::less<>> names;
    for (const TiXmlElement* element = root->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        // Each accepted emitter is appended before the next is read, so the size so far is the
        // position of this one.
        const size_t index = file.emitters.size();
        if (element->ValueStr() != "emitter") {
            return refuse("unknown element \"" + element->ValueStr() + "\"");
        }
        // Tested before the element is read: with the limit of 1024, the 1025th emitter refuses
        // the file.
        if (index == kMaxEmittersPerFile) {
            return refuse("more than " + std::to_string(kMaxEmittersPerFile) + " emitters");
        }
        EmitterDefinition definition;
        if (std::string error = readEmitter(*element, index, definition); !error.empty()) {
            return refuse(std::move(error));
        }
        // This must come before the move below, which takes the name out of the definition. The
        // comparison is exact, so names that differ only in case are distinct.
        if (!names.insert(definition.name).second) {
            return refuse(describe(index, definition) + ": the name is used twice");
        }
        file.emitters.push_back(std::move(definition));
    }
    return file;
}

}  // namespace platform::particles
