/*
 * Builds three zip archives as starting inputs: entries at several compression levels, a single
 * one-byte entry, and no entries at all.
 */
#include "files/FuzzFiles.h"
#include "support/FuzzSeeds.h"

std::vector<FuzzSeed> makeFuzzSeeds() {
    using namespace fuzzfiles;
    std::string text;
    for (int i = 0; i < 50; ++i) {
        text += "line " + std::to_string(i) + " of some text\n";
    }
    // Two names in the first archive differ only in case.
    return {
            {"mixed.zip",
             zipArchive(
                     {{"dir/", "", 6}, {"stored.bin", "stored bytes", 0}, {"Text.txt", text, 9}, {"text.TXT", "", 1}})},
            {"one.zip", zipArchive({{"a", "a", 6}})},
            {"empty.zip", zipArchive({})},
    };
}
