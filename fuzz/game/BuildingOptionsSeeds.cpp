#include <string>
#include <vector>

#include "support/FuzzSeeds.h"

std::vector<FuzzSeed> makeFuzzSeeds() {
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
    };
}
