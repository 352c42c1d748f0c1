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
    CMyListWidget(int32_t id, ImageFont* font, ListListener* listener);

    // The game font's height.
    int32_t GetLineHeight() override;
    void Draw(Graphics* g) override;

    void SetGameFont(ImageFont* font) { gameFont = font; }
    // Drawn centred on the selected line, 5 pixels below its top.
    void SetSelectionImage(LarkImage* image) { selectionImage = image; }

private:
    LarkImage* selectionImage = nullptr;
    ImageFont* gameFont;
};

}  // namespace Lark
