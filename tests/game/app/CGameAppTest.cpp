/*
 * Checks the state an application starts with, how it switches cursors, and what Shutdown cleans
 * up or saves. Much of that state is global, such as the application pointer, the pressed cursor
 * pictures, the animation cache and the screen fader, so what one run leaves behind would reach
 * the next one in the process.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/LarkImage.h"
#include "game/app/CGameApp.h"
#include "game/app/text/CGameTexts.h"
#include "game/scenes/CAnimationCache.h"
#include "game/scenes/CScreenFader.h"
#include "support/TempFolder.h"

using Lark::CGameApp;

namespace {

TEST(CGameApp, StartsAsTheGamesApplication) {
    const CGameApp application;
    EXPECT_EQ(Lark::gProductName, u"Vellmarsh");
    EXPECT_EQ(Lark::gAppBase, &application);
    CGameApp& app = const_cast<CGameApp&>(application);
    EXPECT_EQ(app.GetWidth(), 1024);
    EXPECT_EQ(app.GetHeight(), 768);
    EXPECT_EQ(app.GetTitle(), u"");
    EXPECT_TRUE(app.LoadGameProperties());
    EXPECT_FALSE(app.HasText(-1));
    EXPECT_EQ(app.GetText(-1), u"");
    EXPECT_EQ(app.GetGameSpeed().Get(), 0);
}

TEST(CGameApp, WithoutCustomCursorsTheKindChoosesArrowOrHandAtTheNextUpdate) {
    CGameApp app;
    app.EnableCustomCursors(false);
    for (int32_t kind = 0; kind <= 10; ++kind) {
        // Without custom cursors SetCursor just notes the system cursor, 0 for kinds 4 and 5 and 1
        // for the rest; Update applies it and sets the note back to -1. With custom cursors on,
        // kind 7 takes effect at once.
        app.SetCursor(kind);
        const int32_t expected = kind == 4 || kind == 5 ? 0 : 1;
        EXPECT_EQ(app.GetPendingSystemCursor(), expected) << kind;
        app.Update();
        EXPECT_EQ(app.GetPendingSystemCursor(), -1) << kind;
        EXPECT_EQ(app.GetCursor(), expected) << kind;
    }
    app.EnableCustomCursors(true);
    app.SetCursor(7);
    EXPECT_EQ(app.GetPendingSystemCursor(), -1);
    EXPECT_EQ(app.GetCursor(), 7);
}

TEST(CGameApp, ShutdownLetsGoOfTheCursorPicturesBeforeDeletingThem) {
    CGameApp app;
    // Both pictures are locals, so Shutdown must drop its pointers to them without deleting what
    // they point to.
    Lark::LarkImage picture;
    Lark::LarkImage pressed;
    app.SetCursorImage(4, &picture);
    Lark::gDownCursorImages[4] = &pressed;
    app.Shutdown();
    EXPECT_EQ(app.GetCursorImage(4), nullptr);
    EXPECT_TRUE(Lark::gDownCursorImages.empty());
    EXPECT_EQ(app.GetText(-1), u"");
}

TEST(CGameApp, ShutdownDestroysTheScreenFaderAndTheParsedAnimations) {
    CAnimationCacheEntry entry;
    entry.path = "data\\animations\\flag.anm";
    CAnimationCache::Get()->Insert(entry);
    Lark::CScreenFader::Get().SetAlpha(123);
    {
        CGameApp app;
        app.Shutdown();
    }
    EXPECT_EQ(CAnimationCache::Get()->Find(entry.path), nullptr)
            << "the next application of the process would take this run's animations";
    // Get makes a new fader after Shutdown; 123 is a mark that it must not carry.
    EXPECT_NE(Lark::CScreenFader::Get().GetAlpha(), 123);
    // The checks above called Get again, so both objects are destroyed once more for the tests
    // that follow.
    CAnimationCache::Destroy();
    Lark::CScreenFader::Destroy();
}

// Counts the recordings it is asked to save.
class SavingGameApp : public CGameApp {
public:
    void SaveRecording() override { ++saves; }
    int32_t saves = 0;
};

TEST(CGameApp, ShutdownSavesTheRecordingOnlyWhileRecording) {
    for (const bool recording : {false, true}) {
        SavingGameApp app;
        app.SetRecording(recording);
        app.Shutdown();
        EXPECT_EQ(app.saves, recording ? 1 : 0) << recording;
    }
}

}  // namespace
