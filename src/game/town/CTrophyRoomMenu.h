#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/scenes/CBaseBoard.h"

namespace Lark {

class CMyButton;

// The trophy room: the scene of its background objects, the board's sounds and music, and a back
// button at the bottom centre that returns to the town without the town's loading screen. The
// button acts on release, once.
class CTrophyRoomMenu : public CBaseBoard {
public:
    static constexpr int32_t kBackButtonId = 1;

    // Reads the board XML (music, sounds and the background objects) and starts the board's
    // sounds and music.
    explicit CTrophyRoomMenu(const std::string& boardPath);
    // Deletes the back button (leaving the widget tree first if it is still there), then the
    // board.
    ~CTrophyRoomMenu() override;

    // The base's, then the back button joins the tree; a board added again makes it anew.
    void AddedToManager(WidgetManager* newManager) override;
    // The base's, then the back button leaves the tree.
    void RemovedFromManager(WidgetManager* oldManager) override;
    // As the level-select screen's.
    void Update() override;
    // A press beside the button does nothing.
    void MouseDown(int32_t /*x*/, int32_t /*y*/, int32_t /*code*/) override {}
    int32_t GetBoardType() override { return 4; }

    // The back button asks for the town, once.
    void ButtonClicked(int32_t id) override;
    void ButtonMouseEnter(int32_t id) override;

    CMyButton* GetBackButton() const { return backButton.get(); }

private:
    void ReleaseBackButton();

    std::unique_ptr<CMyButton> backButton;
};

}  // namespace Lark
