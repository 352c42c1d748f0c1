#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/CallLog.h"

// One frame of the game as the recording back end saw it: every drawing call on the window, the
// pictures and the batches, in order, with what is needed to make those pictures and batches
// again on another back end. Pointer arguments that name a picture (a batch's begin, a mask) are
// replaced by the picture's index as an integer (-1 for none).
struct CapturedPicture {
    // The load that made the picture (its mode turned into decode and upload), then the last call
    // of each state setter before the frame, in their order.
    std::vector<RecordedCall> setup;
    // What the load was given (RecordingGraphic::Inputs).
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> maskBytes;
    std::vector<uint32_t> pixels;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    // The picture's size as the game saw it.
    float width = 0;
    float height = 0;
};

struct CapturedBatch {
    // The buffer the batch was given.
    int32_t vertices = 0;
    int32_t kind = -1;
};

struct CapturedCall {
    enum class Target { window, picture, batch };
    Target target = Target::window;
    // Of the picture or the batch.
    int32_t index = -1;
    RecordedCall call;
};

struct CapturedFrame {
    std::string name;
    int32_t width = 1024;
    int32_t height = 768;
    // The window's clear colour (red, green, blue, alpha from 0 to 1).
    float clear[4] = {0, 0, 0, 1};
    std::vector<CapturedPicture> pictures;
    std::vector<CapturedBatch> batches;
    // From the application's draw to the flip that shows the frame, the flip included.
    std::vector<CapturedCall> calls;
};
