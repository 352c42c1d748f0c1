#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/graphics/Point.h"
#include "game/level/LevelInputFixture.h"

class CInteractionObj;
class CResourceProducer;
namespace Lark {
class CLevelWinDialog;
class CUserProfile;
}  // namespace Lark

// A demo level won through presses as a returning player wins it: the pointer presses what shows
// on the screen and passes over the drops, and the game's own passes of the main loop run in
// between.
class LevelWinPlay : public LevelInputPlay {
protected:
    // Passes of the main loop before a step counts as lost: a worker's walk across the level and
    // a use or a build take some hundreds.
    static constexpr int32_t kStepLimit = 4000;
    // Where the pointer rests between moves: the backdrop, clear of every object and drop.
    static constexpr int32_t kRestX = 20;
    static constexpr int32_t kRestY = 120;

    // A player who has won every level before this one with three stars and finished the
    // tutorial, in normal mode unless told, on the level as it shows itself: no press yet.
    void OpenLevel(int32_t level, bool hard = false);

    // For the tutorial: the same player in normal mode, but who has not finished the tutorial yet,
    // so that level 1 teaches it.
    void OpenLevelBeforeTutorial(int32_t level);

    // A pass of the main loop: an update, and a drawn frame on every drawEvery-th pass, as the
    // game's loop draws once after several updates when it falls behind.
    void Pass();

    // Passes until the check holds, at most limit; false when it never does.
    template <typename Check>
    bool PlayUntil(Check check, int32_t limit = kStepLimit) {
        for (int32_t pass = 0; pass < limit; ++pass) {
            if (check()) {
                return true;
            }
            Pass();
        }
        return check();
    }

    // The drops lying on the ground that show and can be picked up; the pointer comes from its resting
    // place and passes over each, as a player picks them up. Each must take off at once: a drop
    // left alone would fly by itself only later. The number picked up.
    int32_t PickUpDrops();

    // Passes, picking up every drop that shows, until the check holds; false when it never does.
    template <typename Check>
    bool PlayPickingUpUntil(Check check, int32_t limit = kStepLimit) {
        return PlayUntil(
                [&] {
                    PickUpDrops();
                    return check();
                },
                limit);
    }

    // The middle of the producer's picture on the screen.
    static Lark::Point Centre(const CResourceProducer& producer);
    using LevelInputPlay::Centre;
    // The level's producers of the type, in the level's order.
    std::vector<CResourceProducer*> Producers(const std::string& type) const;
    // Whether a worker of the pool walks to the object or works at it.
    bool HasWorker(const CInteractionObj& object);
    Lark::CLevelWinDialog* WinDialog();

    // 1: every pass draws a frame.
    int32_t drawEvery = 1;
    // A player who skips every dialog that opens while the level plays (an ability's introduction,
    // a tutorial), pressing its skip button before the pass.
    bool skipDialogs = false;
    Lark::CUserProfile* profile = nullptr;
    Lark::CGameBoard* board = nullptr;
    int32_t starsBefore = 0;
    // The amounts the pointer picked up, by resource.
    std::map<std::string, int32_t> pickedUp;

private:
    // OpenLevel, with the tutorial finished or not.
    void OpenLevelAs(int32_t level, bool hard, bool tutorialDone);

    int32_t passes = 0;
};

// The player of that name as the players' file on the disk holds them; none when the file or the
// player is missing.
std::unique_ptr<Lark::CUserProfile> SavedPlayer(const std::filesystem::path& file, const std::u16string& name);
