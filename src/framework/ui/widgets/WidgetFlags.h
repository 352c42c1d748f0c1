#pragma once

#include <cstdint>

namespace Lark {

// The flag bits that decide what a widget receives in a traversal of the tree.
struct WidgetFlags {
    // Update and UpdateF are called.
    static constexpr int32_t Update = 0x01;
    // The widget marks itself dirty at every UpdateTree.
    static constexpr int32_t DirtyEveryUpdate = 0x02;
    // Draw is called.
    static constexpr int32_t Draw = 0x04;
    // Drawing is clipped to the widget's rectangle (when its clip field is set).
    static constexpr int32_t Clip = 0x08;
    // The widget and its descendants can be hit by the mouse.
    static constexpr int32_t Mouse = 0x10;
    // The widget may keep the keyboard focus while a modal widget is set.
    static constexpr int32_t Focus = 0x20;
    // The set every traversal of the manager starts with: all but DirtyEveryUpdate.
    static constexpr int32_t Default = Update | Draw | Clip | Mouse | Focus;
};

// What a widget changes in the flag set it receives: the set becomes (set | add) & ~remove.
struct FlagModifiers {
    int32_t add = 0;
    int32_t remove = 0;

    int32_t Apply(int32_t flags) const { return (flags | add) & ~remove; }
    bool operator==(const FlagModifiers&) const = default;
};

// The two flag sets carried down a traversal: one for the widgets at or above the base modal
// widget, one for those below it. reached selects the set in force; it becomes true when the
// traversal meets the base modal widget and stays so, so that everything after that widget in
// back-to-front order uses the first set.
struct ModalFlags {
    int32_t aboveModal = WidgetFlags::Default;
    int32_t belowModal = WidgetFlags::Default;
    bool reached = true;

    int32_t InForce() const { return reached ? aboveModal : belowModal; }
};

// Applies a container's modifiers to both sets for the time of its own traversal and restores
// the sets it received when it goes (the reached flag is left as the traversal made it).
class ModalFlagsScope {
public:
    ModalFlagsScope(ModalFlags& flags, const FlagModifiers& modifiers)
        : flags(flags), savedAbove(flags.aboveModal), savedBelow(flags.belowModal) {
        flags.aboveModal = modifiers.Apply(flags.aboveModal);
        flags.belowModal = modifiers.Apply(flags.belowModal);
    }
    ~ModalFlagsScope() {
        flags.aboveModal = savedAbove;
        flags.belowModal = savedBelow;
    }
    ModalFlagsScope(const ModalFlagsScope&) = delete;
    ModalFlagsScope& operator=(const ModalFlagsScope&) = delete;

private:
    ModalFlags& flags;
    const int32_t savedAbove;
    const int32_t savedBelow;
};

}  // namespace Lark
