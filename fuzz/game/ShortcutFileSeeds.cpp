/*
 * Lists shortcut texts for the target, from well-formed ones to other address schemes, control
 * bytes, damaged section lines and an empty input.
 */
#include <string>
#include <vector>

#include "support/FuzzSeeds.h"

std::vector<FuzzSeed> makeFuzzSeeds() {
    const std::string cap(4096, ';');
    return {
            TextSeed("windows", "[InternetShortcut]\r\nURL=https://example.org/more?x=1\r\n"),
            TextSeed("full",
                     "[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,11\r\n[InternetShortcut]\r\n"
                     "IDList=\r\nURL=http://example.org/\r\nIconIndex=0\r\nHotKey=0\r\n"),
            TextSeed("python", "\xEF\xBB\xBF[internetshortcut]\r\nurl = https://example.org/\r\n\r\n"),
            TextSeed("schemes", "[InternetShortcut]\nURL=file:///etc/passwd\nURL=javascript:alert(1)\n"),
            TextSeed("controls", std::string("[InternetShortcut]\nURL=https://a\0b/\x1b\r\r\n", 39)),
            TextSeed("sections",
                     "[InternetShortcut\n[]\n[\n]\n=\nURL\nURL=\n[InternetShortcut]\n[x]\nURL=https://x/\n"),
            TextSeed("oversized", "[InternetShortcut]\nURL=https://example.org/\n" + cap),
            TextSeed("empty", ""),
    };
}
