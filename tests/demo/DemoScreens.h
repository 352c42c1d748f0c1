#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameReplay.h"
#include "framework/ui/graphics/Rect.h"
#include "game/app/CGameApp.h"
#include "game/scenes/CParticleDevice.h"
#include "support/AppEnvironment.h"
#include "support/MainLoopPlay.h"
#include "support/RecordingGraphic.h"

namespace Lark {
class CGameBoard;
class CMyButton;
class CUserProfile;
class Dialog;
class Widget;
}  // namespace Lark

// The demo's screens in the game as a player meets them, for checks of what each screen shows:
// the application over a copy of the demo's program folder, pictures loaded with their own pixels,
// each frame drawn through the recording back end and replayed into pixels (FrameReplay). The
// visits bring each screen up and hand it to a check, with the controls the screen added: a
// dialog's own controls, or a board's.
class DemoScreens : public testing::Test, protected AppEnvironment {
public:
    // The inner rectangle lies wholly in the outer one.
    static bool Inside(const Lark::Rect& inner, const Lark::Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    }

protected:
    DemoScreens();
    ~DemoScreens() override;

    using Check = std::function<void(const std::string& screen)>;

    // Each game dialog fully shown over the town: the difficulty, the options from the town, from a
    // level and from level 0, the players, the name prompt with the name it offers and with a name
    // that exists, deleting a player, the purchase and the level won with 0 to 3 stars.
    void VisitGameDialogs(const Check& check);
    // The main menu; the town with the store tutorial talking, with the store out under the
    // pointer, and alone; the level select with results; the trophy room; the credits with their
    // lines risen into the screen.
    void VisitMenuScreens(const Check& check);
    // The level started by a player whose current level it is, in hard mode: false when it does not
    // load. The first check sees its loading screen (with a tip from level 1 on), the second the
    // level with its opening dialog.
    bool VisitLevel(int32_t level, const Check& loading, const Check& started);

    Lark::CUserProfile& Player(int32_t level);
    Lark::CGameBoard* Level();
    // Passes of the main loop, drawing only the last.
    void Passes(int32_t count);
    // Updates without drawing until the check holds, at most limit; false when it never does.
    template <typename Holds>
    bool UpdateUntil(Holds holds, int32_t limit) {
        for (int32_t pass = 0; pass < limit && !holds(); ++pass) {
            PlayMainLoopUpdate(app);
        }
        return holds();
    }
    // The board as the board switch makes it, shown once it has loaded and faded in.
    void OpenBoard(const std::string& path);

    // The whole frame drawn now, replayed over the region.
    std::vector<FrameReplay::Glyph> DrawnGlyphs(FrameReplay& replay);
    // What the widget draws by itself at its place on the screen: its glyphs (a dialog's own texts,
    // a button's label).
    std::vector<FrameReplay::Glyph> GlyphsOf(Lark::Widget& widget);
    // The same replayed by the given replay, which keeps the widget's pixels.
    std::vector<FrameReplay::Glyph> GlyphsOf(Lark::Widget& widget, FrameReplay& replay);
    // The controls shown on the screen: the visible buttons, sliders, check boxes, edit boxes,
    // lists and scroll bars of the tree.
    std::vector<Lark::Widget*> ShownControls();
    // The shown buttons with a label.
    std::vector<Lark::CMyButton*> LabelledButtons();

    static Lark::Rect RectOf(const Lark::Widget& widget);

    // The dialog the check sees (null on a board) and the controls its screen added.
    Lark::Dialog* dialog = nullptr;
    std::vector<Lark::Widget*> layer;

    RecordingGraphic::RealPixels realPixels;
    // Outlives the application, which draws particles into it.
    Lark::CParticleDevice device{1024, 768, nullptr};
    Lark::CGameApp app;

private:
    // Shows a dialog through show, in its slot, lets it fade in and hands it to the check with the
    // controls it added.
    void VisitDialog(const std::string& screen, int32_t slot, const std::function<void()>& show, const Check& check,
                     int32_t passes = 60);
    void VisitBoard(const std::string& screen, const Check& check);

    bool previousSplashesPending;
};
