#pragma once

#include <cstdint>
#include <memory>

#include "BenchFrameTime.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/CScreenFader.h"
#include "support/RecordingApp.h"

// A board with 200 scene objects (64 x 64 pictures over ten layers, every fifth one
// hit-testable) drawn into the recording back end: the frame a board itself costs, its update and
// its draw. The recording is to be muted while it draws (CallLogMute).
class BenchObjectBoard {
public:
    static constexpr int32_t kObjects = 200;
    static constexpr int32_t kLayers = 10;

    BenchObjectBoard() {
        picture->Create(64, 64);
        picture->Clear();
        for (int32_t index = 0; index < kObjects; ++index) {
            auto* const object = new Lark::CDrawableObject("", &board);
            object->mainImage.image = picture.get();
            object->mainImage.sourceRect = Lark::Rect{0, 0, 64, 64};
            object->center = {static_cast<float>(32 + index * 37 % 960), static_cast<float>(32 + index * 53 % 704)};
            object->renderQueue = index % kLayers;
            object->collideByRect = index % 5 == 0;
            board.AddObject(object);
        }
    }
    ~BenchObjectBoard() { Lark::CScreenFader::Destroy(); }
    BenchObjectBoard(const BenchObjectBoard&) = delete;
    BenchObjectBoard& operator=(const BenchObjectBoard&) = delete;

    void Frame() {
        board.Update();
        board.Draw(&g);
    }
    // The time a frame takes, over that many frames.
    BenchFrameTime MeasureFrame(int32_t frames) {
        const BenchFrameClock clock;
        for (int32_t frame = 0; frame < frames; ++frame) {
            Frame();
        }
        return clock.Elapsed().Per(frames);
    }

private:
    RecordingApp app;
    std::unique_ptr<Lark::LarkImage> picture = std::make_unique<Lark::LarkImage>();
    Lark::CBaseBoard board{"", false};
    Lark::Graphics g{nullptr};
};
