#pragma once

#include <cstdint>
#include <memory>

#include "game/app/CGameApp.h"
#include "game/dialogs/CFadingGameDialog.h"

namespace Lark {

class CMyButton;
class LarkImage;

// The choice between the normal and the hard game for the active profile, asked right after a
// profile was created or named: two large choice buttons with their descriptions on them, the
// selected one shown pressed (it is the disabled one), and OK. Hard is selected at the start, as
// the profile was just made in hard mode; every choice is stored in the profile at once. OK
// starts the closing fade; once it has run, the dialog removes itself and on a level board that
// was won and waits for its result the win statistics start. Acts on press.
class CSelectDifficultyDialog : public CFadingGameDialog {
public:
    static constexpr int32_t kSlot = CGameApp::SelectDifficulty;
    static constexpr int32_t kOkButtonId = 1;
    static constexpr int32_t kNormalButtonId = 3;
    static constexpr int32_t kHardButtonId = 4;
    // From the dialog's bottom to OK's top, and from the dialog's top to each choice's top.
    static constexpr int32_t kOkButtonRise = 75;
    static constexpr int32_t kHardButtonTop = 84;
    static constexpr int32_t kNormalButtonTop = 245;
    static constexpr int32_t kTitleText = 607;
    static constexpr int32_t kNormalText = 600;
    static constexpr int32_t kHardText = 601;
    // The statistics of a won level show this many seconds after the dialog has gone.
    static constexpr float kStatisticsDelay = 2.0f;

    // The picture is the dialog's box, not owned.
    explicit CSelectDifficultyDialog(LarkImage* picture);
    ~CSelectDifficultyDialog() override;
    CSelectDifficultyDialog(const CSelectDifficultyDialog&) = delete;
    CSelectDifficultyDialog& operator=(const CSelectDifficultyDialog&) = delete;

    // Only while the window is active: one step of the fade; OK is deaf while it runs, the
    // choices are not.
    void Update() override;
    // The picture and the title; the descriptions follow in the overlay, above the buttons.
    void Draw(Graphics* g) override;
    // The descriptions centred on their buttons; the first pass only measures them.
    void DrawOverlay(Graphics* g) override;
    // OK centred near the bottom, hard above normal, each centred across the dialog.
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;

    // With the click sound: a choice selects its difficulty (stored when there is an active
    // profile); OK starts closing. Ignored once the dialog is closing.
    void ButtonPress(int32_t id) override;
    void ButtonClicked(int32_t id) override;
    void ButtonMouseEnter(int32_t id) override;

    // The hard choice is the selected one.
    bool IsHardSelected() const;
    float GetAlpha() const { return alpha; }
    // -1 until the first overlay pass has measured the descriptions.
    int32_t GetNormalTextHeight() const { return normalTextHeight; }
    int32_t GetHardTextHeight() const { return hardTextHeight; }
    CMyButton* GetOkButton() const { return okButton.get(); }
    CMyButton* GetNormalButton() const { return normalButton.get(); }
    CMyButton* GetHardButton() const { return hardButton.get(); }

private:
    void FadeOutEnded() override;
    void Select(bool hard);
    // Draws the description on the button and returns its height.
    int32_t DrawDescription(Graphics* g, const CMyButton& button, int32_t textId, int32_t textHeight);

    LarkImage* picture;
    std::unique_ptr<CMyButton> okButton;
    std::unique_ptr<CMyButton> normalButton;
    std::unique_ptr<CMyButton> hardButton;
    float alpha = 0;
    int32_t normalTextHeight = -1;
    int32_t hardTextHeight = -1;
};

}  // namespace Lark
