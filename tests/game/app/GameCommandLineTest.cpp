/*
 * Checks three small pieces of application logic by calling them directly, with no game started.
 * The command line and path checks run tables of inputs against expected results, and the message
 * of a failing row names its input. The speed check instead drives one object through a sequence
 * of key states, so each expectation depends on the calls before it.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameCommandLine.h"
#include "game/app/GameSpeed.h"
#include "game/app/ProgramRelativePath.h"

using Lark::GameCommandLine;
using Mode = GameCommandLine::Mode;

namespace {

// The mode word must stand first, in lower case and whole: " play 3", "Record" and "player 2" all
// stay Normal. A number counts only after play. It is read up to the first non-digit, so "12abc"
// gives 12, while "x" and "-3" give 0, and 100 or a number too long for an int32_t gives 99.
TEST(GameCommandLine, ChoosesRecordPlayOrNormal) {
    struct Case {
        std::string line;
        Mode mode;
        int32_t number;
    };
    const std::vector<Case> cases = {
            {"", Mode::Normal, 0},
            {"play", Mode::Play, 0},
            {"play 3 extra", Mode::Play, 3},
            {"play  7", Mode::Play, 7},
            {" play 3", Mode::Normal, 0},
            {"Record", Mode::Normal, 0},
            {"record", Mode::Record, 0},
            {"record 5", Mode::Record, 0},
            {"play x", Mode::Play, 0},
            {"play 12abc", Mode::Play, 12},
            {"play -3", Mode::Play, 0},
            {"play 100", Mode::Play, 99},
            {"play 99999999999999", Mode::Play, 99},
            {"player 2", Mode::Normal, 0},
    };
    for (const Case& c : cases) {
        const GameCommandLine request = GameCommandLine::Read(c.line);
        EXPECT_EQ(request.mode, c.mode) << "'" << c.line << "'";
        EXPECT_EQ(request.recordingNumber, c.number) << "'" << c.line << "'";
    }
}

// The arguments of UpdateKeys are the up key, the down key and whether keys may act at all. The
// speed runs from 0 to 10 and wraps at both ends.
TEST(GameSpeed, KeysActOncePerPressAndWrap) {
    Lark::GameSpeed speed;
    EXPECT_EQ(speed.GetLabel(), "");
    EXPECT_FALSE(speed.RunsExtraUpdate(0));
    for (int i = 0; i < 5; ++i) {
        speed.UpdateKeys(true, false, true);  // held down: one change
    }
    EXPECT_EQ(speed.Get(), 1);
    EXPECT_EQ(speed.GetLabel(), "game speed - 200");
    EXPECT_TRUE(speed.RunsExtraUpdate(7));
    // A release has to come before each press, or the key would still count as held. The change to
    // 1 above plus these ten presses passes 10 and lands on 0.
    for (int i = 0; i < 10; ++i) {
        speed.UpdateKeys(false, false, true);
        speed.UpdateKeys(true, false, true);
    }
    EXPECT_EQ(speed.Get(), 0);  // eleven presses from 0
    speed.UpdateKeys(false, false, true);
    speed.UpdateKeys(false, true, true);
    EXPECT_EQ(speed.Get(), 10);
    EXPECT_EQ(speed.GetLabel(), "game speed - 110");
    // At speed 10 update 20 gets an extra update and 21 does not, which fits the label's 110; at
    // speed 1 update 7 got one, with the label at 200.
    EXPECT_TRUE(speed.RunsExtraUpdate(20));
    EXPECT_FALSE(speed.RunsExtraUpdate(21));
    speed.UpdateKeys(false, false, true);
    speed.UpdateKeys(false, true, false);  // no cheat mode or an inactive window
    EXPECT_EQ(speed.Get(), 10);
    // The press ignored just above is not remembered as held, so the same key still down acts now
    // and takes 10 to 9.
    speed.UpdateKeys(false, true, true);
    EXPECT_EQ(speed.Get(), 9);
}

// The result is relative to the program folder, with "." and ".." resolved before the comparison.
// The folder must match as a whole name, so "vellmarsh2" is refused, and so is the folder itself.
// Characters become single bytes: U+00E9 turns into \xe9, while U+0416 does not fit and refuses
// the path.
TEST(ProgramRelativePath, RefusesPathsOutsideTheProgramFolder) {
    struct Case {
        std::u16string chosen;
        std::optional<std::string> relative;
    };
    const std::vector<Case> cases = {
            {u"/games/vellmarsh/data/town/town.xml", "data/town/town.xml"},
            {u"/games/vellmarsh/./data/../data/a.xml", "data/a.xml"},
            {u"/games/vellmarsh/../other/a.xml", std::nullopt},
            {u"/games/vellmarsh2/a.xml", std::nullopt},
            {u"/games/vellmarsh", std::nullopt},
            {u"/a.xml", std::nullopt},
            {u"data/a.xml", std::nullopt},
            {u"/games/vellmarsh/\u0416.xml", std::nullopt},
            {u"/games/vellmarsh/\u00e9.xml", "\xe9.xml"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lark::ProgramRelativePath(c.chosen, u"/games/vellmarsh/"), c.relative)
                << std::string(c.chosen.begin(), c.chosen.end());
    }
    // The folder may also come without its closing slash.
    EXPECT_EQ(Lark::ProgramRelativePath(u"/games/vellmarsh/a.xml", u"/games/vellmarsh"), "a.xml");
}

}  // namespace
