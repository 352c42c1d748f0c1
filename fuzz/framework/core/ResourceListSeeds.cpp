/*
 * Two resource lists for the list parser's fuzz target: one with a record of each kind it looks
 * up, and one with missing ids and an unclosed root.
 */
#include <string>

#include "support/FuzzSeeds.h"

std::vector<FuzzSeed> makeFuzzSeeds() {
    // The ids "a" and "main" are also spelled out in the fuzz target, so change them together. In
    // errors.xml the total 99999999999 exceeds a 32-bit integer, whose largest value is
    // 2147483647.
    return {
            TextSeed("every-kind.xml",
                     "<?xml version=\"1.0\"?>\n<ResourceManifest>\n<Resources id=\"main\">\n"
                     "<SetDefaults path=\"images\\\" idprefix=\"P_\"/>\n"
                     "<Image id=\"a\" path=\"hero.png\" rows=\"2\" cols=\"3\" anim=\"pingpong\" framedelay=\"5\" "
                     "begindelay=\"9\" enddelay=\"4\" perframedelay=\"1,2,3\" framemap=\"5,4\" colorize=\"1,2,3,4\" "
                     "rotation=\"90\" mirrorx=\"\" hue=\"7\" scalex=\"50%\" scaley=\"3px\" wrapmode=\"repeat\"/>\n"
                     "<Sound id=\"a\" path=\"snd/a\" volume=\"40\"/><Music id=\"a\" path=\"m.ogg\" forceload=\"\"/>\n"
                     "<Font id=\"a\" path=\"f.TTF\" size=\"12\"/><Movie id=\"a\" path=\"!program\" preload=\"\"/>\n"
                     "</Resources>\n<Resources id=\"MAIN\"/>\n</ResourceManifest>\n"),
            TextSeed("errors.xml",
                     "<ResourceManifest><Resources id=\"main\"><Image path=\"a\" total=\"99999999999\" "
                     "anim=\"loop\" perframedelay=\",,,,\"/><Image path=\"a\"/>text</Resources>"),
    };
}
