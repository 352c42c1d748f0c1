// Writes the game's text table from its UTF-8 source: UTF-16 little-endian after FF FE, lines
// ended by CR LF, as the game reads it.
//
//     make_texts <source> <text table>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "demo/demogen/GameTextsFile.h"
#include "demo/demogen/PngWriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_texts <source> <text table>\n");
        return 2;
    }
    std::ifstream source(argv[1], std::ios::binary);
    if (!source) {
        std::fprintf(stderr, "make_texts: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    const std::optional<std::string> table = demogen::gameTextsFile(text);
    if (!table) {
        std::fprintf(stderr, "make_texts: %s is not UTF-8 text of the basic plane without a byte-order mark\n",
                     argv[1]);
        return 1;
    }
    if (!demogen::writeFile(argv[2], *table)) {
        std::fprintf(stderr, "make_texts: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
