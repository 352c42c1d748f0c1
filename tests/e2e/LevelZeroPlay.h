#pragma once

#include <cstdint>

#include "e2e/GameProcess.h"
#include "e2e/Screenshot.h"

// The demo's mini-game level (level 0) played by the real mouse under Xvfb, as a new player
// plays it: the mayor's introduction, the luggage the wishes point at, the items picked up, and
// the mayor's words at the win. What shows is told apart by the colours of tools/demo/images.tsv
// at the places the level's files put it.
namespace e2e {

// Where the pointer rests between presses: the platform's lower edge, clear of the wish panels,
// the luggage and the drops.
constexpr int32_t kLevelZeroRestX = 640;
constexpr int32_t kLevelZeroRestY = 630;

// Level 0's backdrop, the station platform, shows.
bool ShowsLevelZero(const Screenshot& shot);
// The box of a dialog of level 0 (500 x 180) shows, sampled at two corners inside its frame: the
// introduction's at its own place, the mayor's words after the win at the default place.
bool ShowsTheIntroduction(const Screenshot& shot);
bool ShowsTheMayorsWords(const Screenshot& shot);

// From level 0 showing its introduction to the win: the introduction pressed through as it
// asks (its last phrase by a press on the first suitcase), then every wish served by a press on
// the suitcase that holds the item and the pointer passing over the item that drops, until the
// mayor's words show. Fails the test (fatally) when a step does not come; the screen is then
// kept in the test's folder.
void WinLevelZero(const GameProcess& game);

// The mayor's words pressed through on the platform until their box is gone. Fails the test
// (fatally) when it stays.
void PressThroughTheMayorsWords(const GameProcess& game);

}  // namespace e2e
