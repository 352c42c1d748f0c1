/*
 * Keeps child widgets in a list ordered back to front by z-order, passing manager membership down
 * the tree and dirty marks up it. Adding links a child and then hands the manager to its subtree;
 * removing detaches the subtree from the manager while the parent link still stands. Handlers
 * called on the way may change the lists, so those loops use a ChildWalk, which Unlink moves off a
 * child being erased. Overlap between siblings is worked out only in a container without a parent.
 */
#include "framework/ui/widgets/WidgetContainer.h"

#include <algorithm>
#include <iterator>

#include "framework/ui/widgets/Widget.h"
#include "framework/ui/widgets/WidgetManager.h"

namespace Lark {

// Children are cut loose, not deleted, so that their own destructors do not call RemoveWidget on a
// container that is gone.
WidgetContainer::~WidgetContainer() {
    for (Widget* const child : children) {
        child->parent = nullptr;
    }
}

Rect WidgetContainer::GetRect() {
    return Rect{x, y, width, height};
}

bool WidgetContainer::Intersects(WidgetContainer* other) {
    return x < other->x + other->width && other->x < x + width && y < other->y + other->height && other->y < y + height;
}

bool WidgetContainer::HasWidget(Widget* widget) {
    return std::find(children.begin(), children.end(), widget) != children.end();
}

void WidgetContainer::ForgetWidget(Widget* /*widget*/) {
}

void WidgetContainer::SetFocus(Widget* /*widget*/) {
}

Point WidgetContainer::GetAbsPos() {
    if (parent == nullptr) {
        return Point{x, y};
    }
    const Point parentPosition = parent->GetAbsPos();
    return Point{x + parentPosition.x, y + parentPosition.y};
}

// The start decides the place among equals. With z-orders 0, 5, 5, 9, a new 5 goes in front of
// both fives when started from the end and behind both when started from the beginning. The
// children have to be in order already.
void WidgetContainer::InsertByZOrder(WidgetList::iterator start, Widget* widget) {
    const int32_t z = widget->zOrder;
    // Forward from the start to the first child of the same or a higher z-order; it goes before
    // that child unless the child before it has a higher z-order still.
    WidgetList::iterator position = start;
    for (; position != children.end(); ++position) {
        if ((*position)->zOrder >= z) {
            if (position == children.begin() || z >= (*std::prev(position))->zOrder) {
                children.insert(position, widget);
                return;
            }
            break;
        }
    }
    // Backward while the child behind has a higher z-order; it goes after the child where this stops.
    while (true) {
        if (position == children.begin()) {
            children.push_front(widget);
            return;
        }
        --position;
        if (z >= (*position)->zOrder) {
            break;
        }
    }
    children.insert(std::next(position), widget);
}

void WidgetContainer::Unlink(WidgetList::iterator position) {
    // Erasing would leave a walk that stands on this child with a dead iterator, so each such
    // walk, nested ones included, moves on first.
    for (ChildWalk* walk = walks; walk != nullptr; walk = walk->outer) {
        if (walk->position == position) {
            ++walk->position;
            walk->moved = true;
        }
    }
    children.erase(position);
}

// Does nothing for null or for a child already here. It does not unlink the widget from another
// parent, so that has to be done first.
void WidgetContainer::AddWidget(Widget* widget) {
    if (widget == nullptr || HasWidget(widget)) {
        return;
    }
    InsertByZOrder(children.end(), widget);
    widget->manager = manager;
    widget->parent = this;
    if (manager != nullptr) {
        widget->AddedToManager(manager);
        widget->MarkAreaDirty();
        manager->RefreshMouseOver();
    }
    MarkDirty();
}

// The widget must have a manager. Works from the deepest children up and clears each manager
// pointer last, so that handlers can still use it.
void WidgetContainer::DetachFromManager(Widget* widget) {
    WidgetManager* const oldManager = widget->manager;
    for (ChildWalk walk(*widget); Widget* const child = walk.Current(); walk.Next()) {
        if (child->manager != nullptr) {
            DetachFromManager(child);
        }
    }
    oldManager->ForgetWidget(widget);
    oldManager->ClearModalReferences(widget);
    widget->RemovedFromManager(oldManager);
    // Given itself as the child, the widget marks its area through its parent, which is why
    // RemoveWidget unlinks it only afterwards.
    widget->MarkChildAreaDirty(widget);
    widget->manager = nullptr;
}

void WidgetContainer::RemoveWidget(Widget* widget) {
    if (!HasWidget(widget)) {
        return;
    }
    if (widget->manager != nullptr) {
        DetachFromManager(widget);
    }
    // What the widget was told may have removed it already.
    const WidgetList::iterator position = std::find(children.begin(), children.end(), widget);
    if (position == children.end()) {
        return;
    }
    widget->parent = nullptr;
    Unlink(position);
}

// Takes the first child anew each time, since removal changes the list. Deleting without recursion
// leaves the grandchildren alive, without a parent.
void WidgetContainer::RemoveAllWidgets(bool deleteWidgets, bool recursive) {
    while (!children.empty()) {
        Widget* const child = children.front();
        if (recursive) {
            child->RemoveAllWidgets(deleteWidgets, recursive);
        }
        RemoveWidget(child);
        if (deleteWidgets) {
            delete child;
        }
    }
}

namespace {

enum class Met { first, second, neither };

Met WalkForEither(const WidgetContainer::WidgetList& children, const Widget* a, const Widget* b) {
    for (Widget* const child : children) {
        if (child == a) {
            return Met::first;
        }
        if (child == b) {
            return Met::second;
        }
        const Met below = WalkForEither(child->GetChildren(), a, b);
        if (below != Met::neither) {
            return below;
        }
    }
    return Met::neither;
}

}  // namespace

// Walks the tree back to front, a parent before its children, and goes by which widget is met
// first. So a widget is below its own descendants, and a widget in the tree is below one that is
// not.
bool WidgetContainer::IsBelow(Widget* a, Widget* b) {
    return WalkForEither(children, a, b) == Met::first;
}

template <class StartOf>
void WidgetContainer::Reinsert(Widget* widget, StartOf startOf) {
    const WidgetList::iterator position = std::find(children.begin(), children.end(), widget);
    if (position == children.end()) {
        return;
    }
    Unlink(position);
    // startOf runs only after the unlinking, because a position taken earlier could have been the
    // erased one.
    InsertByZOrder(startOf(), widget);
    widget->ZOrderChanged();
}

void WidgetContainer::BringToFront(Widget* widget) {
    Reinsert(widget, [this] { return children.end(); });
}

void WidgetContainer::BringToBack(Widget* widget) {
    Reinsert(widget, [this] { return children.begin(); });
}

// The z-order still wins over the reference: among z-orders 0, 3 and 5, a widget of 0 sent behind
// the 5 lands before the 3.
void WidgetContainer::MoveBehind(Widget* widget, Widget* reference) {
    if (widget == reference || !HasWidget(reference)) {
        return;
    }
    Reinsert(widget, [this, reference] { return std::find(children.begin(), children.end(), reference); });
}

void WidgetContainer::MoveInFront(Widget* widget, Widget* reference) {
    if (widget == reference || !HasWidget(reference)) {
        return;
    }
    Reinsert(widget, [this, reference] { return std::next(std::find(children.begin(), children.end(), reference)); });
}

void WidgetContainer::MarkDirty() {
    if (parent != nullptr) {
        parent->MarkChildDirty(this);
    } else {
        dirty = true;
    }
}

void WidgetContainer::MarkAreaDirty() {
    if (parent != nullptr) {
        parent->MarkChildAreaDirty(this);
    } else {
        dirty = true;
    }
}

void WidgetContainer::MarkChildDirty(WidgetContainer* child) {
    // Ends the recursion among overlapping siblings, which is why the flag is set before they are
    // visited.
    if (child->dirty) {
        return;
    }
    MarkDirty();
    child->dirty = true;
    if (parent != nullptr) {
        return;
    }
    // What lies beneath shows through it and has to be drawn again too.
    if (child->hasAlpha) {
        MarkChildAreaDirty(child);
        return;
    }
    // Widgets in front that overlap it are drawn over it again.
    WidgetList::iterator position = std::find(children.begin(), children.end(), child);
    if (position == children.end()) {
        return;
    }
    for (++position; position != children.end(); ++position) {
        Widget* const sibling = *position;
        if (sibling->IsVisible() && sibling->Intersects(child)) {
            MarkChildDirty(sibling);
        }
    }
}

void WidgetContainer::MarkChildAreaDirty(WidgetContainer* child) {
    MarkAreaDirty();
    child->dirty = true;
    if (parent != nullptr) {
        return;
    }
    const WidgetList::iterator position = std::find(children.begin(), children.end(), child);
    if (position == children.end()) {
        return;
    }
    // Clipped to the root, as a sibling need only cover the visible part: in a root 800 wide, a
    // child at x -20 and 100 wide counts from 0 to 79.
    const Rect shown = child->GetRect().Intersection(Rect{0, 0, width, height});
    // Beneath it, down to an opaque sibling that covers all of it that is on the screen.
    for (auto behind = std::make_reverse_iterator(position); behind != children.rend(); ++behind) {
        Widget* const sibling = *behind;
        if (!sibling->IsVisible()) {
            continue;
        }
        // If two opposite corners lie in the sibling, the whole rectangle does; the far corner is
        // the last pixel, hence the - 1.
        if (!sibling->hasAlpha && !sibling->HasTransparencies() && sibling->Contains(shown.x, shown.y) &&
            sibling->Contains(shown.x + shown.width - 1, shown.y + shown.height - 1)) {
            sibling->MarkDirty();
            break;
        }
        if (sibling->Intersects(child)) {
            MarkChildDirty(sibling);
        }
    }
    for (auto front = std::next(position); front != children.end(); ++front) {
        Widget* const sibling = *front;
        if (sibling->IsVisible() && sibling->Intersects(child)) {
            MarkChildDirty(sibling);
        }
    }
}

void WidgetContainer::MarkTreeDirty() {
    MarkDirty();
    for (Widget* const child : children) {
        // Set first, so that the child's own MarkDirty returns early instead of searching for
        // overlaps.
        child->dirty = true;
        child->MarkTreeDirty();
    }
}

// An override has to call this, or the widgets below get no manager.
void WidgetContainer::AddedToManager(WidgetManager* newManager) {
    for (ChildWalk walk(*this); Widget* const child = walk.Current(); walk.Next()) {
        child->manager = newManager;
        child->AddedToManager(newManager);
    }
    MarkDirty();
}

void WidgetContainer::RemovedFromManager(WidgetManager* oldManager) {
    for (ChildWalk walk(*this); Widget* const child = walk.Current(); walk.Next()) {
        // Already detached, as the children are after DetachFromManager, so it is not told twice.
        if (child->manager == nullptr) {
            continue;
        }
        oldManager->ForgetWidget(child);
        child->RemovedFromManager(oldManager);
        child->manager = nullptr;
    }
}

}  // namespace Lark
