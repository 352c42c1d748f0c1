#include <string_view>

#include "support/FuzzSeeds.h"

namespace {

FuzzSeed Seed(std::string name, std::string_view text) {
    return {std::move(name), {text.begin(), text.end()}};
}

}  // namespace

std::vector<FuzzSeed> makeFuzzSeeds() {
    return {
            Seed("format", "%d %-8.3f|%+e %#g %s %ls %c %p %u%% %*d %.*s %hhx %5"),
            Seed("entities", "&lt;a&gt; &amp;&quot;&apos;&nbsp;&cr; &foo; & ;"),
            Seed("numbers", "-0x1F"),
            Seed("path", std::string_view("../../img/./a.png\0C:\\data\\x", 27)),
            Seed("wide", std::string_view("%\0s\0 \0&\0;\0", 10)),
    };
}
