#include <string>

#include "support/FuzzSeeds.h"

namespace {

FuzzSeed Seed(std::string name, const std::string& text) {
    return {std::move(name), std::vector<uint8_t>(text.begin(), text.end())};
}

// Elements nested to the limit and one level beyond it.
std::string Nested(int levels) {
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
            Seed("board",
                 "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone='no'?>\n"
                 "<board level_type=\"1\"><Object id=\"3\" rect=\"10 20 30 40\"/><!-- c --></board>"),
            Seed("bytes", "<a v=\"\xc0\xff\" id=\"-7\"><![CDATA[<x>]]><b id='2'/></a><c/>"),
            Seed("quoted", "<a t='>' u=\"<\"><b/></a>"),
            Seed("limit", Nested(512)),
            Seed("deep", Nested(513)),
            Seed("broken", "<a><b></a>"),
    };
}
