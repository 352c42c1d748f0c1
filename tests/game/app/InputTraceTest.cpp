#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/KEngineEvent.h"
#include "game/app/InputTrace.h"
#include "support/CapturingLogSink.h"

namespace {

KEngineEvent TracedEvent(int32_t type, int32_t button = 0, int32_t x = 0, int32_t y = 0, int32_t keyCode = 100) {
    KEngineEvent event;
    event.type = type;
    event.button = button;
    event.x = x;
    event.y = y;
    event.keyCode = keyCode;
    return event;
}

}  // namespace

// Presses and releases of buttons and keys are said as the window hands them over, with the count of
// updates; motion and the rest are not. The first frame presented after an update that followed
// input (motion too: a level finds what lies under the pointer in its updates) is said once: not a
// frame drawn before that update, nor one whose update came before later input.
TEST(InputTrace, SaysPressesAndReleasesAndTheFirstFrameAfterAnUpdateThatFollowedThem) {
    namespace Type = KEngineEventType;
    CapturingLogSink log;
    Lark::InputTrace trace;
    trace.Received(TracedEvent(Type::wheel), 1);
    trace.Updated();
    trace.Presented();
    EXPECT_EQ(log.lines(), std::vector<std::string>{}) << "no input of note yet";
    trace.Received(TracedEvent(Type::mouseMove, 0, 5, 6), 1);
    trace.Presented();
    EXPECT_EQ(log.lines(), std::vector<std::string>{}) << "a motion no update has seen yet";
    trace.Updated();
    trace.Presented();
    trace.Presented();
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Frame: presented after input"}) << "after a motion";
    log.clear();

    trace.Received(TracedEvent(Type::buttonDown, 1, 330, 560), 7);
    trace.Presented();
    trace.Received(TracedEvent(Type::buttonUp, 1, 330, 560), 7);
    trace.Updated();
    trace.Received(TracedEvent(Type::keyDown, 0, 0, 0, 62), 8);
    trace.Presented();
    trace.Updated();
    trace.Presented();
    trace.Updated();
    trace.Presented();
    trace.Received(TracedEvent(Type::doubleClick, 2, 10, 20), 9);
    trace.Received(TracedEvent(Type::keyUp, 0, 0, 0, 62), 9);
    trace.Updated();
    trace.Presented();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                                   "Input: button 1 down at (330, 560) at update 7",
                                   "Input: button 1 up at (330, 560) at update 7",
                                   "Input: key down (62) at update 8",
                                   "Frame: presented after input",
                                   "Input: button 2 down at (10, 20), a double click, at update 9",
                                   "Input: key up (62) at update 9",
                                   "Frame: presented after input",
                           }));
}
