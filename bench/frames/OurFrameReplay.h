#pragma once

#include <memory>
#include <vector>

#include "CapturedFrame.h"
#include "FrameScript.h"
#include "engine/render/KBatch.h"
#include "engine/render/KGraphic.h"
#include "engine/render/KWindow.h"

// A captured frame drawn again through the engine: its pictures and batches made anew by the
// back end of the current renderer (the one the window belongs to), then its calls made on them
// and on the window, the flip included.
class OurFrameReplay {
public:
    // Throws std::runtime_error when a picture cannot be made or a call cannot be replayed.
    OurFrameReplay(const CapturedFrame& frame, KWindow& window);

    // The frame's calls once, from the application's draw to the flip.
    void frame();

private:
    void makePicture(const CapturedPicture& captured);
    void step(const gameframes::FrameStep& step);

    KWindow& window;
    std::vector<std::unique_ptr<KGraphic>> pictures;
    std::vector<std::unique_ptr<KBatch>> batches;
    std::vector<gameframes::FrameStep> steps;
};
