#pragma once

#include <array>
#include <cstdint>

namespace Lark {

// Where the level's HUD lays its clock panel, its medals and its resource counters, in screen
// pixels of the 1024 x 768 board.
struct LevelHudLayout {
    // The clock panel's pieces lie at these offsets from x0, the left edge of the panel-over
    // picture when its right edge meets the board's: the panel, the sand (its lowest row at
    // kSandY + its height), the panel-over picture and the sticks.
    static constexpr int32_t kClockBackX = -28;
    static constexpr int32_t kClockBackY = 366;
    static constexpr int32_t kSandX = 15;
    static constexpr int32_t kSandY = 392;
    static constexpr int32_t kClockOverX = 6;
    static constexpr int32_t kClockOverY = 373;
    static constexpr int32_t kStickX = 9;
    // The sticks and the frost hang from this line; a stick's middle lies kStickDrop below it at
    // the start of the clock.
    static constexpr int32_t kClockTop = 370;
    static constexpr int32_t kStickDrop = 22;

    // The medals' centres: gold, silver and bronze.
    static constexpr int32_t kMedalX = 972;
    static constexpr std::array<int32_t, 3> kMedalY = {389, 424, 461};

    // The counters' baseline and columns.
    static constexpr int32_t kCounterY = 27;
    static constexpr int32_t kGoldX = 523;
    static constexpr int32_t kWoodX = 598;
    static constexpr int32_t kFoodX = 446;
    static constexpr int32_t kCoalX = 368;
    static constexpr int32_t kWorkersX = 664;
};

}  // namespace Lark
