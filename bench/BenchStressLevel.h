#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "BenchWayPointGrid.h"
#include "framework/core/LarkFormat.h"
#include "support/TempFolder.h"

// The benchmarks' stress level, written into a program folder: the grid with the camp, 39
// building places and 48 bushes and trees (level 30); and the same level with threats among
// them (level 31): three wolves at their posts between the building places and the producers,
// their dens in the top right corner, a bear holding a way point of the grid, a robber whose
// hideout is a grid point and one whose hideout lies on two way points linked only to each other,
// which no route from the camp reaches, and a sheriff's house standing built from the start, whose
// sheriff is the hero set on the cut-off robber's trail (BenchThreatTally.h).
namespace bench {

constexpr const char* kStressLevel = "data/levels/level_30.xml";
constexpr const char* kStressLevelWithThreats = "data/levels/level_31.xml";
// The player on the stress levels acts as fast as the pointer can go, thirty orders waiting.
constexpr int32_t kStressPace = 3;
constexpr size_t kStressQueue = 30;
// Building places beside the camp, and bushes and trees.
constexpr int32_t kStressPlaces = 39;
constexpr int32_t kStressProducers = 48;

// The grid with the camp, then rows of building places over it and, below them, rows of bushes
// and trees in turn, enough of them that the workers never run out of work. Objects overlap as on
// a crowded level.
inline std::string StressLevelObjects() {
    static const char* const kTypes[] = {"farm", "fish_river", "sheriff_house", "water_pump"};
    std::string objects = GridObjects();
    for (int32_t place = 0; place < kStressPlaces; ++place) {
        objects += Lark::Format(
                "<Object image=\"images/buildings/%s/building_place/building_place\" center_pos=\"%d %d\"/>",
                kTypes[place % 4], 150 + (place % 8) * 105, 100 + (place / 8) * 60);
    }
    for (int32_t producer = 0; producer < kStressProducers; ++producer) {
        const int32_t row = producer / 12;
        const bool bush = row % 2 == 0;
        objects += Lark::Format("<Object image=\"images/resource_producers/%s\" center_pos=\"%d %d\"/>",
                                bush ? "fruits_bush/fruits_bush" : "pine_tree/pine_tree",
                                (bush ? 60 : 100) + (producer % 12) * 80, 480 + row * 60);
    }
    return objects;
}

// The way points of the cut-off hideout: two points between grid rows 9 and 10, right of the
// building places, each the other's only link. The grid's own points lie about 31 pixels from them.
constexpr int32_t kHideoutFirstId = kGridSide * kGridSide + 1;
constexpr int32_t kHideoutSecondId = kHideoutFirstId + 1;
constexpr int32_t kHideoutLeftX = 915;
constexpr int32_t kHideoutRightX = 965;
constexpr int32_t kHideoutY = 402;

// The sheriff's house on the level with threats.
constexpr int32_t kSheriffHouseX = 740;
constexpr int32_t kSheriffHouseY = 420;

// A grid point's centre, as "x y".
inline std::string GridPosition(int32_t column, int32_t row) {
    return Lark::Format("%d %d", 40 + column * 50, 60 + row * 36);
}

// The threats, as the level reads them from its objects: a wolf's object names its den, its post
// being the way point nearest to where it stands; a bear's names the way point it is fed from and
// the one it leaves for, and it holds the way point under it; a robber's hideout is the way point
// nearest to where it stands.
inline std::string StressThreatObjects() {
    struct WolfPost {
        int32_t column;
        int32_t row;
        int32_t denColumn;
        int32_t denRow;
        const char* shift;
    };
    static constexpr WolfPost kWolves[] = {{4, 10, 19, 0, "up"}, {12, 10, 18, 0, "left"}, {16, 11, 19, 1, "right"}};
    std::string objects;
    for (const WolfPost& wolf : kWolves) {
        objects += Lark::Format(
                "<Object image=\"images/persons/wolf/stay/stay_0000\" center_pos=\"%s\" linked_to_id=\"%d\" "
                "command_2=\"wolf_use_point_shift %s\"/>",
                GridPosition(wolf.column, wolf.row).c_str(), GridId(wolf.denColumn, wolf.denRow), wolf.shift);
    }
    objects += Lark::Format(
            "<Object image=\"images/persons/bear/stay/stay_down/stay_down_0000\" center_pos=\"%s\" "
            "linked_to_id=\"%d %d\" command_2=\"feed_bear_cost 20\"/>",
            GridPosition(9, 10).c_str(), GridId(8, 10), GridId(9, 12));
    objects += Lark::Format("<Object image=\"images/persons/robber/stay/stay_0000\" center_pos=\"%s\"/>",
                            GridPosition(19, 11).c_str());
    objects += Lark::Format(
            "<Object image=\"images/markers/path\" center_pos=\"%d %d\" id=\"%d\" linked_to_id=\"%d\"/>"
            "<Object image=\"images/markers/path\" center_pos=\"%d %d\" id=\"%d\" linked_to_id=\"%d\"/>"
            "<Object image=\"images/persons/robber/stay/stay_0000\" center_pos=\"%d %d\"/>",
            kHideoutLeftX, kHideoutY, kHideoutFirstId, kHideoutSecondId, kHideoutRightX, kHideoutY, kHideoutSecondId,
            kHideoutFirstId, kHideoutRightX, kHideoutY);
    // Built, left of the hideout and more than a chase's reach (100) from it.
    objects += Lark::Format(
            "<Object image=\"images/buildings/sheriff_house/stay/sheriff_house_stay\" center_pos=\"%d %d\"/>",
            kSheriffHouseX, kSheriffHouseY);
    return objects;
}

// The level file over the map; zones are the level's no-draw zones, as attributes.
inline std::string StressLevelFile(const std::string& mapPath, const std::string& zones) {
    return "<level level_type=\"game_board\" background=\"" + mapPath +
           "\" music=\"music/level_a.ogg music/level_b.ogg\" sounds=\"data/levels/level_sounds.xml\" "
           "gold=\"100000\" wood=\"100000\" food=\"100000\" coal=\"100000\" "
           "workers_at_main_building=\"25\" workers_at_main_building_max=\"25\" gold_time=\"600\">" +
           (zones.empty() ? std::string() : "<not_draw_persons_zones " + zones + "/>") +
           "<goals><g type=\"collect_n_resources\" need_name=\"gold\" need_count=\"10000000\" "
           "text=\"301\"/></goals></level>";
}

// Both stress levels and their maps, in the program folder.
inline void WriteStressLevels(const TempFolder& program) {
    const auto map = [](const std::string& objects) {
        return "<objects bounds=\"0 0 1024 768\">" + objects + "</objects>";
    };
    program.write("data/levels/bench_stress.xml", map(StressLevelObjects()));
    program.write(kStressLevel, StressLevelFile("data/levels/bench_stress.xml", ""));
    program.write("data/levels/bench_stress_threats.xml", map(StressLevelObjects() + StressThreatObjects()));
    // The wolves' dens in the top right corner, away from the work, hide them as a den does.
    program.write(kStressLevelWithThreats,
                  StressLevelFile("data/levels/bench_stress_threats.xml", "den=\"920 40 1024 116\""));
}

}  // namespace bench
