#pragma once

#include <cstdint>

#include "game/app/CImageInfo.h"

namespace Lark {
class Graphics;
}

// The image's untrimmed width and height: an atlas entry's listed size, else its source
// rectangle's.
int32_t UntrimmedWidth(const Lark::CImageInfo& image);
int32_t UntrimmedHeight(const Lark::CImageInfo& image);
// The image centred on (x, y), unscaled and untinted in normal blending; nothing without a
// picture. An atlas entry is centred on its untrimmed size and drawn at its trimmed place inside
// it.
void DrawCentredImage(Lark::Graphics* g, const Lark::CImageInfo& image, float x, float y);
// The marker of a queued order centred on (x, y), shaken with the scene.
void DrawQueueMarkerImage(Lark::Graphics* g, const Lark::CImageInfo& marker, float x, float y);
