/*
 * Builds a small game folder, writes the players' file, starts the game on it and gives the tests
 * their mouse and update steps. The constructor lays down the files, StartWith must come next, and
 * the other helpers work on the running game. Manager and DeleteDialog look the dialog up afresh,
 * so they give null once it has gone.
 */
#include "game/dialogs/UserDialogsFixture.h"

#include <filesystem>
#include <fstream>

#include "framework/core/LarkStrings.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/widgets/CMyListWidget.h"
#include "game/dialogs/CDeleteUserDialog.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/dialogs/CUserManagerDialog.h"
#include "game/dialogs/FadingDialogSteps.h"
#include "support/FakeWindow.h"

namespace {

namespace fs = std::filesystem;

// As the game writes a name: each UTF-16 code unit in decimal, followed by a blank.
std::string EncodeName(const std::string& name) {
    // "Ann" becomes "65 110 110 ". One number is written per byte, so the names have to be ASCII
    // for bytes and UTF-16 code units to agree. The cast to unsigned char keeps a byte above 127
    // from turning negative.
    std::string encoded;
    for (const char c : name) {
        encoded += std::to_string(static_cast<int32_t>(static_cast<unsigned char>(c))) + " ";
    }
    return encoded;
}

}  // namespace

UserDialogs::UserDialogs() {
    const fs::path demo = VELLMARSH_DEMO_GAME;
    fs::copy(demo / "fonts", program.path() / "fonts", fs::copy_options::recursive);
    fs::create_directories(program.path() / "data");
    fs::copy_file(demo / "data/gametexts.txt", program.path() / "data/gametexts.txt");
    Image("images/user_manager/change_player.png", kManagerWidth, kManagerHeight);
    Image("images/user_manager/delete_player.png", 360, 240);
    Image("images/user_manager/new_player.png", 360, 300);
    Image("images/user_manager/select_line.png", 227, 24);
    Image("images/user_manager/slider.png", 24, kThumbHeight);
    // The same picture size is made for the normal, over, down and disabled states of the button.
    for (const char* state : {"", "_over", "_down", "_disabled"}) {
        Image(std::string("images/options_dialog/button_ok") + state + ".png", 160, 44);
    }
    sound.files = {"sounds/button_click.ogg", "sounds/button_enter.ogg"};
}

UserDialogs::~UserDialogs() {
    // Shut down while the fixture's folders still exist; the widgets the shutdown leaves queued
    // are deleted after it.
    app.Shutdown();
    app.DeleteQueuedWidgets();
}

void UserDialogs::StartWith(const std::vector<std::string>& names, const std::string& active) {
    std::string users;
    for (const std::string& name : names) {
        users += "<user name=\"" + EncodeName(name) + "\"><flags /><level_results /></user>";
    }
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the start or the load below reads it. Truncating drops the players of an earlier
    // call.
    std::ofstream(user.path() / "profiles.xml", std::ios::binary | std::ios::trunc)
            << "<root active_user=\"" << EncodeName(active) << "\">" << users << "</root>\n";
    // The global points to this fixture's app once it has been started, which tells a first call
    // from a repeated one.
    if (Lark::gGameApp != &app) {
        Start();
        // The start's own wants (cursors, rules) are not the dialogs'.
        missing.clear();
    } else {
        // Started already: every dialog goes, and the players are those of the file.
        Lark::WidgetManager& widgets = *app.GetWidgetManager();
        for (int32_t slot = 0; slot < Lark::CGameApp::DialogSlotCount; ++slot) {
            widgets.KillDialogById(slot);
        }
        // Killing a dialog just queues it; it has to be deleted here, before the profiles it shows
        // are replaced.
        app.DeleteQueuedWidgets();
        Lark::CProfileManager& profiles = *app.GetProfileManager();
        // The first user is removed until none is left, as the indexes shift with each deletion.
        while (profiles.GetUserCount() > 0) {
            profiles.DeleteUser(profiles.GetUser(0)->GetName());
        }
        profiles.Load(u"");
    }
    // Catches a file that was not read as written, before a test draws conclusions from wrong
    // players.
    ASSERT_EQ(app.GetProfileManager()->GetUserCount(), static_cast<int32_t>(names.size()));
}

Lark::CUserManagerDialog* UserDialogs::Manager() {
    return dynamic_cast<Lark::CUserManagerDialog*>(app.GetWidgetManager()->GetDialog(Lark::CGameApp::UserManager));
}

Lark::CDeleteUserDialog* UserDialogs::DeleteDialog() {
    return dynamic_cast<Lark::CDeleteUserDialog*>(app.GetWidgetManager()->GetDialog(Lark::CGameApp::DeleteUser));
}

Lark::CUserManagerDialog& UserDialogs::OpenManager() {
    app.ShowUserManagerDialog();
    Lark::CUserManagerDialog* const dialog = Manager();
    EXPECT_NE(dialog, nullptr);
    // Exactly the length of the fade, after which the dialog takes the mouse.
    Updates(Lark::CFadingGameDialog::GetFadeLength());
    return *dialog;
}

void UserDialogs::Updates(int32_t count) {
    for (int32_t update = 0; update < count; ++update) {
        app.GetWidgetManager()->UpdateWidgets();
        // Run after every update, so a dialog that closed in it is gone by the time a test looks.
        app.DeleteQueuedWidgets();
    }
}

void UserDialogs::Click(Lark::CMyButton& button) {
    PressButtonCentre(app, button);
}

void UserDialogs::ClickLine(int32_t line) {
    Lark::CMyListWidget& list = *Manager()->GetList();
    const Lark::Rect place = list.GetRect();
    const double top = 4 + (line - list.GetPosition()) * list.GetLineHeight();
    const int32_t x = place.x + place.width / 2;
    const int32_t y = place.y + static_cast<int32_t>(top) + list.GetLineHeight() / 2;
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    widgets.MouseMove(x, y);
    widgets.MouseDown(x, y, 1);
    widgets.MouseUp(x, y, 1);
}

std::vector<std::string> UserDialogs::Lines() {
    std::vector<std::string> lines;
    Lark::CMyListWidget& list = *Manager()->GetList();
    for (int32_t line = 0; line < list.GetLineCount(); ++line) {
        lines.push_back(Lark::NarrowString(list.GetStringAt(line)));
    }
    return lines;
}

std::string UserDialogs::SelectedLine() {
    Lark::CMyListWidget& list = *Manager()->GetList();
    return Lark::NarrowString(list.GetStringAt(list.GetSelectIdx()));
}

std::string UserDialogs::ActiveName() {
    return Lark::NarrowString(app.GetProfileManager()->GetActiveUserName());
}

size_t UserDialogs::Clicks() const {
    // Other sounds, such as the one for entering a button, are left out of the count.
    return sound.callsOn("playSample", "sounds/button_click.ogg").size();
}

void UserDialogs::SetWindowActive(bool active) {
    // The cast relies on the app running on the test's fake window, so the game must have been
    // started before.
    static_cast<FakeWindow*>(app.GetWindow())->focus = active;
}
