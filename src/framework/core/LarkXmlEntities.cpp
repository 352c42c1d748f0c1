/*
 * Converts text to and from the entity form used in properties files. Decoding an encoded text
 * gives the original back, because every ampersand the encoder writes starts an entity that the
 * decoder knows. Each direction is a single pass that builds a new string.
 */
#include "framework/core/LarkXmlEntities.h"

#include <array>
#include <utility>

namespace Lark {

namespace {

// Names are matched exactly, letter case included. Numeric references such as "&#10;" are not
// known and decode to a plain ampersand.
constexpr std::array<std::pair<std::u16string_view, char16_t>, 7> kEntities = {{
        {u"lt", u'<'},
        {u"amp", u'&'},
        {u"gt", u'>'},
        {u"quot", u'"'},
        {u"apos", u'\''},
        {u"nbsp", u' '},
        {u"cr", u'\n'},
}};

char16_t EntityCharacter(std::u16string_view name) {
    for (const auto& [entity, character] : kEntities) {
        if (entity == name) {
            return character;
        }
    }
    return u'&';
}

// An empty result means the character is copied as it is. Blanks are not handled here, since their
// form depends on the character before.
std::u16string_view EntityOf(char16_t c) {
    switch (c) {
        case u'\n':
            return u"&cr;";
        case u'"':
            return u"&quot;";
        case u'&':
            return u"&amp;";
        case u'\'':
            return u"&apos;";
        case u'<':
            return u"&lt;";
        case u'>':
            return u"&gt;";
        default:
            return {};
    }
}

}  // namespace

std::u16string DecodeXmlEntities(std::u16string_view text) {
    std::u16string decoded;
    decoded.reserve(text.size());
    // The next semicolon is looked up only when the last one found lies behind, so a text full
    // of ampersands is still read in one pass.
    size_t nextSemicolon = 0;
    size_t i = 0;
    while (i < text.size()) {
        // Starting at 0 forces a search at the first ampersand. Once a search finds nothing, npos
        // stays and later ampersands are copied without searching again.
        if (text[i] == u'&' && nextSemicolon != std::u16string_view::npos && nextSemicolon <= i) {
            nextSemicolon = text.find(u';', i + 1);
        }
        const size_t semicolon = text[i] == u'&' ? nextSemicolon : std::u16string_view::npos;
        if (semicolon == std::u16string_view::npos) {
            decoded += text[i];
            ++i;
            continue;
        }
        // The character produced is not read again, so "&amp;lt;" decodes to "&lt;" and not to
        // "<".
        decoded += EntityCharacter(text.substr(i + 1, semicolon - i - 1));
        i = semicolon + 1;
    }
    return decoded;
}

std::u16string EncodeXmlEntities(std::u16string_view text) {
    std::u16string encoded;
    encoded.reserve(text.size());
    // Three blanks become one blank and two "&nbsp;". Any other character, a line feed included,
    // starts a new run.
    bool afterBlank = false;
    for (const char16_t c : text) {
        if (c == u' ') {
            if (afterBlank) {
                encoded += u"&nbsp;";
            } else {
                encoded += c;
            }
            afterBlank = true;
            continue;
        }
        afterBlank = false;
        const std::u16string_view entity = EntityOf(c);
        if (entity.empty()) {
            encoded += c;
        } else {
            encoded += entity;
        }
    }
    return encoded;
}

}  // namespace Lark
