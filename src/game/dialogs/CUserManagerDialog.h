#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/ui/widgets/ListListener.h"
#include "framework/ui/widgets/ScrollListener.h"
#include "game/app/CGameApp.h"
#include "game/dialogs/CFadingGameDialog.h"

namespace Lark {

class CMyButton;
class CMyListWidget;
class CScrollbarWidget;
class LarkImage;
class ListWidget;

// The list of players, to choose, create or delete one: the players' names in alphabetical order
// with the active player's line selected, a scroll bar beside them, and the choose, new and delete
// buttons under them. Choose makes the selected player the active one and closes the dialog; new
// opens the create-user dialog and delete asks about the selected player in the delete-user
// dialog. While another dialog is open over it the user manager fades away, and it comes back
// when that dialog has gone. Acts on release.
class CUserManagerDialog : public CFadingGameDialog, public ListListener, public ScrollListener {
public:
    static constexpr int32_t kSlot = CGameApp::UserManager;
    static constexpr int32_t kChooseButtonId = 1;
    static constexpr int32_t kNewButtonId = 2;
    static constexpr int32_t kDeleteButtonId = 3;
    static constexpr int32_t kListId = 1;
    static constexpr int32_t kScrollbarId = 1;
    // From the dialog's top to the top of each button.
    static constexpr int32_t kChooseButtonTop = 279;
    static constexpr int32_t kNewButtonTop = 334;
    static constexpr int32_t kDeleteButtonTop = 389;
    // The list's place in the dialog, and the scroll bar's, whose left edge lies this far left of
    // the dialog's right edge.
    static constexpr int32_t kListLeft = 27;
    static constexpr int32_t kListTop = 56;
    static constexpr int32_t kListWidth = 227;
    static constexpr int32_t kListHeight = 204;
    static constexpr int32_t kScrollbarFromRight = 52;
    static constexpr int32_t kScrollbarTop = 55;
    static constexpr int32_t kScrollbarHeight = 210;
    // The lines shown above the active player's line when the list scrolls to it.
    static constexpr int32_t kLinesAboveActive = 4;

    // The picture is the dialog's box, not owned.
    explicit CUserManagerDialog(LarkImage* picture);
    // The buttons, the list and the scroll bar go with it, in that order.
    ~CUserManagerDialog() override;
    CUserManagerDialog(const CUserManagerDialog&) = delete;
    CUserManagerDialog& operator=(const CUserManagerDialog&) = delete;

    // The line of the name in the list: the first equal to it, else the first equal to it when
    // case is ignored; -1 when none.
    static int32_t FindLine(ListWidget& list, std::u16string_view name);

    // Fills the list anew with the players' names in alphabetical order, selects the active
    // player's line (none without an active player) and scrolls so that it shows with some lines
    // above it.
    void RefreshList();

    // The dialog's own, then the buttons, the list and the scroll bar join the manager, and the
    // list is filled.
    void AddedToManager(WidgetManager* newManager) override;
    // Only while the window is active: one step of the fade, or, once open, the alpha falling 2
    // a second while another dialog is open and rising as much otherwise; everything of the dialog
    // takes the alpha.
    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    // With the click sound; none while closing.
    void ButtonClicked(int32_t id) override;
    void ButtonMouseEnter(int32_t id) override;
    // A single click selects the line.
    void ListClicked(int32_t id, int32_t lineIndex, int32_t clickCount) override;
    // The list scrolls with the bar.
    void ScrollPositionChanged(int32_t id, double value) override;

    float GetAlpha() const { return alpha; }
    CMyButton* GetChooseButton() const { return chooseButton.get(); }
    CMyButton* GetNewButton() const { return newButton.get(); }
    CMyButton* GetDeleteButton() const { return deleteButton.get(); }
    CMyListWidget* GetList() const { return list.get(); }
    CScrollbarWidget* GetScrollbar() const { return scrollbar.get(); }

private:
    void FadeOutEnded() override;
    // Adds every player's name, selects the active one's line and scrolls to it.
    void FillList();
    void DrawTitle(Graphics* g);

    LarkImage* picture;
    std::unique_ptr<CMyButton> chooseButton;
    std::unique_ptr<CMyButton> newButton;
    std::unique_ptr<CMyButton> deleteButton;
    std::unique_ptr<CMyListWidget> list;
    std::unique_ptr<CScrollbarWidget> scrollbar;
    float alpha = 0;
};

}  // namespace Lark
