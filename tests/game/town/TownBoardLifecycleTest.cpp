/*
 * Takes the town board through its life: opened with or without preloading, built from good or
 * damaged files, run for some frames, and taken out of the widget tree and put back. The fixture's
 * Open makes the board, LoadThrough runs it until it is ready and Frame updates it further, so
 * what a test reads between these calls shows which stage did the work. The flags checked here are
 * globals that outlive a board, which is why their state after opening or loading matters.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/CMyButton.h"
#include "game/scenes/CScreenFader.h"
#include "game/town/CTownBoard.h"
#include "support/DamagedFiles.h"
#include "support/MissingResourceLog.h"
#include "support/TownBoardFixture.h"

// The town board's life as the game leads it: made by the board switch, with or without its
// preloading, shown, updated and replaced.
namespace {

using Lark::CTownBoard;

// The skip button belongs here although it starts hidden: it must join and leave the tree like the
// others.
constexpr int32_t kButtonIds[] = {CTownBoard::kProfilesButton, CTownBoard::kPlayButton,        CTownBoard::kMenuButton,
                                  CTownBoard::kQuitButton,     CTownBoard::kSelectLevelButton, CTownBoard::kBackButton,
                                  CTownBoard::kSkipButton};

TEST_F(TownBoardTest, APreloadedTownLoadsBehindItsLoadingScreenThenRunsAndGoesWithoutFault) {
    MakeProfile(3);
    // Set up before the town opens, so that the loading is covered as well as the frames after it.
    const MissingResourceLog missing;
    CTownBoard& town = Open(true);
    EXPECT_TRUE(town.IsLoading());
    EXPECT_EQ(town.GetBoardType(), 3);
    // Nothing of the town is built before its resources are in.
    EXPECT_TRUE(town.GetPasserByNames().empty());
    ASSERT_TRUE(LoadThrough());
    EXPECT_EQ(town.GetPasserByNames(), (std::vector<std::string>{"man_1", "man_2", "woman_1", "woman_2"}));
    EXPECT_FALSE(Lark::gUseSeasonVariants);
    EXPECT_FALSE(Lark::gUseNumberedSpringBack);
    Frame(200);
    // Compares addresses: the board that was opened must still be the current one after 200
    // updates, not an equal one in its place.
    EXPECT_EQ(Town(), &town);
    EXPECT_TRUE(missing.unexpected().empty()) << testing::PrintToString(missing.unexpected());
}

TEST_F(TownBoardTest, ATownWhoseResourcesAreLoadedIsBuiltAtOnceAndClearsTheFlag) {
    MakeProfile(3);
    const MissingResourceLog missing;
    CTownBoard& town = Open(false);
    EXPECT_FALSE(Lark::gSkipTownPreload);
    EXPECT_FALSE(town.IsLoading());
    // Read before LoadThrough, unlike in the preloaded case, where the list is still empty at this
    // point: the passers-by must exist as soon as Open returns.
    EXPECT_EQ(town.GetPasserByNames().size(), 4u);
    ASSERT_TRUE(LoadThrough(200));
    Frame(200);
    EXPECT_TRUE(missing.unexpected().empty()) << testing::PrintToString(missing.unexpected());
}

// Each damaged file must leave a town that still runs, with no objects and exactly one log line
// naming the file and the reason.
TEST_F(TownBoardTest, ADamagedTownFileGivesAnEmptyTownAndSaysSoInOneLine) {
    MakeProfile(3);
    const std::string good = "<town level_type=\"town_board\" background=\"" + std::string(kObjectsPath) + "\"/>";
    std::vector<DamagedFile> damaged = DamagedVersionsOf(good);
    // These two are well-formed XML, so they get past the reader and fail later: one has no
    // background attribute, the other points to a file without Object elements.
    damaged.push_back({"naming no objects file", "<town level_type=\"town_board\"/>"});
    damaged.push_back({"naming itself as its objects file",
                       "<town level_type=\"town_board\" background=\"" + std::string(kBoardPath) + "\"/>"});
    for (const DamagedFile& file : damaged) {
        SCOPED_TRACE(file.what);
        program.write(kBoardPath, file.bytes);
        // Cleared before opening, or the line of the previous damaged file would be counted too.
        engineLog.clear();
        CTownBoard& town = Open(false);
        ASSERT_TRUE(LoadThrough(200));
        Frame(20);
        EXPECT_EQ(Town(), &town);
        EXPECT_TRUE(town.objects.empty());
        std::vector<std::string> said;
        for (const std::string& line : engineLog.lines()) {
            // A search from the back limited to position 0 matches only at the start of the line.
            if (line.rfind("Town ", 0) == 0) {
                said.push_back(line);
            }
        }
        // Has to stop the test on a mismatch, since the first entry is read next.
        ASSERT_EQ(said.size(), 1u) << testing::PrintToString(engineLog.lines());
        const std::string& line = said[0];
        const std::string named = std::string("Town ") + kBoardPath;
        EXPECT_EQ(line.rfind(named, 0), 0u) << line;
        const std::string fallback = "; the town shows an empty scene";
        // Taking the smaller length keeps the unsigned subtraction from wrapping. The ending has
        // 31 characters: a line of 100 is compared from position 69, and a line of 10 from
        // position 0, where it simply fails to match.
        EXPECT_EQ(line.substr(line.size() - std::min(line.size(), fallback.size())), fallback) << line;
        // What is wrong: the reader's reason, the missing name of the objects file, or an objects
        // file without objects.
        EXPECT_TRUE(
                line.find(" cannot be read (") == named.size() || line.find(" names no objects file") == named.size() ||
                line.find(std::string(": its objects file ") + kBoardPath + " holds no Object element") == named.size())
                << line;
    }
}

TEST_F(TownBoardTest, TheHudButtonsJoinTheTreeWithTheBoardAndLeaveItWithIt) {
    CTownBoard& town = Open(false);
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    // The pointers are gathered while the board is in the tree and serve after its removal only as
    // keys to look up.
    std::vector<Lark::CMyButton*> buttons;
    for (const int32_t id : kButtonIds) {
        Lark::CMyButton* const button = town.GetButton(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(widgets.HasWidget(button)) << id;
        EXPECT_EQ(button->GetId(), id);
        buttons.push_back(button);
    }
    EXPECT_FALSE(town.GetButton(CTownBoard::kSkipButton)->IsVisible());
    Frame(10);
    // The board leaves the tree when the switch replaces it; its buttons go with it.
    widgets.RemoveWidget(&town);
    for (Lark::CMyButton* const button : buttons) {
        EXPECT_FALSE(widgets.HasWidget(button));
    }
    // The same board goes back in and runs on, so removal must leave it usable.
    widgets.AddWidget(&town);
    Frame(10);
}

// The profile and play buttons are centred: (1024 - 120) / 2 = 452, and play touches the bottom
// edge at 768 - 60 = 708. Menu shares its place with level select, and quit with back, because the
// two faces of the town are not in use at the same time.
TEST_F(TownBoardTest, TheButtonsStandWhereTheHudPlacesThem) {
    CTownBoard& town = Open(false);
    struct Place {
        int32_t id;
        int32_t x;
        int32_t y;
    };
    // Every picture of the small town is 120 x 60, on a board of 1024 x 768.
    const std::vector<Place> places = {
            {CTownBoard::kProfilesButton, 452, 0},      {CTownBoard::kPlayButton, 452, 708},
            {CTownBoard::kMenuButton, 106, 687},        {CTownBoard::kQuitButton, 740, 687},
            {CTownBoard::kSelectLevelButton, 106, 687}, {CTownBoard::kBackButton, 740, 687},
            {CTownBoard::kSkipButton, 660, 687},
    };
    for (const Place& place : places) {
        const Lark::CMyButton& button = *town.GetButton(place.id);
        EXPECT_EQ(button.GetX(), place.x) << place.id;
        EXPECT_EQ(button.GetY(), place.y) << place.id;
        EXPECT_EQ(button.GetWidth(), 120) << place.id;
        EXPECT_EQ(button.GetHeight(), 60) << place.id;
    }
}

}  // namespace
