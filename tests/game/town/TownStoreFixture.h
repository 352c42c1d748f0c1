#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/dialogs/CPurchaseConfirmationDialog.h"
#include "game/town/CTownBoard.h"
#include "support/MissingResourceLog.h"
#include "support/TownBoardFixture.h"

// The small town with a store of the test's own. Every item has its four button pictures (100 x
// 100); the confirmation dialog has its picture (400 x 300) and buttons (120 x 40); the store
// tutorial's file holds one phrase that asks for the store panel. Only the fixture's "fontane"
// has a building in the town.
class TownStoreTest : public TownBoardTest {
protected:
    TownStoreTest();

    // The store's items and costs, in store order.
    void Items(const std::vector<std::pair<std::string, int32_t>>& items);
    // Ann at level 3 with the stars and the items bought; the store tutorial counts as seen unless
    // tutorial is set. The town opens in town mode, loaded, and runs one update. From the town's
    // opening on, the resources asked for in vain are kept.
    Lark::CTownBoard& OpenStore(int32_t stars, const std::vector<std::string>& bought, bool tutorial = false);
    // The mouse rests over the store panel, in its top left corner, until the panel is all in.
    void ShowPanel();
    // A left press and release in the middle of the item's button, with a pass between.
    void ClickItem(int32_t index);
    // The confirmation dialog, null when none is open.
    Lark::CPurchaseConfirmationDialog* Confirmation();
    // A click on the confirmation's yes or no button once its fade-in has run.
    void Answer(bool yes);
    const Lark::CTownStoreItem& Item(int32_t index);
    std::string ButtonPicture(int32_t index);
    // The name of a store picture the buttons may show.
    std::string StorePicture(const std::string& name);
    size_t BuySounds() const;
    // The resources asked for in vain since the town opened, but the texts of the dialogs that the
    // small town's text table does not hold.
    std::vector<std::string> UnexpectedMissing() const;

    static constexpr int32_t kFadeUpdates = 40;
    static constexpr const char* kStarsFlag = "stars_count";

    std::optional<MissingResourceLog> missing;
};
