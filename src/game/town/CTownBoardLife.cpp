// PLACEHOLDER on the town-base branch only: the town-life work replaces this file.
#include "game/town/CTownBoard.h"

namespace Lark {

void CTownBoard::LoadSeasonBackground() {
}
void CTownBoard::BuildWayPointGraph(int32_t /*graph*/) {
}
void CTownBoard::SpawnTownPersons() {
}
std::string CTownBoard::NextPasserByName() {
    return {};
}
CFloatPoint CTownBoard::GetRandomWayPointPosition() {
    return {};
}
int32_t CTownBoard::CountHomeWayPoints() const {
    return 0;
}
CWayPoint* CTownBoard::PickFreeHomeWayPoint() {
    return nullptr;
}
bool CTownBoard::IsWayPointTargeted(CWayPoint* /*point*/) {
    return false;
}
CWayPoint* CTownBoard::FindWayPointById(int32_t /*id*/) {
    return nullptr;
}
void CTownBoard::UpdateTownPersons() {
}
void CTownBoard::SeparateWalkers() {
}
void CTownBoard::DrawSortedTownObjects(Graphics* /*g*/) {
}
void CTownBoard::CollectTrain() {
}
void CTownBoard::UpdateTrain() {
}
void CTownBoard::UpdatePlaneTimer() {
}
void CTownBoard::StartPlaneFlight() {
}
void CTownBoard::UpdatePlane() {
}
CWayPoint* CTownBoard::FindNearestWayPoint(float /*x*/, float /*y*/, float /*radius*/, float* /*squaredDistance*/) {
    return nullptr;
}
CWayPoint* CTownBoard::PickWalkTarget(float /*x*/, float /*y*/, bool /*fromHomePoints*/, float /*minimumDistance*/) {
    return nullptr;
}
bool CTownBoard::IsOwnedWayPoint(CWayPoint* /*point*/) {
    return false;
}
CTownPerson* CTownBoard::FindTownPersonOwningWayPoint(CWayPoint* /*point*/) {
    return nullptr;
}

}  // namespace Lark
