#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"

namespace e2e {

// A hover panel of a level as the screen shows it, read from its colours: the inside of its frame
// (the pixels of the panel's own colour), its icons (the pixels of one icon colour that lie
// together, a clear row or column between them at most, with the mark drawn on them) and its text
// (whatever else is drawn inside the frame).
class HoverPanel {
public:
    struct Icon {
        uint32_t colour = 0;
        std::vector<ScreenPoint> pixels;
        ScreenArea bounds{0, 0, 0, 0};
    };

    // The panel in the area of the screenshot: the bounds of the panel colour's pixels there, when
    // at least the least fill of them show; colours within a small tolerance.
    static std::optional<HoverPanel> Read(const Screenshot& shot, const ScreenArea& area, uint32_t panelColour,
                                          const std::vector<uint32_t>& iconColours, int32_t leastFill);

    // Right and bottom edges excluded.
    const ScreenArea& Inside() const { return inside; }
    const std::vector<Icon>& Icons() const { return icons; }
    const std::vector<ScreenPoint>& Text() const { return text; }

    // Clear pixels between the icon and the nearest text, or the nearest other icon, counted
    // across rows, columns or diagonals: 0 when they touch, -1 when they overlap; none with
    // nothing to measure against.
    std::optional<int32_t> TextClearance(size_t icon) const;
    std::optional<int32_t> IconClearance(size_t icon) const;

private:
    ScreenArea inside{0, 0, 0, 0};
    std::vector<Icon> icons;
    std::vector<ScreenPoint> text;
};

}  // namespace e2e
