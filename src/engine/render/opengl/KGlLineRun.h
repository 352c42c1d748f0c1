#pragma once

#include <cstdint>
#include <vector>

// A rectangle of window pixels: columns left to right - 1, rows bottom to top - 1, rows counted
// from the bottom as OpenGL counts them.
struct KGlLineRun {
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    int32_t top = 0;

    bool operator==(const KGlLineRun&) const = default;

    // The pixels of a line between two points in window coordinates (a pixel's centre lies half a
    // pixel in from its corner), both ends included, as runs of neighbouring pixels: along the
    // longer axis every column (or row) from the pixel that holds the start to the one that holds
    // the end, and in each the pixel nearest to where the line crosses its centre. A point halfway
    // between two pixels belongs to the left one, and to the upper one of the picture: the higher
    // row where the picture's rows run down the window (rowsDown: the window's own picture), the
    // lower one where they run up it (a render target, which keeps the picture's top row at the
    // bottom). These are the pixels the Direct3D back ends' lines cover; OpenGL's own lines leave
    // their first and last pixels to the driver. Only the columns (or rows) of the area count; a
    // line with an end that is not a finite number covers nothing.
    static std::vector<KGlLineRun> cover(double x1, double y1, double x2, double y2, bool rowsDown,
                                         const KGlLineRun& area);
};
