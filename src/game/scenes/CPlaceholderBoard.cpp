/*
 * Paints a plain dark board with a caption that names its kind, class and path, and paints nothing
 * once frozen.
 */
#include "game/scenes/CPlaceholderBoard.h"

#include "framework/core/LarkFormat.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/CBoardFactory.h"
#include "game/scenes/PlaceholderCaption.h"

namespace Lark {

CPlaceholderBoard::CPlaceholderBoard(int32_t kind, const std::string& boardPath)
    : CBaseBoard(boardPath, true), kind(kind) {
}

void CPlaceholderBoard::Draw(Graphics* g) {
    if (frozen || g == nullptr) {
        return;
    }
    g->SetColor(Color(24, 32, 40));
    g->FillRect(0, 0, width, height);
    // Comes after the fill, which would cover it, and before the caption, which stays on top.
    CBaseBoard::Draw(g);
    DrawPlaceholderCaption(g, Rect{0, 0, width, height},
                           {Format("board kind %d: %s", kind, CBoardFactory::GetClassName(kind)), boardPath});
}

}  // namespace Lark
