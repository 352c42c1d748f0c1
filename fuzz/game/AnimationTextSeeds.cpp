/*
 * Hand-written .anm texts for the text reader's fuzz target, both complete and cut short.
 */
#include <string>

#include "support/FuzzSeeds.h"

std::vector<FuzzSeed> makeFuzzSeeds() {
    // They also vary the layout: converted ends its lines with CR LF, and tabs separates values
    // with tabs.
    return {
            TextSeed("words", "3\n15\n\n0.5\n0.1 0.2\n0.1 0.2 90 1 2\n0.1 0.2 90 1 2 0.5 x\n"),
            TextSeed("converted", "b1\r\n24\r\n0 0 -45\r\n1 1 45\r\n"),
            TextSeed("mesh",
                     "1\n15\n0 0\n0 0\n1\n0 0\n1 0\n0 1\n0.1 0.1\n0.2 0.1\n0.1 0.2\n0.3 0.3\n0.4 0.3\n0.3 0.4\n"),
            TextSeed("short_mesh", "1\n15\n0 0\n0 0\n2\n0 0\n1 0 1\n"),
            TextSeed("limits", "99999\n15\n0 0\n100000\n"),
            TextSeed("negative", "-5\n-15\n-1\n"),
            TextSeed("tabs", "\t0\n\t15\n\t0.5\t0.5\t90\n"),
    };
}
