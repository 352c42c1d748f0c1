#pragma once

#include <cstdint>
#include <list>

#include "framework/ui/graphics/Point.h"
#include "framework/ui/graphics/Rect.h"
#include "framework/ui/widgets/WidgetFlags.h"

namespace Lark {

class ChildWalk;
class Graphics;
class Widget;
class WidgetManager;

// The base of everything in the widget tree: the children (back to front, sorted by ascending
// z-order), the rectangle in the parent's coordinates, the flag modifiers, the dirty flag and
// the traversals that update, draw and notify the tree. The widget manager is the root.
//
// A container does not own its children: removing a child detaches it and leaves it alive. The
// walks over the children survive changes made during them: a child removed or moved while a
// walk stands on it moves that walk on to the next child first, so no child is skipped.
class WidgetContainer {
public:
    using WidgetList = std::list<Widget*>;

    WidgetContainer() = default;
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;
    // The children still listed lose their parent; none is deleted.
    virtual ~WidgetContainer();

    // {x, y, width, height} in the parent's coordinates.
    virtual Rect GetRect();
    // The rectangles overlap; touching edges do not count.
    virtual bool Intersects(WidgetContainer* other);
    // Nothing when the widget is already a child. Otherwise it is inserted in front of every child
    // with the same or a lower z-order and takes this container's manager; an attached widget is
    // told so, marks its area dirty and has the manager test the mouse again.
    virtual void AddWidget(Widget* widget);
    // Nothing when the widget is not a child. Otherwise the widget and its subtree are detached
    // from the manager (which forgets them) and the widget leaves the list, alive.
    virtual void RemoveWidget(Widget* widget);
    // A direct child.
    virtual bool HasWidget(Widget* widget);
    // Only the manager forgets widgets.
    virtual void ForgetWidget(Widget* widget);
    // Removes the first child until none is left; with recursive the child's own children go
    // first, with deleteWidgets each removed child is deleted.
    virtual void RemoveAllWidgets(bool deleteWidgets, bool recursive);
    // Only the manager keeps a focus.
    virtual void SetFocus(Widget* widget);
    // In a depth-first walk of this subtree (a container before its children, children back to
    // front), a is met before b; false when b comes first or neither is found.
    virtual bool IsBelow(Widget* a, Widget* b);
    virtual void MarkTreeDirty();
    // Nothing unless the widget (and the reference) are children. The widget is taken out and
    // put back by z-order starting from the end, the start, the reference or just after the
    // reference, so it lands at the front or back of its z-order band or next to the reference
    // as far as the order allows; then it is told ZOrderChanged.
    virtual void BringToFront(Widget* widget);
    virtual void BringToBack(Widget* widget);
    virtual void MoveBehind(Widget* widget, Widget* reference);
    virtual void MoveInFront(Widget* widget, Widget* reference);
    // The position on the root's coordinates.
    virtual Point GetAbsPos();
    // At the root, marking a child dirty also marks the visible siblings in front of it that
    // overlap it; marking its area dirty also marks what lies beneath it, down to an opaque
    // sibling that covers it.
    virtual void MarkChildDirty(WidgetContainer* child);
    virtual void MarkDirty();
    virtual void MarkChildAreaDirty(WidgetContainer* child);
    virtual void MarkAreaDirty();
    // Passes the manager down to every child.
    virtual void AddedToManager(WidgetManager* newManager);
    // Has the manager forget each child still attached and passes the removal down; a child that
    // was detached already is not told again.
    virtual void RemovedFromManager(WidgetManager* oldManager);

    // Counts updates by default.
    virtual void Update();
    // Runs Update at most once per manager update, then walks the children.
    virtual void UpdateTree(ModalFlags& flags);
    virtual void UpdateF(float fraction);
    virtual void UpdateTreeF(ModalFlags& flags, float fraction);
    virtual void Draw(Graphics* g);
    // Draws this container and every visible descendant; the graphics is already translated to
    // this container's origin. Overlays of a lower priority than this container's are drawn
    // first.
    virtual void DrawTree(ModalFlags& flags, Graphics* g);
    virtual void NotifyTree();
    virtual void OnNotify();

    int32_t GetX() const { return x; }
    int32_t GetY() const { return y; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    WidgetManager* GetManager() const { return manager; }
    WidgetContainer* GetParent() const { return parent; }
    const WidgetList& GetChildren() const { return children; }
    bool IsDirty() const { return dirty; }
    uint32_t GetUpdateCount() const { return updateCounter; }
    bool HasAlpha() const { return hasAlpha; }
    void SetHasAlpha(bool value) { hasAlpha = value; }
    bool GetClip() const { return clip; }
    void SetClip(bool value) { clip = value; }
    const FlagModifiers& GetFlagModifiers() const { return flagModifiers; }
    void SetFlagModifiers(const FlagModifiers& modifiers) { flagModifiers = modifiers; }
    int32_t GetPriority() const { return priority; }
    void SetPriority(int32_t value) { priority = value; }
    int32_t GetZOrder() const { return zOrder; }
    // Takes effect when the widget is next added or moved.
    void SetZOrder(int32_t value) { zOrder = value; }

protected:
    WidgetList children;
    WidgetManager* manager = nullptr;
    WidgetContainer* parent = nullptr;
    uint32_t lastUpdateCountSeen = 0;
    uint32_t updateCounter = 0;
    bool dirty = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool hasAlpha = false;
    bool clip = true;
    FlagModifiers flagModifiers;
    int32_t priority = 0;
    int32_t zOrder = 0;

private:
    friend class ChildWalk;
    friend class WidgetManager;

    // Inserts the widget by z-order, starting the search at the position.
    void InsertByZOrder(WidgetList::iterator start, Widget* widget);
    // Takes the child out of the list, moving every walk that stands on it to the next child.
    void Unlink(WidgetList::iterator position);
    // Detaches the widget and its subtree from the manager, the widget still being linked.
    static void DetachFromManager(Widget* widget);
    // The reordering shared by the four moves; start is computed once the widget is out.
    template <class StartOf>
    void Reinsert(Widget* widget, StartOf startOf);

    // The walks over the children running now, innermost first.
    ChildWalk* walks = nullptr;
};

// A walk over a container's children, front of the list first, that survives changes made during
// it (see WidgetContainer):
//     for (ChildWalk walk(container); Widget* const child = walk.Current(); walk.Next()) { ... }
class ChildWalk {
public:
    explicit ChildWalk(WidgetContainer& container);
    ~ChildWalk();
    ChildWalk(const ChildWalk&) = delete;
    ChildWalk& operator=(const ChildWalk&) = delete;

    // The child the walk stands on; null at the end.
    Widget* Current() const;
    // Steps to the next child, unless a change since the last step has already moved the walk.
    void Next();
    // The child last returned was removed or moved since the last step.
    bool Moved() const { return moved; }

private:
    friend class WidgetContainer;

    WidgetContainer& container;
    WidgetContainer::WidgetList::iterator position;
    bool moved = false;
    ChildWalk* outer;
};

}  // namespace Lark
