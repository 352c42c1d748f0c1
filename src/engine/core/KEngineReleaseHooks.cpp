/*
 * Keeps a list of distinct function pointers and calls them in the order they were added.
 */
#include "engine/core/KEngineReleaseHooks.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<KEngineReleaseHooks::Hook>& hooks() {
    static std::vector<KEngineReleaseHooks::Hook> registered;
    return registered;
}

}  // namespace

void KEngineReleaseHooks::add(Hook hook) {
    if (hook != nullptr && std::find(hooks().begin(), hooks().end(), hook) == hooks().end()) {
        hooks().push_back(hook);
    }
}

void KEngineReleaseHooks::remove(Hook hook) {
    std::erase(hooks(), hook);
}

void KEngineReleaseHooks::runAll() {
    // A copy, so a hook may remove itself.
    const std::vector<Hook> toRun = hooks();
    // A hook removed by an earlier one still runs from the copy, and one added meanwhile waits for
    // the next run.
    for (const Hook hook : toRun) {
        hook();
    }
}

int32_t KEngineReleaseHooks::count() {
    return static_cast<int32_t>(hooks().size());
}
