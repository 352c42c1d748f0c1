#include "e2e/LevelZeroPlay.h"

#include <chrono>
#include <map>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "e2e/DialogColours.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/ReturningPlayer.h"

namespace e2e {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kPlatform = 0x6a7a5a;
constexpr uint32_t kPlatformEdge = 0x353d2d;
constexpr uint32_t kArrow = 0xf0e040;
// A place of the platform clear of the dialogs' boxes and speakers, the luggage and the customers:
// presses there reach the running dialog.
constexpr int32_t kGroundX = 60;
constexpr int32_t kGroundY = 250;
// The introduction's arrow stands over the first suitcase, right of the skip button; sampled right
// of its letter, where it shows all the way up and down its bounce.
constexpr int32_t kArrowX = 336;
constexpr int32_t kArrowY = 350;

// What the customers wish for: the item's colour, and the middle of the suitcase that holds it.
struct Item {
    uint32_t colour;
    ScreenPoint luggage;
};
constexpr Item kHat{0x404040, {300, 420}};
constexpr Item kItems[] = {kHat, {0xc03060, {460, 450}}, {0xa07040, {620, 420}}};
// A wish panel's icon, left of its letter, in the panel's slot 0 or 1 once it has slid in.
constexpr int32_t kIconX = 134;
constexpr int32_t kIconY[] = {585, 470};
// Drops lie right of the wish panels and above the HUD. They are discs of 40 pixels; the items
// still in the luggage are smaller.
constexpr ScreenArea kField{252, 150, 1000, 655};
constexpr int32_t kDropDepth = 34;

bool Wished(const Screenshot& shot, const Item& item) {
    for (const int32_t y : kIconY) {
        if (ShowsAt(shot, kIconX, y, item.colour)) {
            return true;
        }
    }
    return false;
}

// Presses on the platform, one every little while, until the check holds; false when it does
// not after the presses.
bool PressGroundUntil(const GameProcess& game, const std::function<bool(const Screenshot&)>& check, int32_t presses) {
    for (int32_t press = 0; press < presses; ++press) {
        if (const std::optional<Screenshot> shot = game.TakeScreenshot(); shot.has_value() && check(*shot)) {
            return true;
        }
        ClickAndLeave(game, kGroundX, kGroundY, kLevelZeroRestX, kLevelZeroRestY);
        const std::optional<Screenshot> shot = game.WaitForScreen(check, 1500ms);
        if (shot.has_value() && check(*shot)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool ShowsLevelZero(const Screenshot& shot) {
    return ShowsAt(shot, 30, 250, kPlatform) && ShowsAt(shot, 500, 620, kPlatformEdge);
}

bool ShowsTheIntroduction(const Screenshot& shot) {
    // The box's top left, and its bottom right in the band across its lower part.
    return ShowsAt(shot, 310, 130, kDialogBoxFill) && ShowsAt(shot, 790, 290, kDialogBoxBand);
}

bool ShowsTheMayorsWords(const Screenshot& shot) {
    return ShowsAt(shot, 310, 410, kDialogBoxFill) && ShowsAt(shot, 790, 570, kDialogBoxBand);
}

void WinLevelZero(const GameProcess& game) {
    const std::optional<Screenshot> intro = game.WaitForScreen(ShowsTheIntroduction, 30s);
    if (!intro.has_value() || !ShowsTheIntroduction(*intro)) {
        Keep(game, "level_zero_introduction");
        FAIL() << "the introduction does not show";
    }
    // The first phrase read; the second shows its arrow over the first suitcase and waits for a
    // press on it, which sends a worker there.
    const auto arrow = [](const Screenshot& s) {
        return ShowsTheIntroduction(s) && ShowsAt(s, kArrowX, kArrowY, kArrow);
    };
    if (!PressGroundUntil(game, arrow, 8)) {
        Keep(game, "level_zero_arrow");
        FAIL() << "the introduction shows no arrow over the first suitcase";
    }
    const auto introGone = [](const Screenshot& s) {
        return !ShowsTheIntroduction(s);
    };
    bool gone = false;
    for (int32_t press = 0; press < 4 && !gone; ++press) {
        ASSERT_NO_FATAL_FAILURE(ClickAndLeave(game, kHat.luggage.x, kHat.luggage.y, kLevelZeroRestX, kLevelZeroRestY));
        const std::optional<Screenshot> shot = game.WaitForScreen(introGone, 3s);
        gone = shot.has_value() && introGone(*shot);
    }
    if (!gone) {
        Keep(game, "level_zero_introduction_end");
        FAIL() << "a press on the first suitcase does not end the introduction";
    }

    // Each wish that shows sends a worker to its suitcase, once, and once again only when it
    // has not been served long after; each item that drops is picked up by the pointer.
    std::map<uint32_t, Clock::time_point> pressed{{kHat.colour, Clock::now()}};
    const GameDeadline deadline(game, 150s);
    while (!deadline.Passed()) {
        const std::optional<Screenshot> shot = game.TakeScreenshot();
        if (!shot.has_value()) {
            std::this_thread::sleep_for(200ms);
            continue;
        }
        if (ShowsTheMayorsWords(*shot)) {
            return;
        }
        for (const Item& item : kItems) {
            const auto at = pressed.find(item.colour);
            if (Wished(*shot, item) && (at == pressed.end() || Clock::now() - at->second > 20s)) {
                ASSERT_NO_FATAL_FAILURE(
                        ClickAndLeave(game, item.luggage.x, item.luggage.y, kLevelZeroRestX, kLevelZeroRestY));
                pressed[item.colour] = Clock::now();
            }
        }
        for (const Item& item : kItems) {
            if (const std::optional<ScreenPoint> drop = FindDisc(*shot, {item.colour}, kField, kDropDepth)) {
                game.MovePointer(kLevelZeroRestX, kLevelZeroRestY);
                game.MovePointer(drop->x, drop->y);
            }
        }
        std::this_thread::sleep_for(200ms);
    }
    Keep(game, "level_zero_wishes");
    FAIL() << "the wishes are not all served";
}

void PressThroughTheMayorsWords(const GameProcess& game) {
    const auto gone = [](const Screenshot& s) {
        return !ShowsTheMayorsWords(s);
    };
    if (!PressGroundUntil(game, gone, 15)) {
        Keep(game, "level_zero_mayor");
        FAIL() << "the mayor's words do not end";
    }
}

}  // namespace e2e
