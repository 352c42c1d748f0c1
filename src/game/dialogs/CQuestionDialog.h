#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/dialogs/CFadingGameDialog.h"

namespace Lark {

class CMyButton;
class LarkImage;

// A question over the dialog's picture and two wide buttons under it, yes above no, centred
// across the dialog. Either answer plays the click sound and starts the closing fade (a second
// answer while closing is ignored); once the fade has run, the dialog removes itself. Acts on
// release. A subclass gives the question and does what the answer asks.
class CQuestionDialog : public CFadingGameDialog {
public:
    static constexpr int32_t kYesButtonId = 1;
    static constexpr int32_t kNoButtonId = 2;

    // The buttons' labels (text ids), their tops from the dialog's top, and the line of the
    // dialog the question is centred on vertically.
    struct Layout {
        int32_t yesText;
        int32_t noText;
        int32_t yesButtonTop;
        int32_t noButtonTop;
        int32_t questionCentreY;
    };

    // The picture is the dialog's box, not owned.
    CQuestionDialog(LarkImage* picture, int32_t slot, const Layout& layout);
    ~CQuestionDialog() override;
    CQuestionDialog(const CQuestionDialog&) = delete;
    CQuestionDialog& operator=(const CQuestionDialog&) = delete;

    // Only while the window is active: one step of the fade; the buttons take its alpha.
    void Update() override;
    // The question is measured at the first draw.
    void Draw(Graphics* g) override;
    // Both buttons centred across the dialog, at their fixed heights.
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    void ButtonClicked(int32_t id) override;
    void ButtonMouseEnter(int32_t id) override;

    virtual std::u16string GetQuestion() const = 0;
    // The answer given: yes was chosen.
    bool IsYesChosen() const { return yesChosen; }
    float GetAlpha() const { return alpha; }
    // 0 until the first draw has measured the question.
    int32_t GetTextHeight() const { return textHeight; }
    CMyButton* GetYesButton() const { return yesButton.get(); }
    CMyButton* GetNoButton() const { return noButton.get(); }

protected:
    // The answer, once, as the closing fade starts.
    virtual void Answered(bool /*yes*/) {}
    // The closing fade has run; the dialog removes itself next.
    virtual void Closed() {}

private:
    void FadeOutEnded() override;
    void DrawQuestion(Graphics* g);

    LarkImage* picture;
    const Layout layout;
    std::unique_ptr<CMyButton> yesButton;
    std::unique_ptr<CMyButton> noButton;
    int32_t textHeight = 0;
    float alpha = 0;
    bool yesChosen = false;
};

}  // namespace Lark
