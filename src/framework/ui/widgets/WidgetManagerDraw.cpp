/*
 * Draws the manager's dirty, visible children and then the overlays queued meanwhile, lowest
 * priority first. DrawWidgets empties the queue at its start and lends its graphics through
 * currentGraphics, QueueOverlay adds entries and tracks the lowest priority, and
 * DrawQueuedOverlays works through them. Whatever was queued before DrawWidgets starts is dropped.
 */
#include <algorithm>
#include <climits>

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/Widget.h"
#include "framework/ui/widgets/WidgetManager.h"

namespace Lark {

bool WidgetManager::DrawWidgets(Graphics* g) {
    ModalFlags flags = MakeModalFlags();
    const bool anyDirty = std::any_of(children.begin(), children.end(), [](Widget* child) { return child->dirty; });
    overlays.clear();
    lowestQueuedPriority = INT_MAX;
    g->PushState();
    currentGraphics = g;
    bool drawn = false;
    if (anyDirty) {
        g->PushState();
        g->Translate(-screenRect.x, -screenRect.y);
        for (ChildWalk walk(*this); Widget* const child = walk.Current(); walk.Next()) {
            // Noted before the skip below, so a modal base that is clean or hidden still counts
            // for the children after it.
            if (child == baseModalWidget) {
                flags.reached = true;
            }
            // A hidden child keeps its dirty flag, so it is drawn on the first pass that finds it
            // visible.
            if (!child->dirty || !child->visible) {
                continue;
            }
            g->PushState();
            g->SetLinearFiltering(true);
            g->Translate(child->x, child->y);
            child->DrawTree(flags, g);
            if (!walk.Moved()) {
                child->dirty = false;
            }
            g->PopState();
            drawn = true;
        }
        g->PopState();
    }
    DrawQueuedOverlays(INT_MAX);
    currentGraphics = nullptr;
    g->PopState();
    return drawn;
}

void WidgetManager::QueueOverlay(Widget* widget, int32_t overlayPriority) {
    overlays.push_back(QueuedOverlay{widget, overlayPriority, false});
    if (overlayPriority < lowestQueuedPriority) {
        lowestQueuedPriority = overlayPriority;
    }
}

// Each round draws the entries of the lowest priority and finds the next lowest. With 5, 1 and 3
// queued and a limit of 5 it draws 1, then 3, and returns with 5 still queued.
void WidgetManager::DrawQueuedOverlays(int32_t limit) {
    Graphics* const g = currentGraphics;
    while (true) {
        int32_t next = INT_MAX;
        const int32_t drawing = lowestQueuedPriority;
        // By index: an overlay may queue more while it is drawn, and they are drawn too.
        for (size_t index = 0; index < overlays.size(); ++index) {
            if (overlays[index].drawn) {
                continue;
            }
            // A copy, because an overlay queued from the draw call can reallocate the vector.
            const QueuedOverlay overlay = overlays[index];
            if (overlay.priority == drawing) {
                overlays[index].drawn = true;
                if (g != nullptr) {
                    g->PushState();
                    // Set rather than added, so the translation in force at the call does not
                    // count: x 50 with a screenRect.x of 10 gives 40.
                    g->translateX = static_cast<float>(overlay.widget->x - screenRect.x);
                    g->translateY = static_cast<float>(overlay.widget->y - screenRect.y);
                    g->SetLinearFiltering(true);
                    overlay.widget->DrawOverlayWithPriority(g, overlay.priority);
                    g->PopState();
                }
            } else if (overlay.priority < next) {
                next = overlay.priority;
            }
        }
        lowestQueuedPriority = next;
        if (next == INT_MAX) {
            overlays.clear();
            return;
        }
        if (next >= limit) {
            return;
        }
    }
}

}  // namespace Lark
