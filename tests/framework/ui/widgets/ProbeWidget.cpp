/*
 * Records the calls a widget receives as text in a log shared with the test, then runs the test's
 * action where one is set. Overrides go through note(), which puts the probe's name in front, so
 * calls to several probes appear in one sequence. Some also call the base class, and whether that
 * comes before or after the entry decides where anything logged during the base call lands.
 * callsNamed() later picks entries out of such a log by call name.
 */
#include "ProbeWidget.h"

#include <utility>

namespace {

// Gives "(5,10)" for {5, 10}. The text starts as "(", so a size above 1 means a value is already
// there and a comma is due.
std::string arguments(std::initializer_list<int64_t> values) {
    std::string text = "(";
    for (const int64_t value : values) {
        text += (text.size() > 1 ? "," : "") + std::to_string(value);
    }
    return text + ")";
}

}  // namespace

// The position and size belong to the base class, so they are assigned in the body and not in the
// initializer list. The log is kept by reference and must outlive the probe, whose destructor
// still writes to it.
ProbeWidget::ProbeWidget(std::string name, std::vector<std::string>& log, Lark::Rect rect)
    : ownName(std::move(name)), log(log) {
    x = rect.x;
    y = rect.y;
    width = rect.width;
    height = rect.height;
}

ProbeWidget::~ProbeWidget() {
    note("~");
    if (onDeleted) {
        onDeleted();
    }
}

void ProbeWidget::note(const std::string& call) {
    log.push_back(ownName + "." + call);
}

// The base runs first, so whatever it causes to be logged stands before this entry; the action
// comes last.
void ProbeWidget::Update() {
    Widget::Update();
    note("Update");
    if (onUpdate) {
        onUpdate();
    }
}

void ProbeWidget::UpdateF(float fraction) {
    // Cuts the six decimals of to_string to four characters without rounding: 0.25 gives "0.25"
    // and 0.999 gives "0.99".
    note("UpdateF(" + std::to_string(fraction).substr(0, 4) + ")");
}

void ProbeWidget::Draw(Lark::Graphics* /*g*/) {
    note("Draw");
    if (onDraw) {
        onDraw();
    }
}

void ProbeWidget::OnNotify() {
    note("OnNotify");
    if (onNotify) {
        onNotify();
    }
}

void ProbeWidget::AddedToManager(Lark::WidgetManager* newManager) {
    note("AddedToManager");
    Widget::AddedToManager(newManager);
}

// The action runs after the base has handled the removal, so it sees the widget in its removed
// state.
void ProbeWidget::RemovedFromManager(Lark::WidgetManager* oldManager) {
    note("RemovedFromManager");
    Widget::RemovedFromManager(oldManager);
    if (onRemoved) {
        onRemoved();
    }
}

void ProbeWidget::ZOrderChanged() {
    note("ZOrderChanged");
}

void ProbeWidget::DrawOverlay(Lark::Graphics* g) {
    note("DrawOverlay");
    if (onDrawOverlay) {
        onDrawOverlay(g);
    }
}

void ProbeWidget::GotFocus() {
    Widget::GotFocus();
    note("GotFocus");
}

void ProbeWidget::LostFocus() {
    Widget::LostFocus();
    note("LostFocus");
    if (onLostFocus) {
        onLostFocus();
    }
}

// The character is logged as its number, so u'A' appears as "KeyChar(65)".
void ProbeWidget::KeyChar(char16_t character) {
    note("KeyChar" + arguments({character}));
}

// Logged before the base handles the key, unlike the focus calls above, which are logged after it.
void ProbeWidget::KeyDown(int32_t key) {
    note("KeyDown" + arguments({key}));
    Widget::KeyDown(key);
}

void ProbeWidget::KeyUp(int32_t key) {
    note("KeyUp" + arguments({key}));
}

void ProbeWidget::MouseEnter() {
    note("MouseEnter");
    if (onMouseEnter) {
        onMouseEnter();
    }
}

void ProbeWidget::MouseLeave() {
    note("MouseLeave");
}

void ProbeWidget::MouseMove(int32_t x, int32_t y) {
    note("MouseMove" + arguments({x, y}));
}

void ProbeWidget::MouseDownButton(int32_t x, int32_t y, int32_t button, int32_t clickCount) {
    note("MouseDownButton" + arguments({x, y, button, clickCount}));
    if (onMouseDown) {
        onMouseDown();
    }
}

void ProbeWidget::MouseUpButton(int32_t x, int32_t y, int32_t button, int32_t clickCount) {
    note("MouseUpButton" + arguments({x, y, button, clickCount}));
}

void ProbeWidget::MouseUpAt(int32_t x, int32_t y) {
    note("MouseUpAt" + arguments({x, y}));
}

void ProbeWidget::MouseDrag(int32_t x, int32_t y) {
    note("MouseDrag" + arguments({x, y}));
}

void ProbeWidget::MouseWheel(int32_t notches) {
    note("MouseWheel" + arguments({notches}));
}

// Gives the same answer for any point and logs nothing, so hit tests leave no trace in the log.
bool ProbeWidget::AcceptsPoint(int32_t /*x*/, int32_t /*y*/) {
    return acceptsPoint;
}

std::vector<std::string> callsNamed(const std::vector<std::string>& log, std::initializer_list<std::string> calls) {
    std::vector<std::string> found;
    for (const std::string& entry : log) {
        const size_t dot = entry.find('.');
        const size_t open = entry.find('(', dot);
        // For "a.MouseMove(1,2)" the dot is at 1 and the bracket at 11, so 9 characters,
        // "MouseMove", remain. The first dot counts, so a probe's name must not contain one, while
        // dots in arguments do no harm. Without a dot, npos + 1 wraps to 0 and the whole entry is
        // compared.
        const std::string call = entry.substr(dot + 1, open == std::string::npos ? std::string::npos : open - dot - 1);
        for (const std::string& wanted : calls) {
            if (call == wanted) {
                found.push_back(entry);
                // Stops at the first match, so a name given twice does not add the entry twice.
                break;
            }
        }
    }
    return found;
}
