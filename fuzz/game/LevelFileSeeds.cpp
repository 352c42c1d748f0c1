/*
 * Builds the starting inputs for the level target from five level files and three handwritten
 * documents, the latter covering extreme values, a bare root and a cut-off file.
 */
#include <fstream>
#include <iterator>
#include <string>

#include "support/FuzzSeeds.h"

namespace {

// Binary mode keeps the file's bytes as they are, line endings included. A file that cannot be
// opened reads as an empty string.
std::string ReadLevel(int number) {
    std::ifstream in(std::string(VELLMARSH_LEVELS_SOURCE) + "/level_" + std::to_string(number) + ".xml",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<FuzzSeed> makeFuzzSeeds() {
    std::vector<FuzzSeed> seeds;
    // The demo's own levels, with their goals, zones, weather and happy paths.
    for (int level = 0; level <= 4; ++level) {
        seeds.push_back(TextSeed("demo_level_" + std::to_string(level), ReadLevel(level)));
    }
    // The butterfly minimum lies above the maximum, and 99999999 workers is far over the 100 the
    // target accepts. Zones b and c carry three and five numbers, and d ends in two zeros.
    seeds.push_back(TextSeed("edges",
                             "<level gold=\"2147483647\" wood=\"-2147483648\" coal=\"12abc\" food=\"x\" "
                             "workers_at_main_building=\"99999999\" min_butterlys_count=\"2000000000\" "
                             "max_butterlys_count=\"-2000000000\" gold_time=\"1e39\" happy_pathes_id=\"1 2 3 -4 x 5\">"
                             "<not_draw_persons_zones a=\"-2147483648 -2147483648 2147483647 2147483647\" b=\"1 2 3\" "
                             "c=\"1 2 3 4 5\" d=\"10 10 0 0\"/>"
                             "<goals><g/><g type=\"complete_minigame\"/><g type=\"buy_n_workers\" need_name=\"x\"/>"
                             "<g type=\"collect_n_resources\" need_count=\"-5\" text=\"99999999\"/></goals></level>"));
    seeds.push_back(TextSeed("empty_root", "<level/>"));
    seeds.push_back(TextSeed("broken", "<level gold=\"5\"><goals><g type=\"build_n_buildings\""));
    return seeds;
}
