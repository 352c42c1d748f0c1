/*
 * Builds the started game application that level tests run in, and gives them helpers to write
 * level files, make a board from one and drive it by hand. Process-wide level state is cleared
 * both before the application starts and after it shuts down, so one test's leftovers don't reach
 * the next. A test typically writes its files, makes the board from the returned path, then steps
 * it until loading ends.
 */
#include "LevelBoardFixture.h"

#include "framework/core/LarkFormat.h"
#include "game/app/GameAppStarter.h"
#include "game/app/LevelPreloadNames.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/scenes/CAnimationCache.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/CScreenFader.h"
#include "support/FakeWindow.h"

namespace {

void ResetLevelGlobals() {
    Lark::gLevelPreloadNames.clear();
    Lark::gPreloadNames = nullptr;
    Lark::gSeasonLevelOverride = -1;
    Lark::gDeferActionEmitters = false;
    Lark::gSceneScale = {1, 1};
    Lark::gScreenShake = {};
    Lark::CScreenFader::Destroy();
    CAnimationCache::Destroy();
}

}  // namespace

LevelBoardTest::LevelBoardTest() {
    ResetLevelGlobals();
    // A failed start is recorded but doesn't stop the constructor, so the test body still runs.
    EXPECT_TRUE(StartGameApp(app));
    Lark::gGameApp = &app;
}

LevelBoardTest::~LevelBoardTest() {
    app.Shutdown();
    app.DeleteQueuedWidgets();
    // The body runs before the member app is destroyed, so the global pointer never outlives it.
    Lark::gGameApp = nullptr;
    ResetLevelGlobals();
}

std::string LevelBoardTest::WriteLevel(int32_t number, const std::string& attributes, const std::string& children) {
    const std::string path = Lark::Format("data/levels/level_%d.xml", number);
    // Both strings go in unescaped, so they must already be valid XML.
    program.write(path, "<level level_type=\"game_board\" " + attributes + ">" + children + "</level>");
    return path;
}

void LevelBoardTest::WriteObjects(const std::string& path, const std::string& objectElements) {
    program.write(path, "<objects bounds=\"0 0 1024 768\">" + objectElements + "</objects>");
}

std::unique_ptr<Lark::CGameBoard> LevelBoardTest::Make(const std::string& path) {
    return std::make_unique<Lark::CGameBoard>(path);
}

void LevelBoardTest::Step(Lark::CGameBoard& board, int32_t updates) {
    for (int32_t update = 0; update < updates; ++update) {
        Lark::CScreenFader::Get().Update();
        board.Update();
        // A fade ends when the frame after it is drawn.
        Lark::CScreenFader::Get().EndFinishedFade();
    }
}

bool LevelBoardTest::LoadThrough(Lark::CGameBoard& board, int32_t limit) {
    for (int32_t update = 0; update < limit && board.loadScreenShown; ++update) {
        // A tip waits for a press.
        board.tipAcknowledged = true;
        Step(board);
    }
    // Read again after the loop, so a load that ends in the last allowed update still counts.
    return !board.loadScreenShown;
}

void LevelBoardTest::ScriptRandoms(const std::vector<float>& values) {
    // Requests past the recorded values have moved the position on: the new values start after it.
    while (static_cast<int64_t>(app.GetRecordedRandoms().GetValues().size()) <=
           app.GetRecordedRandoms().GetPosition()) {
        // With one value recorded and the position at 3, three zeros are added and the first new
        // value gets index 4.
        app.RecordRandom(0);
    }
    for (const float value : values) {
        app.RecordRandom(value);
    }
    app.SetReplaying(true);
}

void LevelBoardTest::MakeProfile(const std::vector<std::pair<std::string, std::string>>& flags,
                                 const std::vector<int32_t>& results) {
    Lark::CUserProfile& user = MakeAnnAtLevel(app, 1);
    for (const auto& [flag, value] : flags) {
        user.SetFlag(flag, value);
    }
    // The list holds level numbers, not results: {0, 2} stores result 3 for levels 0 and 2.
    for (const int32_t level : results) {
        user.SetLevelResult(level, 3);
    }
}

void LevelBoardTest::SetWindowActive(bool active) {
    static_cast<FakeWindow*>(app.GetWindow())->focus = active;
}
