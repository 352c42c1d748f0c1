#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/graphics/Rect.h"
#include "game/scenes/CBaseBoard.h"
#include "game/town/CreditsShortcut.h"

namespace Lark {

class CMyButton;
class ImageFont;

// The credits screen: the scene objects of the background its board XML names, the title, the
// credit lines (texts 1100 on, up to the first id the text table lacks) rising from the bottom of
// the screen without end, and a back button to the town. When the game's rules show more games,
// a press on a scene object opens the web address of the shortcut file named after it
// (CreditsShortcut.h). Times step by 0.01 s per update; positions are screen pixels of
// 1024 x 768.
class CCredistBoard : public CBaseBoard {
public:
    static constexpr int32_t kBackButtonId = 1;
    static constexpr int32_t kBackButtonX = 663;
    static constexpr int32_t kBackButtonY = 714;
    static constexpr int32_t kTitleText = 130;
    static constexpr int32_t kFirstLineText = 1100;
    static constexpr int32_t kMaxLines = 100;
    // The title's baseline, the x its row is centred on and the space added between its letters.
    static constexpr int32_t kTitleY = 81;
    static constexpr int32_t kTitleCentreX = 725;
    static constexpr int32_t kTitleLetterSpace = 6;
    // Line j's baseline is at kFirstLineY + kLineSpacing * j - scroll, centred on kLinesCentreX;
    // lines above kTopLimit are skipped and drawing stops at the first below kBottomLimit.
    static constexpr int32_t kLinesCentreX = 225;
    static constexpr float kFirstLineY = 780;
    static constexpr float kLineSpacing = 20;
    static constexpr float kTopLimit = -15;
    static constexpr float kBottomLimit = 779;
    // Pixels per update: 40 per second.
    static constexpr float kScrollStep = 0.4f;
    static constexpr const char* kTownBoardPath = "data/town/town.xml";

    // A credit line on the screen: which of the lines it shows, and its baseline.
    struct ShownLine {
        size_t entry;
        float y;
    };

    explicit CCredistBoard(const std::string& boardPath);
    ~CCredistBoard() override;
    CCredistBoard(const CCredistBoard&) = delete;
    CCredistBoard& operator=(const CCredistBoard&) = delete;

    // The base's, then the back button joins or leaves the manager.
    void AddedToManager(WidgetManager* newManager) override;
    void RemovedFromManager(WidgetManager* oldManager) override;
    // The normal cursor and the base update; while the window is active the dialog shade and
    // the lines move on.
    void Update() override;
    // The scene, then in white the title and the lines on the screen.
    void Draw(Graphics* g) override;
    // With more games shown, opens the shortcut of the scene object under the mouse.
    void MouseDown(int32_t x, int32_t y, int32_t code) override;
    int32_t GetBoardType() override { return 5; }

    // The back button, on release: back to the town, which has its resources and so shows no
    // loading screen. Ignored while a switch is pending.
    void ButtonClicked(int32_t id) override;
    void ButtonMouseEnter(int32_t id) override;

    // Where the title of that text stands in that font: its letters with the space between them,
    // centred on kTitleCentreX, from the font's ascent above the baseline kTitleY.
    static Rect TitleRow(ImageFont& font, const std::u16string& title);
    // The lines on the screen at the current scroll, top first; none without lines.
    std::vector<ShownLine> GetShownLines() const;
    const std::vector<std::u16string>& GetLines() const { return lines; }
    float GetScroll() const { return scroll; }
    CMyButton* GetBackButton() const { return backButton.get(); }

    // The application's fonts unless a test puts its own; not owned.
    ImageFont* titleFont = nullptr;
    ImageFont* lineFont = nullptr;
    // Where a shortcut's web address goes: the desktop's opener unless a test puts its own.
    ShortcutOpener linkOpener;

private:
    void RemoveBackButton();
    void DrawTitle(Graphics* g);

    std::unique_ptr<CMyButton> backButton;
    float scroll = 0;
    std::vector<std::u16string> lines;
};

}  // namespace Lark
