#pragma once

#include <cstdint>

#include "framework/ui/widgets/ListWidget.h"

namespace Lark {

class ImageFont;
class LarkImage;

// The game's user list: the ListWidget drawing its lines with one of the game's image fonts, and
// a picture (set by the owner) behind the selected line instead of the selection colour. Without
// a game font its lines have no height and only the outline is drawn. The font and the picture
// are not owned.
class CMyListWidget : public ListWidget {
public:
    // The margin around the lines: the first line's top lies this far below the list's top.
    static constexpr int32_t kMargin = 4;
    // The selection picture's top lies this far below its line's top.
    static constexpr int32_t kSelectionImageDrop = 5;

    CMyListWidget(int32_t id, ImageFont* font, ListListener* listener);

    // The game font's height.
    int32_t GetLineHeight() override;
    void Draw(Graphics* g) override;

    void SetGameFont(ImageFont* font) { gameFont = font; }
    // Drawn centred across the selected line, kSelectionImageDrop pixels below its top.
    void SetSelectionImage(LarkImage* image) { selectionImage = image; }

private:
    LarkImage* selectionImage = nullptr;
    ImageFont* gameFont;
};

}  // namespace Lark
