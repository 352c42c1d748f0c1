#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/ui/widgets/Widget.h"

// A widget for the tree's tests: it writes each call it receives into a shared log as
// "<name>.<call>" (with its arguments where it has any) and runs the test's action inside the
// calls that have one, so that a test can change the tree while a walk is in progress.
class ProbeWidget : public Lark::Widget {
public:
    ProbeWidget(std::string name, std::vector<std::string>& log, Lark::Rect rect = Lark::Rect{});
    // Logs "<name>.~" while still a ProbeWidget.
    ~ProbeWidget() override;

    const std::string& name() const { return ownName; }
    // Clears the dirty flag, as a draw would.
    void clean() { dirty = false; }
    void setDown(bool down) { isDown = down; }

    bool acceptsPoint = true;
    // Run after the call has been logged.
    std::function<void()> onUpdate;
    std::function<void()> onDraw;
    std::function<void()> onNotify;
    std::function<void()> onMouseEnter;
    std::function<void()> onMouseDown;
    std::function<void()> onRemoved;
    std::function<void()> onLostFocus;
    std::function<void(Lark::Graphics*)> onDrawOverlay;
    // Run by the destructor.
    std::function<void()> onDeleted;

    void Update() override;
    void UpdateF(float fraction) override;
    void Draw(Lark::Graphics* g) override;
    void OnNotify() override;
    void AddedToManager(Lark::WidgetManager* newManager) override;
    void RemovedFromManager(Lark::WidgetManager* oldManager) override;
    void ZOrderChanged() override;
    void DrawOverlay(Lark::Graphics* g) override;
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(char16_t character) override;
    void KeyDown(int32_t key) override;
    void KeyUp(int32_t key) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int32_t x, int32_t y) override;
    void MouseDownButton(int32_t x, int32_t y, int32_t button, int32_t clickCount) override;
    void MouseUpButton(int32_t x, int32_t y, int32_t button, int32_t clickCount) override;
    void MouseUpAt(int32_t x, int32_t y) override;
    void MouseDrag(int32_t x, int32_t y) override;
    void MouseWheel(int32_t notches) override;
    bool AcceptsPoint(int32_t x, int32_t y) override;

private:
    void note(const std::string& call);

    std::string ownName;
    std::vector<std::string>& log;
};

// The entries of the log that end in one of the calls (the part after the dot, without
// arguments), in order.
std::vector<std::string> callsNamed(const std::vector<std::string>& log, std::initializer_list<std::string> calls);
