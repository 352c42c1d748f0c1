#include "game/app/xml/MissingResources.h"

#include <utility>

namespace Lark {

namespace {

MissingResourceHook& Hook() {
    static MissingResourceHook hook;
    return hook;
}

}  // namespace

MissingResourceHook SetMissingResourceHook(MissingResourceHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

void ReportMissingResource(std::string_view kind, std::string_view name) {
    if (const MissingResourceHook& hook = Hook()) {
        hook(kind, name);
    }
}

}  // namespace Lark
