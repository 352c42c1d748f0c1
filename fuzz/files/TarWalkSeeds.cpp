/*
 * Builds three tar archives in memory as starting inputs for the tar walk: a plain one, one that
 * mixes entry kinds, and one without an end marker.
 */
#include "files/FuzzFiles.h"
#include "support/FuzzSeeds.h"

std::vector<FuzzSeed> makeFuzzSeeds() {
    using namespace fuzzfiles;
    std::vector<uint8_t> plain = tarEntry("a.txt", "hello");
    append(plain, tarZeroBlock());
    append(plain, tarZeroBlock());

    std::vector<uint8_t> mixed = tarEntry("dir/", "", '5');
    append(mixed, tarEntry("file.txt", "with a prefix", '0', "some/dir"));
    append(mixed, tarLongName(std::string(130, 'L') + ".dat"));
    append(mixed, tarEntry("short", std::string(700, 'x')));
    append(mixed, tarZeroBlock());
    append(mixed, tarEntry("link", "", '2'));
    append(mixed, tarEntry("after", "one zero block"));

    // The last archive holds its 600 data bytes too; only the closing zero blocks are left out.
    return {{"plain.tar", plain}, {"mixed.tar", mixed}, {"header-only.tar", tarEntry("cut", std::string(600, 'c'))}};
}
