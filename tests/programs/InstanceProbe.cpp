// A second instance for the single-instance tests: exits with 0 when another instance with the
// tag given on the command line runs, 1 when this process became the running one.
#include "engine/core/KEngineSystem.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    return KEngineSystem::findRunningInstance(argv[1]) ? 0 : 1;
}
