#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameAppStarter.h"
#include "engine/render/KEngineEvent.h"
#include "framework/core/LarkFormat.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/Widget.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/profile/PerlPack.h"
#include "game/app/profile/RecordFiles.h"
#include "game/app/xml/GameXmlAttributes.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/scenes/CScreenFader.h"
#include "support/AppEnvironment.h"
#include "support/ArchiveFixtures.h"
#include "support/WorkingFolderScope.h"

using Lark::CGameApp;

namespace {

namespace Type = KEngineEventType;

// Logs the mouse input the widget manager hands it, in screen pixels (it covers the screen).
class MouseLog : public Lark::Widget {
public:
    MouseLog() { Resize(0, 0, 1024, 768); }
    void MouseMove(int32_t x, int32_t y) override { log.push_back(Lark::Format("move %d,%d", x, y)); }
    void MouseDown(int32_t x, int32_t y, int32_t code) override {
        log.push_back(Lark::Format("down %d,%d %d", x, y, code));
    }
    void MouseUp(int32_t x, int32_t y, int32_t code) override {
        log.push_back(Lark::Format("up %d,%d %d", x, y, code));
    }

    std::vector<std::string> log;
};

KEngineEvent Event(int32_t type, int32_t x, int32_t y, int32_t button = 0) {
    KEngineEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.button = button;
    return event;
}

// Starts the screen's fade to black when pressed, as a button that switches boards does.
class FadeOutButton : public Lark::Widget {
public:
    FadeOutButton() { Resize(0, 0, 1024, 768); }
    void MouseDown(int32_t /*x*/, int32_t /*y*/, int32_t /*code*/) override {
        Lark::CScreenFader::Get().StartFadeOut();
    }
};

// A game whose window never has the focus.
class UnfocusedGameApp : public CGameApp {
public:
    bool IsWindowActive() override { return false; }
};

// The update count after the update at which a fade that a press started is over; 0 when none
// has ended after 100 updates.
uint32_t UpdateCountWhenThePressedFadeEnds(CGameApp& app) {
    const Lark::CScreenFader& fader = Lark::CScreenFader::Get();
    bool fading = !fader.IsIdle();
    for (int32_t update = 0; update < 100; ++update) {
        app.Update();
        if (fading && fader.IsIdle()) {
            return app.GetWidgetManager()->GetUpdateCount();
        }
        fading = fading || !fader.IsIdle();
    }
    return 0;
}

class CGameAppRecording : public ::testing::Test, protected AppEnvironment {
protected:
    // A started application in the global pointer, as the entry function makes it.
    template <typename App = CGameApp>
    std::unique_ptr<CGameApp> Start() {
        std::unique_ptr<CGameApp> app = std::make_unique<App>();
        EXPECT_TRUE(StartGameApp(*app));
        Lark::gGameApp = app.get();
        return app;
    }
    void Stop(std::unique_ptr<CGameApp>& app) {
        app->Shutdown();
        app->GetWidgetManager()->RemoveAllWidgets(false, true);
        app.reset();
        Lark::gGameApp = nullptr;
    }
    void Send(CGameApp& app, std::initializer_list<KEngineEvent> events) {
        for (const KEngineEvent& event : events) {
            app.QueueEngineEvent(&event);
        }
        app.ProcessEvents(0);
    }
    std::filesystem::path ProgramFile(const std::string& name) const { return program.path() / name; }
    // Asks a started application for a replay of the recording; what it wrote on standard error.
    static std::string StartPlaybackSaying(CGameApp& app, int32_t number) {
        app.SetReplaying(true);
        testing::internal::CaptureStderr();
        app.StartPlayback(number);
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(CGameAppRecording, ARecordingTakesTheFirstFreeNumber) {
    program.write("record_00.xml", "<root/>");
    program.write("record_01.xml/inside", "");  // a folder of that name counts as taken
    std::unique_ptr<CGameApp> app = Start();
    app->SetRecording(true);
    app->StartRecording();
    EXPECT_EQ(app->GetRecordName(), "record_02");
    Stop(app);

    // Nothing moved and nothing was drawn: a root without children and a count of 0.
    const std::unique_ptr<Lark::CXmlNode> events = Lark::LoadXmlFile(ProgramFile("record_02.xml").string());
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->name, "root");
    EXPECT_EQ(events->GetChildCount(), 0);
    EXPECT_EQ(fixtures::readBytes(ProgramFile("record_02_randoms.rnd").string()), std::string(4, '\0'));
}

TEST_F(CGameAppRecording, WithEveryNumberTakenTheLastIsWrittenOver) {
    const WorkingFolderScope here(program.path());
    for (int32_t number = 0; number <= Lark::kLastRecordNumber; ++number) {
        program.write(Lark::RecordName(number) + ".xml", "<root/>");
    }
    EXPECT_EQ(Lark::ChooseRecordName(), "record_99");
    std::filesystem::remove(ProgramFile("record_42.xml"));
    EXPECT_EQ(Lark::ChooseRecordName(), "record_42");
}

TEST_F(CGameAppRecording, AReplayDeliversTheRecordedInputTogetherAtTheUpdateItArrivedAt) {
    std::vector<int32_t> drawnInts;
    std::vector<float> drawnFloats;
    {
        std::unique_ptr<CGameApp> app = Start();
        app->SetRecording(true);
        app->StartRecording();
        app->Update();  // the update count is 1 from here
        Send(*app,
             {Event(Type::mouseMove, 10, 20), Event(Type::buttonDown, 10, 20, 1), Event(Type::buttonUp, 10, 20, 1),
              Event(Type::doubleClick, 10, 20, 2), Event(Type::buttonUp, 10, 20, 2), Event(Type::buttonDown, 0, 0, 4)});
        for (int32_t i = 0; i < 9; ++i) {
            app->Update();
        }
        Send(*app, {Event(Type::mouseMove, 30, 40)});
        for (int32_t i = 0; i < 5; ++i) {
            drawnInts.push_back(Lark::GameRandomInt(1000));
            drawnFloats.push_back(Lark::GameRandomFloat(2.5f));
        }
        Stop(app);
    }
    const std::unique_ptr<Lark::CXmlNode> tree = Lark::LoadXmlFile(ProgramFile("record_00.xml").string());
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetChildCount(), 6);
    EXPECT_EQ(tree->GetChild(3)->name, "mouse_down");
    EXPECT_EQ(Lark::GetStringAttribute(*tree->GetChild(3), "click"), "-2");  // a right double click
    EXPECT_EQ(fixtures::readBytes(ProgramFile("record_00_randoms.rnd").string()).size(), 4u + 10u * 4u);

    std::unique_ptr<CGameApp> app = Start();
    app->SetReplaying(true);
    app->StartPlayback(0);
    ASSERT_TRUE(app->IsPlayingBack());
    MouseLog widget;
    app->GetWidgetManager()->AddWidget(&widget);
    Send(*app, {Event(Type::mouseMove, 500, 500), Event(Type::buttonDown, 500, 500, 1)});  // the real mouse is ignored
    EXPECT_TRUE(widget.log.empty());

    std::vector<std::string> perUpdate;
    for (int32_t update = 0; update < 14; ++update) {
        widget.log.clear();
        app->Update();
        std::string delivered;
        for (const std::string& entry : widget.log) {
            delivered += (delivered.empty() ? "" : "; ") + entry;
        }
        perUpdate.push_back(delivered);
    }
    // Recorded at update counts 1 (five events in one burst) and 10; the update that finds count
    // n delivers all of them, as the recorded widgets had them before that update.
    std::vector<std::string> expected(perUpdate.size());
    expected[1] = "move 10,20; down 10,20 1; up 10,20 1; down 10,20 -2; up 10,20 -1";
    expected[10] = "move 30,40";
    EXPECT_EQ(perUpdate, expected);

    for (size_t i = 0; i < drawnInts.size(); ++i) {
        EXPECT_EQ(Lark::GameRandomInt(1000), drawnInts[i]) << i;
        EXPECT_EQ(Lark::GameRandomFloat(2.5f), drawnFloats[i]) << i;
    }
    // Used up: every later request gives 0.
    EXPECT_EQ(Lark::GameRandomInt(1000), 0);
    EXPECT_EQ(Lark::GameRandomFloat(2.5f), 0.0f);
    EXPECT_EQ(Lark::GameRandomInt(1000), 0);
    Stop(app);
}

// A press that starts a fade reached the recorded widgets before the fader's step of that update;
// replayed, it must come before that step too, or the fade and the board it brings end an update late.
TEST_F(CGameAppRecording, AReplayedPressMeetsTheFaderAtTheSameStepAsTheRecordedOne) {
    uint32_t recordedEnd = 0;
    {
        std::unique_ptr<CGameApp> app = Start();
        Lark::CScreenFader::Get().SetAlpha(0.0f);
        FadeOutButton button;
        app->GetWidgetManager()->AddWidget(&button);
        app->SetRecording(true);
        app->StartRecording();
        app->Update();
        app->Update();
        Send(*app, {Event(Type::buttonDown, 10, 20, 1)});
        recordedEnd = UpdateCountWhenThePressedFadeEnds(*app);
        Stop(app);
    }
    ASSERT_GT(recordedEnd, 2u);

    std::unique_ptr<CGameApp> app = Start();
    Lark::CScreenFader::Get().SetAlpha(0.0f);
    FadeOutButton button;
    app->GetWidgetManager()->AddWidget(&button);
    app->SetReplaying(true);
    app->StartPlayback(0);
    ASSERT_TRUE(app->IsPlayingBack());
    EXPECT_EQ(UpdateCountWhenThePressedFadeEnds(*app), recordedEnd);
    Stop(app);
}

// Live input reaches the widgets whether or not the window has the focus; so does replayed input.
TEST_F(CGameAppRecording, AReplayDeliversTheRecordedInputWhileTheWindowHasNoFocus) {
    {
        std::unique_ptr<CGameApp> app = Start();
        app->SetRecording(true);
        app->StartRecording();
        app->Update();
        Send(*app, {Event(Type::mouseMove, 10, 20), Event(Type::buttonDown, 10, 20, 1)});
        Stop(app);
    }
    std::unique_ptr<CGameApp> app = Start<UnfocusedGameApp>();
    app->SetReplaying(true);
    app->StartPlayback(0);
    MouseLog widget;
    app->GetWidgetManager()->AddWidget(&widget);
    std::vector<std::vector<std::string>> perUpdate;
    for (int32_t update = 0; update < 3; ++update) {
        widget.log.clear();
        app->Update();
        perUpdate.push_back(widget.log);
    }
    EXPECT_EQ(perUpdate, (std::vector<std::vector<std::string>>{{}, {"move 10,20", "down 10,20 1"}, {}}));
    Stop(app);
}

TEST_F(CGameAppRecording, AReplayStartsFromTheRecordedProfilesAndNeverSavesOverThePlayers) {
    {
        std::unique_ptr<CGameApp> app = Start();
        app->GetProfileManager()->CreateUser(u"Ann", false);
        app->SetRecording(true);
        app->StartRecording();
        app->GetProfileManager()->CreateUser(u"Bob", false);  // after the recording started
        Stop(app);
    }
    const std::filesystem::path players = user.path() / "profiles.xml";
    const std::string before = fixtures::readBytes(players.string());
    EXPECT_NE(before.find("level_results"), std::string::npos);
    {
        std::unique_ptr<CGameApp> app = Start();
        EXPECT_EQ(app->GetProfileManager()->GetUserCount(), 2);
        app->SetReplaying(true);
        app->StartPlayback(0);
        ASSERT_TRUE(app->IsPlayingBack());
        ASSERT_EQ(app->GetProfileManager()->GetUserCount(), 1);
        ASSERT_EQ(app->GetProfileManager()->GetActiveUserName(), u"Ann");
        app->GetActiveUser()->SetLevelResult(1, 3);  // saves at once
        Stop(app);
    }
    EXPECT_EQ(fixtures::readBytes(players.string()), before);
    const std::unique_ptr<Lark::CXmlNode> replayed =
            Lark::LoadXmlFile((user.path() / "record_00_replay" / "profiles.xml").string());
    ASSERT_NE(replayed, nullptr);
    ASSERT_EQ(replayed->GetChildCount(), 1);
    EXPECT_NE(replayed->GetChild(0)->FindChild("level_results")->FindChild("level_result"), nullptr);
}

TEST_F(CGameAppRecording, AMissingRecordingRunsTheNormalGame) {
    std::unique_ptr<CGameApp> app = Start();
    const std::string said = StartPlaybackSaying(*app, 3);
    EXPECT_FALSE(app->IsPlayingBack());
    // Whoever asked for the replay learns why none runs.
    EXPECT_EQ(said, "No replay: the recording \"" + ProgramFile("record_03.xml").string() +
                            "\" cannot be read (there is no such file); the game runs normally.\n");
    MouseLog widget;
    app->GetWidgetManager()->AddWidget(&widget);
    Send(*app, {Event(Type::mouseMove, 5, 6)});
    EXPECT_EQ(widget.log, std::vector<std::string>{"move 5,6"});
    // Random numbers are drawn live, not 0 from an empty list.
    bool anyAboveZero = false;
    for (int32_t i = 0; i < 20; ++i) {
        anyAboveZero = anyAboveZero || Lark::GameRandomInt(1000) > 0;
    }
    EXPECT_TRUE(anyAboveZero);
    Stop(app);
}

TEST_F(CGameAppRecording, ADamagedRecordingIsNamedOnStandardErrorWithWhatIsWrong) {
    struct Case {
        const char* bytes;
        const char* why;
    };
    const Case cases[] = {
            {R"(<root><mouse_down cnt="4" x="1" y="2" cli)", "not well-formed XML: "},
            {"", "it is empty"},
            {"<!-- nothing -->", "it holds no element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        program.write("record_04.xml", c.bytes);
        std::unique_ptr<CGameApp> app = Start();
        const std::string said = StartPlaybackSaying(*app, 4);
        EXPECT_FALSE(app->IsPlayingBack());
        const std::string start =
                "No replay: the recording \"" + ProgramFile("record_04.xml").string() + "\" cannot be read (" + c.why;
        EXPECT_EQ(said.substr(0, start.size()), start);
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
        Stop(app);
    }
}

TEST_F(CGameAppRecording, ReplayedValuesStayInTheCallersRange) {
    program.write("record_05.xml", "<root/>");
    WritePerlPack(ProgramFile("record_05_randoms.rnd").string(),
                  "'V f<*', 9, 4.0, 4.9, 9.0, -3.0, 'NaN', 7.5, -1.0, 'Inf', 1e30");
    std::unique_ptr<CGameApp> app = Start();
    app->SetReplaying(true);
    app->StartPlayback(5);
    ASSERT_EQ(app->GetRecordedRandoms().GetValues().size(), 9u);
    EXPECT_EQ(Lark::GameRandomInt(5), 4);
    EXPECT_EQ(Lark::GameRandomInt(5), 4);  // truncated
    EXPECT_EQ(Lark::GameRandomInt(5), 4);  // 9 is out of range
    EXPECT_EQ(Lark::GameRandomInt(5), 0);  // so is -3
    EXPECT_EQ(Lark::GameRandomInt(5), 0);  // not a number
    EXPECT_EQ(Lark::GameRandomFloat(2.0f), 2.0f);
    EXPECT_EQ(Lark::GameRandomFloat(2.0f), 0.0f);
    EXPECT_EQ(Lark::GameRandomFloat(2.0f), 2.0f);
    EXPECT_EQ(Lark::GameRandomInt(std::numeric_limits<int32_t>::max()), 2147483520);
    EXPECT_EQ(Lark::GameRandomInt(5), 0);  // past the end
    Stop(app);
}

// The update, counted from the start of a fade-in, at which the screen fader is idle when a frame
// is drawn after every drawEvery-th update (0: never); -1 when it still fades after 400 updates.
int32_t UpdatesUntilTheFadeEnds(CGameApp& app, int32_t drawEvery) {
    Lark::CScreenFader& fader = Lark::CScreenFader::Get();
    fader.StartFadeIn();
    Lark::Graphics g(nullptr);
    for (int32_t update = 1; update <= 400; ++update) {
        app.Update();
        if (fader.IsIdle()) {
            return update;
        }
        if (drawEvery > 0 && update % drawEvery == 0) {
            fader.Draw(&g);
        }
    }
    return -1;
}

// Frames come as often as the machine manages, updates at a fixed rate: a recording and its
// replay meet a fade's end at the same update however often either drew, where a normal game
// still waits for the end to be drawn.
TEST_F(CGameAppRecording, AFadeEndsAtTheSameUpdateInARecordingAndItsReplayHoweverOftenTheyDraw) {
    struct Case {
        const char* mode;
        int32_t drawEvery;
        int32_t idleAt;
    };
    // A fade-in takes 128 updates; drawn at once, the fader is idle at the next.
    const std::vector<Case> cases = {
            {"record", 1, 129}, {"record", 7, 129}, {"record", 0, 129}, {"play", 1, 129},  {"play", 10, 129},
            {"play", 0, 129},   {"normal", 1, 129}, {"normal", 7, 134}, {"normal", 0, -1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CGameApp> app = Start();
        app->SetRecording(std::string(c.mode) == "record");
        app->SetReplaying(std::string(c.mode) == "play");
        EXPECT_EQ(UpdatesUntilTheFadeEnds(*app, c.drawEvery), c.idleAt) << c.mode << ", drawn every " << c.drawEvery;
        app->SetRecording(false);
        Stop(app);
    }
}

// Once the last recorded event is in, the replay says so on standard error, once, and naming the
// recording: whoever watches it learns why the mouse still does nothing.
TEST_F(CGameAppRecording, AReplaySaysOnceWhenItsLastEventIsIn) {
    {
        std::unique_ptr<CGameApp> app = Start();
        app->SetRecording(true);
        app->StartRecording();
        app->Update();
        Send(*app, {Event(Type::mouseMove, 10, 20), Event(Type::buttonDown, 10, 20, 1)});
        Stop(app);
    }
    std::unique_ptr<CGameApp> app = Start();
    app->SetReplaying(true);
    app->StartPlayback(0);
    std::vector<std::string> said;
    for (int32_t update = 0; update < 6; ++update) {
        ::testing::internal::CaptureStderr();
        app->Update();
        said.push_back(::testing::internal::GetCapturedStderr());
    }
    const std::string line =
            "The replay of record_00 is over: its 2 recorded events have been delivered; the mouse stays ignored.\n";
    // Both events come at update 2; the next finds nothing left.
    EXPECT_EQ(said, (std::vector<std::string>{"", "", line, "", "", ""}));
    Stop(app);
}

}  // namespace
