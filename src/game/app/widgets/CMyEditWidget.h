#pragma once

#include <cstdint>
#include <string>

#include "framework/ui/widgets/EditWidget.h"

namespace Lark {

class ImageFont;

// The game's name entry box: the EditWidget measuring and drawing with one of the game's image
// fonts, drawing only the text, the caret and the selection over what lies beneath (no
// background, no outline). Without a game font it measures every text as 0 and draws nothing.
// The font is not owned.
class CMyEditWidget : public EditWidget {
public:
    CMyEditWidget(int32_t id, EditListener* listener);

    void SetGameFont(ImageFont* font) { gameFont = font; }
    ImageFont* GetGameFont() const { return gameFont; }

    int32_t GetStringWidth(const std::u16string& text) override;
    void Draw(Graphics* g) override;

private:
    ImageFont* gameFont = nullptr;
};

}  // namespace Lark
