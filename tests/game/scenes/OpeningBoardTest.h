#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BoardProbes.h"
#include "framework/ui/graphics/Graphics.h"
#include "support/RecordingGraphic.h"

// A picture drawn by a board, as the board asked for it.
struct PictureDrawn {
    Lark::LarkImage* image;
    int32_t x;
    int32_t y;
    // The colour's alpha while tinting, else 255.
    int32_t alpha;
};

// A drawing context that keeps the pictures the board draws at their own size or stretched.
class PictureLog : public Lark::Graphics {
public:
    PictureLog() : Graphics(nullptr) {}

    void DrawImage(Lark::LarkImage* image, int32_t x, int32_t y) override;
    void DrawImageStretched(Lark::LarkImage* image, int32_t x, int32_t y, int32_t w, int32_t h) override;

    std::vector<PictureDrawn> pictures;
};

// The splash screen and the cut scenes in a game the test starts once it has written its files
// (the text table is read at the start), with the screen fader stepped as the application steps
// it: the fader's update, the board's update, the frame drawn. Pictures keep their real sizes;
// sounds go to the recording sound backend.
class OpeningBoardTest : public ::testing::Test, protected AppEnvironment {
protected:
    OpeningBoardTest();
    ~OpeningBoardTest() override;

    // Starts the application (under a title no other test process uses) as gGameApp.
    void StartGame();

    // A PNG of one colour in the program folder.
    void WritePicture(const std::string& name, int32_t width, int32_t height);
    // One pass of the main loop for the board.
    void Frame(Lark::CBaseBoard& board);
    // Frames until the condition holds (at most limit); the number of frames run.
    int32_t FramesUntil(Lark::CBaseBoard& board, const std::function<bool()>& condition, int32_t limit = 5000);

    RecordingGraphic::RealSizes realSizes;
    Lark::CGameApp app;
    PictureLog g;
};
