/*
 * Checks tables made of chained list widgets, where adding, removing, selecting, highlighting or
 * sorting through one list also changes the rows of its neighbours. The fixture links two lists,
 * ties the first to a scroll bar and puts the three into a manager. Mouse tests mostly send screen
 * positions to the manager and read the outcome from the lists, the bar and the cursors the app
 * recorded. Both lists report to one log of strings, so a test can compare the text and the order
 * of the calls at once.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/FixedAdvanceFont.h"
#include "framework/ui/widgets/ListListener.h"
#include "framework/ui/widgets/ListWidget.h"
#include "framework/ui/widgets/ScrollbarWidget.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "support/RecordingApp.h"
#include "support/ShownText.h"

using Lark::ListWidget;

namespace {

using Names = std::vector<std::string>;

class ListLog : public Lark::ListListener {
public:
    Names calls;
    void ListClicked(int32_t id, int32_t line, int32_t clickCount) override {
        calls.push_back("Clicked " + std::to_string(id) + " " + std::to_string(line) + " " +
                        std::to_string(clickCount));
    }
    void ListClosed(int32_t id) override { calls.push_back("Closed " + std::to_string(id)); }
    void ListHighlightChanged(int32_t id, int32_t oldIndex, int32_t newIndex) override {
        calls.push_back("Hilite " + std::to_string(id) + " " + std::to_string(oldIndex) + " " +
                        std::to_string(newIndex));
    }
};

// Two chained lists of 100 x 88 (lines of 16, so 5 to a page) side by side at (0, 0) and
// (100, 0), the first with a scroll bar.
class ListWidgetTest : public ::testing::Test {
protected:
    ListWidgetTest() {
        manager.Resize(Lark::Rect{0, 0, 1024, 768}, Lark::Rect{0, 0, 1024, 768});
        first.SetNextList(&second);
        first.SetScrollbar(&bar);
        // The bar is built with no listener, so this is the link that lets its value move the
        // list; SetScrollbar above is the other direction, from list to bar.
        bar.SetListener(&first);
        bar.ResizeScrollbar(200, 0, 20, 88);
        first.Resize(0, 0, 100, 88);
        second.Resize(100, 0, 100, 88);
        manager.AddWidget(&first);
        manager.AddWidget(&second);
        manager.AddWidget(&bar);
    }
    // The lists and the bar are members declared after the manager, so they are destroyed before
    // it and have to leave it while they still exist.
    ~ListWidgetTest() override { manager.RemoveAllWidgets(false, false); }

    // Joins the lines with commas, so one comparison covers their number, text and order; an empty
    // list gives an empty string.
    static std::string lines(ListWidget& list) {
        std::string text;
        for (int32_t i = 0; i < list.GetLineCount(); ++i) {
            text += (i == 0 ? "" : ",") + shownText(list.GetStringAt(i));
        }
        return text;
    }

    // Declaration order matters: the lists hold pointers to the font and the log, and the manager
    // one to the app, so what is pointed to comes first and is destroyed last.
    RecordingApp app;
    Lark::WidgetManager manager{&app};
    FixedAdvanceFont font;
    ListLog log;
    ListWidget first{1, &font, &log};
    ListWidget second{2, &font, &log};
    Lark::ScrollbarWidget bar{9, nullptr};
};

}  // namespace

TEST_F(ListWidgetTest, AlphabeticalLinesGoInCodeUnitOrder) {
    for (const char16_t* line : {u"beta", u"alpha", u"Zulu", u"al", u"gamma"}) {
        first.AddLine(line, true);
    }
    // Capitals have lower code units than small letters, so "Zulu" leads, and "al" precedes
    // "alpha" because it is a prefix of it.
    EXPECT_EQ(lines(first), "Zulu,al,alpha,beta,gamma");
    EXPECT_EQ(lines(second), "-,-,-,-,-");
    EXPECT_EQ(first.AddLine(u"last", false), 5);
    EXPECT_EQ(first.GetLineIdx(u"alpha"), 2);
    EXPECT_EQ(first.GetLineIdx(u"Alpha"), -1);
    EXPECT_EQ(bar.GetMaxValue(), 6);
}

TEST_F(ListWidgetTest, AChainAddsAndRemovesLinesTogether) {
    second.AddLine(u"x", false);
    second.AddLine(u"y", false);
    EXPECT_EQ(lines(first), "-,-");
    first.SetLine(0, u"a");
    // Removing row 0 takes "a" from the first list and "x" from the second, which leaves the
    // filler "-" beside "y".
    first.RemoveLine(0);
    EXPECT_EQ(lines(first), "-");
    EXPECT_EQ(lines(second), "y");
    // Indexes outside the list, negative or past the end, remove nothing.
    second.RemoveLine(-1);
    second.RemoveLine(5);
    EXPECT_EQ(lines(second), "y");
    first.SetSelect(0);
    EXPECT_EQ(second.GetSelectIdx(), 0);
    first.RemoveAll();
    EXPECT_EQ(second.GetLineCount(), 0);
    EXPECT_EQ(second.GetSelectIdx(), -1);
}

TEST_F(ListWidgetTest, ListsOfDifferentLengthsChangeOnlyWhereALineExists) {
    // The third list joins the chain after lines were added: it is shorter than the others.
    first.AddLine(u"b", false);
    first.AddLine(u"a", false);
    first.AddLine(u"c", false);
    ListWidget third(3, &font, nullptr);
    second.SetNextList(&third);
    third.AddLine(u"only", false);  // the others get "-" at their ends
    EXPECT_EQ(lines(first), "b,a,c,-");
    EXPECT_EQ(lines(third), "only");
    // The sorted insert stops before the first greater line: "b" and "a" are not greater than "bb"
    // but "c" is, so the row becomes 2.
    first.AddLine(u"bb", true);  // at 2: past the third list's end
    EXPECT_EQ(lines(third), "only");
    first.SetLineColor(3, Lark::Color(1, 2, 3));
    // Row 3 is "c" by now, as "bb" pushed it down by one. The third list has only row 0, so
    // neither the colour nor the removal touches it.
    first.RemoveLine(3);
    EXPECT_EQ(lines(third), "only");
    first.Sort(true);
    EXPECT_EQ(lines(first), "-,a,b,bb");
    EXPECT_EQ(lines(third), "only");
    EXPECT_EQ(third.GetStringAt(4), u"");
    // The third list is a local and is destroyed before the fixture's lists, so it is unlinked
    // here; the call clears its link back as well.
    second.SetNextList(nullptr);
    EXPECT_EQ(third.GetPrevList(), nullptr);
}

TEST_F(ListWidgetTest, ChainsHaveNoLoops) {
    // The first list already leads to the second, so this link would close a ring and is refused.
    // Linking a list to itself is refused too and leaves the existing link in place.
    second.SetNextList(&first);
    EXPECT_EQ(second.GetNextList(), nullptr);
    first.SetNextList(&first);
    EXPECT_EQ(first.GetNextList(), &second);
}

TEST_F(ListWidgetTest, SortingReordersTheWholeChainStably) {
    const char16_t* names[] = {u"7", u"12", u"7", u"3"};
    const char16_t* tags[] = {u"a", u"b", u"c", u"d"};
    for (size_t i = 0; i < 4; ++i) {
        first.AddLine(names[i], false);
        // The add above has already given the second list a filler line at this row, so the tag
        // replaces it instead of adding another row.
        second.SetLine(static_cast<int32_t>(i), tags[i]);
    }
    first.SetLineColor(1, Lark::Color(9, 9, 9));
    first.SetSelect(1);
    first.Sort(true);
    // Without a minimum key length "12" sorts before "3"; equal keys keep their order.
    EXPECT_EQ(lines(first), "12,3,7,7");
    EXPECT_EQ(lines(second), "b,d,a,c");
    EXPECT_EQ(first.GetLineColors()[0], Lark::Color(9, 9, 9));
    EXPECT_EQ(second.GetLineColors()[0], Lark::Color(9, 9, 9));
    EXPECT_EQ(first.GetSelectIdx(), 1);  // the position, not the line

    // Keys shorter than three are padded with zeros in front, so "3", "7" and "12" compare as
    // "003", "007" and "012" and fall into numeric order.
    first.SetMinSortKeyLength(3);
    first.Sort(true);
    EXPECT_EQ(lines(first), "3,7,7,12");
    EXPECT_EQ(lines(second), "d,a,c,b");
    // Descending is the exact mirror of the ascending order, equal keys included: the two sevens
    // now stand as c, a instead of a, c.
    first.Sort(false);
    EXPECT_EQ(lines(first), "12,7,7,3");
    EXPECT_EQ(lines(second), "b,c,a,d");

    // The next list's key decides first when asked to.
    first.SetSortByNextFirst(true);
    first.Sort(true);
    EXPECT_EQ(lines(second), "a,b,c,d");
    // The key is the neighbour's key followed by the list's own padded one: tag "a" and name "7"
    // give "a" + "007".
    EXPECT_EQ(first.GetSortKey(0), u"a007");
}

TEST_F(ListWidgetTest, WheelScrollsFiveLinesWhateverTheNotches) {
    for (int32_t i = 0; i < 30; ++i) {
        first.AddLine(u"line", false);
    }
    ASSERT_EQ(bar.GetPageSize(), 5);
    // The mouse has to be over the first list for the wheel to reach it. Only the sign of the
    // notches counts, so -3 below moves five lines just as -1 does.
    manager.MouseMove(50, 50);
    manager.MouseWheel(-1);
    EXPECT_EQ(bar.GetValue(), 5);
    manager.MouseWheel(-3);
    EXPECT_EQ(bar.GetValue(), 10);
    manager.MouseWheel(1);
    EXPECT_EQ(bar.GetValue(), 5);
    manager.MouseWheel(0);
    EXPECT_EQ(bar.GetValue(), 5);
    // The whole chain follows the bar.
    EXPECT_EQ(first.GetPosition(), 5);
    EXPECT_EQ(second.GetPosition(), 5);
}

TEST_F(ListWidgetTest, HiliteFollowsTheMouseAcrossTheChain) {
    for (int32_t i = 0; i < 3; ++i) {
        first.AddLine(u"line", false);
    }
    // Lines start 4 pixels down and are 16 high, so y 23 is (23 - 4) / 16 = 1.
    manager.MouseMove(50, 4 + 16 + 3);  // line 1
    EXPECT_EQ(first.GetHiliteIdx(), 1);
    EXPECT_EQ(second.GetHiliteIdx(), 1);
    EXPECT_EQ(log.calls, (Names{"Hilite 1 -1 1", "Hilite 2 -1 1"}));
    EXPECT_EQ(app.cursors.back(), 1);
    manager.MouseDown(50, 23, 2);
    EXPECT_EQ(log.calls.back(), "Clicked 1 1 2");
    manager.MouseUp(50, 23, 1);

    // Below the last line: no hilite, the arrow again.
    log.calls.clear();
    // At y 80 the row would be (80 - 4) / 16 = 4, but the lines end at 2.
    manager.MouseMove(50, 80);
    EXPECT_EQ(first.GetHiliteIdx(), -1);
    EXPECT_EQ(log.calls, (Names{"Hilite 1 1 -1", "Hilite 2 1 -1"}));
    EXPECT_EQ(app.cursors.back(), 0);

    // Leaving clears the hilite of every list that has one.
    manager.MouseMove(150, 10);
    EXPECT_EQ(first.GetHiliteIdx(), 0);
    log.calls.clear();
    manager.MouseMove(500, 500);
    EXPECT_EQ(log.calls, (Names{"Hilite 1 0 -1", "Hilite 2 0 -1"}));
    EXPECT_EQ(app.cursors.back(), 0);
}

TEST_F(ListWidgetTest, LinesWithoutHeightGiveNoHilite) {
    // A line height of zero cannot be used to divide the mouse position or the list's height: the
    // page falls back to one line and no row is found under the mouse.
    font.height = 0;
    ListWidget flat(5, &font, &log);
    flat.Resize(0, 0, 100, 88);
    flat.AddLine(u"a", false);
    EXPECT_EQ(flat.GetPageSize(), 1);
    // These lists are not in the manager, so the event is passed to them directly.
    flat.MouseMove(10, 10);
    EXPECT_EQ(flat.GetHiliteIdx(), -1);
    ListWidget noFont(6, nullptr, &log);
    noFont.Resize(0, 0, 100, 88);
    noFont.AddLine(u"a", false);
    noFont.MouseMove(10, 10);
    EXPECT_EQ(noFont.GetHiliteIdx(), -1);
    EXPECT_EQ(noFont.GetOptimalWidth(), 16);
}

TEST_F(ListWidgetTest, RemovalTellsTheListenerOnceAndZOrderKeepsTheTableTogether) {
    // The children were added as first, second, bar. Raising the first list moves its bar and its
    // neighbour along with it, in the order first, bar, second.
    manager.BringToFront(&first);
    const auto& children = manager.GetChildren();
    std::vector<Lark::Widget*> order(children.begin(), children.end());
    EXPECT_EQ(order, (std::vector<Lark::Widget*>{&first, &bar, &second}));
    log.calls.clear();
    manager.RemoveWidget(&second);
    EXPECT_EQ(log.calls, (Names{"Closed 2"}));
}
