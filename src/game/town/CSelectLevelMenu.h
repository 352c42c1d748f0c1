#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/scenes/CBaseBoard.h"

namespace Lark {

class CDrawableObject;
class CMyButton;

// The level-select screen, reached from the town: one button for each of the 40 levels in four
// columns of ten, the stars the player has earned beside each played level, the sum of the stars
// over the buttons and a back button to the town. A level's button asks for its level file;
// levels beyond the player's progress that have no result are disabled. The buttons act on
// release, once: after a choice the screen ignores every button until it is replaced. Without an
// active profile the screen shows no result and the player's progress is level 1.
class CSelectLevelMenu : public CBaseBoard {
public:
    static constexpr int32_t kBackButtonId = 1;
    // Button i of the levels has the id kFirstLevelButtonId + i and starts level i.
    static constexpr int32_t kFirstLevelButtonId = 10;
    static constexpr int32_t kLevelCount = 40;
    static constexpr int32_t kRowsPerColumn = 10;
    // The top-left corner of button i is (kButtonLeft + kColumnStep * column, kButtonTop +
    // kRowStep * row), column i / 10 and row i % 10.
    static constexpr int32_t kButtonLeft = 140;
    static constexpr int32_t kButtonTop = 312;
    static constexpr int32_t kColumnStep = 242;
    static constexpr int32_t kRowStep = 37;
    // Star k of button i is centred on (kStarLeft + kColumnStep * column + kStarStep * k,
    // kStarTop + kRowStep * row).
    static constexpr int32_t kStarLeft = 50;
    static constexpr int32_t kStarTop = 325;
    static constexpr int32_t kStarStep = 34;
    // A level's result counts, and shows, as 0 to kMaxStars stars.
    static constexpr int32_t kMaxStars = 3;
    // The baseline of the star summary.
    static constexpr int32_t kSummaryY = 160;
    static constexpr const char* kStarImage = "images/select_level/star";

    // Reads the board XML (music, sounds and the background objects) and starts the board's
    // sounds and music.
    explicit CSelectLevelMenu(const std::string& boardPath);
    // Deletes the buttons (leaving the widget tree first where they still are), then the board.
    ~CSelectLevelMenu() override;

    // The base's, then the back button and the level buttons with their stars; a board added
    // again makes them anew.
    void AddedToManager(WidgetManager* newManager) override;
    // The base's, then every button leaves the widget tree.
    void RemovedFromManager(WidgetManager* oldManager) override;
    void Update() override;
    // The scene, the star summary centred over it and the dialog shade.
    void Draw(Graphics* g) override;
    // A press beside the buttons does nothing.
    void MouseDown(int32_t /*x*/, int32_t /*y*/, int32_t /*code*/) override {}
    int32_t GetBoardType() override { return 2; }

    // The back button asks for the town in town mode without its loading screen; a level button
    // asks for its level. Nothing once a board has been asked for.
    void ButtonClicked(int32_t id) override;
    void ButtonMouseEnter(int32_t id) override;

    // The 40 level buttons, their stars and the star counts from the active profile.
    void CreateLevelButtons();

    // What every menu screen of the town does each update: the pointer cursor, the board's update
    // and, while the window is active, the dialog shade.
    static void UpdateMenu(CBaseBoard& board);
    // The menus' back button (id kBackButtonId) for the listener: its pictures, the simple font
    // and the label "Back", at the bottom centre of the screen.
    static std::unique_ptr<CMyButton> MakeBackButton(ButtonListener* listener);
    // The level file the button of that level asks for.
    static std::string GetLevelPath(int32_t level);

    CMyButton* GetBackButton() const { return backButton.get(); }
    // Null for a level without a button.
    CMyButton* GetLevelButton(int32_t level) const;
    const std::vector<CDrawableObject*>& GetStars() const { return stars; }
    int32_t GetPossibleStars() const { return possibleStars; }
    int32_t GetEarnedStars() const { return earnedStars; }
    // The star summary as drawn.
    std::u16string GetSummaryText() const;

private:
    // Every button leaves the tree and goes, every star leaves the scene; the counts start again.
    void ReleaseButtons();
    void AddStars(int32_t level, int32_t count);

    std::unique_ptr<CMyButton> backButton;
    // Index i is level i.
    std::vector<std::unique_ptr<CMyButton>> levelButtons;
    // Owned by the scene.
    std::vector<CDrawableObject*> stars;
    // 3 for every level with a stored result.
    int32_t possibleStars = 0;
    // The sum of the stored results.
    int32_t earnedStars = 0;
};

}  // namespace Lark
