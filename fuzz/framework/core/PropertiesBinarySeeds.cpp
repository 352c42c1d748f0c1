/*
 * Composes binary properties files with a chained builder, as starting inputs for the target that
 * reads, rewrites and rereads them. Two are well formed throughout, one repeats a section and a
 * key, and the rest break the form in one place each.
 */
#include <string>

#include "fixtures/PropertiesFileBuilder.h"
#include "support/FuzzSeeds.h"

namespace {

// Calls bytes() once, so that both iterators come from the same string, and copies the bytes
// because the builder passed in is a temporary.
FuzzSeed seed(std::string name, const PropertiesFileBuilder& file) {
    const std::string& bytes = file.bytes();
    return {std::move(name), std::vector<uint8_t>(bytes.begin(), bytes.end())};
}

}  // namespace

std::vector<FuzzSeed> makeFuzzSeeds() {
    using Builder = PropertiesFileBuilder;
    // The arguments of section are a type and an entry count: 2 holds integers, 1 booleans, 3
    // doubles, 0 strings and 4 string lists. The number beside a text matches its UTF-16 units,
    // not its bytes: the euro sign and two separately encoded surrogates take 9 bytes but count 3.
    // Among the broken files, huge-count announces 0x7FFFFFFF entries and supplies one, and
    // cut-short ends 3 bytes into an 8-byte double.
    return {
            seed("empty", Builder().magic().section(2, 0).section(1, 0).section(3, 0).section(0, 0).section(4, 0)),
            seed("every-type", Builder()
                                       .magic()
                                       .section(2, 2)
                                       .text("width")
                                       .int32(1024)
                                       .text("neg")
                                       .int32(-1)
                                       .section(1, 1)
                                       .text("full")
                                       .byte(1)
                                       .section(3, 1)
                                       .text("scale")
                                       .float64(0.75)
                                       .section(0, 2)
                                       .text("title")
                                       .text("Tom &amp; Jerry &lt;3 &nbsp;x&cr;")
                                       .text("\xC3\xA9t\xC3\xA9", 3)
                                       .text("\xE2\x82\xAC\xED\xA0\xBD\xED\xB8\x80", 3)
                                       .section(4, 2)
                                       .text("names")
                                       .int32(3)
                                       .text("one")
                                       .text("")
                                       .text("&quot;three&quot;")
                                       .text("none")
                                       .int32(0)),
            seed("repeated-sections",
                 Builder().magic().section(0, 1).text("a").text("1").section(0, 1).text("a").text("2")),
            seed("bad-type", Builder().magic().section(7, 0)),
            seed("huge-count", Builder().magic().section(4, 0x7FFFFFFF).text("v").int32(0x7FFFFFFF)),
            seed("cut-short", Builder().magic().section(3, 1).text("d").raw("\x01\x02\x03")),
            seed("bad-string", Builder().magic().section(0, 1).text("\xC0\x80", -1).text("\xF0\x9F\x98\x80", 1)),
    };
}
