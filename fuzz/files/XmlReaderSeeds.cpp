/*
 * Supplies XML texts as raw bytes for the reader's fuzz target: well-formed files in UTF-8 and
 * UTF-16, loose attribute syntax, a mismatched end tag and excessive nesting.
 */
#include <string>

#include "support/FuzzSeeds.h"

namespace {

FuzzSeed seed(std::string name, const std::string& text) {
    return {std::move(name), std::vector<uint8_t>(text.begin(), text.end())};
}

// Takes ASCII only, because every character gets a zero high byte: 'A' becomes 41 00.
std::string utf16le(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        // Added as a char, since the literal "\0" would append nothing.
        bytes += '\0';
    }
    return bytes;
}

// Elements nested one level deeper than the reader takes.
std::string tooDeep() {
    std::string text;
    // No tag is closed, so the depth reaches 1025 on the last one.
    for (int level = 0; level < 1025; ++level) {
        text += "<n>";
    }
    return text;
}

}  // namespace

std::vector<FuzzSeed> makeFuzzSeeds() {
    // Used for two seeds; it must stay ASCII for utf16le.
    const std::string properties =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<Properties>\n"
            "  <!-- window settings -->\n"
            "  <Int id=\"width\">1024</Int>\n"
            "  <String id=\"title\">The &lt;game&gt; &amp; more</String>\n"
            "  <StringArray id=\"names\"><Item>one</Item><Item>two</Item></StringArray>\n"
            "  <Flag id=\"full\" value=true/>\n"
            "</Properties>\n";
    return {
            seed("properties.xml", properties),
            seed("utf8-bom.xml", "\xEF\xBB\xBF<a b=\"\xC3\xA9\">x \xE2\x82\xAC \xF0\x9F\x98\x80</a>"),
            seed("utf16le.xml", utf16le(properties)),
            seed("quirks.xml", "<a b c=1 d = 2 e=\"x\"f=3 g='x y'/><q path=\"images/\">text \"<in quotes>\"</q>"),
            seed("errors.xml", "<a>\n</b>"),
            seed("too-deep.xml", tooDeep()),
    };
}
