// TEMPORARY: empty bodies so that the three parts of the worker-orders work link apart. The
// panel part moves each into its own file and deletes this file.
#include "game/level/CGameBoard.h"
#include "game/scenes/CBaseBoard.h"

namespace Lark {

void CGameBoard::AddedToManager(WidgetManager* newManager) {
    CBaseBoard::AddedToManager(newManager);
}
bool CGameBoard::HandleDisabledCommandClick() {
    return false;
}
bool CGameBoard::HandleDisabledUpgradeClick() {
    return false;
}
void CGameBoard::SelectBuilding(CBuilding*, bool) {
}
void CGameBoard::RefreshSelectedReachability() {
}
void CGameBoard::HideCommandButtons() {
}
void CGameBoard::FillCommandCostTexts(CBuilding*) {
}
void CGameBoard::ShowCommandShortage(CInteractionObj*, CMyButton*) {
}
void CGameBoard::DeselectObject(CInteractionObj*) {
}
CMyButton* CGameBoard::GetCommandButton(CActionKind) const {
    return nullptr;
}
CActionKind CGameBoard::GetCommandButtonKind(const CMyButton*) const {
    return ActionNone;
}
void CGameBoard::OrderUpgrade(CBuilding*) {
}
void CGameBoard::PressCommandButton(CActionKind) {
}
void CGameBoard::UpdateCommandPanels() {
}
void CGameBoard::PlaceUpgradeButtons() {
}
void CGameBoard::RefreshUpgradeButtons() {
}
void CGameBoard::UpdateBuildingPanel(bool deferred) {
    if (deferred) {
        buildingPanelDirty = true;
    }
}

}  // namespace Lark
