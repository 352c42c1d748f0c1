/*
 * Turns positions, widgets and keys into calls on the widget manager, with passes of the main loop
 * between them so that the level sees the input spread over frames. The presses on widgets and
 * persons, the dialog skip and the bridge repair all end in the coordinate form of Press. The
 * sound helpers work on the fake sound's recorded calls and copies instead.
 */
#include "game/level/LevelInputFixture.h"

#include "framework/ui/graphics/Rect.h"
#include "framework/ui/widgets/Widget.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"

void LevelInputPlay::Press(int32_t x, int32_t y, int32_t code) {
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    widgets.MouseMove(x, y);
    Frame();
    widgets.MouseDown(x, y, code);
    Frame();
    // The release names the button and not the double click: 2 is released as 1, -2 as -1, while 3
    // stays 3.
    const int32_t released = code == 2 ? 1 : (code == -2 ? -1 : code);
    widgets.MouseUp(x, y, released);
}

bool LevelInputPlay::SkipDialog() {
    Lark::CGameBoard* const board = Level();
    for (int32_t press = 0; press < 8 && board->HasGameDialog(); ++press) {
        if (board->skipDialogButton->IsVisible()) {
            Press(*board->skipDialogButton);
        }
        // A round in which the button is not visible still waits here, so the waits add up to at
        // most 8 * 100 = 800 passes. The loop's condition checks the dialog again, so the result
        // of the wait is not needed.
        PlayUntil([board] { return !board->HasGameDialog(); }, 100);
    }
    return !board->HasGameDialog();
}

void LevelInputPlay::Press(const Lark::Widget& widget) {
    Press(widget.GetX() + widget.GetWidth() / 2, widget.GetY() + widget.GetHeight() / 2);
}

void LevelInputPlay::Key(int32_t key) {
    app.GetWidgetManager()->KeyDown(key);
    Frame();
    app.GetWidgetManager()->KeyUp(key);
}

Lark::Point LevelInputPlay::Centre(const CBuilding& building) {
    const Lark::Rect bounds = building.GetLayoutBounds();
    return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
}

size_t LevelInputPlay::Plays(const char* path) const {
    return sound.callsOn("playSample", path).size();
}

void LevelInputPlay::EndSound(const char* path) {
    // A sound with no copy is left alone. The recorded calls that Plays counts stay as they are.
    if (FakeSound* const latest = sound.find(path)) {
        latest->playing = false;
    }
}

bool LevelInputPlay::RepairTheBridge(int32_t limit) {
    CBuilding* const bridge = BuildingOfType("bridge");
    if (bridge == nullptr || bridge->blockedWayPoint == nullptr) {
        return false;
    }
    Press(Centre(*bridge));
    return StepUntil([&] { return bridge->blockedWayPoint->blocked == 0; }, limit);
}

void LevelInputPlay::PressOn(const CPerson& person) {
    Press(static_cast<int32_t>(person.x), static_cast<int32_t>(person.y));
}
