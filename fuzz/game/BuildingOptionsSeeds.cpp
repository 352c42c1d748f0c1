/*
 * Option texts for the target that applies each input to two buildings, a wolf and a bear, so
 * words meant for one kind also reach the others.
 */
#include <string>
#include <vector>

#include "support/FuzzSeeds.h"

std::vector<FuzzSeed> makeFuzzSeeds() {
    // Several texts leave an option short of values: build_cost gets two numbers instead of three,
    // or is followed directly by another option word. In numbers, 1e39 is above the largest float,
    // about 3.4e38, while the target aborts unless a building's shifts are finite.
    return {
            TextSeed("shift_and_dialog", "workers_inside_icon_shift   5  -3 dialog_by_click d1"),
            TextSeed("short_build_cost", "build_cost 10 20"),
            TextSeed("costs", "build_cost 10 20 30 repair_cost 1 2 3 spawn_resource_count_before_empty 4"),
            TextSeed("re_read", "build_cost force_interaction_direction up"),
            TextSeed("unknown_first", "foo spawn_resource_count_before_empty 3"),
            TextSeed("numbers",
                     "spawn_resource_unical_shift 1e39 -nan spawn_resource_count_before_empty 99999999999abc"),
            TextSeed("two_dialogs", " dialog_by_click a dialog_by_click b force_interaction_direction"),
            TextSeed("blanks", "      "),
            TextSeed("wolf_shift", "wolf_use_point_shift left"),
            TextSeed("wolf_shift_without_value", "wolf_use_point_shift"),
            TextSeed("wolf_shift_taking_a_word", "wolf_use_point_shift feed_bear_cost 25"),
            TextSeed("feed_cost", "feed_bear_cost 25"),
            TextSeed("feed_cost_huge_and_negative", "feed_bear_cost 99999999999 feed_bear_cost -7 build_cost 1 2 3"),
            TextSeed("person_and_building_words", "wolf_use_point_shift up dialog_by_click d feed_bear_cost 4x"),
    };
}
