/*
 * Supplies six particle files as text, from ordinary ones to malformed XML, as starting inputs for
 * the particle file reader.
 */
#include <string>

#include "support/FuzzSeeds.h"

std::vector<FuzzSeed> makeFuzzSeeds() {
    // "extremes" sets large rates, speeds and areas beside a duration of 0.0001, and its second
    // emitter has a rate of 0 and a max of 1. "comments" has comments before and inside the root,
    // single quotes, and an explicit end tag in place of a self-closing one. "twice" repeats one
    // emitter name with two textures. "deep" nests nine elements under the root. "broken" never
    // closes its root, and its rate of 1e99 is beyond the range of a float.
    return {
            TextSeed("full",
                     "<?xml version=\"1.0\"?>\n<particles version=\"1\">\n"
                     "<emitter name=\"task_completed\" texture=\"star.png\" blend=\"additive\" loop=\"1\" "
                     "duration=\"1.0\""
                     " rate=\"60\" life=\"0.6\" life_var=\"0.2\" speed=\"40\" speed_var=\"20\" direction=\"90\""
                     " spread=\"360\" gravity=\"0 0\" size_start=\"14\" size_end=\"2\" color_start=\"255 240 120 255\""
                     " color_end=\"255 160 0 0\" area=\"4 4\" max=\"120\"/>\n"
                     "<emitter name=\"weather_rain_1\" texture=\"drop.png\" loop=\"0\" rate=\"120\" life=\"1.4\""
                     " speed=\"500\" direction=\"260\" spread=\"4\" gravity=\"0 -200\" area=\"560 4\" max=\"300\"/>\n"
                     "</particles>\n"),
            TextSeed("extremes",
                     "<particles><emitter name=\"x\" texture=\"x.png\" rate=\"100000\" duration=\"0.0001\""
                     " life=\"3600\" speed=\"100000\" speed_var=\"100000\" gravity=\"1000000 -1000000\""
                     " size_start=\"4096\" max=\"10000\" area=\"100000 100000\" direction=\"-3600\"/>"
                     "<emitter name=\"y\" texture=\"y.png\" rate=\"0\" life=\"0.0001\" max=\"1\"/></particles>"),
            TextSeed("comments",
                     "<!-- a --><particles><!-- b --><emitter name='a' texture='a.png'></emitter></particles>"),
            TextSeed("twice",
                     "<particles><emitter name=\"a\" texture=\"a.png\"/><emitter name=\"a\" texture=\"b.png\"/>"
                     "</particles>"),
            TextSeed("deep", "<particles><a><b><c><d><e><f><g><h><i></i></h></g></f></e></d></c></b></a></particles>"),
            TextSeed("broken", "<particles><emitter name=\"a\" texture=\"a.png\" rate=\"1e99\"/>"),
    };
}
