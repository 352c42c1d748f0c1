/*
 * Keeps one hook for the whole process and a count of live probes; a report gets through only when
 * a hook is set and the count is 0.
 */
#include "game/app/xml/MissingResources.h"

#include <cstdint>
#include <utility>

namespace Lark {

namespace {

MissingResourceHook& Hook() {
    static MissingResourceHook hook;
    return hook;
}

// Probes running on the main thread, where every look-up runs.
int32_t gProbeDepth = 0;

}  // namespace

MissingResourceHook SetMissingResourceHook(MissingResourceHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

void ReportMissingResource(std::string_view kind, std::string_view name) {
    if (const MissingResourceHook& hook = Hook(); hook && gProbeDepth == 0) {
        hook(kind, name);
    }
}

MissingResourceProbe::MissingResourceProbe() {
    // A count lets probes nest: when the inner of two ends, 1 is left and reports stay off.
    ++gProbeDepth;
}

MissingResourceProbe::~MissingResourceProbe() {
    --gProbeDepth;
}

}  // namespace Lark
