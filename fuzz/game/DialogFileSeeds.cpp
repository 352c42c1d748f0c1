/*
 * Builds the starting inputs for the dialog target: the XML files found directly in the dialogs
 * source folder, followed by three written by hand. Each file is read whole as bytes and stored
 * under its stem with a prefix.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/FuzzSeeds.h"

std::vector<FuzzSeed> makeFuzzSeeds() {
    std::vector<FuzzSeed> seeds;
    // The demo's own dialogs and speaker scenes, in a fixed order.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(VELLMARSH_DIALOGS_SOURCE)) {
        if (entry.path().extension() == ".xml") {
            files.push_back(entry.path());
        }
    }
    // A directory iterator promises no order, so without this sort the seed order could differ
    // between machines.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        seeds.push_back(TextSeed("demo_" + file.stem().string(),
                                 std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())));
    }
    // The values sit past numeric limits: 99999999999 does not fit 32 bits, 1e39 exceeds the
    // largest float, and -2147483648 is the smallest 32-bit integer.
    seeds.push_back(TextSeed("edges",
                             "<d start_game_on_end=\"99999999999\" position=\"1e39 -1e39\" person_xml=\"\">"
                             "<p text=\"-2147483648\" skip_by_time=\"x\" skip_by_click=\"-1\" modal=\"0\" "
                             "letter_phrase=\"7\" arrow_image=\"\" arrow_pos=\"nan inf\" arrow_angle=\"1e999\" "
                             "anim_file=\"data/animations/none.anm\"/>"
                             "<p special_marker=\"tutorial_robber\" arrow_image=\"x\" arrow_pos=\"1 2 3\"/>"
                             "<q letter_phrase=\"1\"/><r need_persons_update=\"1\" text=\"126\"/></d>"));
    seeds.push_back(TextSeed("empty_root", "<dialog/>"));
    // The text stops inside the second tag, leaving both elements open.
    seeds.push_back(TextSeed("broken", "<dialog position=\"1 2\"><p text=\"900\""));
    return seeds;
}
