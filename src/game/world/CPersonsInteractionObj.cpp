/*
 * Forwards readiness, encounter steps and the queue marker to the person it holds, and itself
 * keeps the ordered action kind and a one-shot overlay animation. Payment and refund both take
 * their amount from FeedCost, which is 0 unless the person is a bear. The person may be null, so
 * the methods either check it or rely on a non-zero feed cost.
 */
#include "game/world/CPersonsInteractionObj.h"

#include "game/scenes/CAnimation.h"
#include "game/world/CLevelContext.h"
#include "game/world/CWorldPerson.h"

namespace {

constexpr int32_t kPersonsInteractionObjPointerCursor = 4;
constexpr int32_t kThreatCursor = 7;
constexpr int32_t kFeedCursor = 0;

}  // namespace

CPersonsInteractionObj::CPersonsInteractionObj(CLevelContext* board, CWorldPerson* person, float x, float y,
                                               const std::string& type)
    : CInteractionObj(x, y, type), board(board) {
    this->person = person;
    RebuildInteractionPoints();
}

// Defined here, where CAnimation is a complete type; the header only forward-declares it, and the
// unique_ptr needs the full type to delete it.
CPersonsInteractionObj::~CPersonsInteractionObj() = default;

bool CPersonsInteractionObj::CanInteract(bool checkCosts, bool /*force*/, bool /*showShortage*/) {
    return person == nullptr || person->IsReadyForInteraction(checkCosts);
}

bool CPersonsInteractionObj::DoWork(CWorldPerson* hero) {
    return person != nullptr && person->InteractWithHero(hero);
}

int32_t CPersonsInteractionObj::FeedCost() const {
    return person != nullptr && person->IsBear() ? person->GetFeedCost() : 0;
}

void CPersonsInteractionObj::PayForAction(CActionKind kind) {
    actionKind = kind;
    if (const int32_t feed = FeedCost(); feed != 0) {
        // A non-zero feed cost already proves that the person exists, so its position is read
        // without another null check.
        board->SpendResources(0, feed, 0, 0, person->GetPosition().x, person->GetPosition().y, false);
    }
}

void CPersonsInteractionObj::RefundAction(CActionKind /*kind*/) {
    actionKind = ActionNone;
    // The amount is asked from the person again, not remembered from PayForAction, so the two
    // match only while the feed cost stays the same.
    if (const int32_t feed = FeedCost(); feed != 0) {
        board->AddResources(0, feed, 0, 0, 0, 0);
    }
}

void CPersonsInteractionObj::DrawQueueMarker(Lark::Graphics* g) {
    if (person != nullptr) {
        person->DrawQueueMarker(g);
    }
}

void CPersonsInteractionObj::PlayOverlayAnimation(const std::string& animationPath) {
    // The previous overlay is destroyed here, so a pointer taken earlier from GetOverlayAnimation
    // must not be used after this call.
    overlayAnimation = std::make_unique<CAnimation>(animationPath, nullptr);
    overlayAnimation->SetLooped(false);
}

int32_t CPersonsInteractionObj::GetCursorType() {
    if (person == nullptr) {
        return kPersonsInteractionObjPointerCursor;
    }
    if (person->IsWolf() || person->IsRobber()) {
        return kThreatCursor;
    }
    return person->IsBear() ? kFeedCursor : kPersonsInteractionObjPointerCursor;
}

void CPersonsInteractionObj::RebuildInteractionPoints() {
    interactionPoints = {CFloatPoint{posX, posY}};
}
