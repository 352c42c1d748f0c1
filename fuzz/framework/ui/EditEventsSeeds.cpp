#include <initializer_list>

#include "support/FuzzSeeds.h"

namespace {

// Steps are (operation, argument) pairs as fixtures/EditEventDriver reads them.
FuzzSeed Seed(std::string name, std::initializer_list<uint8_t> steps) {
    return {std::move(name), std::vector<uint8_t>(steps)};
}

}  // namespace

std::vector<FuzzSeed> makeFuzzSeeds() {
    return {
            // Types "abc", undoes and redoes it, then selects with Shift+Left and cuts.
            Seed("type_undo_cut", {0, 0, 0, 1, 0, 2, 1, 3, 1, 3, 3, 0, 2, 0, 2, 0, 4, 0, 1, 2}),
            // A clipboard with a line break pasted into a box limited to 3 characters.
            Seed("paste_limits", {10, 0, 11, 4, 1, 1, 10, 2, 1, 1, 12, 35, 1, 1}),
            // A selection from a double click and a drag, then drawn with a password character.
            Seed("mouse_select", {9, 5, 5, 1, 7, 1, 5, 30, 6, 60, 7, 60, 13, 0, 17, 0}),
            // A box narrower than one character, scrolled to the end of a new text.
            Seed("narrow_box", {15, 9, 9, 12, 2, 4, 2, 5, 17, 0, 15, 0, 0, 3}),
            // Indexes set past the text, then a character limit cutting under the selection.
            Seed("out_of_range", {9, 12, 18, 255, 3, 0, 2, 6, 11, 3, 2, 5, 17, 0, 1, 0}),
            // The numeric wheel, width-check fonts and the listener's vetoes.
            Seed("wheel_vetoes", {19, 3, 8, 4, 8, 0, 19, 10, 14, 3, 0, 5, 1, 0, 16, 45}),
    };
}
