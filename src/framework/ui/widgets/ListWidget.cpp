/*
 * Keeps the text and colours of a scrolling list and carries changes to rows over to every list
 * chained to it, so that the chain behaves as one table. Such operations start at FirstInChain and
 * follow nextList, whichever column they were called on. A mouse move turns a pixel into a line
 * index by way of position, and a click then uses that highlighted index. The scroll bar receives
 * the line count and the page size from here and owns the scrolling value; position only follows
 * what ScrollPositionChanged reports. A bar linked late learns neither figure until the next added
 * or removed line or Resize.
 */
#include "framework/ui/widgets/ListWidget.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "framework/app/LarkAppBase.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/widgets/ListListener.h"
#include "framework/ui/widgets/ScrollbarWidget.h"

namespace Lark {

namespace {

// The place in this table is the index handed to GetColor, so the order must stay. The sixth entry
// is also what lets LineTextColor give the selected line its own colour.
constexpr std::array<ColorRGB, 6> kListColors = {{
        {255, 255, 255},  // background
        {255, 255, 255},  // outline
        {0, 0, 0},        // text given to new lines
        {0, 192, 0},      // text of the highlighted line
        {0, 0, 128},      // selection background
        {255, 255, 255},  // text of the selected line
}};

// The lines a turn of the wheel scrolls.
constexpr double kWheelLines = 5;

}  // namespace

// The item height is taken from the font once, here, so a later SetFont leaves the row height as
// it was. Without a font it becomes -1, and ItemHeight then asks the current font at each use.
ListWidget::ListWidget(int32_t id, LarkFont* font, ListListener* listener)
    : id(id), font(font), listener(listener), itemHeight(font != nullptr ? font->GetHeight() : -1) {
    colors.assign(kListColors.begin(), kListColors.end());
}

int32_t ListWidget::GetLineHeight() {
    return font != nullptr ? font->GetHeight() : 0;
}

int32_t ListWidget::ItemHeight() {
    return itemHeight == -1 ? GetLineHeight() : itemHeight;
}

// Ends because SetNextList never lets a chain close into a loop.
ListWidget* ListWidget::FirstInChain() {
    ListWidget* first = this;
    while (first->prevList != nullptr) {
        first = first->prevList;
    }
    return first;
}

// Null passes the membership test and so just cuts the chain after this list. With A-B-C,
// A.SetNextList(D) leaves B-C as a chain of its own and brings in D together with the lists that
// follow it.
void ListWidget::SetNextList(ListWidget* list) {
    for (ListWidget* member = FirstInChain(); member != nullptr; member = member->nextList) {
        if (member == list) {
            return;
        }
    }
    // The list's former predecessor has to let go, or two lists would lead forward into the same
    // one.
    if (list != nullptr && list->prevList != nullptr) {
        list->prevList->nextList = nullptr;
    }
    if (nextList != nullptr) {
        nextList->prevList = nullptr;
    }
    nextList = list;
    if (list != nullptr) {
        list->prevList = this;
    }
}

bool ListWidget::HasLine(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < lines.size();
}

int32_t ListWidget::GetLineCount() {
    return static_cast<int32_t>(lines.size());
}

std::u16string ListWidget::GetStringAt(int32_t index) {
    return HasLine(index) ? lines[static_cast<size_t>(index)] : std::u16string();
}

// Changes this column only; the other lists keep their text in that row.
void ListWidget::SetLine(int32_t index, const std::u16string& line) {
    if (HasLine(index)) {
        lines[static_cast<size_t>(index)] = line;
    }
    MarkDirty();
}

int32_t ListWidget::GetLineIdx(const std::u16string& line) {
    const auto found = std::find(lines.begin(), lines.end(), line);
    return found != lines.end() ? static_cast<int32_t>(found - lines.begin()) : -1;
}

// Only this list's own bar is told. A lower maximum can make the bar clamp its value and call back
// through its listener: with a page of 10 and a value of 90, going from 100 lines to 50 moves the
// value to 40.
void ListWidget::UpdateScrollbarMax() {
    if (scrollbar != nullptr) {
        scrollbar->SetMaxValue(GetLineCount());
    }
}

// Text and colour go in at the same index so that they stay paired; the minimum covers a colour
// vector shorter than the lines. An index equal to the line count appends, and a greater one
// inserts nothing.
void ListWidget::InsertAt(size_t index, const std::u16string& line, const Color& color) {
    if (index <= lines.size()) {
        lines.insert(lines.begin() + static_cast<ptrdiff_t>(index), line);
        lineColors.insert(lineColors.begin() + static_cast<ptrdiff_t>(std::min(index, lineColors.size())), color);
    }
    MarkDirty();
}

int32_t ListWidget::AddLine(const std::u16string& line, bool alphabetical) {
    const Color color = GetColor(2);
    auto at = lines.end();
    // Expects lines that are already in order. The test is for strictly greater, so a new line
    // lands after its equals: adding "c" to "a", "c", "d" returns index 2.
    if (alphabetical) {
        at = std::find_if(lines.begin(), lines.end(), [&](const std::u16string& other) { return other > line; });
    }
    // This and the index are worked out before the loop, because the insertion into this list's
    // lines invalidates the iterator.
    const bool appended = at == lines.end();
    const size_t index = static_cast<size_t>(at - lines.begin());
    for (ListWidget* member = FirstInChain(); member != nullptr; member = member->nextList) {
        // Appended lines go to the end of each list, even a shorter one.
        const size_t memberIndex = appended ? member->lines.size() : index;
        member->InsertAt(memberIndex, member == this ? line : u"-", color);
    }
    UpdateScrollbarMax();
    return static_cast<int32_t>(index);
}

// GetLineIdx answers -1 for text it doesn't find, so its result can be passed straight in.
void ListWidget::RemoveLine(int32_t index) {
    if (index == -1) {
        return;
    }
    for (ListWidget* member = FirstInChain(); member != nullptr; member = member->nextList) {
        if (member->HasLine(index)) {
            member->lines.erase(member->lines.begin() + index);
        }
        // Checked apart from the text, as the two vectors may differ in length.
        if (index >= 0 && static_cast<size_t>(index) < member->lineColors.size()) {
            member->lineColors.erase(member->lineColors.begin() + index);
        }
        member->MarkDirty();
    }
    UpdateScrollbarMax();
}

// The indexes are reset along with the lines, without a ListHighlightChanged call. The new maximum
// of 0 also brings the bar's value back to 0.
void ListWidget::RemoveAll() {
    for (ListWidget* member = FirstInChain(); member != nullptr; member = member->nextList) {
        member->lines.clear();
        member->lineColors.clear();
        member->selectIdx = -1;
        member->hiliteIdx = -1;
        member->MarkDirty();
    }
    UpdateScrollbarMax();
}

// The index is stored unchecked: one that matches no row, such as -1, simply leaves nothing drawn
// as selected.
void ListWidget::SetSelect(int32_t index) {
    for (ListWidget* member = FirstInChain(); member != nullptr; member = member->nextList) {
        member->selectIdx = index;
        member->MarkDirty();
    }
}

void ListWidget::SetLineColor(int32_t index, const Color& color) {
    if (!HasLine(index)) {
        return;
    }
    for (ListWidget* member = FirstInChain(); member != nullptr; member = member->nextList) {
        if (static_cast<size_t>(index) < member->lineColors.size()) {
            member->lineColors[static_cast<size_t>(index)] = color;
        }
        member->MarkDirty();
    }
}

// Colours the first matching row only. Text that isn't found gives -1, which SetLineColor ignores.
void ListWidget::SetColorOfText(const std::u16string& line, const Color& color) {
    SetLineColor(GetLineIdx(line), color);
}

int32_t ListWidget::GetOptimalWidth() {
    int32_t widest = 0;
    if (font != nullptr) {
        for (const std::u16string& line : lines) {
            widest = std::max(widest, font->StringWidth(line));
        }
    }
    return widest + 16;
}

// The 8 is the 4-pixel margin above and below: 10 lines of 14 pixels need 148, and Resize to that
// height gives a page of exactly 10.
int32_t ListWidget::GetOptimalHeight() {
    return ItemHeight() * GetLineCount() + 8;
}

// The key gathers this list and those after it, never those before it. Padding makes numbers
// compare by value: with a minimum of 3, "7" becomes "007" and sorts before "012", while unpadded
// it would come after "12".
std::u16string ListWidget::GetSortKey(int32_t index) {
    std::u16string key = GetStringAt(index);
    // Compared as signed numbers, so a negative minimum pads nothing.
    if (static_cast<int64_t>(key.size()) < minSortKeyLength) {
        key.insert(0, static_cast<size_t>(minSortKeyLength) - key.size(), u'0');
    }
    if (nextList != nullptr) {
        const std::u16string nextKey = nextList->GetSortKey(index);
        key = sortByNextFirst ? nextKey + key : key + nextKey;
    }
    return key;
}

// Keys are built once, before any list is rearranged, since they read the lines of the following
// lists. Descending order swaps the operands instead of reversing the result, which keeps equal
// keys in their old order there too.
void ListWidget::Sort(bool ascending) {
    const size_t count = lines.size();
    std::vector<std::u16string> keys(count);
    for (size_t index = 0; index < count; ++index) {
        keys[index] = GetSortKey(static_cast<int32_t>(index));
    }
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    // Equal keys keep their order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return ascending ? keys[a] < keys[b] : keys[b] < keys[a]; });
    for (ListWidget* member = FirstInChain(); member != nullptr; member = member->nextList) {
        member->Reorder(order);
    }
}

// Each entry of the order names the old index that moves to that place: "c", "a", "b" with the
// order 1, 2, 0 becomes "a", "b", "c". No index may occur twice, because the strings are moved out
// of the old vector.
void ListWidget::Reorder(const std::vector<size_t>& order) {
    std::vector<std::u16string> sortedLines;
    std::vector<Color> sortedColors;
    sortedLines.reserve(lines.size());
    sortedColors.reserve(lineColors.size());
    for (const size_t from : order) {
        if (from < lines.size()) {
            sortedLines.push_back(std::move(lines[from]));
        }
        if (from < lineColors.size()) {
            sortedColors.push_back(lineColors[from]);
        }
    }
    // A list longer than the one that was sorted has rows the order doesn't mention; without this
    // they would be lost.
    for (size_t from = order.size(); from < lines.size(); ++from) {
        sortedLines.push_back(std::move(lines[from]));
    }
    for (size_t from = order.size(); from < lineColors.size(); ++from) {
        sortedColors.push_back(lineColors[from]);
    }
    lines = std::move(sortedLines);
    lineColors = std::move(sortedColors);
    MarkDirty();
}

void ListWidget::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    Widget::Resize(newX, newY, newWidth, newHeight);
    const int32_t lineHeight = ItemHeight();
    // The page may be fractional: a height of 100 with 16-pixel lines gives 92 / 16 = 5.75. Where
    // no more than one line fits, it is 1.
    pageSize = lineHeight > 0 && height > lineHeight + 8 ? (height - 8) / static_cast<double>(lineHeight) : 1;
    if (scrollbar != nullptr) {
        scrollbar->SetPageSize(pageSize);
    }
}

// Passed on to the following lists only, so the bar has to report to the first list for the whole
// chain to scroll.
void ListWidget::ScrollPositionChanged(int32_t scrollId, double value) {
    if (nextList != nullptr) {
        nextList->ScrollPositionChanged(scrollId, value);
    }
    position = value;
    MarkDirty();
}

void ListWidget::ZOrderChanged() {
    // The columns and the bar of a table stay together, in front of its first column.
    if (parent == nullptr) {
        return;
    }
    if (nextList != nullptr) {
        parent->MoveInFront(nextList, this);
    }
    if (scrollbar != nullptr) {
        parent->MoveInFront(scrollbar, this);
    }
}

void ListWidget::RemovedFromManager(WidgetManager* oldManager) {
    Widget::RemovedFromManager(oldManager);
    if (listener != nullptr) {
        listener->ListClosed(id);
    }
}

void ListWidget::SetCursor(int32_t kind) {
    if (gAppBase != nullptr) {
        gAppBase->SetCursor(kind);
    }
}

// The new index is stored before the listener is called, so a listener that asks this member for
// its highlight gets the new one. Members further along still hold the old one at that moment.
void ListWidget::SetChainHilite(int32_t index) {
    for (ListWidget* member = FirstInChain(); member != nullptr; member = member->nextList) {
        const int32_t old = member->hiliteIdx;
        member->hiliteIdx = index;
        if (old != index && member->listener != nullptr) {
            member->listener->ListHighlightChanged(member->id, old, index);
        }
        member->MarkDirty();
    }
}

void ListWidget::MouseMove(int32_t /*localX*/, int32_t localY) {
    const int32_t lineHeight = ItemHeight();
    int32_t line = -1;
    if (lineHeight > 0) {
        // Cut toward zero: the margin above the first line belongs to it.
        const double at = (localY - 4) / static_cast<double>(lineHeight) + position;
        if (at > -1 && at < GetLineCount()) {
            line = static_cast<int32_t>(at);
        }
    }
    if (line != hiliteIdx) {
        SetChainHilite(line);
    }
    SetCursor(hiliteIdx != -1 && handCursorOnHilite ? 1 : 0);
}

void ListWidget::MouseLeave() {
    for (ListWidget* member = FirstInChain(); member != nullptr; member = member->nextList) {
        const int32_t old = member->hiliteIdx;
        if (old != -1) {
            member->hiliteIdx = -1;
            if (member->listener != nullptr) {
                member->listener->ListHighlightChanged(member->id, old, -1);
            }
        }
        member->MarkDirty();
    }
    SetCursor(0);
}

// Relies on an earlier MouseMove having set the highlight; the click's own coordinates are not
// used. The selection doesn't change here: a listener that wants it to calls SetSelect.
void ListWidget::MouseDownButton(int32_t /*localX*/, int32_t /*localY*/, int32_t /*button*/, int32_t clickCount) {
    if (hiliteIdx != -1 && listener != nullptr) {
        listener->ListClicked(id, hiliteIdx, clickCount);
    }
}

void ListWidget::MouseWheel(int32_t notches) {
    if (scrollbar == nullptr || notches == 0) {
        return;
    }
    // SetValue clamps the result and reports it, so position isn't touched here. Positive notches
    // go towards the top: from 3 the value would be -2 and ends at 0.
    scrollbar->SetValue(scrollbar->GetValue() + (notches > 0 ? -kWheelLines : kWheelLines));
}

}  // namespace Lark
