/*
 * Converts opacities and fractions into whole alpha values and the 0 to 1 range.
 */
#include "framework/ui/widgets/ScaledAlpha.h"

#include "framework/core/Truncate.h"

namespace Lark {

Color ScaledAlpha(const Color& color, double factor) {
    return Color(color.red, color.green, color.blue, TruncateToInt(color.alpha * factor));
}

double UnitRange(double value) {
    // Negated because NaN fails every comparison and must end here too.
    if (!(value > 0)) {
        return 0;
    }
    return value < 1 ? value : 1;
}

int32_t AlphaOfFactor(double factor) {
    return TruncateToInt(factor * 255);
}

}  // namespace Lark
