#include "support/DamagedFiles.h"

#include <random>

std::vector<DamagedFile> DamagedVersionsOf(const std::string& good) {
    std::mt19937 generator(41);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string noise(good.size(), '\0');
    for (char& c : noise) {
        c = static_cast<char>(byte(generator));
    }
    return {{"truncated", good.substr(0, good.size() / 2)}, {"random bytes", noise}, {"empty", ""}};
}
