// TEMPORARY: empty bodies so that the three parts of the worker-orders work link apart. The
// orders part moves each into its own file and deletes this file.
#include "game/level/CGameBoard.h"

namespace Lark {

bool CGameBoard::OrderThreatResponse() {
    return false;
}
bool CGameBoard::OrderBuildingWork() {
    return false;
}
bool CGameBoard::OrderConcentrateWork(CBuilding*) {
    return false;
}
void CGameBoard::CancelAllQueuedOrders() {
}
CBuilding* CGameBoard::GetHoveredBuilding() {
    return nullptr;
}
bool CGameBoard::IsQueuedTarget(CInteractionObj*) {
    return false;
}
CActionKind CGameBoard::GetQueuedActionKind(CInteractionObj*) {
    return ActionNone;
}
bool CGameBoard::RemoveQueuedTarget(CInteractionObj*, bool, bool) {
    return false;
}
void CGameBoard::SetAssignedPerson(CBuilding*, CPerson*) {
}
void CGameBoard::ShowBlockedPath(CWayPoint*, CWayPoint*) {
}
void CGameBoard::DrawMarkedHighlight(Graphics*, CInteractionObj*) {
}

}  // namespace Lark
