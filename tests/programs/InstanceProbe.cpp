// A second instance for the single-instance tests. With a tag: exits with 0 when another instance
// with that tag runs, 1 when this process became the running one. With "--hold TAG FILE": becomes
// the running instance, creates FILE and keeps running until FILE is gone (at most a minute);
// exits with 3 when another instance held the tag already.
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "engine/core/KEngineSystem.h"

namespace {

int hold(const char* tag, const char* file) {
    if (KEngineSystem::findRunningInstance(tag)) {
        return 3;
    }
    std::ofstream(file) << "held\n";
    for (int waited = 0; waited < 6000 && KEngineSystem::fileExists(file); ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--hold") == 0) {
        return hold(argv[2], argv[3]);
    }
    if (argc != 2) {
        return 2;
    }
    return KEngineSystem::findRunningInstance(argv[1]) ? 0 : 1;
}
