#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TownStoreFixture.h"
#include "framework/core/LarkFormat.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/CMyButton.h"

// The store's pages and its panel: which items show, where they stand and how they move.
namespace {

using Lark::CTownBoard;

std::vector<std::pair<std::string, int32_t>> NumberedItems(int32_t count) {
    std::vector<std::pair<std::string, int32_t>> items;
    for (int32_t i = 0; i < count; ++i) {
        items.emplace_back(Lark::Format("item_%i", i), 1);
    }
    return items;
}

std::vector<std::string> FirstNames(int32_t count) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < count; ++i) {
        names.push_back(Lark::Format("item_%i", i));
    }
    return names;
}

TEST_F(TownStoreTest, TheSlotsAreAColumnOfFiveWithParkingAboveAndBelowBeyondTheEdge) {
    CTownBoard& town = OpenStore(0, {});
    struct Slot {
        int32_t slot;
        float x;
        float y;
    };
    for (const Slot& row : {Slot{0, 910, 72}, Slot{1, 910, 200}, Slot{4, 910, 584}, Slot{5, 1030, 584},
                            Slot{12, 1030, 584}, Slot{-1, 1030, 72}, Slot{-7, 1030, 72}}) {
        const CFloatPoint place = town.GetStoreSlotPosition(row.slot);
        EXPECT_EQ(place.x, row.x) << row.slot;
        EXPECT_EQ(place.y, row.y) << row.slot;
    }
}

TEST_F(TownStoreTest, ThePageHoldsTheFirstItemNotBoughtAndAFullyBoughtStoreShowsItsLastPage) {
    struct Case {
        const char* name;
        int32_t items;
        int32_t bought;
        // The first item on the shown page; the items from it up to five later are in the column.
        int32_t pageStart;
    };
    const Case cases[] = {
            {"none bought", 7, 0, 0},      {"four bought", 7, 4, 0},       {"five bought", 7, 5, 5},
            {"seven all bought", 7, 7, 5}, {"ten all bought", 10, 10, 10},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Items(NumberedItems(row.items));
        OpenStore(10, FirstNames(row.bought));
        ShowPanel();
        int32_t shown = 0;
        for (int32_t j = 0; j < row.items; ++j) {
            const Lark::CTownStoreItem& item = Item(j);
            const int32_t slot = j - row.pageStart;
            const bool inColumn = slot >= 0 && slot < 5;
            EXPECT_EQ(item.purchased, j < row.bought) << j;
            EXPECT_EQ(item.button->GetX(), inColumn ? 910 : 1030) << j;
            EXPECT_EQ(item.button->GetY(), inColumn ? 72 + 128 * slot : slot < 0 ? 72 : 584) << j;
            // The HUD draws the buttons left of the board's right edge only.
            shown += item.button->GetX() < 1024 ? 1 : 0;
            // A bought item keeps its own picture, and no longer hears the mouse.
            EXPECT_EQ(ButtonPicture(j), item.name) << j;
            EXPECT_EQ(item.button->IsMouseVisible(), !item.purchased) << j;
        }
        EXPECT_EQ(shown, std::min(row.items - row.pageStart, 5));
        EXPECT_TRUE(UnexpectedMissing().empty()) << testing::PrintToString(UnexpectedMissing());
    }
}

TEST_F(TownStoreTest, BuyingTheLastItemOfAPageSlidesItOutAndTheNextPageInOneItemAtATime) {
    Items(NumberedItems(7));
    CTownBoard& town = OpenStore(10, FirstNames(4));
    ShowPanel();
    town.Purchase("item_4");
    ASSERT_TRUE(Item(4).purchased);

    // Each item moves 120 pixels at 6.5 a step: 19 updates, one item after the other.
    std::vector<int32_t> moverOfUpdate;
    std::vector<CFloatPoint> before;
    for (int32_t update = 0; update < 200; ++update) {
        before.clear();
        for (const Lark::CTownStoreItem& item : town.GetStoreItems()) {
            before.push_back(item.current);
        }
        Frame();
        int32_t movers = 0;
        for (int32_t j = 0; j < 7; ++j) {
            if (Item(j).current != before[static_cast<size_t>(j)]) {
                ++movers;
                moverOfUpdate.push_back(j);
            }
        }
        ASSERT_LE(movers, 1) << update;
    }
    std::vector<int32_t> expected;
    for (int32_t j = 0; j < 7; ++j) {
        expected.insert(expected.end(), 19, j);
    }
    EXPECT_EQ(moverOfUpdate, expected);

    // The old page went off to the right at its own heights, the new one came up from below.
    for (int32_t j = 0; j < 5; ++j) {
        EXPECT_EQ(Item(j).current.x, 1030) << j;
        EXPECT_EQ(Item(j).current.y, 72 + 128 * j) << j;
    }
    EXPECT_EQ(Item(5).current.x, 910);
    EXPECT_EQ(Item(5).current.y, 72);
    EXPECT_EQ(Item(6).current.y, 200);
    EXPECT_EQ(Item(6).button->GetRect(), (Lark::Rect{910, 200, 100, 100}));
}

TEST_F(TownStoreTest, AnItemComingFromItsParkingBeyondTheEdgeJumpsToItsHeightFirst) {
    Items(NumberedItems(7));
    CTownBoard& town = OpenStore(10, FirstNames(4));
    ShowPanel();
    town.Purchase("item_4");
    Frame(5 * 19);
    ASSERT_EQ(Item(5).current.y, 584);
    Frame();
    EXPECT_EQ(Item(5).current.y, 72);
    EXPECT_EQ(Item(5).current.x, 1023.5f);
}

TEST_F(TownStoreTest, ThePanelComesWithTheMouseAndGoesOneAndAHalfSecondsAfterIt) {
    CTownBoard& town = OpenStore(10, {});
    EXPECT_EQ(town.GetStorePanelOffset(), CTownBoard::kStorePanelHidden);
    // In at 4 pixels an update: 31 updates from hidden.
    app.GetWidgetManager()->MouseMove(1010, 60);
    Frame(30);
    EXPECT_EQ(town.GetStorePanelOffset(), 4);
    Frame();
    EXPECT_EQ(town.GetStorePanelOffset(), 0);
    // The buttons ride on the panel.
    EXPECT_EQ(Item(0).button->GetX(), 910);
    app.GetWidgetManager()->MouseMove(500, 400);
    int32_t stayed = 0;
    while (stayed < 1000 && town.GetStorePanelOffset() == 0) {
        Frame();
        ++stayed;
    }
    // The update that finds the timer past 1.5 s already slides.
    EXPECT_EQ(stayed, 151);
    EXPECT_EQ(town.GetStorePanelOffset(), 4);
    Frame(30);
    EXPECT_EQ(town.GetStorePanelOffset(), CTownBoard::kStorePanelHidden);
    EXPECT_EQ(Item(0).button->GetX(), 910 + 124);
}

TEST_F(TownStoreTest, ThePanelHearsTheMouseFromItsLeftEdgeDownToY890) {
    CTownBoard& town = OpenStore(10, {});
    struct Case {
        int32_t x;
        int32_t y;
        bool over;
    };
    // Hidden, the panel's edge lies at 124 + 850.
    for (const Case& row : {Case{974, 50, true}, Case{973, 300, false}, Case{1023, 49, false}, Case{1000, 890, true},
                            Case{1000, 891, false}}) {
        Lark::gMouseX = row.x;
        Lark::gMouseY = row.y;
        EXPECT_EQ(town.IsMouseOverStorePanel(), row.over) << row.x << " " << row.y;
    }
}

TEST_F(TownStoreTest, OutsideTownModeOrUnderAnyDialogThePanelStaysOut) {
    CTownBoard& town = OpenStore(10, {});
    ShowPanel();
    app.ShowOptionsDialog(true, false);
    Frame(31);
    EXPECT_EQ(town.GetStorePanelOffset(), CTownBoard::kStorePanelHidden);
}

}  // namespace
