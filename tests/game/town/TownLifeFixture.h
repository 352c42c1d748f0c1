#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/rules/GameRules.h"
#include "game/town/CTownBoard.h"
#include "support/MissingResourceLog.h"
#include "support/TownBoardFixture.h"

// The town board over a town of the test's own: the objects XML of the town holds the Object
// elements a test writes, and the board comes up at once, its resources taken as loaded. The
// rules list "baker" as a town person; the passers-by are man_1, man_2, woman_1 and woman_2, as
// many of them as a test asks (none unless it does). Every person has stay and walk frames, so
// that the persons a test makes are drawn and walk without asking for a missing picture.
class TownLifeFixture : public TownBoardTest {
protected:
    TownLifeFixture();

    // An Object element of a way point of graph 1 ("path") or 2 ("path_2").
    static std::string Path(int32_t graph, int32_t id, const std::string& links, float x, float y,
                            const std::string& options = "");
    // The placeholder of a town person standing at (x, y), facing left when mirrored, owning the
    // way points of the links.
    static std::string Resident(const std::string& name, float x, float y, const std::string& links,
                                bool mirrored = false);
    // A picture of the train's folder.
    std::string TrainCar(const std::string& stem, float x, float y);

    // The town's objects, and the town board's weather elements.
    void WriteTown(const std::vector<std::string>& objects, const std::string& weather = "");
    void Passers(int32_t count) { Lark::gTownPersonsCount = {{1, count}}; }
    // The game's random requests are answered with these values, in order, and with 0 after them.
    void ScriptRandoms(const std::vector<float>& values);
    // Every random request is answered with the value (kept in each request's range).
    void ScriptRandomsAll(float value, int32_t count = 4000);
    // Draws handed out so far.
    int64_t Draws() const;
    // The town board, made as the screens make it that return to a loaded town.
    Lark::CTownBoard& OpenTown();
    Lark::CTownBoard& Board() { return *Town(); }
    // Runs the train's and the plane's steps of the update.
    void RunTrainAndPlane(int32_t updates);
    // Ann at the level, made without her own resources being checked.
    void Player(int32_t level);
    // The resources asked for in vain since the test began, but while a player was made.
    std::vector<std::string> Missing() const;

private:
    MissingResourceLog missing;
    std::vector<std::string> missedBefore;
};
