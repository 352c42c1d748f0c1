#include "demo/demogen/LabelPainter.h"

#include <algorithm>
#include <map>
#include <optional>

#include "demo/demogen/WcagContrast.h"

namespace demogen {

namespace {

constexpr uint32_t kWhiteInk = 0xFFFFFFFFu;
constexpr uint32_t kBlackInk = 0xFF000000u;

bool inside(const PixelBox& inner, const PixelBox& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The one colour every pixel of the box shows, when there is one and it is opaque.
std::optional<uint32_t> solidColour(const Canvas& canvas, const PixelBox& box) {
    if (!inside(box, PixelBox{0, 0, canvas.width(), canvas.height()}) || box.width <= 0 || box.height <= 0) {
        return std::nullopt;
    }
    const uint32_t first = canvas.pixel(box.x, box.y);
    for (int32_t y = box.y; y < box.y + box.height; ++y) {
        for (int32_t x = box.x; x < box.x + box.width; ++x) {
            if (canvas.pixel(x, y) != first) {
                return std::nullopt;
            }
        }
    }
    return channelOf(first, 3) == 255 ? std::optional<uint32_t>(first) : std::nullopt;
}

// The colour most pixels of the box show, or none when they are all clear.
std::optional<uint32_t> mostColour(const Canvas& canvas, const PixelBox& box) {
    std::map<uint32_t, int32_t> counts;
    for (int32_t y = std::max(box.y, 0); y < std::min(box.y + box.height, canvas.height()); ++y) {
        for (int32_t x = std::max(box.x, 0); x < std::min(box.x + box.width, canvas.width()); ++x) {
            const uint32_t word = canvas.pixel(x, y);
            if (channelOf(word, 3) > 0) {
                ++counts[word];
            }
        }
    }
    if (counts.empty()) {
        return std::nullopt;
    }
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
}

// The centre moved, as little as it takes, so that a box of the width about it lies in the
// span; kept where the box is wider than the span.
int32_t centreInside(int32_t centre, int32_t boxStart, int32_t boxLength, int32_t spanStart, int32_t spanLength) {
    if (boxLength > spanLength) {
        return centre;
    }
    const int32_t tooFarBack = spanStart - boxStart;
    const int32_t tooFarOn = boxStart + boxLength - (spanStart + spanLength);
    return centre + std::max(tooFarBack, 0) - std::max(tooFarOn, 0);
}

}  // namespace

uint32_t LabelPainter::inkOn(uint32_t face) {
    return wcag::ContrastRatio(kWhiteInk, face) >= wcag::ContrastRatio(kBlackInk, face) ? kWhiteInk : kBlackInk;
}

const GlyphFace& LabelPainter::at(int32_t size) {
    std::unique_ptr<GlyphFace>& face = faces[size];
    if (!face) {
        face = std::make_unique<GlyphFace>(fontPath, size);
    }
    return *face;
}

PixelBox LabelPainter::boxAt(const std::string& text, int32_t size, int32_t centreX, int32_t centreY, int32_t margin) {
    const PixelBox ink = Canvas::labelBounds(at(size), text, centreX, centreY);
    return PixelBox{ink.x - margin, ink.y - margin, ink.width + 2 * margin, ink.height + 2 * margin};
}

PlacedLabel LabelPainter::place(const Canvas& face, const LabelRequest& request) {
    // At each size from the one asked for down: the label centred as asked, or moved into its
    // area, then, where something else lies under it there, up or down by as little as clears it.
    const auto at = [&](int32_t size, int32_t lift) {
        PlacedLabel label{request.text, size, request.centreX, request.centreY + lift, {}, request.colour};
        if (request.inkCentred) {
            const PixelBox ink = Canvas::labelBounds(this->at(size), request.text, label.centreX, label.centreY);
            label.centreX += label.centreX - (ink.x + ink.width / 2);
            label.centreY += label.centreY - (ink.y + ink.height / 2);
        }
        const PixelBox asked = boxAt(request.text, size, label.centreX, label.centreY, request.margin);
        label.centreX = centreInside(label.centreX, asked.x, asked.width, request.area.x, request.area.width);
        label.centreY = centreInside(label.centreY, asked.y, asked.height, request.area.y, request.area.height);
        label.box = boxAt(request.text, size, label.centreX, label.centreY, request.margin);
        return label;
    };
    const int32_t largest = std::max(request.size, kLeastSize);
    std::optional<PlacedLabel> fitting;
    for (int32_t size = largest; size >= kLeastSize; --size) {
        for (int32_t step = 0; step <= request.area.height / 2; ++step) {
            const PlacedLabel label = at(size, step % 2 == 0 ? step / 2 : -(step + 1) / 2);
            if (!inside(label.box, request.area)) {
                continue;
            }
            if (solidColour(face, label.box)) {
                return label;
            }
            if (!fitting) {
                fitting = label;
            }
        }
    }
    return fitting ? *fitting : at(kLeastSize, 0);
}

void LabelPainter::paint(Canvas& canvas, const PlacedLabel& label, int32_t shift) {
    const PixelBox box{label.box.x + shift, label.box.y + shift, label.box.width, label.box.height};
    std::optional<uint32_t> face = solidColour(canvas, box);
    if (!face) {
        const std::optional<uint32_t> most = mostColour(canvas, box);
        face = (most ? *most : label.colour) | 0xFF000000u;
        canvas.fill(box.x, box.y, box.width, box.height, *face);
    }
    canvas.label(at(label.size), label.text, label.centreX + shift, label.centreY + shift, inkOn(*face));
}

}  // namespace demogen
