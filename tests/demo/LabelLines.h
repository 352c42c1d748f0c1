#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui/graphics/Rect.h"

// A picture's pixels as the engine decodes them: words with red in the low byte, rows from the top.
struct PicturePixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> words;

    uint32_t At(int32_t x, int32_t y) const {
        return words[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// The PNG file as pixels; empty (no width) when it cannot be read.
PicturePixels ReadPicturePixels(const std::string& path);

// One line of a label drawn into a cel, read from the cel as drawn and the same cel drawn without
// the label: the rows where the two differ, cut wherever a row does not, are the label's lines.
// A line's face is the colour that most of its changed pixels' bounds, grown by two pixels, show
// (a label laid on a plate of its own has that plate for its face); its ink is every changed
// pixel of another colour, and its ink colour the one of those that stands out most from the face.
struct LabelLine {
    Lark::Rect ink;
    uint32_t face = 0;
    uint32_t inkColour = 0;
    // The ink's bounds grown by kLabelRoom lie inside the cel and show nothing but face and the
    // label's ink, of this line or another.
    bool roomy = false;
};

// The room a label keeps inside its face, on every side, in pixels.
constexpr int32_t kLabelRoom = 2;

std::vector<LabelLine> ReadLabelLines(const PicturePixels& drawn, const PicturePixels& bare, const Lark::Rect& cel);

// The WCAG ratio of the line's ink and face as seen when the picture is drawn at the alpha over
// the ground (an opaque colour); at alpha 1 the ground plays no part.
double SeenContrast(const LabelLine& line, double alpha = 1, uint32_t ground = 0);

// Large text as WCAG counts it: the line inks 20 rows or more, which only a bold face of more
// than 18.66 pixels does (the generator sets its labels bold).
bool IsLarge(const LabelLine& line);

// How far a mark differs from its mirror image: coverage 0-1, width x height row by row, mirrored
// about its middle or up to a pixel either side of it in half pixels (a symmetric outline lies on
// the pixel grid a little off its middle); the least sum of the differences over the sum of the
// coverage, 0 for a mark that reads the same mirrored.
double MirrorDifference(const std::vector<double>& coverage, int32_t width, int32_t height);
