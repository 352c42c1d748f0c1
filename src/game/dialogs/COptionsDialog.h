#pragma once

#include <cstdint>
#include <memory>

#include "framework/ui/widgets/CheckboxListener.h"
#include "framework/ui/widgets/SliderListener.h"
#include "game/app/CGameApp.h"
#include "game/dialogs/CFadingGameDialog.h"

namespace Lark {

class Checkbox;
class CMyButton;
class LarkImage;
class Slider;

// The options, opened from the town or from a level: the music and sound volumes, full screen,
// custom cursors, scaling in full screen and the difficulty, all acting at once, and the way out:
// OK back to where the player was, from a level a restart or the town, from the town the credits.
// It fades in and out like every game dialog; once the closing fade is over the board hears that
// the options changed, the dialog removes itself and the chosen board is asked for. Its buttons
// act on the press. Whenever it goes, the settings file is written.
class COptionsDialog : public CFadingGameDialog, public SliderListener, public CheckboxListener {
public:
    static constexpr int32_t kSlot = CGameApp::Options;

    // Button ids.
    static constexpr int32_t kOkButtonId = 1;
    static constexpr int32_t kRestartButtonId = 2;
    static constexpr int32_t kTownButtonId = 3;
    static constexpr int32_t kHardButtonId = 4;
    static constexpr int32_t kNormalButtonId = 5;
    static constexpr int32_t kCreditsButtonId = 6;
    // Slider ids.
    static constexpr int32_t kSoundSliderId = 1;
    static constexpr int32_t kMusicSliderId = 2;
    // Check box ids.
    static constexpr int32_t kFullScreenBoxId = 1;
    static constexpr int32_t kCustomCursorBoxId = 2;
    static constexpr int32_t kScalingBoxId = 4;

    // Where the dialog was opened, which decides its buttons and their places: the town (OK,
    // difficulty, credits); a level (OK, restart, town, difficulty); the first level before its
    // first win (OK, restart, difficulty).
    enum class Layout { Town, Level, LevelWithoutTown };

    // The picture is the dialog's box, not owned.
    COptionsDialog(LarkImage* picture, bool fromTown, bool fromLevel);
    // Writes the settings file first, then its widgets go.
    ~COptionsDialog() override;
    COptionsDialog(const COptionsDialog&) = delete;
    COptionsDialog& operator=(const COptionsDialog&) = delete;

    static Layout LayoutFor(bool fromTown, bool fromLevel);

    // Only while the window is active: one step of the fade; once open, the full-screen box
    // follows the window's real state.
    void Update() override;
    void Draw(Graphics* g) override;
    // Its widgets at their places for the layout.
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;

    // Acts on the press, with the click sound; ignored while closing.
    void ButtonPress(int32_t id) override;
    // The release does nothing.
    void ButtonClicked(int32_t id) override;
    void ButtonMouseEnter(int32_t id) override;
    // The volume becomes the value times 100, cut to a whole number.
    void SliderValueChanged(int32_t id, double value) override;
    void CheckboxToggled(int32_t id, bool isChecked) override;

    // Not closing.
    bool IsOpen() const { return !IsClosing(); }

    bool IsFromTown() const { return fromTown; }
    bool IsFromLevel() const { return fromLevel; }
    Layout GetLayout() const { return layout; }
    // 5 pixels in a level's layout, else 0: added to the sliders', check boxes' and texts' places.
    int32_t GetVerticalOffset() const { return verticalOffset; }
    float GetAlpha() const { return alpha; }
    bool IsRestartChosen() const { return exitToRestart; }
    bool IsTownChosen() const { return exitToTown; }
    bool IsCreditsChosen() const { return exitToCredits; }

    CMyButton* GetOkButton() const { return okButton.get(); }
    // Null in the layouts without them.
    CMyButton* GetRestartButton() const { return restartButton.get(); }
    CMyButton* GetTownButton() const { return townButton.get(); }
    CMyButton* GetCreditsButton() const { return creditsButton.get(); }
    CMyButton* GetHardButton() const { return hardButton.get(); }
    CMyButton* GetNormalButton() const { return normalButton.get(); }
    Slider* GetSoundSlider() const { return soundSlider.get(); }
    Slider* GetMusicSlider() const { return musicSlider.get(); }
    Checkbox* GetFullScreenBox() const { return fullScreenBox.get(); }
    Checkbox* GetCustomCursorBox() const { return customCursorBox.get(); }
    Checkbox* GetScalingBox() const { return scalingBox.get(); }

private:
    void FadeOutEnded() override;
    // Every widget the dialog has, adopted in drawing order from the back.
    void AdoptWidgets();
    void ChooseDifficulty(bool hard);
    void ApplyScaling(bool scale);
    void FollowWindowState();
    // The widgets take the mouse only while no fade runs; the full-screen box never while full
    // screen is forced.
    void ApplyHearing();
    void ApplyAlpha();
    void DrawTexts(Graphics* g);

    LarkImage* picture;
    std::unique_ptr<CMyButton> okButton;
    std::unique_ptr<CMyButton> restartButton;
    std::unique_ptr<CMyButton> townButton;
    std::unique_ptr<CMyButton> creditsButton;
    std::unique_ptr<CMyButton> hardButton;
    std::unique_ptr<CMyButton> normalButton;
    std::unique_ptr<Slider> soundSlider;
    std::unique_ptr<Slider> musicSlider;
    std::unique_ptr<Checkbox> fullScreenBox;
    std::unique_ptr<Checkbox> customCursorBox;
    std::unique_ptr<Checkbox> scalingBox;
    bool exitToRestart = false;
    bool exitToTown = false;
    bool exitToCredits = false;
    const bool fromTown;
    const bool fromLevel;
    const Layout layout;
    int32_t verticalOffset = 0;
    float alpha = 0;
};

}  // namespace Lark
