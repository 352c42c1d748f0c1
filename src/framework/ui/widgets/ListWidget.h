#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui/widgets/ScrollListener.h"
#include "framework/ui/widgets/Widget.h"

namespace Lark {

class LarkFont;
class ListListener;
class ScrollbarWidget;

// A vertical list of text lines in one font: the line under the mouse is highlighted, one line
// is selected (by the listener, which hears of clicks), the list scrolls through a linked scroll
// bar and sorts its lines. Lists chained side by side are the columns of one table: adding,
// removing, sorting, selecting, colouring and highlighting act on every list of the chain, and
// the chain scrolls as one. A chain runs from its first list (which has no previous list) along
// the next-list links.
//
// Lists of a chain normally hold the same number of lines; where one is shorter, an operation
// changes it only where it has the line, so no list is read or changed past its end.
//
// Colours: 0 background, 1 outline, 2 text given to new lines, 3 text of the highlighted line,
// 4 selection background, 5 text of the selected line. The font, the scroll bar, the listener
// and the other lists are not owned.
class ListWidget : public Widget, public ScrollListener {
public:
    ListWidget(int32_t id, LarkFont* font, ListListener* listener);

    // The font's height; 0 without a font.
    virtual int32_t GetLineHeight();
    // The line's text (empty past the end) padded with '0' on the left to the minimum sort-key
    // length, with the next list's key appended (or put in front when it sorts first).
    virtual std::u16string GetSortKey(int32_t index);
    // A stable sort of the lines by their keys, compared by UTF-16 code units; every list of the
    // chain is put in the same order. The selected and highlighted indexes stay.
    virtual void Sort(bool ascending);
    // A copy; empty for an index past the end.
    virtual std::u16string GetStringAt(int32_t index);
    // Alphabetically: before the first line that compares greater; otherwise at the end. The
    // other lists of the chain get "-" there. Returns the new line's index.
    virtual int32_t AddLine(const std::u16string& line, bool alphabetical);
    // Nothing for an index past the end.
    virtual void SetLine(int32_t index, const std::u16string& line);
    virtual int32_t GetLineCount();
    // The first line equal to the text (case counts); -1 when none.
    virtual int32_t GetLineIdx(const std::u16string& line);
    virtual void SetColorOfText(const std::u16string& line, const Color& color);
    virtual void SetLineColor(int32_t index, const Color& color);
    // Nothing for -1.
    virtual void RemoveLine(int32_t index);
    virtual void RemoveAll();
    // The widest line plus 16.
    virtual int32_t GetOptimalWidth();
    // The lines' height plus 8.
    virtual int32_t GetOptimalHeight();
    virtual void SetSelect(int32_t index);

    // Without a font, or with lines of no height, only the background and the outline.
    void Draw(Graphics* g) override;
    // Also sets the page size: the lines that fit between the 4-pixel margins.
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    // Brings the next list and then the scroll bar just in front of this list.
    void ZOrderChanged() override;
    void RemovedFromManager(WidgetManager* oldManager) override;
    void MouseLeave() override;
    void MouseMove(int32_t localX, int32_t localY) override;
    void MouseDownButton(int32_t localX, int32_t localY, int32_t button, int32_t clickCount) override;
    // Five lines a turn, however many notches.
    void MouseWheel(int32_t notches) override;
    void ScrollPositionChanged(int32_t scrollId, double value) override;

    // Links the list after this one in the chain; a list already in the chain is not linked
    // again (a chain has no loops).
    void SetNextList(ListWidget* list);
    ListWidget* GetNextList() const { return nextList; }
    ListWidget* GetPrevList() const { return prevList; }
    int32_t GetId() const { return id; }
    LarkFont* GetFont() const { return font; }
    void SetFont(LarkFont* newFont) { font = newFont; }
    ScrollbarWidget* GetScrollbar() const { return scrollbar; }
    void SetScrollbar(ScrollbarWidget* bar) { scrollbar = bar; }
    void SetListener(ListListener* newListener) { listener = newListener; }
    // 0 left, 1 centred, any other value right-aligned.
    void SetJustification(int32_t value) { justification = value; }
    double GetPosition() const { return position; }
    double GetPageSize() const { return pageSize; }
    int32_t GetHiliteIdx() const { return hiliteIdx; }
    int32_t GetSelectIdx() const { return selectIdx; }
    const std::vector<Color>& GetLineColors() const { return lineColors; }
    void SetSortByNextFirst(bool value) { sortByNextFirst = value; }
    void SetDrawOutline(bool value) { drawOutline = value; }
    void SetMinSortKeyLength(int32_t value) { minSortKeyLength = value; }
    // -1 takes the font's height at each use.
    void SetItemHeight(int32_t value) { itemHeight = value; }
    // The highlighted line gets the selection background too.
    void SetHiliteBackground(bool value) { hiliteBackground = value; }
    void SetHandCursorOnHilite(bool value) { handCursorOnHilite = value; }
    // Multiplies the alpha of every colour drawn but the background's.
    void SetOpacity(double value) { opacity = value; }

protected:
    int32_t id;
    LarkFont* font;
    ScrollbarWidget* scrollbar = nullptr;
    int32_t justification = 0;
    std::vector<std::u16string> lines;
    std::vector<Color> lineColors;
    double position = 0;
    double pageSize = 0;
    int32_t hiliteIdx = -1;
    int32_t selectIdx = -1;
    ListListener* listener;
    ListWidget* prevList = nullptr;
    ListWidget* nextList = nullptr;
    bool sortByNextFirst = false;
    bool drawOutline = true;
    int32_t minSortKeyLength = 0;
    int32_t itemHeight;
    bool hiliteBackground = false;
    bool handCursorOnHilite = true;
    double opacity = 1.0;

    // A line's text colour before the opacity: the highlighted line's (3), the selected line's
    // (5, when the colour table has six entries), else the line's own.
    Color LineTextColor(int32_t index);
    // The left edge of a line's text of that width under the justification.
    int32_t LineLeft(int32_t textWidth) const;
    // The height used for drawing and hit testing: the item height, or the line height.
    int32_t ItemHeight();
    ListWidget* FirstInChain();
    bool HasLine(int32_t index) const;

private:
    // Sets the highlighted line of every list of the chain, telling each listener whose index
    // changed.
    void SetChainHilite(int32_t index);
    void SetCursor(int32_t kind);
    void UpdateScrollbarMax();
    // Inserts the line with its colour when the list reaches the index.
    void InsertAt(size_t index, const std::u16string& line, const Color& color);
    // Puts the lines in the order of the indexes; lines the order does not name keep their
    // places after it.
    void Reorder(const std::vector<size_t>& order);
};

}  // namespace Lark
