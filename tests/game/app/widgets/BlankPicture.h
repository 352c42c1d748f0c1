#pragma once

#include <cstdint>
#include <memory>

#include "framework/ui/graphics/LarkImage.h"

// A transparent picture of the size, with its recording engine picture made, so that a test can
// read what was drawn of it.
inline std::unique_ptr<Lark::LarkImage> BlankPicture(int32_t width, int32_t height) {
    auto made = std::make_unique<Lark::LarkImage>();
    made->Create(width, height);
    made->Clear();
    made->GetGraphic();
    return made;
}
