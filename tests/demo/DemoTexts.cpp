/*
 * Decodes the program folder's text table by hand from raw bytes to a map of texts by id. Byte
 * pairs become UTF-16 units, units gather into a line, and each line's end splits off the id,
 * undoes the text's escapes and stores the entry.
 */
#include "DemoTexts.h"

#include <charconv>

#include "DemoTree.h"
#include "framework/core/LarkStrings.h"

namespace demo {

namespace {

std::u16string unescape(const std::u16string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n') {
            out += u'\n';
            ++i;
        } else if (text[i] == u'\t') {
            out += u"    ";
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::map<int32_t, std::u16string> gameTexts() {
    const std::string bytes = readGameFile("data/gametexts.txt");
    std::map<int32_t, std::u16string> texts;
    if (bytes.size() < 2 || bytes.size() % 2 != 0 || bytes.compare(0, 2, "\xFF\xFE") != 0) {
        return texts;
    }
    std::u16string line;
    // The size is even, so the last step lands exactly on the end and supplies a line feed: a last
    // line without one is still stored.
    for (size_t i = 2; i <= bytes.size(); i += 2) {
        const char16_t unit = i < bytes.size() ? static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                                                       (static_cast<uint8_t>(bytes[i + 1]) << 8))
                                               : u'\n';
        if (unit == u'\r') {
            continue;
        }
        if (unit != u'\n') {
            line += unit;
            continue;
        }
        const size_t blank = line.find(u' ');
        const std::string first = Lark::NarrowString(line.substr(0, blank));
        int32_t id = 0;
        const auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), id);
        // The whole word must be the number: "12x" stops early and an empty line gives an error,
        // so neither is stored.
        if (error == std::errc() && end == first.data() + first.size() && id != 0) {
            texts[id] = blank == std::u16string::npos ? u"" : unescape(line.substr(blank + 1));
        }
        line.clear();
    }
    return texts;
}

}  // namespace demo
