#include "framework/ui/widgets/ScaledAlpha.h"

#include "framework/ui/graphics/Truncate.h"

namespace Lark {

Color ScaledAlpha(const Color& color, double factor) {
    return Color(color.red, color.green, color.blue, TruncateToInt(color.alpha * factor));
}

int32_t AlphaOfFactor(double factor) {
    return TruncateToInt(factor * 255);
}

}  // namespace Lark
