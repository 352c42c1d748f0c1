/*
 * Sets up a town store from pictures and a tutorial written for the test, then drives it with
 * mouse moves, clicks and update passes. A test that wants its own goods calls Items before
 * OpenStore, which turns stars and purchases into profile flags and opens the town. ShowPanel must
 * come before ClickItem, and Answer needs an open confirmation. UnexpectedMissing reads the log
 * that OpenStore starts.
 */
#include "TownStoreFixture.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "framework/core/LarkFormat.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/GameRules.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/scenes/CScreenFader.h"

TownStoreTest::TownStoreTest() {
    Image("images/purchase_confirmation/back", 400, 300);
    for (const char* state : {"", "_over", "_down"}) {
        Image(std::string("images/options_dialog/button_ok") + state, 120, 40);
    }
    Image("images/dialogs/back", 500, 180);
    program.write(Lark::CTownBoard::kStoreTutorialPath,
                  R"(<dialog><p text="948" special_marker="show_store_panel" skip_by_time="0" skip_by_click="0"/>)"
                  "</dialog>");
}

void TownStoreTest::Items(const std::vector<std::pair<std::string, int32_t>>& items) {
    // The list is global and a test may call this several times, so the entries of the former
    // round have to go first.
    Lark::gStoreItems.clear();
    for (const auto& [name, cost] : items) {
        Lark::gStoreItems.push_back({name, cost});
        for (const char* state : {"", "_over", "_down", "_disabled"}) {
            Image("images/town_hud/store/" + name + state, 100, 100);
        }
    }
}

Lark::CTownBoard& TownStoreTest::OpenStore(int32_t stars, const std::vector<std::string>& bought, bool tutorial) {
    std::vector<std::pair<std::string, std::string>> flags = {{kStarsFlag, Lark::Format("%i", stars)}};
    for (const std::string& name : bought) {
        flags.emplace_back(name + "_purchased", "yes");
    }
    if (!tutorial) {
        flags.emplace_back("was_buy_town_building_tutorial", "yes");
    }
    MakeProfile(3, flags);
    // Starts a fresh log just before the town opens, so a test that opens several stores in a row
    // reads the misses of the latest one.
    missing.emplace();
    Lark::gOpenTownInTownMode = true;
    Lark::CTownBoard& town = Open(false);
    EXPECT_TRUE(LoadThrough(500));
    Frame();
    return town;
}

void TownStoreTest::ShowPanel() {
    app.GetWidgetManager()->MouseMove(1010, 60);
    // The panel needs 31 updates from hidden, 124 pixels at 4 an update. The limit of 100 ends the
    // wait if it does not come in, and the assertion below reports that.
    for (int32_t pass = 0; pass < 100 && Town()->GetStorePanelOffset() > 0; ++pass) {
        Frame();
    }
    ASSERT_EQ(Town()->GetStorePanelOffset(), 0.0f);
}

void TownStoreTest::ClickItem(int32_t index) {
    const Lark::Rect place = Item(index).button->GetRect();
    Click(place.x + place.width / 2, place.y + place.height / 2);
}

Lark::CPurchaseConfirmationDialog* TownStoreTest::Confirmation() {
    return dynamic_cast<Lark::CPurchaseConfirmationDialog*>(
            app.GetWidgetManager()->GetDialog(Lark::CPurchaseConfirmationDialog::kSlot));
}

void TownStoreTest::Answer(bool yes) {
    ASSERT_NE(Confirmation(), nullptr);
    // Lets the fade-in run before the press. The click merely starts the closing fade, so callers
    // run another kFadeUpdates before they look for the outcome.
    Frame(kFadeUpdates);
    Lark::CMyButton& button = yes ? *Confirmation()->GetYesButton() : *Confirmation()->GetNoButton();
    ASSERT_TRUE(button.IsMouseVisible());
    const Lark::Rect place = button.GetRect();
    Click(place.x + place.width / 2, place.y + place.height / 2);
}

const Lark::CTownStoreItem& TownStoreTest::Item(int32_t index) {
    return Town()->GetStoreItems().at(static_cast<size_t>(index));
}

std::string TownStoreTest::ButtonPicture(int32_t index) {
    const Lark::LarkImage* const picture = Item(index).button->GetButtonImage();
    for (const Lark::CTownStoreItem& item : Town()->GetStoreItems()) {
        for (const char* state : {"", "_over", "_down", "_disabled"}) {
            // Compares image addresses, so it relies on GetImage handing out the same image
            // whenever a name is asked for.
            if (app.GetImage(StorePicture(item.name + state), false).image == picture) {
                return item.name + state;
            }
        }
    }
    return "?";
}

std::string TownStoreTest::StorePicture(const std::string& name) {
    return "images/town_hud/store/" + name;
}

size_t TownStoreTest::BuySounds() const {
    return sound.callsOn("playSample", "sounds/buy_staff.ogg").size();
}

std::vector<std::string> TownStoreTest::UnexpectedMissing() const {
    // The confirmation's question and answers, the tutorial's phrase and the dialogs' caption.
    const std::vector<std::string> dialogTexts = {"text 19", "text 604", "text 605", "text 948", "text 126"};
    // A copy is filtered, so the log itself stays whole. Without a log the result is empty too.
    std::vector<std::string> unexpected = missing.has_value() ? missing->unexpected() : std::vector<std::string>();
    std::erase_if(unexpected, [&dialogTexts](const std::string& entry) {
        return std::find(dialogTexts.begin(), dialogTexts.end(), entry) != dialogTexts.end();
    });
    return unexpected;
}
