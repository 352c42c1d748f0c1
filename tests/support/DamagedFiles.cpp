/*
 * Makes damaged versions of a file's bytes, and checks afterwards that the game set the damaged
 * file aside and logged it.
 */
#include "support/DamagedFiles.h"

#include <algorithm>
#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "support/ArchiveFixtures.h"

std::vector<DamagedFile> DamagedVersionsOf(const std::string& good) {
    std::mt19937 generator(41);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string noise(good.size(), '\0');
    for (char& c : noise) {
        c = static_cast<char>(byte(generator));
    }
    // The half is rounded down: 7 bytes leave 3, and a single byte leaves none, the same as the
    // empty case.
    return {{"truncated", good.substr(0, good.size() / 2)}, {"random bytes", noise}, {"empty", ""}};
}

std::string SetAsideName(const std::string& file, size_t turn) {
    std::string name = file + ".damaged";
    if (turn > 0) {
        name += '.';
        name += std::to_string(turn);
    }
    return name;
}

void ExpectKeptAside(const std::string& file, size_t turn, const std::string& bytes,
                     const std::vector<std::string>& lines) {
    const std::string aside = SetAsideName(file, turn);
    // A failed ASSERT leaves this function only, before the missing file is read; the calling test
    // goes on.
    ASSERT_TRUE(std::filesystem::exists(aside)) << aside;
    EXPECT_EQ(fixtures::readBytes(aside), bytes) << "the original bytes are kept";
    EXPECT_FALSE(std::filesystem::exists(SetAsideName(file, turn + 1)));
    // The quotes belong to the search: without them the file's name would also be found inside the
    // set-aside name that begins with it.
    const auto namesBoth = [&](const std::string& line) {
        return line.find('"' + file + '"') != std::string::npos && line.find('"' + aside + '"') != std::string::npos;
    };
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), namesBoth), 1) << ::testing::PrintToString(lines);
}
