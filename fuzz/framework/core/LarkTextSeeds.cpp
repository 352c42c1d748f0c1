/*
 * Starting texts for the formatter, the entity coder, the number readers and the path helpers.
 */
#include <string_view>

#include "support/FuzzSeeds.h"

std::vector<FuzzSeed> makeFuzzSeeds() {
    // Explicit lengths keep the zero bytes: 17 path characters, the zero and 9 more make 27.
    return {
            TextSeed("format", "%d %-8.3f|%+e %#g %s %ls %c %p %u%% %*d %.*s %hhx %5"),
            TextSeed("entities", "&lt;a&gt; &amp;&quot;&apos;&nbsp;&cr; &foo; & ;"),
            TextSeed("numbers", "-0x1F"),
            TextSeed("path", std::string_view("../../img/./a.png\0C:\\data\\x", 27)),
            TextSeed("wide", std::string_view("%\0s\0 \0&\0;\0", 10)),
    };
}
