/*
 * Gives the splash and cut scene tests a game to start, pictures to write and a frame step to
 * repeat. A test writes its files, starts the game and runs frames, then reads from the drawing
 * context what the last frame drew.
 */
#include "OpeningBoardTest.h"

#include "../app/GameAppStarter.h"
#include "game/scenes/CScreenFader.h"
#include "support/PngFixture.h"

void PictureLog::DrawImage(Lark::LarkImage* image, int32_t x, int32_t y) {
    pictures.push_back({image, x, y, tintImages ? color.alpha : 255});
}

void PictureLog::DrawImageStretched(Lark::LarkImage* image, int32_t x, int32_t y, int32_t, int32_t) {
    pictures.push_back({image, x, y, tintImages ? color.alpha : 255});
}

OpeningBoardTest::OpeningBoardTest() {
    Lark::CScreenFader::Destroy();
}

OpeningBoardTest::~OpeningBoardTest() {
    // Holds only after StartGame; a test that never started the application has nothing to shut
    // down.
    if (Lark::gGameApp == &app) {
        Lark::gGameApp = nullptr;
        app.Shutdown();
    }
    Lark::CScreenFader::Destroy();
}

void OpeningBoardTest::StartGame() {
    EXPECT_TRUE(StartGameApp(app));
    Lark::gGameApp = &app;
}

void OpeningBoardTest::WritePicture(const std::string& name, int32_t width, int32_t height) {
    const PngFixture png{static_cast<uint32_t>(width),
                         static_cast<uint32_t>(height),
                         6,
                         8,
                         false,
                         std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 200)};
    const std::vector<uint8_t> bytes = png.encode();
    program.write(name + ".png", std::string(bytes.begin(), bytes.end()));
}

void OpeningBoardTest::Frame(Lark::CBaseBoard& board) {
    Lark::CScreenFader::Get().Update();
    board.Update();
    // Cleared between update and draw, so the list holds the latest frame alone.
    g.pictures.clear();
    board.Draw(&g);
    board.DrawOverlay(&g);
}

int32_t OpeningBoardTest::FramesUntil(Lark::CBaseBoard& board, const std::function<bool()>& condition, int32_t limit) {
    int32_t frames = 0;
    // The condition is asked before the first frame: 0 means it already held, and a result equal
    // to the limit may mean it never did.
    while (!condition() && frames < limit) {
        Frame(board);
        ++frames;
    }
    return frames;
}
