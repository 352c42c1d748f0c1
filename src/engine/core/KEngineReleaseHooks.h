#pragma once

#include <cstdint>

// Engine-wide objects that live on the game window's device (the shared text batch, the built-in
// cursor picture) register a hook here that deletes them; the window runs the hooks when it is
// destroyed, before its device goes. Main thread only.
class KEngineReleaseHooks {
public:
    using Hook = void (*)();

    // Adds a hook once (adding it again changes nothing); hooks run in the order they were added.
    static void add(Hook hook);
    static void remove(Hook hook);
    // Runs every hook. A hook stays registered and must cope with nothing to release.
    static void runAll();
    static int32_t count();
};
