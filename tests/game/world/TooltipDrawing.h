#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/ui/graphics/Graphics.h"

// A drawing context that keeps every picture drawn at a whole-pixel place, with the tint it was
// drawn in, and still draws it.
class ImagePlaceRecorder : public Lark::Graphics {
public:
    struct Placed {
        Lark::LarkImage* image;
        int32_t x;
        int32_t y;
        bool tinted;
        int32_t alpha;
    };

    ImagePlaceRecorder() : Graphics(nullptr) {}

    void DrawImage(Lark::LarkImage* image, int32_t x, int32_t y) override {
        placed.push_back({image, x, y, tintImages, color.alpha});
        Graphics::DrawImage(image, x, y);
    }
    // The places of one picture, in drawing order.
    std::vector<Placed> Of(const Lark::LarkImage* image) const {
        std::vector<Placed> found;
        for (const Placed& one : placed) {
            if (one.image == image) {
                found.push_back(one);
            }
        }
        return found;
    }

    std::vector<Placed> placed;
};

// The pieces of the info-panel frames of every size, as pictures of a known width written by the
// given writer (path, width, height): left caps 14 wide, middles 8, right caps 12, so that a frame
// asked for a width w is drawn 26 + ((w - 26) / 8 + 1) x 8 wide, an even width.
inline void WritePanelPieces(const std::function<void(const std::string&, int32_t, int32_t)>& image) {
    for (int32_t size = 1; size <= 4; ++size) {
        const std::string stem = "images/hud/info_panels/resources_dialog_0" + std::to_string(size);
        image(stem + "_left.png", 14, 30);
        image(stem + "_middle.png", 8, 30);
        image(stem + "_right.png", 12, 30);
    }
}
