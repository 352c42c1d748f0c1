/*
 * Shows progress as a growing pie by choosing one of a set of pictures cut in advance, so no
 * pixels are edited while drawing once the set exists. The set is built from copies of one full
 * picture at the first draw and lives in a global vector until it is freed. A draw after that
 * builds it again.
 */
#include "game/app/widgets/GameProgressCircle.h"

#include <algorithm>

#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/ImageUtilities.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/graphics/Transform.h"
#include "game/app/CGameApp.h"
#include "game/app/maths/GameMaths.h"
#include "game/app/widgets/GameImageOps.h"

namespace Lark {

std::vector<std::unique_ptr<LarkImage>> gProgressCircleImages;

namespace {

constexpr const char* kFullCircle = "images/hud/progress_full_2";
// Cut images, each sweeping 360 / kSteps degrees more than the one before.
constexpr int32_t kSteps = 30;

}  // namespace

void BuildProgressCircleImages() {
    // Makes repeated calls cheap. Without an application the vector stays empty, and the next call
    // tries again.
    if (!gProgressCircleImages.empty() || gGameApp == nullptr) {
        return;
    }
    const LarkImage* const full = gGameApp->GetImage(kFullCircle, true).image;
    for (int32_t i = 0; i < kSteps; ++i) {
        std::unique_ptr<LarkImage> cut = CopyImage(full);
        // Multiplying before dividing keeps the step exact: i = 10 gives 120 degrees. The cut
        // changes the copy, never the application's picture.
        CutImageToSector(cut.get(), 0, static_cast<float>(i * 360 / kSteps), -90);
        gProgressCircleImages.push_back(std::move(cut));
    }
    // The last entry is left uncut and stands for a fraction of 1.
    gProgressCircleImages.push_back(CopyImage(full));
}

void FreeProgressCircleImages() {
    gProgressCircleImages.clear();
}

void DrawProgressCircle(Graphics* g, float x, float y, float fraction, LarkImage* back) {
    BuildProgressCircleImages();
    const auto count = static_cast<int32_t>(gProgressCircleImages.size());
    Transform identity;
    // Drawn before the count is checked, so the back appears even when there are no circle images.
    if (back != nullptr) {
        g->DrawImageTransformFull(back, &identity, x, y);
    }
    if (count == 0) {
        return;
    }
    // Adding 0.5 rounds to the nearest image: with 31 images a fraction of 0.5 gives 15.5, so
    // image 15 at 180 degrees, while 0.99 gives 30.2 and already shows the whole picture.
    const int32_t index =
            std::min(TruncateToInt(Clamp(fraction, 0, 1) * static_cast<float>(count - 1) + 0.5f), count - 1);
    if (LarkImage* const image = gProgressCircleImages[static_cast<size_t>(std::max(index, 0))].get()) {
        g->DrawImageTransformFull(image, &identity, x, y);
    }
}

}  // namespace Lark
