#pragma once

#include <cstdint>

namespace Lark {

// A mouse event as the application records it while a play-through is recorded: the widget
// manager's update count when the event was handled and the mouse position given to the
// manager. The three kinds below carry the same position and button code the manager received.
class CRecordEvent {
public:
    CRecordEvent(uint32_t updateCount, int32_t x, int32_t y) : updateCount(updateCount), x(x), y(y) {}
    virtual ~CRecordEvent() = default;

    // 0 mouse down, 2 mouse move, 3 mouse up.
    virtual int32_t GetType() const = 0;

    uint32_t GetUpdateCount() const { return updateCount; }
    int32_t GetX() const { return x; }
    int32_t GetY() const { return y; }

private:
    uint32_t updateCount;
    int32_t x;
    int32_t y;
};

// Button codes: 1 left, -1 right, 3 middle, 2 left double click, -2 right double click.
class CMouseDownRecorEvent : public CRecordEvent {
public:
    CMouseDownRecorEvent(uint32_t updateCount, int32_t x, int32_t y, int32_t buttonCode)
        : CRecordEvent(updateCount, x, y), buttonCode(buttonCode) {}
    int32_t GetType() const override { return 0; }
    int32_t GetButtonCode() const { return buttonCode; }

private:
    int32_t buttonCode;
};

class CMouseMoveRecorEvent : public CRecordEvent {
public:
    CMouseMoveRecorEvent(uint32_t updateCount, int32_t x, int32_t y) : CRecordEvent(updateCount, x, y) {}
    int32_t GetType() const override { return 2; }
};

// Button codes: 1 left, -1 right, 3 middle.
class CMouseUpRecorEvent : public CRecordEvent {
public:
    CMouseUpRecorEvent(uint32_t updateCount, int32_t x, int32_t y, int32_t buttonCode)
        : CRecordEvent(updateCount, x, y), buttonCode(buttonCode) {}
    int32_t GetType() const override { return 3; }
    int32_t GetButtonCode() const { return buttonCode; }

private:
    int32_t buttonCode;
};

}  // namespace Lark
