#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "demo/demogen/Canvas.h"
#include "demo/demogen/GlyphFace.h"

namespace demogen {

// The face a label keeps clear around its ink, in pixels, unless it asks for less.
constexpr int32_t kLabelMargin = 3;

// A label a picture asks for: its text at a size in pixels, centred on a point (its line box, or
// its ink where it asks for that), kept inside an area of the picture with a margin of face around
// its ink; the picture's own colour stands behind it where the face under it is clear.
struct LabelRequest {
    std::string text;
    int32_t size = 0;
    int32_t centreX = 0;
    int32_t centreY = 0;
    PixelBox area;
    uint32_t colour = 0;
    int32_t margin = kLabelMargin;
    bool inkCentred = false;
};

// Where a label is set and how large: found once on a picture's face, kept by its variants.
struct PlacedLabel {
    std::string text;
    int32_t size = 0;
    int32_t centreX = 0;
    int32_t centreY = 0;
    // The label's ink with its margin around it.
    PixelBox box;
    uint32_t colour = 0;
};

// Sets labels in one bold face so that they read: each lies on its face with a margin and is
// written in white or black, whichever stands out more from that face.
class LabelPainter {
public:
    // No label is set smaller than this.
    static constexpr int32_t kLeastSize = 7;

    explicit LabelPainter(std::string fontPath) : fontPath(std::move(fontPath)) {}

    // White or black, whichever contrasts more with the opaque colour.
    static uint32_t inkOn(uint32_t face);

    // The label set on the face: moved into its area and made smaller where it does not fit, and
    // smaller still, down to the least size, until it lies on one opaque colour with its margin.
    // Where no size does, the largest that fits is set, and the label will lie on a plate.
    PlacedLabel place(const Canvas& face, const LabelRequest& request);
    // Writes the label moved right and down by the shift. Where the canvas under its box is not
    // one opaque colour, the box is first filled with a plate: the colour most of it shows there,
    // made opaque, or the label's own colour where it is clear.
    void paint(Canvas& canvas, const PlacedLabel& label, int32_t shift);

private:
    const GlyphFace& at(int32_t size);
    // The label's ink at the size with the margin around it, centred on the point.
    PixelBox boxAt(const std::string& text, int32_t size, int32_t centreX, int32_t centreY, int32_t margin);

    std::string fontPath;
    std::map<int32_t, std::unique_ptr<GlyphFace>> faces;
};

}  // namespace demogen
