#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/dialogs/CFadingGameDialog.h"
#include "game/scenes/CDialogShadeRequest.h"

namespace Lark {

class CBaseBoard;
class CDrawableObject;
class CMyButton;
class LarkImage;

// The dialog a won level opens in dialog slot 0: after its appearance delay it fades in over the
// level with a caption, the rating word of the stars earned (shown and heard a little later) and
// two buttons, replay and continue. Either closes it; at the end of the closing fade the board is
// told, the dialog removes itself and the board asks for the level again, the town, or after the
// last level the finish cut scene. The board's extras (its medals flying in as stars) are drawn
// above it.
class CLevelWinDialog : public CFadingGameDialog, public CDialogShadeRequest {
public:
    static constexpr int32_t kReplayButtonId = 1;
    static constexpr int32_t kContinueButtonId = 2;

    // The picture is the dialog's box, not owned; stars 0 to 3 choose the rating word, and the
    // dialog shows after delay seconds. The current board's path is the one replay asks for.
    CLevelWinDialog(LarkImage* picture, int32_t stars, float delay);
    // The buttons and the rating word go with it.
    ~CLevelWinDialog() override;
    CLevelWinDialog(const CLevelWinDialog&) = delete;
    CLevelWinDialog& operator=(const CLevelWinDialog&) = delete;

    // "excellent" for 3 stars, "well_done" for 2, "good" for 1, "complete" for any other number.
    static const char* GetRatingWord(int32_t stars);

    // Only while the window is active: the appearance delay, then the fade, then the rating word.
    void Update() override;
    void Draw(Graphics* g) override;
    // The continue button stands above the replay button, both centred near the bottom.
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    void DrawOverlay(Graphics* g) override;
    // Unlike the other game dialogs it keeps the framework dialog's press (it still cannot be
    // dragged).
    void MouseDownButton(int32_t x, int32_t y, int32_t button, int32_t clickCount) override;
    // Acts on release; a second button while closing is ignored. No click sound.
    void ButtonClicked(int32_t id) override;

    CMyButton* GetReplayButton() const { return replayButton.get(); }
    CMyButton* GetContinueButton() const { return continueButton.get(); }
    const std::string& GetNextBoardPath() const { return nextBoardPath; }
    const std::vector<std::unique_ptr<CDrawableObject>>& GetRatingObjects() const { return ratingObjects; }

    // The board's dialog shade rises behind the dialog once its appearance delay is over.
    bool RaisesDialogShade() const override { return fadeValue <= 0; }

    // Seconds left of the appearance delay, counted in whole updates.
    float fadeValue = 0;

private:
    void FadeOutEnded() override;
    void UpdateAppearanceDelay();
    void SetButtonsVisible(bool visible);
    void DrawCaption(Graphics* g);

    // Updates left before the dialog shows.
    int32_t delayUpdates = 0;
    LarkImage* picture;
    std::string nextBoardPath;
    std::unique_ptr<CMyButton> replayButton;
    std::unique_ptr<CMyButton> continueButton;
    std::vector<std::unique_ptr<CDrawableObject>> ratingObjects;
};

}  // namespace Lark
