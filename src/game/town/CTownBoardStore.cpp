// PLACEHOLDER on the town-base branch only: the store work replaces this file.
#include "game/town/CTownBoard.h"

namespace Lark {

void CTownBoard::BuildStore() {
}
void CTownBoard::RefreshStoreButtons() {
}
CFloatPoint CTownBoard::GetStoreSlotPosition(int32_t /*slot*/) const {
    return {};
}
void CTownBoard::LayoutStoreItems(bool /*placeAtOnce*/) {
}
void CTownBoard::UpdateStorePanel() {
}
bool CTownBoard::IsMouseOverStorePanel() const {
    return false;
}
bool CTownBoard::IsDialogAskingForStore() const {
    return false;
}
bool CTownBoard::OnStoreButton(int32_t /*id*/) {
    return false;
}
void CTownBoard::Purchase(const std::string& /*itemName*/) {
}
void CTownBoard::StartStoreTutorial() {
}
void CTownBoard::DrawHud(Graphics* /*g*/) {
}

}  // namespace Lark
