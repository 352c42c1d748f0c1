// The level-0 mini-game: the customers on the platform, the wishes they are handed one after
// another, and the items that serve them.

#include <algorithm>
#include <iterator>

#include "framework/app/UpdateStep.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/rules/NameTables.h"
#include "game/level/CGameBoard.h"
#include "game/level/MinigameSlots.h"
#include "game/persons/CMinigamePerson.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"

namespace Lark {

namespace {

// Dialog marker on which UpdateMinigame skips its timer and hands out the first item of the list
// in place of a drawn one.
constexpr const char* kShowPersonMarker = "show_person";
// The faces of the wish panels; the first is also the one shared once fewer than two are free.
constexpr const char* kFaceFiles[] = {"data/game_dialogs/minigame_man_1.xml", "data/game_dialogs/minigame_man_2.xml",
                                      "data/game_dialogs/minigame_woman_1.xml",
                                      "data/game_dialogs/minigame_woman_2.xml"};
// Seconds between two wishes of the same call, so that a pair of customers does not ask in one
// update.
constexpr float kWishGap = 0.5f;
// Seconds CallNextCustomers waits once the last open wish is gone.
constexpr float kNextWishDelay = 1.1f;
// While this many items are still wanted, two customers come at a time.
constexpr size_t kPairFrom = 2;
// Both ends are inclusive: with 2 or 8 items left two customers come, with 1 or 9 only one.
constexpr size_t kPairUpTo = 8;

}  // namespace

// Turns every scene object whose image path yields a town person name into a customer at the same
// position. Other objects stay in the scene.
void CGameBoard::CreateCustomers() {
    // The loop walks a copy because it deletes scene objects on the way.
    const std::vector<CDrawableObject*> scene(objects.begin(), objects.end());
    for (CDrawableObject* const object : scene) {
        std::string name;
        if (!GetTownPersonNameFromPath(object->GetImagePath(), name)) {
            continue;
        }
        auto customer = std::make_unique<CMinigamePerson>(this, name);
        const CFloatPoint position = object->GetPosition();
        customer->x = position.x;
        customer->y = position.y;
        minigamePersons.push_back(std::move(customer));
        // Comes last, since the name and the position are read from the object before it goes.
        DeleteSceneObject(object);
    }
}

// Hands out at most one wish per update. CallNextCustomers sets how many customers are due and the
// first delay; here the timer runs down, an idle customer is found, and one item moves from the
// list to that customer.
void CGameBoard::UpdateMinigame() {
    if (levelNumber != 0 || minigameObjects.empty()) {
        return;
    }
    const bool showPerson = HasGameDialog() && GetGameDialogMarker() == kShowPersonMarker;
    if (showPerson) {
        // A negative timer passes the check below, so the customer asks in this very update
        // although the dialog is open.
        customerTimer = -1;
    }
    if (customerTimer > 0) {
        // The wait stands still while a dialog is open or the level has not started.
        if (!HasGameDialog() && levelStarted) {
            customerTimer -= kUpdateSeconds;
        }
        return;
    }
    if (customersLeft <= 0) {
        return;
    }
    // Looked up before the count and the timer change: when nobody is idle the call stays due and
    // is tried again on the next update.
    CMinigamePerson* const customer = FindIdleCustomer();
    if (customer == nullptr) {
        return;
    }
    customersLeft -= 1;
    customerTimer = kWishGap;
    // At least 1 here, as an empty list has returned at the top. A single item takes index 0
    // without a draw.
    const int32_t count = static_cast<int32_t>(minigameObjects.size());
    // The draw is taken in either case, so that a replay draws what the play drew.
    int32_t item = count >= 2 ? GameRandomInt(count) : 0;
    if (showPerson) {
        item = 0;
    }
    // A copy, because the erase below would invalidate a reference into the list.
    const std::string wanted = minigameObjects[static_cast<size_t>(item)];
    minigameObjects.erase(minigameObjects.begin() + item);
    customer->ShowWish(wanted);
}

// Idle means having no wish and a panel that is out. Returns null when nobody is.
CMinigamePerson* CGameBoard::FindIdleCustomer() {
    std::vector<CMinigamePerson*> idle;
    for (const std::unique_ptr<CMinigamePerson>& customer : minigamePersons) {
        if (customer->wish.empty() && customer->IsPanelOut()) {
            idle.push_back(customer.get());
        }
    }
    if (idle.empty()) {
        return nullptr;
    }
    // A lone candidate costs no random draw, so the draws made depend on how many are idle.
    return idle.size() == 1 ? idle.front()
                            : idle[static_cast<size_t>(GameRandomInt(static_cast<int32_t>(idle.size())))];
}

// Picks a face not on show: starts from all four files and strikes out the one behind each panel
// that is not out. With three different faces showing one file is left, which is below two, so the
// shared first face is returned.
std::string CGameBoard::PickMinigameDialog() {
    std::vector<std::string> free(std::begin(kFaceFiles), std::end(kFaceFiles));
    for (const std::unique_ptr<CMinigamePerson>& customer : minigamePersons) {
        const CBaseBoard* const face = customer->GetPanelScene();
        if (customer->IsPanelOut() || face == nullptr) {
            continue;
        }
        const auto shown = std::find_if(free.begin(), free.end(),
                                        [face](const std::string& file) { return PathsEqual(file, face->boardPath); });
        // A face shown by two customers is struck out once; the second search finds nothing.
        if (shown != free.end()) {
            free.erase(shown);
        }
    }
    if (free.size() < 2) {
        return kFaceFiles[0];
    }
    return free[static_cast<size_t>(GameRandomInt(static_cast<int32_t>(free.size())))];
}

bool CGameBoard::IsWantedByCustomer(const std::string& name) {
    return std::any_of(minigamePersons.begin(), minigamePersons.end(),
                       [&name](const std::unique_ptr<CMinigamePerson>& customer) { return customer->wish == name; });
}

// Returns the first wanted name in the order of the scene's objects, or an empty string for a null
// scene or no match.
std::string CGameBoard::FindWantedItemInScene(CBaseBoard* scene) {
    if (scene == nullptr) {
        return {};
    }
    for (CDrawableObject* const object : scene->objects) {
        if (IsWantedByCustomer(object->GetName())) {
            return object->GetName();
        }
    }
    return {};
}

// Gives the icon position of the first customer with this wish, or a default point when nobody has
// it.
CFloatPoint CGameBoard::GetCustomerPanelPos(const std::string& name) {
    for (const std::unique_ptr<CMinigamePerson>& customer : minigamePersons) {
        if (customer->wish == name) {
            return customer->GetWishIconPosition();
        }
    }
    return {};
}

// Also true when there are no customers.
bool CGameBoard::AreWishPanelsHidden() {
    return std::all_of(minigamePersons.begin(), minigamePersons.end(),
                       [](const std::unique_ptr<CMinigamePerson>& customer) { return customer->IsPanelHidden(); });
}

int32_t CGameBoard::CountCustomersWithWish() {
    return static_cast<int32_t>(
            std::count_if(minigamePersons.begin(), minigamePersons.end(),
                          [](const std::unique_ptr<CMinigamePerson>& customer) { return !customer->wish.empty(); }));
}

// A slot counts as taken only while its customer has a wish; the number kept by a customer without
// one blocks nothing.
bool CGameBoard::IsMinigameSlotTaken(int32_t slot) {
    return std::any_of(minigamePersons.begin(), minigamePersons.end(),
                       [slot](const std::unique_ptr<CMinigamePerson>& customer) {
                           return !customer->wish.empty() && customer->slot == slot;
                       });
}

int32_t CGameBoard::FindFreeMinigameSlot() {
    return FirstFreeMinigameSlot([this](int32_t slot) { return IsMinigameSlotTaken(slot); });
}

// One item serves one customer: the first match smiles and the search ends, even if another has
// the same wish.
void CGameBoard::ServeCustomer(const std::string& item) {
    for (const std::unique_ptr<CMinigamePerson>& customer : minigamePersons) {
        if (customer->wish == item) {
            customer->Smile();
            return;
        }
    }
}

// Does nothing until the last open wish is gone, so a pair must both be served before the next
// call.
void CGameBoard::CallNextCustomers() {
    if (CountCustomersWithWish() != 0) {
        return;
    }
    customerTimer = kNextWishDelay;
    const size_t wanted = minigameObjects.size();
    customersLeft = wanted >= kPairFrom && wanted <= kPairUpTo ? 2 : 1;
}

void CGameBoard::DrawWishPanels(Graphics* g) {
    if (levelNumber != 0) {
        return;
    }
    for (const std::unique_ptr<CMinigamePerson>& customer : minigamePersons) {
        customer->DrawPanel(g);
    }
}

}  // namespace Lark
