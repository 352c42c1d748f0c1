/*
 * Carries the update, draw and notify passes down the widget tree. Each pass handles its own
 * container first, then recurses through the children with a ChildWalk, which registers with the
 * container so that list changes can move it. One ModalFlags object travels by reference through
 * updating and drawing: modifiers last for one subtree, while reached carries over to whatever is
 * visited later.
 */
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/Widget.h"
#include "framework/ui/widgets/WidgetContainer.h"
#include "framework/ui/widgets/WidgetManager.h"

namespace Lark {

// The container keeps the address of a walk that lives on its caller's stack: the walk takes
// itself out again in its destructor, before that stack frame ends. GCC cannot see the pairing once
// the constructor is inlined into the loops below.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
ChildWalk::ChildWalk(WidgetContainer& container)
    : container(container), position(container.children.begin()), outer(container.walks) {
    // Walks over one container form a stack linked through outer, so nested walks must end in
    // reverse order.
    container.walks = this;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

ChildWalk::~ChildWalk() {
    container.walks = outer;
}

Widget* ChildWalk::Current() const {
    return position != container.children.end() ? *position : nullptr;
}

void ChildWalk::Next() {
    // With children A, B, C and the walk on A, removing A puts the walk on B and sets moved; this
    // step then only clears the flag, so B is still visited.
    if (!moved && position != container.children.end()) {
        ++position;
    }
    moved = false;
}

void WidgetContainer::Update() {
    ++updateCounter;
}

void WidgetContainer::UpdateF(float /*fraction*/) {
}

void WidgetContainer::Draw(Graphics* /*g*/) {
}

void WidgetContainer::OnNotify() {
}

void WidgetContainer::UpdateTree(ModalFlags& flags) {
    const ModalFlagsScope scope(flags, flagModifiers);
    if ((flags.InForce() & WidgetFlags::DirtyEveryUpdate) != 0) {
        MarkDirty();
    }
    if (manager == nullptr) {
        return;
    }
    const uint32_t count = manager->GetUpdateCount();
    // The count is stored before Update runs, so a widget met twice in one pass, say after being
    // moved forward, is updated once.
    if ((flags.InForce() & WidgetFlags::Update) != 0 && count != lastUpdateCountSeen) {
        lastUpdateCountSeen = count;
        Update();
    }
    for (ChildWalk walk(*this); Widget* const child = walk.Current(); walk.Next()) {
        // The manager is tested again at each step because an update may have detached this
        // container. Setting reached before the call gives the base modal widget itself the upper
        // flag set.
        if (manager != nullptr && child == manager->GetBaseModalWidget()) {
            flags.reached = true;
        }
        child->UpdateTree(flags);
    }
}

void WidgetContainer::UpdateTreeF(ModalFlags& flags, float fraction) {
    const ModalFlagsScope scope(flags, flagModifiers);
    if (manager == nullptr) {
        return;
    }
    if ((flags.InForce() & WidgetFlags::Update) != 0) {
        UpdateF(fraction);
    }
    for (ChildWalk walk(*this); Widget* const child = walk.Current(); walk.Next()) {
        if (manager != nullptr && child == manager->GetBaseModalWidget()) {
            flags.reached = true;
        }
        child->UpdateTreeF(flags, fraction);
    }
}

void WidgetContainer::DrawTree(ModalFlags& flags, Graphics* g) {
    if (manager != nullptr && priority > manager->GetLowestQueuedPriority()) {
        manager->DrawQueuedOverlays(priority);
    }
    const ModalFlagsScope scope(flags, flagModifiers);
    // Set outside the PushState below, the clip also holds for the children; the PopState in the
    // parent's loop ends it.
    if (clip && (flags.InForce() & WidgetFlags::Clip) != 0) {
        g->ClipRect(0, 0, width, height);
    }
    const bool drawn = (flags.InForce() & WidgetFlags::Draw) != 0;
    if (children.empty()) {
        if (drawn) {
            Draw(g);
        }
        return;
    }
    if (drawn) {
        g->PushState();
        Draw(g);
        g->PopState();
    }
    for (ChildWalk walk(*this); Widget* const child = walk.Current(); walk.Next()) {
        if (!child->IsVisible()) {
            continue;
        }
        if (manager != nullptr && child == manager->GetBaseModalWidget()) {
            flags.reached = true;
        }
        g->PushState();
        g->Translate(child->x, child->y);
        child->DrawTree(flags, g);
        // A child that left the list while it was drawn may be gone; it is not touched again.
        if (!walk.Moved()) {
            child->dirty = false;
        }
        g->PopState();
    }
}

void WidgetContainer::NotifyTree() {
    OnNotify();
    // The walk starts after OnNotify, so children added there are notified too.
    for (ChildWalk walk(*this); Widget* const child = walk.Current(); walk.Next()) {
        child->NotifyTree();
    }
}

}  // namespace Lark
