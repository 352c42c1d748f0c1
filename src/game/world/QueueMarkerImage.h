#pragma once

#include "game/app/CImageInfo.h"

namespace Lark {
class Graphics;
}

// The marker of a queued order centred on (x, y), shaken with the scene, unscaled and untinted in
// normal blending; nothing without a picture. An atlas entry is centred on its untrimmed size and
// drawn at its trimmed place inside it.
void DrawQueueMarkerImage(Lark::Graphics* g, const Lark::CImageInfo& marker, float x, float y);
