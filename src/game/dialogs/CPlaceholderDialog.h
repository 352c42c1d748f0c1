#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui/widgets/Dialog.h"

namespace Lark {

class LarkImage;

// Stands in for a game dialog whose screen is not built yet: a modal dialog that shows its
// picture with the dialog's name and arguments over it, and closes at the next click on it.
class CPlaceholderDialog : public Dialog {
public:
    // The picture is not owned; null draws only the caption.
    CPlaceholderDialog(LarkImage* picture, int32_t slot, std::vector<std::string> caption);

    void Draw(Graphics* g) override;
    void MouseDownButton(int32_t x, int32_t y, int32_t button, int32_t clickCount) override;

    const std::vector<std::string>& GetCaption() const { return caption; }

private:
    LarkImage* picture;
    std::vector<std::string> caption;
};

}  // namespace Lark
