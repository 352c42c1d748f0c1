#pragma once

#include <string>
#include <vector>

// A player's file as it is found after something went wrong outside the game.
struct DamagedFile {
    const char* what;
    std::string bytes;
};

// The ways a good file turns up damaged: cut in the middle, overwritten with random bytes of the
// same length (the same bytes in every run), and emptied.
std::vector<DamagedFile> DamagedVersionsOf(const std::string& good);
