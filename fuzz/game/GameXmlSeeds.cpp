/*
 * Supplies small XML documents for the loader target: ordinary markup, odd bytes and quoting,
 * nesting depth and mismatched tags.
 */
#include <string>

#include "support/FuzzSeeds.h"

namespace {

// Elements nested to the limit and one level beyond it.
std::string Nested(int levels) {
    // All opening tags come before all closing ones, so each element holds the next: two levels
    // give <n id='1'><n id='1'></n></n>. Zero levels give an empty string.
    std::string text;
    for (int level = 0; level < levels; ++level) {
        text += "<n id='1'>";
    }
    for (int level = 0; level < levels; ++level) {
        text += "</n>";
    }
    return text;
}

}  // namespace

std::vector<FuzzSeed> makeFuzzSeeds() {
    return {
            TextSeed("board",
                     "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone='no'?>\n"
                     "<board level_type=\"1\"><Object id=\"3\" rect=\"10 20 30 40\"/><!-- c --></board>"),
            TextSeed("bytes", "<a v=\"\xc0\xff\" id=\"-7\"><![CDATA[<x>]]><b id='2'/></a><c/>"),
            TextSeed("quoted", "<a t='>' u=\"<\"><b/></a>"),
            TextSeed("limit", Nested(512)),
            TextSeed("deep", Nested(513)),
            TextSeed("broken", "<a><b></a>"),
    };
}
