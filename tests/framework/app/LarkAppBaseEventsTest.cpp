/*
 * Builds engine events by hand, hands them to the callback the application gave its window, and
 * drains the queue once with ProcessEvents. What comes out is read in three places: the probe
 * widget's log, the hook lines in the app's own log, and the list of recorded events. The fixture
 * starts the app and clears the probe's log, so a test sees only the calls its own events caused.
 * Replay, recording, Ctrl and the forced mode are switched on inside single tests to show which
 * events they hold back.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "engine/render/KEngineEvent.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/MusicSoundBase.h"
#include "framework/ui/widgets/CRecordEvent.h"
#include "framework/ui/widgets/ProbeWidget.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "platform/window/WindowConstants.h"
#include "support/FakeWindow.h"

// Engine events from the window's callback through the queue into the real widget manager, with a
// probe widget over the whole screen that has the focus.

namespace {

namespace Type = KEngineEventType;

// Fields a kind does not use stay 0, so tests name only what matters to them.
KEngineEvent Event(int32_t type, int32_t x = 0, int32_t y = 0, int32_t button = 0) {
    KEngineEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.button = button;
    return event;
}

KEngineEvent Key(int32_t type, int32_t keyCode) {
    KEngineEvent event = Event(type);
    event.keyCode = keyCode;
    return event;
}

// The delta is in raw wheel units, 120 to a notch; the point 5,5 lies inside the probe.
KEngineEvent Wheel(int16_t delta) {
    KEngineEvent event = Event(Type::wheel, 5, 5);
    event.wheelDelta = delta;
    return event;
}

class LarkAppBaseEvents : public AppTestBase {
protected:
    LarkAppBaseEvents() {
        // The order matters: the widget manager exists only after Init, and the probe has to be in
        // it before it is given the focus.
        TestApp& started = makeApp();
        EXPECT_TRUE(started.Init());
        manager = started.GetWidgetManager();
        probe = std::make_unique<ProbeWidget>("p", probeLog, Lark::Rect{0, 0, 1024, 768});
        manager->AddWidget(probe.get());
        manager->SetFocus(probe.get());
        // Drops whatever adding and focusing the probe wrote.
        probeLog.clear();
    }
    // Runs before the probe and the base's app are destroyed, so the manager lets go of the widget
    // while both still exist.
    ~LarkAppBaseEvents() override { manager->RemoveAllWidgets(false, true); }

    // Through the window's callback, as the window procedure sends them; then one drain.
    bool send(const std::vector<KEngineEvent>& events) {
        for (const KEngineEvent& event : events) {
            // The callback returns true for kinds it does not queue as well, so its result says
            // nothing about queueing.
            EXPECT_TRUE(app->fakeWindow().eventCallback(&event));
        }
        // False means the queue was empty, which is how OnlyTheHandledKindsAreQueued tells that an
        // event was dropped.
        return app->ProcessEvents(0);
    }
    std::vector<std::string> input() const {
        return callsNamed(probeLog, {"MouseMove", "MouseDownButton", "MouseUpButton", "MouseWheel", "KeyDown", "KeyUp",
                                     "KeyChar"});
    }
    // One text for each recorded event, as type@update x,y with the button code added for presses
    // and releases. A right press at 3,4 after two updates reads "0@2 3,4 -1".
    std::vector<std::string> recorded() const {
        std::vector<std::string> texts;
        for (const auto& event : app->GetRecordedEvents()) {
            std::string code;
            // The button code is not on the common event type, so the two kinds that carry one are
            // found by a cast.
            if (const auto* down = dynamic_cast<const Lark::CMouseDownRecorEvent*>(event.get())) {
                code = Lark::Format(" %d", down->GetButtonCode());
            } else if (const auto* up = dynamic_cast<const Lark::CMouseUpRecorEvent*>(event.get())) {
                code = Lark::Format(" %d", up->GetButtonCode());
            }
            texts.push_back(Lark::Format("%d@%u %d,%d", event->GetType(), event->GetUpdateCount(), event->GetX(),
                                         event->GetY()) +
                            code);
        }
        return texts;
    }

    Lark::WidgetManager* manager = nullptr;
    std::vector<std::string> probeLog;
    std::unique_ptr<ProbeWidget> probe;
};

}  // namespace

TEST_F(LarkAppBaseEvents, MouseButtonsAndDoubleClicks) {
    EXPECT_TRUE(send({Event(Type::mouseMove, 10, 20), Event(Type::buttonDown, 10, 20, 1),
                      Event(Type::doubleClick, 10, 20, 1), Event(Type::buttonUp, 10, 20, 1),
                      Event(Type::buttonDown, 11, 21, 2), Event(Type::doubleClick, 11, 21, 2),
                      Event(Type::buttonUp, 11, 21, 2), Event(Type::doubleClick, 12, 22, 3),
                      Event(Type::buttonDown, 12, 22, 4)}));

    const std::vector<std::string> calls = input();
    // Two buttons with a single and a double press each make four; the double click of button 3
    // and the press of button 4 at 12,22 reach neither the probe nor the hook.
    EXPECT_EQ(callsNamed(probeLog, {"MouseDownButton"}).size(), 4u) << "left, left double, right, right double";
    // Button 1 becomes code 1, or 2 for its double click; button 2 becomes -1 and -2.
    EXPECT_EQ(app->log,
              (std::vector<std::string>{"ReadSettings", "LoadGameProperties", "AfterInit", "MouseDownHook 10 20 1",
                                        "MouseDownHook 10 20 2", "MouseDownHook 11 21 -1", "MouseDownHook 11 21 -2"}));
    EXPECT_TRUE(app->GetRecordedEvents().empty()) << "nothing is recorded unless recording";
}

TEST_F(LarkAppBaseEvents, RecordingStampsTheUpdateCount) {
    app->SetRecording(true);
    // Two updates put the count at 2, the number after the @ in each text below.
    manager->UpdateWidgets();
    manager->UpdateWidgets();
    send({Event(Type::mouseMove, 3, 4), Event(Type::buttonDown, 3, 4, 2), Event(Type::doubleClick, 3, 4, 2),
          Event(Type::buttonUp, 3, 4, 3), Event(Type::doubleClick, 3, 4, 3)});
    // Five events give four records: the release of button 3 is kept with code 3, but its double
    // click is not.
    EXPECT_EQ(recorded(), (std::vector<std::string>{"2@2 3,4", "0@2 3,4 -1", "0@2 3,4 -2", "3@2 3,4 3"}));
}

TEST_F(LarkAppBaseEvents, WhileReplayingRealMouseInputReachesOnlyTheHook) {
    app->SetReplaying(true);
    send({Event(Type::mouseMove, 7, 8), Event(Type::buttonDown, 7, 8, 1), Event(Type::buttonUp, 7, 8, 1),
          Key(Type::keyDown, 40), Wheel(240)});
    EXPECT_EQ(callsNamed(probeLog, {"MouseMove", "MouseDownButton", "MouseUpButton"}).size(), 0u);
    EXPECT_EQ(app->log.back(), "MouseDownHook 7 8 1");
    // Keys and the wheel are not held back: one KeyDown and one MouseWheel get through.
    EXPECT_EQ(callsNamed(probeLog, {"KeyDown", "MouseWheel"}).size(), 2u);
}

TEST_F(LarkAppBaseEvents, KeysCharactersAndTheWheel) {
    KEngineEvent character = Event(Type::character);
    character.charCode = 0x263A;
    send({Key(Type::keyDown, 28), Key(Type::keyUp, 28), character, Wheel(240), Wheel(-60), Wheel(-240)});
    // 0x263A is 9786. The wheel values are whole notches cut towards zero: 240 gives 2, -60 gives
    // 0 and -240 gives -2.
    EXPECT_EQ(input(), (std::vector<std::string>{"p.KeyDown(28)", "p.KeyUp(28)", "p.KeyChar(9786)", "p.MouseWheel(2)",
                                                 "p.MouseWheel(0)", "p.MouseWheel(-2)"}));

    // Ctrl+D never reaches the widgets.
    probeLog.clear();
    const platform::WindowHandle handle = platformWindows.makeRecordingWindow();
    platformWindows.pressKey(platform::VK_CONTROL, handle);
    // Key 28 arrived above without Ctrl. With Ctrl held it is dropped while 29 still passes, so it
    // is the pair that is filtered and not every key.
    send({Key(Type::keyDown, 28), Key(Type::keyDown, 29)});
    EXPECT_EQ(input(), (std::vector<std::string>{"p.KeyDown(29)"}));
}

TEST_F(LarkAppBaseEvents, FocusSuspendsAndResumesSound) {
    send({Event(Type::deactivated)});
    EXPECT_EQ(Lark::gSoundSuspended, 1);
    EXPECT_EQ(sound.calls.names().back(), "suspendAll");

    // Back in full screen the whole tree is drawn again; windowed it is not.
    probe->clean();
    send({Event(Type::activated)});
    EXPECT_EQ(Lark::gSoundSuspended, 0);
    EXPECT_EQ(sound.calls.names().back(), "resumeAll");
    EXPECT_TRUE(probe->IsDirty());

    // Sets the flag directly, so no real mode switch runs that could affect the probe's dirty
    // state.
    app->isWindowed = true;
    probe->clean();
    send({Event(Type::activated)});
    EXPECT_FALSE(probe->IsDirty());
}

TEST_F(LarkAppBaseEvents, AltEnterTogglesTheModeUnlessForced) {
    send({Event(Type::altEnter)});
    EXPECT_TRUE(app->IsWindowed());
    // The argument is the full screen state wanted, so false goes with the app now being windowed.
    EXPECT_EQ(app->fakeWindow().calls.last("toggleFullScreen")->text(), "toggleFullScreen(false)");

    app->forcedFullScreen = true;
    // Clears the toggle recorded above, which would otherwise be counted below.
    app->fakeWindow().calls.clear();
    send({Event(Type::altEnter)});
    // The event is ignored outright: the app stays windowed, and is not pushed back to full screen
    // either.
    EXPECT_TRUE(app->IsWindowed());
    EXPECT_EQ(app->fakeWindow().calls.count("toggleFullScreen"), 0);
}

TEST_F(LarkAppBaseEvents, OnlyTheHandledKindsAreQueued) {
    EXPECT_FALSE(app->ProcessEvents(0)) << "empty queue";
    EXPECT_TRUE(send({Event(Type::contextMenu)}));
    EXPECT_FALSE(send({Event(Type::character8), Event(Type::doubleTap), Event(Type::none)}));

    // Without an application the callback queues nothing and still lets the window go on.
    const KEngineEvent move = Event(Type::mouseMove, 1, 1);
    // The callback finds the application through this global, so it is put back before the app is
    // used again.
    Lark::LarkAppBase* const current = Lark::gAppBase;
    Lark::gAppBase = nullptr;
    EXPECT_TRUE(Lark::EngineEventCallback(&move));
    EXPECT_TRUE(Lark::EngineEventCallback(nullptr));
    Lark::gAppBase = current;
    // An empty queue shows that the move sent without an application was not kept.
    EXPECT_FALSE(app->ProcessEvents(0));
}
