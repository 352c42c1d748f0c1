/*
 * Draws a panel of variable width by repeating a middle piece between two end pieces. The pictures
 * are looked up the first time a size is drawn and kept in a table shared by all calls, which
 * holds plain pointers without owning them. Since whole tiles are used, the drawn width usually
 * differs from the one asked for, and the return value tells the caller the real one.
 */
#include "game/app/widgets/GameInfoPanel.h"

#include <array>
#include <string>

#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/CGameApp.h"

namespace Lark {

namespace {

enum Piece { Left, Middle, Right, PieceCount };

// The flag is separate from the pointer so that a lookup that gave null is not repeated at every
// draw.
struct PanelPiece {
    LarkImage* image = nullptr;
    bool loaded = false;
};

constexpr int32_t kSizes = 4;
constexpr const char* kPieceNames[PieceCount] = {"_left", "_middle", "_right"};

// The twelve pieces, by size and piece.
std::array<std::array<PanelPiece, PieceCount>, kSizes> gInfoPanelImages;

LarkImage* GetPiece(int32_t size, Piece piece) {
    // The size must already be checked to be 1 to 4, as it indexes the table directly.
    PanelPiece& slot = gInfoPanelImages[static_cast<size_t>(size - 1)][piece];
    // Without an application the slot stays unloaded, so a later call can still fetch the picture.
    if (!slot.loaded && gGameApp != nullptr) {
        const std::string name =
                "images/hud/info_panels/resources_dialog_0" + std::to_string(size) + kPieceNames[piece];
        slot.image = gGameApp->GetImage(name, true).image;
        slot.loaded = true;
    }
    return slot.image;
}

int32_t InfoPanelWidthOf(const LarkImage* image) {
    return image != nullptr ? image->GetWidth() : 0;
}

}  // namespace

int32_t DrawInfoPanel(Graphics* g, int32_t size, float x, float y, int32_t width) {
    if (size < 1 || size > kSizes) {
        return width;
    }
    LarkImage* const left = GetPiece(size, Left);
    LarkImage* const middle = GetPiece(size, Middle);
    LarkImage* const right = GetPiece(size, Right);
    g->SetLinearFiltering(false);
    const int32_t iy = TruncateToInt(y);
    g->DrawImage(left, TruncateToInt(x), iy);
    const int32_t leftWidth = InfoPanelWidthOf(left);
    const int32_t middleWidth = InfoPanelWidthOf(middle);
    const int32_t rightWidth = InfoPanelWidthOf(right);
    // The pen keeps the fraction of x and each piece is truncated on its own.
    float pen = x + static_cast<float>(leftWidth);
    // Without a middle piece there is nothing to tile.
    const int64_t tiles = middleWidth > 0 ? (int64_t{width} - rightWidth - leftWidth) / middleWidth + 1 : 0;
    // The extra tile makes the middle cover the space: width 100 with caps of 10 and a middle of
    // 16 gives 80 / 16 + 1 = 6 tiles, 116 pixels in all. A width of 15 gives -5 / 16 = 0, so one
    // tile; much smaller widths make the count negative and the loop does not run.
    for (int64_t i = 0; i < tiles; ++i) {
        g->DrawImage(middle, TruncateToInt(pen), iy);
        pen += static_cast<float>(middleWidth);
    }
    g->DrawImage(right, TruncateToInt(pen), iy);
    // A negative tile count must not shorten the result, as both caps have been drawn.
    return ClampToInt(int64_t{leftWidth} + std::max<int64_t>(tiles, 0) * middleWidth + rightWidth);
}

void ForgetInfoPanelImages() {
    // Clears pointers and flags together without deleting anything; a flag left set would keep the
    // old pointer in use.
    gInfoPanelImages = {};
}

}  // namespace Lark
