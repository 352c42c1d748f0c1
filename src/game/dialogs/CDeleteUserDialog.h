#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/app/CGameApp.h"
#include "game/dialogs/CFadingGameDialog.h"

namespace Lark {

class CMyButton;
class LarkImage;

// Asks whether the named player is to be deleted: the question over the dialog's picture and two
// buttons under it, yes above no. Yes deletes the player at once, refreshes the open user manager
// and, when no player is left, asks for a new one in the create-user dialog; either answer closes
// the dialog, which removes itself at the end of its fade. Acts on release.
class CDeleteUserDialog : public CFadingGameDialog {
public:
    static constexpr int32_t kSlot = CGameApp::DeleteUser;
    static constexpr int32_t kYesButtonId = 1;
    static constexpr int32_t kNoButtonId = 2;
    // From the dialog's top to the top of each button.
    static constexpr int32_t kYesButtonTop = 124;
    static constexpr int32_t kNoButtonTop = 178;
    // The question is centred vertically on this line of the dialog.
    static constexpr int32_t kQuestionCentreY = 75;

    // The picture is the dialog's box, not owned.
    CDeleteUserDialog(LarkImage* picture, const std::u16string& userName);
    ~CDeleteUserDialog() override;
    CDeleteUserDialog(const CDeleteUserDialog&) = delete;
    CDeleteUserDialog& operator=(const CDeleteUserDialog&) = delete;

    // Only while the window is active: one step of the fade; the buttons take its alpha.
    void Update() override;
    // The question is measured at the first draw.
    void Draw(Graphics* g) override;
    // Both buttons centred across the dialog, at their fixed heights.
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    // With the click sound; a second answer while closing is ignored.
    void ButtonClicked(int32_t id) override;
    void ButtonMouseEnter(int32_t id) override;

    const std::u16string& GetUserName() const { return userName; }
    // The question: texts 153 and 154 about the name.
    std::u16string GetQuestion() const;
    float GetAlpha() const { return alpha; }
    // 0 until the first draw has measured the question.
    int32_t GetTextHeight() const { return textHeight; }
    CMyButton* GetYesButton() const { return yesButton.get(); }
    CMyButton* GetNoButton() const { return noButton.get(); }

private:
    void FadeOutEnded() override;
    // Deletes the player; the board hears of it when the active player changed by it.
    void DeleteTheUser();
    void DrawQuestion(Graphics* g);

    LarkImage* picture;
    std::unique_ptr<CMyButton> yesButton;
    std::unique_ptr<CMyButton> noButton;
    std::u16string userName;
    int32_t textHeight = 0;
    float alpha = 0;
};

}  // namespace Lark
