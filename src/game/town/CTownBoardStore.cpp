/*
 * Makes the item buttons, moves them and their panel, previews the goods and charges the player's
 * stars. BuildStore needs the town buildings to exist, since it links each item to those whose
 * placeholder bears its name. UpdateStorePanel only changes storePanelOffset, which
 * LayoutStoreItems adds to the buttons' positions. A press passes through OnStoreButton, which
 * asks for confirmation, and Purchase checks everything again before it takes the stars. The
 * purchased mark of an item then decides its button's images, the page on show and whether its
 * buildings stay.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/app/UpdateStep.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/maths/GameMaths.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/NameTables.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CDialogPhrase.h"
#include "game/level/CGameDialog.h"
#include "game/scenes/CDrawableObject.h"
#include "game/town/CTownBoard.h"
#include "game/town/CTownBuilding.h"

// The town's store: a column of five item buttons on a panel that slides in at the right edge,
// paged so that the page holding the first item not yet bought shows; the items' buildings
// preview in the town while an item is pointed at or confirmed, and stay once it is bought.
namespace Lark {

namespace {

constexpr const char* kStoreImages = "images/town_hud/store/";
constexpr const char* kStoreTutorialFlag = "was_buy_town_building_tutorial";
constexpr const char* kShowStoreMarker = "show_store_panel";
// Where a new item button waits until the first layout places it.
constexpr int32_t kNewButtonX = 660;
constexpr int32_t kNewButtonY = 687;
// The visible column of the panel, and where items off the page are parked beyond the right edge.
constexpr int32_t kSlotsPerPage = 5;
constexpr float kSlotX = 910;
constexpr float kTownBoardStoreFirstSlotY = 72;
constexpr float kSlotStepY = 128;
constexpr float kParkedX = 1030;
// The height of the fifth slot (72 + 4 * 128), so an item of a later page comes in at the bottom
// of the column.
constexpr float kParkedBelowY = 584;
// Pixels per second: 6.5 in an update of 0.01 seconds.
constexpr float kItemSpeed = 650;
// An item closer than this to its place has arrived.
constexpr float kArrivedDistance = 0.1f;
// Per update, so a preview takes 50 updates, half a second, to appear or vanish.
constexpr float kPreviewStep = 0.02f;
// Seconds between two pulses of a previewed item's buildings, and the pulses of each.
constexpr float kPulsePause = 2.5f;
constexpr int32_t kPulseRepeats = 3;
// Pixels per second: the panel covers its 124 pixels in 31 updates.
constexpr float kPanelSpeed = 400;
constexpr float kPanelStayTime = 1.5f;
// Well above the stay time, so a panel whose timer is set to this slides out at once instead of
// lingering.
constexpr float kPanelHiddenTimer = 10;
// The panel's area for the mouse, measured from its left edge at the panel offset.
constexpr int32_t kPanelTop = 50;
constexpr int32_t kPanelBottom = 890;
constexpr float kPanelLeft = 850;

CUserProfile* StoreActiveUser() {
    return gGameApp != nullptr ? gGameApp->GetActiveUser() : nullptr;
}

LarkImage* StoreImage(const std::string& name) {
    return gGameApp != nullptr ? gGameApp->GetImage(kStoreImages + name, true).image : nullptr;
}

void SetButtonImages(CMyButton& button, const std::string& normal, const std::string& over, const std::string& down) {
    button.SetButtonImage(StoreImage(normal));
    button.SetOverImage(StoreImage(over));
    button.SetDownImage(StoreImage(down));
}

bool IsAway(const CFloatPoint& current, const CFloatPoint& target) {
    return std::fabs(current.x - target.x) > kArrivedDistance || std::fabs(current.y - target.y) > kArrivedDistance;
}

}  // namespace

// Makes one button and one item per entry of gStoreItems, with matching indexes. It appends to
// both lists, so a second call would double the store.
void CTownBoard::BuildStore() {
    const CUserProfile* const user = StoreActiveUser();
    for (size_t i = 0; i < gStoreItems.size(); ++i) {
        const CStoreItem& settings = gStoreItems[i];
        auto button = std::make_unique<CMyButton>(kFirstStoreButtonId + static_cast<int32_t>(i), this);
        CTownStoreItem item;
        item.button = button.get();
        item.cost = settings.cost;
        item.name = settings.name;
        item.purchased = user != nullptr && user->IsPurchased(settings.name);
        // What is already bought starts fully visible, without fading in. Without a player nothing
        // counts as bought.
        item.previewAlpha = item.purchased ? 1.0f : 0.0f;

        SetButtonImages(*button, item.name, item.name + "_over", item.name + "_down");
        const LarkImage* const normal = button->GetButtonImage();
        button->Resize(kNewButtonX, kNewButtonY, normal != nullptr ? normal->GetWidth() : 0,
                       normal != nullptr ? normal->GetHeight() : 0);
        button->SetSkipInTree(true);
        if (manager != nullptr) {
            manager->AddWidget(button.get());
        }

        // An item may have several buildings, or none when no placeholder bears its name. The
        // pointers hold as long as townBuildings keeps its entries.
        for (const auto& [placeholder, building] : townBuildings) {
            if (placeholder->GetName() == item.name) {
                item.buildings.push_back(building.get());
            }
        }
        // Moving the owner leaves the button itself in place, so item.button stays valid.
        storeButtons.push_back(std::move(button));
        storeItems.push_back(std::move(item));
    }
    LayoutStoreItems(true);
    RefreshStoreButtons();
}

void CTownBoard::RefreshStoreButtons() {
    const CUserProfile* const user = StoreActiveUser();
    if (user == nullptr || storeItems.empty()) {
        return;
    }
    const int32_t stars = user->GetStars();
    for (const CTownStoreItem& item : storeItems) {
        CMyButton& button = *item.button;
        if (item.purchased) {
            // A bought item shows the same picture in every state and no longer hears the mouse.
            SetButtonImages(button, item.name, item.name, item.name);
            button.SetMouseVisible(false);
        } else if (stars < item.cost) {
            // An item too dear keeps hearing the mouse, so pointing at it still previews its
            // buildings. Exactly as many stars as it costs is enough.
            const std::string disabled = item.name + "_disabled";
            SetButtonImages(button, disabled, disabled, disabled);
        } else {
            SetButtonImages(button, item.name, item.name + "_over", item.name + "_down");
        }
    }
}

// Slots count from the start of the page on show: 0 to 4 are visible, negative ones belong to
// earlier pages and 5 or more to later ones. Slot 2 lies at y 72 + 2 * 128 = 328.
CFloatPoint CTownBoard::GetStoreSlotPosition(int32_t slot) const {
    if (slot >= kSlotsPerPage) {
        return {kParkedX, kParkedBelowY};
    }
    if (slot < 0) {
        return {kParkedX, kTownBoardStoreFirstSlotY};
    }
    return {kSlotX, kTownBoardStoreFirstSlotY + kSlotStepY * static_cast<float>(slot)};
}

// Finds the page, moves the buttons towards their slots and then fades the previews. With
// placeAtOnce the buttons jump to their slots and the previews are left alone.
void CTownBoard::LayoutStoreItems(bool placeAtOnce) {
    const auto firstOnSale = std::find_if(storeItems.begin(), storeItems.end(),
                                          [](const CTownStoreItem& item) { return !item.purchased; });
    const int32_t first = static_cast<int32_t>(firstOnSale - storeItems.begin());
    // Integer division rounds down to a page start: if item 7 is the first on sale, the page
    // starts at 5. With everything bought, first equals the item count, so 10 items give a start
    // of 10 and all are parked, while 12 items still show the last two.
    const int32_t pageStart = first / kSlotsPerPage * kSlotsPerPage;

    WidgetManager* const widgets = gGameApp != nullptr ? gGameApp->GetWidgetManager() : manager;
    // The index lasts only as long as the confirmation dialog, however that ends; clearing it lets
    // the preview fade again.
    if (itemUnderConfirmation != -1 &&
        (widgets == nullptr || widgets->GetDialog(CGameApp::PurchaseConfirmation) == nullptr)) {
        itemUnderConfirmation = -1;
    }

    const float screenWidth = gGameApp != nullptr ? static_cast<float>(gGameApp->GetWidth()) : 1024.0f;
    const float step = kItemSpeed * kUpdateSeconds;
    // One item moves per update, the first in order that is not yet in place, so the buttons
    // travel one after another.
    bool oneMoved = false;
    for (int32_t j = 0; j < static_cast<int32_t>(storeItems.size()); ++j) {
        CTownStoreItem& item = storeItems[static_cast<size_t>(j)];
        const CFloatPoint slotPlace = GetStoreSlotPosition(j - pageStart);
        if (placeAtOnce) {
            item.target = slotPlace;
            item.current = slotPlace;
        } else {
            if (j < pageStart) {
                // Only x changes, so an item of a finished page leaves straight to the right at
                // its own height.
                item.target.x = kParkedX;
            } else {
                item.target = slotPlace;
            }
            if (!oneMoved && IsAway(item.current, item.target)) {
                oneMoved = true;
                // Beyond the right edge the jump to the new height is not seen, and the item then
                // slides in level.
                if (item.current.x > screenWidth) {
                    item.current.y = item.target.y;
                }
                // The height changes only once x has arrived, so an item moves along one axis at a
                // time until then.
                if (MoveValueTowards(&item.current.x, item.target.x, step)) {
                    MoveValueTowards(&item.current.y, item.target.y, step);
                }
            }
        }
        // With the panel hidden, the column lies at 910 + 124 = 1034, past the edge of a 1024
        // pixel screen.
        item.button->Move(static_cast<int32_t>(storePanelOffset + item.current.x),
                          static_cast<int32_t>(item.current.y));
    }
    if (placeAtOnce) {
        return;
    }

    for (int32_t j = 0; j < static_cast<int32_t>(storeItems.size()); ++j) {
        CTownStoreItem& item = storeItems[static_cast<size_t>(j)];
        if (item.purchased) {
            item.previewAlpha += kPreviewStep;
            item.pulseTimer = 0;
        } else if (item.button->IsOver() || j == itemUnderConfirmation) {
            item.previewAlpha += kPreviewStep;
            if (item.previewAlpha >= 1) {
                item.pulseTimer += kUpdateSeconds;
            } else {
                item.pulseTimer = 0;
            }
            // The first pulse comes on the second update at full alpha, when the timer has passed
            // one step. It then restarts at -2.5, which puts about two and a half seconds between
            // pulses.
            if (item.pulseTimer > kUpdateSeconds) {
                item.pulseTimer = -kPulsePause;
                for (CTownBuilding* const building : item.buildings) {
                    building->StartPulse(kPulseRepeats);
                }
            }
        } else {
            item.previewAlpha -= kPreviewStep;
            item.pulseTimer = 0;
        }
        // The steps above go on adding or subtracting at the ends of the range, so the value is
        // held here.
        item.previewAlpha = std::clamp(item.previewAlpha, 0.0f, 1.0f);
        if (item.previewAlpha > 0) {
            item.ShowBuildings();
            item.SetBuildingsAlpha(item.previewAlpha);
        } else {
            item.HideBuildings();
        }
    }
}

// An offset of 0 is fully out and 124 fully hidden. The panel stays out for 1.5 seconds after the
// last reason to show it; leaving town mode or opening a dialog of the widget manager sends it
// back at once.
void CTownBoard::UpdateStorePanel() {
    const WidgetManager* const widgets = gGameApp != nullptr ? gGameApp->GetWidgetManager() : manager;
    const float step = kPanelSpeed * kUpdateSeconds;
    if (!townMode || (widgets != nullptr && widgets->GetDialogCount() != 0)) {
        storePanelHideTimer = kPanelHiddenTimer;
    } else {
        // While a town dialog runs the mouse cannot call the panel out; only a phrase with the
        // store marker can.
        if (IsMouseOverStorePanel() && runningDialog == nullptr) {
            storePanelHideTimer = 0;
        } else {
            storePanelHideTimer += kUpdateSeconds;
        }
        if (IsDialogAskingForStore()) {
            storePanelHideTimer = 0;
        }
        if (storePanelHideTimer <= kPanelStayTime) {
            storePanelOffset = std::max(storePanelOffset - step, 0.0f);
            return;
        }
    }
    storePanelOffset = std::min(storePanelOffset + step, kStorePanelHidden);
}

// The area moves with the panel: it begins at x 850 when the panel is out and at 974 when hidden,
// so pointing near the right edge is enough to bring it in.
bool CTownBoard::IsMouseOverStorePanel() const {
    return gMouseY >= kPanelTop && gMouseY <= kPanelBottom &&
           static_cast<float>(gMouseX) >= storePanelOffset + kPanelLeft;
}

bool CTownBoard::IsDialogAskingForStore() const {
    if (runningDialog == nullptr) {
        return false;
    }
    const CDialogPhrase* const phrase = runningDialog->GetCurrentPhrase();
    return phrase != nullptr && phrase->specialMarker == kShowStoreMarker;
}

// The result tells whether the id is a store item's, not whether anything was sold: a press on one
// that is too dear also gives true. Without a player it is false for every id.
bool CTownBoard::OnStoreButton(int32_t id) {
    const CUserProfile* const user = StoreActiveUser();
    if (user == nullptr || storeItems.empty()) {
        return false;
    }
    const auto found = std::find_if(storeItems.begin(), storeItems.end(), [id](const CTownStoreItem& item) {
        return item.button != nullptr && item.button->GetId() == id;
    });
    if (found == storeItems.end()) {
        return false;
    }
    // A bought item is the town's for good: pressing it again must not sell it twice.
    if (!found->purchased && user->GetStars() >= found->cost) {
        PlaySoundOnce("sounds/button_click");
        // Keeps the item's preview up in LayoutStoreItems while the mouse is away at the dialog.
        itemUnderConfirmation = static_cast<int32_t>(found - storeItems.begin());
        gGameApp->ShowPurchaseConfirmationDialog(found->name);
        // The tutorial has served its purpose once an item is pressed; other dialogs go on.
        if (runningDialog != nullptr && PathsEqual(runningDialog->GetFilePath(), kStoreTutorialPath)) {
            runningDialog->Close();
        }
    }
    return true;
}

void CTownBoard::Purchase(const std::string& itemName) {
    CUserProfile* const user = StoreActiveUser();
    if (user == nullptr) {
        return;
    }
    const auto found = std::find_if(storeItems.begin(), storeItems.end(),
                                    [&itemName](const CTownStoreItem& item) { return item.name == itemName; });
    // Bought already, or dearer than the stars left since the dialog opened: nothing is charged
    // and nothing is given.
    if (found == storeItems.end() || found->purchased || user->GetStars() < found->cost) {
        return;
    }
    PlaySoundOnce("sounds/buy_staff");
    user->SpendStars(found->cost);
    user->SetPurchased(found->name);
    found->ShowBuildings();
    // From the next layout on this item no longer counts as on sale, so buying the last one of a
    // page turns to the next page.
    found->purchased = true;
    // Must follow the payment: with fewer stars left, other items may have become too dear.
    RefreshStoreButtons();
}

void CTownBoard::StartStoreTutorial() {
    storeTutorialPending = false;
    if (CUserProfile* const user = StoreActiveUser()) {
        // Set at the start, so a tutorial that is closed early still counts as shown.
        user->SetFlag(kStoreTutorialFlag, CUserProfile::kYes);
    }
    // Takes the place of any dialog still running, which is destroyed here. The skip button is
    // only lent and stays the board's.
    runningDialog = std::make_unique<CGameDialog>(kStoreTutorialPath, skipButton.get(), nullptr);
}

}  // namespace Lark
