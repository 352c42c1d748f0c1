#pragma once

#include <cstddef>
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

// Where the game keeps the damaged file it writes over for the turn-th time (from 0):
// file.damaged, then file.damaged.1, file.damaged.2 ...
std::string SetAsideName(const std::string& file, size_t turn);

// Checks that the turn-th damaged file, holding bytes, was kept whole under its own name, with no
// later name taken, and that exactly one of the lines names both files (in double quotes).
void ExpectKeptAside(const std::string& file, size_t turn, const std::string& bytes,
                     const std::vector<std::string>& lines);
