// Writes a target's seed inputs into the folder named on the command line.
#include <cstdio>
#include <fstream>

#include "support/FuzzSeeds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Makes missing parent folders too, and accepts a folder that already exists.
    std::filesystem::create_directories(folder);
    for (const FuzzSeed& seed : makeFuzzSeeds()) {
        std::ofstream out(folder / seed.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
        // This one test also covers a file that could not be opened, because writing to it leaves
        // the stream failed. The seeds written before it stay in the folder.
        if (!out) {
            std::fprintf(stderr, "cannot write seed %s\n", seed.name.c_str());
            return 1;
        }
    }
    return 0;
}
