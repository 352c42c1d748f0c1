#pragma once

#include <cstdint>
#include <memory>

namespace Lark {

class ButtonListener;
class CMyButton;
class LarkImage;

// What the players' dialogs (the user manager and the delete-user dialog) share.

// A button of the players' dialogs: the dialogs' ok pictures for its states, sized to the normal
// one, its label (the text of that id) white in the simple font, without the hand cursor.
std::unique_ptr<CMyButton> MakeUserDialogButton(int32_t id, ButtonListener* listener, int32_t labelText);

// The game's picture of that name; null when there is none.
LarkImage* UserDialogImage(const char* name);

}  // namespace Lark
