/*
 * Finds the lines of a label by comparing a picture with the label drawn against the same picture
 * without it. ReadLabelLines cuts the cel into runs of changed rows and hands each run to
 * ReadLine, which works out the ink's bounds, the face colour around it, the strongest ink colour
 * and whether there is free room. SeenContrast and IsLarge then judge such a line.
 * MirrorDifference stands apart and scores how far a grid of coverage is from its own mirror
 * image.
 */
#include "LabelLines.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "demo/demogen/WcagContrast.h"
#include "engine/core/KEngineImage.h"
#include "engine/core/KImageBufferHolder.h"

namespace label_lines {
namespace {

// How far around a line's changed pixels its face is looked for.
constexpr int32_t kFaceSearch = 2;
constexpr int32_t kLargeRows = 20;

uint32_t Channel(uint32_t word, int32_t channel) {
    return (word >> (8 * channel)) & 0xFFu;
}

// The rectangle grown by the amount on every side.
Lark::Rect Grown(const Lark::Rect& rect, int32_t amount) {
    return Lark::Rect{rect.x - amount, rect.y - amount, rect.width + 2 * amount, rect.height + 2 * amount};
}

bool Contains(const Lark::Rect& outer, const Lark::Rect& inner) {
    return outer.Intersection(inner) == inner;
}

// The bounds of the points, which are not empty.
Lark::Rect BoundsOf(const std::vector<std::pair<int32_t, int32_t>>& points) {
    int32_t left = points.front().first;
    int32_t right = left;
    int32_t top = points.front().second;
    int32_t bottom = top;
    for (const auto& [x, y] : points) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // The points are pixels, so both ends count: columns 3 to 5 are 3 wide, and a single point
    // gives 1 by 1.
    return Lark::Rect{left, top, right - left + 1, bottom - top + 1};
}

uint32_t MostCommon(const PicturePixels& drawn, const Lark::Rect& area) {
    std::map<uint32_t, int32_t> counts;
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        for (int32_t x = area.x; x < area.x + area.width; ++x) {
            ++counts[drawn.At(x, y)];
        }
    }
    // On a tie the smallest word wins, since the map is sorted and the first maximum is taken. The
    // area must not be empty, or there would be no entry to read.
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
}

// Expects at least one changed pixel between top and bottom (bottom not included), which BoundsOf
// and MostCommon rely on; ReadLabelLines passes only such runs.
LabelLine ReadLine(const PicturePixels& drawn, const PicturePixels& bare, const Lark::Rect& cel, int32_t top,
                   int32_t bottom) {
    std::vector<std::pair<int32_t, int32_t>> changed;
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = cel.x; x < cel.x + cel.width; ++x) {
            if (drawn.At(x, y) != bare.At(x, y)) {
                changed.emplace_back(x, y);
            }
        }
    }
    LabelLine line;
    // The margin brings in more of the face around tight letters, so that it outnumbers the ink;
    // the cut to the cel keeps neighbouring picture parts out of the count.
    line.face = MostCommon(drawn, Grown(BoundsOf(changed), kFaceSearch).Intersection(cel));
    std::vector<std::pair<int32_t, int32_t>> ink;
    for (const auto& point : changed) {
        if (drawn.At(point.first, point.second) != line.face) {
            ink.push_back(point);
        }
    }
    // A label drawn in its face's own colour shows no ink: its changed pixels stand for it.
    if (ink.empty()) {
        ink = changed;
    }
    line.ink = BoundsOf(ink);
    line.inkColour = line.face;
    // The soft edges of letters are mixtures close to the face, so the pixel with the most
    // contrast stands for the colour of the full stroke.
    double strongest = 0;
    for (const auto& [x, y] : ink) {
        const double contrast = wcag::ContrastRatio(drawn.At(x, y), line.face);
        if (contrast > strongest) {
            strongest = contrast;
            line.inkColour = drawn.At(x, y);
        }
    }
    // The room may show the label's own ink of another line: the dot of an exclamation mark lies a
    // row under its stroke, which the rows cut into a line of its own.
    const Lark::Rect room = Grown(line.ink, kLabelRoom);
    // Tested before the loops, which do not run when it fails: the room could reach outside the
    // picture, where no pixel may be read.
    line.roomy = Contains(cel, room);
    for (int32_t y = room.y; line.roomy && y < room.y + room.height; ++y) {
        for (int32_t x = room.x; line.roomy && x < room.x + room.width; ++x) {
            line.roomy = drawn.At(x, y) != bare.At(x, y) || drawn.At(x, y) == line.face;
        }
    }
    return line;
}

// The colour seen where the word is drawn at the alpha (its own alpha included) over the ground.
uint32_t Seen(uint32_t word, double alpha, uint32_t ground) {
    // Both alphas multiply. An opaque 200 at alpha 0.5 over a ground of 100 is seen as 150; the
    // ground itself counts as opaque.
    const double a = alpha * Channel(word, 3) / 255.0;
    uint32_t out = 0xFF000000u;
    for (int32_t c = 0; c < 3; ++c) {
        const double mixed = a * Channel(word, c) + (1 - a) * Channel(ground, c);
        out |= static_cast<uint32_t>(std::lround(mixed)) << (8 * c);
    }
    return out;
}

}  // namespace

}  // namespace label_lines

PicturePixels ReadPicturePixels(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    KImageBufferHolder holder;
    PicturePixels picture;
    // A file that is missing, empty or no readable PNG gives a picture without words, not an
    // error.
    if (bytes.empty() || !holder.image.decode(KEngineImage::kTypePng, reinterpret_cast<const uint8_t*>(bytes.data()),
                                              static_cast<uint32_t>(bytes.size()))) {
        return picture;
    }
    picture.width = holder.image.width;
    picture.height = holder.image.height;
    // Copied out, because the holder and its image last only as long as this call.
    picture.words.assign(holder.image.pixels, holder.image.pixels + static_cast<size_t>(picture.width) *
                                                                            static_cast<size_t>(picture.height));
    return picture;
}

std::vector<LabelLine> ReadLabelLines(const PicturePixels& drawn, const PicturePixels& bare, const Lark::Rect& cel) {
    std::vector<LabelLine> lines;
    // Pictures of different sizes or a cel that reaches outside them give no lines, the same
    // answer as for a label that changed nothing.
    if (drawn.width != bare.width || drawn.height != bare.height ||
        !label_lines::Contains(Lark::Rect{0, 0, drawn.width, drawn.height}, cel)) {
        return lines;
    }
    const auto rowChanged = [&](int32_t y) {
        for (int32_t x = cel.x; x < cel.x + cel.width; ++x) {
            if (drawn.At(x, y) != bare.At(x, y)) {
                return true;
            }
        }
        return false;
    };
    int32_t top = -1;
    // Runs one row past the cel, so that a line touching the bottom edge is closed as well; that
    // extra row counts as unchanged without being read. Changed rows 10 to 17 reach ReadLine as
    // top 10 and bottom 18.
    for (int32_t y = cel.y; y <= cel.y + cel.height; ++y) {
        const bool changed = y < cel.y + cel.height && rowChanged(y);
        if (changed && top < 0) {
            top = y;
        } else if (!changed && top >= 0) {
            lines.push_back(label_lines::ReadLine(drawn, bare, cel, top, y));
            top = -1;
        }
    }
    return lines;
}

double SeenContrast(const LabelLine& line, double alpha, uint32_t ground) {
    // Ink and face fade over the same ground, so a lower alpha draws them together; at alpha 0
    // both are the ground and the ratio is 1.
    return wcag::ContrastRatio(label_lines::Seen(line.inkColour, alpha, ground),
                               label_lines::Seen(line.face, alpha, ground));
}

bool IsLarge(const LabelLine& line) {
    // Measured on the ink found, not on a font size, so the same font can give different heights
    // for different words.
    return line.ink.height >= label_lines::kLargeRows;
}

double MirrorDifference(const std::vector<double>& coverage, int32_t width, int32_t height) {
    const auto at = [&](int32_t x, int32_t y) {
        return x >= 0 && x < width ? coverage[static_cast<size_t>(y * width + x)] : 0.0;
    };
    double total = 0;
    for (const double c : coverage) {
        total += c;
    }
    // Nothing covered counts as symmetric, and the division by the total below is avoided.
    if (total <= 0) {
        return 0;
    }
    // No score can exceed 2, which is reached when the shape and its mirror image share no covered
    // pixel.
    double best = 2;
    for (int32_t halves = -2; halves <= 2; ++halves) {
        double difference = 0;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                // Tries the mirror image moved by -1, -0.5, 0, 0.5 and 1 pixel, so a shape
                // slightly off centre is not marked down. Odd halves average two neighbouring
                // columns. The row 1 1 1 0 scores 0 at halves -2, where column x meets column 2 -
                // x.
                const int32_t mirrored = width - 1 - x + (halves - (halves & 1)) / 2;
                const double there = (halves & 1) != 0 ? (at(mirrored, y) + at(mirrored + 1, y)) / 2 : at(mirrored, y);
                difference += std::abs(at(x, y) - there);
            }
        }
        best = std::min(best, difference / total);
    }
    return best;
}
