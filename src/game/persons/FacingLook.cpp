/*
 * Turns a direction number into one of five drawn sets plus a mirror sign.
 */
#include "game/persons/FacingLook.h"

#include <iterator>

CFacingSets FacingSetsOf(CPersonInteractionSet& sets) {
    return {&sets.up, &sets.down, &sets.right, &sets.rightUp, &sets.rightDown};
}

CFacingLook FacingLook(int32_t facing, const CFacingSets& sets) {
    // The order must follow the direction numbers: facing 6, left_up, gives rightUp with -1.
    const CFacingLook looks[] = {
            {sets.up, 1},      {sets.down, 1},      {sets.right, -1},   {sets.right, 1},
            {sets.rightUp, 1}, {sets.rightDown, 1}, {sets.rightUp, -1}, {sets.rightDown, -1},
    };
    if (facing < 0 || facing >= static_cast<int32_t>(std::size(looks))) {
        return {};
    }
    return looks[facing];
}
