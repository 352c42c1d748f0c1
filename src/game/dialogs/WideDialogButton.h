#pragma once

#include <cstdint>
#include <memory>

namespace Lark {

class ButtonListener;
class CMyButton;

// Whether a wide dialog button has a picture of its own for the disabled state; without one it
// is left unset.
enum class DisabledPicture { None, Own };

// The button the game's dialogs share: the options dialog's ok pictures for its normal, over and
// down states (and, when asked, the disabled one), sized to the normal picture, its label the
// text of that id in the simple font, white whether the mouse is over it or not, without the hand
// cursor. Without a running game it has neither font nor label.
std::unique_ptr<CMyButton> MakeWideDialogButton(int32_t id, ButtonListener* listener, int32_t labelText,
                                                DisabledPicture disabled = DisabledPicture::None);

}  // namespace Lark
