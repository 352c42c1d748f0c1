#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/app/CGameApp.h"
#include "game/dialogs/CFadingGameDialog.h"

namespace Lark {

class CMyButton;
class LarkImage;

// Asks whether the named store item is to be bought: a question over the dialog's picture and two
// buttons under it, yes above no. Either starts the closing fade; once it has run, a yes buys the
// item on the town board (a dialog finishing over any other board buys nothing) and the dialog
// removes itself. Acts on release.
class CPurchaseConfirmationDialog : public CFadingGameDialog {
public:
    static constexpr int32_t kSlot = CGameApp::PurchaseConfirmation;
    static constexpr int32_t kYesButtonId = 1;
    static constexpr int32_t kNoButtonId = 2;
    // From the dialog's top to the top of each button.
    static constexpr int32_t kYesButtonTop = 139;
    static constexpr int32_t kNoButtonTop = 195;
    // The question is centred vertically on this line of the dialog.
    static constexpr int32_t kQuestionCentreY = 75;

    // The picture is the dialog's box, not owned.
    CPurchaseConfirmationDialog(LarkImage* picture, const std::string& itemName);
    ~CPurchaseConfirmationDialog() override;
    CPurchaseConfirmationDialog(const CPurchaseConfirmationDialog&) = delete;
    CPurchaseConfirmationDialog& operator=(const CPurchaseConfirmationDialog&) = delete;

    // Only while the window is active: one step of the fade; the buttons take its alpha.
    void Update() override;
    void Draw(Graphics* g) override;
    // Both buttons centred across the dialog, at their fixed heights.
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    // Yes or no starts the closing fade, with the click sound; a second choice while closing is
    // ignored.
    void ButtonClicked(int32_t id) override;
    void ButtonMouseEnter(int32_t id) override;

    const std::string& GetItemName() const { return itemName; }
    bool IsYesChosen() const { return yesChosen; }
    float GetAlpha() const { return alpha; }
    // 0 until the first draw has measured the question.
    int32_t GetTextHeight() const { return textHeight; }
    CMyButton* GetYesButton() const { return yesButton.get(); }
    CMyButton* GetNoButton() const { return noButton.get(); }

private:
    void FadeOutEnded() override;
    void DrawQuestion(Graphics* g);

    LarkImage* picture;
    std::unique_ptr<CMyButton> yesButton;
    std::unique_ptr<CMyButton> noButton;
    int32_t textHeight = 0;
    std::string itemName;
    bool yesChosen = false;
    float alpha = 0;
};

}  // namespace Lark
