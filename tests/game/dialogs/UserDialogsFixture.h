#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameImageFiles.h"
#include "support/MissingResourceLog.h"

namespace Lark {
class CDeleteUserDialog;
class CMyButton;
class CUserManagerDialog;
}  // namespace Lark

// The players' dialogs in the started game, over a program folder of the test's own: the demo's
// fonts and texts, the players' pictures at the demo's sizes (the user manager 340 x 460, the
// delete-user dialog 360 x 240, the ok button 160 x 44, the selected line 227 x 24 and the
// scroll thumb 24 x 40) and the buttons' sounds. The players are those of a profiles.xml the test
// writes into the per-user folder before the start. Input goes through the application's widget
// manager as the mouse gives it.
class UserDialogs : public ::testing::Test, protected GameImageFiles {
protected:
    static constexpr int32_t kManagerWidth = 340;
    static constexpr int32_t kManagerHeight = 460;
    static constexpr int32_t kThumbHeight = 40;

    UserDialogs();
    ~UserDialogs() override;

    // Writes the players (active the one named) and starts the game on them; in a started game
    // every dialog goes and the players are replaced by those written.
    void StartWith(const std::vector<std::string>& names, const std::string& active);
    // The user manager opened and faded in.
    Lark::CUserManagerDialog& OpenManager();
    Lark::CUserManagerDialog* Manager();
    Lark::CDeleteUserDialog* DeleteDialog();
    // Every open dialog's update, count times, as the main loop gives them (the widget tree's
    // updates), with the killed dialogs deleted after each.
    void Updates(int32_t count);
    // A press and release on the middle of the button.
    void Click(Lark::CMyButton& button);
    // A press and release on the middle of the list's line as it shows now.
    void ClickLine(int32_t line);
    // The names of the list's lines, in order.
    std::vector<std::string> Lines();
    std::string SelectedLine();
    std::string ActiveName();
    size_t Clicks() const;
    void SetWindowActive(bool active);

    MissingResourceLog missing;
};
