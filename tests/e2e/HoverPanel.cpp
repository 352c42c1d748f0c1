/*
 * Reads a panel and what it shows out of a screenshot, by colour alone. The panel-coloured pixels
 * give the panel's bounds. Inside these, pixels of one icon colour that lie near each other are
 * grouped into icons, each icon takes in what it encloses, and whatever is left that is not
 * panel-coloured becomes the text. The passes depend on that order, since they share two grids:
 * one with each pixel's colour class, one with the icon that owns it. The clearance queries then
 * measure distances between the resulting pixel lists.
 */
#include "e2e/HoverPanel.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace e2e {

namespace {

constexpr int32_t kTolerance = 6;
// Pixels of one icon colour this near each other, across rows, columns or diagonals, make one
// icon: a bust's head lies a clear row above its shoulders.
constexpr int32_t kJoin = 2;
// Fewer pixels of an icon colour are no icon (a stray pixel of the text's edge).
constexpr size_t kLeastIcon = 20;

// Compares the three low bytes one by one and ignores the top byte. The bytes are made signed so
// that a difference may go below zero. With a tolerance of 6, 0x6a7a5a is near 0x707a5a (6 apart
// in one channel) but not 0x717a5a (7 apart).
bool Near(uint32_t colour, uint32_t wanted) {
    for (const int32_t shift : {0, 8, 16}) {
        const auto channel = [shift](uint32_t word) {
            return static_cast<int32_t>((word >> shift) & 0xFFu);
        };
        if (std::abs(channel(colour) - channel(wanted)) > kTolerance) {
            return false;
        }
    }
    return true;
}

// The fewest clear pixels between the two sets, a diagonal step counting as one: (10,5) and (14,6)
// give max(4,1) - 1 = 3. Touching pixels give 0, a shared pixel -1, and an empty set no value.
// Every pair is compared, so the cost grows with the product of the sizes.
std::optional<int32_t> Clearance(const std::vector<ScreenPoint>& some, const std::vector<ScreenPoint>& others) {
    if (some.empty() || others.empty()) {
        return std::nullopt;
    }
    int32_t least = INT32_MAX;
    for (const ScreenPoint& a : some) {
        for (const ScreenPoint& b : others) {
            least = std::min(least, std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)) - 1);
        }
    }
    return least;
}

// The pixels inside the area, row by row, by their place in it.
class Grid {
public:
    // The last pixel's index plus one is the cell count, so the area must not be empty. Index
    // reads the member area, which therefore has to stay declared before cells. Cells start at -1,
    // which the users of the grid take as "no icon" or "not reached".
    explicit Grid(const ScreenArea& area) : area(area), cells(Index(area.right - 1, area.bottom - 1) + 1, -1) {}

    bool Holds(int32_t x, int32_t y) const {
        return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
    }
    // Does no range check: coordinates that may lie outside the area go through Holds first.
    int32_t& At(int32_t x, int32_t y) { return cells[Index(x, y)]; }

private:
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y - area.top) * static_cast<size_t>(area.right - area.left) +
               static_cast<size_t>(x - area.left);
    }

    ScreenArea area;
    std::vector<int32_t> cells;
};

}  // namespace

std::optional<HoverPanel> HoverPanel::Read(const Screenshot& shot, const ScreenArea& area, uint32_t panelColour,
                                           const std::vector<uint32_t>& iconColours, int32_t leastFill) {
    // Clipped to the screenshot, so that no pixel outside it is asked for.
    const ScreenArea within{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, shot.width()),
                            std::min(area.bottom, shot.height())};
    int32_t fill = 0;
    ScreenArea bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t y = within.top; y < within.bottom; ++y) {
        for (int32_t x = within.left; x < within.right; ++x) {
            if (Near(shot.Pixel(x, y), panelColour)) {
                ++fill;
                // Right and bottom are exclusive: a lone panel pixel at (5,7) gives the bounds
                // {5,7,6,8}.
                bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                          std::max(bounds.bottom, y + 1)};
            }
        }
    }
    // The test for zero matters when leastFill is zero or less: without a match the bounds are
    // still inverted and no grid could be built from them.
    if (fill == 0 || fill < leastFill) {
        return std::nullopt;
    }
    HoverPanel panel;
    panel.inside = bounds;
    // Each pixel's colour: the panel's (-1), an icon colour (its index) or another (-2).
    Grid colourOf(bounds);
    Grid iconOf(bounds);
    for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
        for (int32_t x = bounds.left; x < bounds.right; ++x) {
            const uint32_t pixel = shot.Pixel(x, y);
            const auto icon = std::find_if(iconColours.begin(), iconColours.end(),
                                           [pixel](uint32_t colour) { return Near(pixel, colour); });
            // The panel's colour wins over an icon colour near it, and among icon colours the
            // first near one in the list wins.
            colourOf.At(x, y) = Near(pixel, panelColour)    ? -1
                                : icon != iconColours.end() ? static_cast<int32_t>(icon - iconColours.begin())
                                                            : -2;
        }
    }
    // The icons: the pixels of one colour that lie together.
    for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
        for (int32_t x = bounds.left; x < bounds.right; ++x) {
            const int32_t colour = colourOf.At(x, y);
            if (colour < 0 || iconOf.At(x, y) >= 0) {
                continue;
            }
            Icon icon{iconColours[static_cast<size_t>(colour)], {{x, y}}, {x, y, x + 1, y + 1}};
            const auto index = static_cast<int32_t>(panel.icons.size());
            iconOf.At(x, y) = index;
            // The icon's pixel list is also the queue of the search: it grows while it is walked,
            // hence the index and the copied point. A pixel is marked as it is queued, so it
            // enters only once. With kJoin at 2, pixels in rows 10 and 12 join, those in rows 10
            // and 13 do not.
            for (size_t next = 0; next < icon.pixels.size(); ++next) {
                const ScreenPoint at = icon.pixels[next];
                for (int32_t dy = -kJoin; dy <= kJoin; ++dy) {
                    for (int32_t dx = -kJoin; dx <= kJoin; ++dx) {
                        const int32_t nx = at.x + dx;
                        const int32_t ny = at.y + dy;
                        if (colourOf.Holds(nx, ny) && colourOf.At(nx, ny) == colour && iconOf.At(nx, ny) < 0) {
                            iconOf.At(nx, ny) = index;
                            icon.pixels.push_back({nx, ny});
                            icon.bounds = {std::min(icon.bounds.left, nx), std::min(icon.bounds.top, ny),
                                           std::max(icon.bounds.right, nx + 1), std::max(icon.bounds.bottom, ny + 1)};
                        }
                    }
                }
            }
            panel.icons.push_back(std::move(icon));
        }
    }
    // Too small a group is no icon; an icon's mark is what it encloses: what cannot be reached from
    // the edges of its bounds without crossing it.
    std::vector<Icon> kept;
    for (size_t index = 0; index < panel.icons.size(); ++index) {
        Icon& icon = panel.icons[index];
        if (icon.pixels.size() < kLeastIcon) {
            // Handed back as unowned, so that the last pass counts these pixels as text.
            for (const ScreenPoint& pixel : icon.pixels) {
                iconOf.At(pixel.x, pixel.y) = -1;
            }
            continue;
        }
        const auto own = static_cast<int32_t>(index);
        const ScreenArea& b = icon.bounds;
        Grid reached(b);
        std::vector<ScreenPoint> open;
        for (int32_t y = b.top; y < b.bottom; ++y) {
            for (int32_t x = b.left; x < b.right; ++x) {
                const bool edge = x == b.left || y == b.top || x == b.right - 1 || y == b.bottom - 1;
                // The flood starts from every edge pixel of the bounds that is not the icon's own.
                if (edge && iconOf.At(x, y) != own) {
                    reached.At(x, y) = 1;
                    open.push_back({x, y});
                }
            }
        }
        while (!open.empty()) {
            const ScreenPoint at = open.back();
            open.pop_back();
            // Only straight steps: a diagonal one would slip through an outline whose pixels touch
            // at their corners.
            for (const ScreenPoint step :
                 {ScreenPoint{1, 0}, ScreenPoint{-1, 0}, ScreenPoint{0, 1}, ScreenPoint{0, -1}}) {
                const int32_t nx = at.x + step.x;
                const int32_t ny = at.y + step.y;
                if (reached.Holds(nx, ny) && reached.At(nx, ny) < 0 && iconOf.At(nx, ny) != own) {
                    reached.At(nx, ny) = 1;
                    open.push_back({nx, ny});
                }
            }
        }
        for (int32_t y = b.top; y < b.bottom; ++y) {
            for (int32_t x = b.left; x < b.right; ++x) {
                // Enclosed pixels join the icon whatever their colour, even the panel's. They lie
                // within its bounds, which need no update.
                if (reached.At(x, y) < 0 && iconOf.At(x, y) != own) {
                    iconOf.At(x, y) = own;
                    icon.pixels.push_back({x, y});
                }
            }
        }
        // From here an icon's place in the list may differ from its number in iconOf; the pass
        // below only asks whether a pixel has an owner.
        kept.push_back(std::move(icon));
    }
    panel.icons = std::move(kept);
    for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
        for (int32_t x = bounds.left; x < bounds.right; ++x) {
            if (colourOf.At(x, y) != -1 && iconOf.At(x, y) < 0) {
                panel.text.push_back({x, y});
            }
        }
    }
    return panel;
}

std::optional<int32_t> HoverPanel::TextClearance(size_t icon) const {
    return icon < icons.size() ? Clearance(icons[icon].pixels, text) : std::nullopt;
}

// No value when the index is out of range or there is no other icon. Reading the clearance relies
// on both icons having pixels, as those kept by Read do.
std::optional<int32_t> HoverPanel::IconClearance(size_t icon) const {
    std::optional<int32_t> least;
    for (size_t other = 0; other < icons.size() && icon < icons.size(); ++other) {
        if (other != icon) {
            const std::optional<int32_t> clearance = Clearance(icons[icon].pixels, icons[other].pixels);
            least = least.has_value() ? std::min(*least, *clearance) : clearance;
        }
    }
    return least;
}

}  // namespace e2e
